/*
 * Copies the magnitude of the input to the grain emitter whenever the node processes: -0.5 and 0.5
 * both give 0.5.
 */
#include "levelkit/GrainNode.h"

#include <cmath>

#include "audio/Grain.h"

namespace FloppetAPI {

void GrainNode::OnBuilt() {
  Node::OnBuilt();
  if (!grain) grain.Reset(GetObject().GetComponent<Grain>());
}

void GrainNode::Process() {
  Node::Process();
  if (Grain* g = grain.Get()) g->intensity = std::fabs(intensity.value);
}

}  // namespace FloppetAPI

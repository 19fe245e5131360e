#pragma once
// Drives the granular emitter on its own object from a signal: the intensity is the input's
// magnitude (a wheel rolling either way grinds the gravel alike).
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

class Grain;

class GrainNode : public Node {
 public:
  NodeInput intensity;
  engine::Ref<Grain> grain;

  void OnBuilt() override;
  void Process() override;
};

}  // namespace FloppetAPI

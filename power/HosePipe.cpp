/*
 * Ties a rope's two ends to its connectors' bodies and gives each connector the bones a player may
 * grab it by.
 */
#include "power/HosePipe.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "power/Hose.h"
#include "power/PlugRopePath.h"

void HosePipe::OnActivated() {
  HoseConnector* start = startPlug_.Get();
  HoseConnector* end = endPlug_.Get();
  if (start) {
    startBody = start->GetObject().GetComponent<engine::RigidBody>();
    fixStart = fixStartDir = true;
  }
  if (end) {
    endBody = end->GetObject().GetComponent<engine::RigidBody>();
    fixEnd = fixEndDir = true;
  }
  // The bodies and fix flags are set before the base call; the grab lists need the bones, so they
  // follow it.
  Rope::OnActivated();
  const int n = BoneCount();
  if (start) start->SetGrablist(plug_rope::Grablist(start->GetObject(), bones, 0, 1));
  if (end) end->SetGrablist(plug_rope::Grablist(end->GetObject(), bones, n - 1, n - 2));
}

std::vector<engine::Vector3> HosePipe::GetHandlePositions() {
  return plug_rope::Path<HoseConnector>(startPlug_.Get(), Rope::GetHandlePositions(), endPlug_.Get(),
                                        plug_rope::kLeadLength);
}

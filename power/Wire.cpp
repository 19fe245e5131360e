/*
 * Ties a rope's two ends to optional plugs, handing the rope its end bodies before it is built and
 * the plugs their bones afterwards.
 */
#include "power/Wire.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "power/PlugRopePath.h"
#include "power/PowerPlug.h"

void Wire::OnActivated() {
  PowerPlug* start = startPlug_.Get();
  PowerPlug* end = endPlug_.Get();
  // Without a plug, that end keeps its existing body and fix flags.
  if (start) {
    startBody = start->GetObject().GetComponent<engine::RigidBody>();
    fixStart = fixStartDir = true;
  }
  if (end) {
    endBody = end->GetObject().GetComponent<engine::RigidBody>();
    fixEnd = fixEndDir = true;
  }
  CircuitConnector::Claim(*this, start, end);
  Rope::OnActivated();
  // Read after the build, since the bones come from it: with 10 bones the end plug gets 9 and 8.
  const int n = BoneCount();
  if (start) start->SetGrablist(plug_rope::Grablist(start->GetObject(), bones, 0, 1));
  if (end) end->SetGrablist(plug_rope::Grablist(end->GetObject(), bones, n - 1, n - 2));
}

std::vector<engine::Vector3> Wire::GetHandlePositions() {
  return plug_rope::Path<PowerPlug>(startPlug_.Get(), Rope::GetHandlePositions(), endPlug_.Get(),
                                    plug_rope::kLeadLength);
}

CircuitConnector* Wire::ForwardConnector() const { return startPlug_.Get(); }
CircuitConnector* Wire::ReverseConnector() const { return endPlug_.Get(); }

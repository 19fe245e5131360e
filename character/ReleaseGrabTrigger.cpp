/*
 * Relays zone entry and exit to the contact sensor on the collider's own object; a collider
 * without one there is ignored.
 */
#include "character/ReleaseGrabTrigger.h"

#include "character/CollisionSensor.h"
#include "engine/physics/Collider.h"

namespace FloppetAPI {

void ReleaseGrabTrigger::OnZoneEnter(engine::Collider& other) {
  if (auto* s = other.GetObject().GetComponent<CollisionSensor>()) s->BlockGrab(this);
}

void ReleaseGrabTrigger::OnZoneExit(engine::Collider& other) {
  if (auto* s = other.GetObject().GetComponent<CollisionSensor>()) s->UnblockBlockGrab();
}

}  // namespace FloppetAPI

#pragma once
// A no-grab zone of a level: a trigger volume inside which hands cannot grab. A hand entering it
// lets go at once and grabs nothing until it leaves. No fields.
#include "engine/scene/Component.h"

namespace FloppetAPI {

class ReleaseGrabTrigger : public engine::Component {
 public:
  /// A collider carrying a contact sensor entered: the sensor lets go and is blocked.
  void OnZoneEnter(engine::Collider& other) override;
  /// It left: the block ends.
  void OnZoneExit(engine::Collider& other) override;
};

}  // namespace FloppetAPI

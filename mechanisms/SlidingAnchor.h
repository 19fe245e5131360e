#pragma once
// SlidingAnchor: lets the object's joint slide along a cable. Every physics step both anchor
// points move with the body's distance d from the reference point: the own anchor to
// `direction` x d, the connected one to `offset` + `connectedDirection` x d, so the joint follows
// the body instead of pulling it back.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Joint;
}

class SlidingAnchor : public engine::Component {
 public:
  engine::Ref<engine::Object> anchor;
  /// Local to this body; set in the level.
  engine::Vector3 direction;
  /// The world up direction in the connected body's local space (taken on the first frame).
  engine::Vector3 connectedDirection;
  engine::Ref<engine::Joint> joint;
  /// The connected anchor at distance zero.
  engine::Vector3 offset;

  engine::Ref<engine::Object> Anchor() const { return anchor; }
  void SetAnchor(engine::Ref<engine::Object> o) { anchor = o; }
  engine::Vector3 Direction() const { return direction; }
  void SetDirection(const engine::Vector3& v) { direction = v; }

  void OnFirstFrame() override;
  void PhysicsTick() override;
};

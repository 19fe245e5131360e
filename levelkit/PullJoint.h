#pragma once
// The one-axis joint for a tether of variable length: a hook point on the body may come no
// farther from an anchor point than a distance limit; inside that sphere the body swings and
// turns freely. The value is how much longer the tether is than at set-up (negative: shorter).
// The joint does not pull with a spring: with useSpring its physics step moves the distance
// limit to follow the target at once; without, the tether changes only through SetValue.
#include "engine/scene/Ref.h"
#include "levelkit/JointImplementation.h"

namespace FloppetAPI {

class PullJoint : public JointImplementation {
 public:
  /// The point of the body on the tether (the joint's own object when unset).
  engine::Ref<engine::Object> hook;
  /// The point the tether hangs from (`anchor` when unset).
  engine::Ref<engine::Object> anchorPoint;
  /// Unit direction from the anchor point to the hook at set-up, and the anchor point, in
  /// anchorTransform's frame (world without one).
  engine::Vector3 connectedAxis;
  engine::Vector3 connectedCenter;
  /// The hook in the body's frame.
  engine::Vector3 localPos;

  float GetValue() override;
  void SetValue(float pos) override;
  void PhysicsTick() override;

 protected:
  /// centerValue becomes the tether length at set-up.
  void CreateMainJoint() override;

 private:
  /// Sets the distance limit (and wakes the body) when it differs.
  void SetLength(float length);
};

}  // namespace FloppetAPI

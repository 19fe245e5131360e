#pragma once
// HingeMotorOnSignal: runs an engine hinge's motor at speedOn times an eased signal; the motor is
// on exactly while that speed is not zero (its force and free-spin settings are kept).
#include "engine/scene/Ref.h"
#include "levelkit/SignalTweens.h"

namespace engine {
class HingeJoint;
}

namespace FloppetAPI {

class HingeMotorOnSignal : public SignalTweenBase {
 public:
  float speedOn = 1;
  /// Empty: the hinge on the same object.
  engine::Ref<engine::HingeJoint> joint;

  float SpeedOn() const { return speedOn; }
  void SetSpeedOn(float v) { speedOn = v; }
  engine::Ref<engine::HingeJoint> Joint() const { return joint; }
  void SetJoint(engine::Ref<engine::HingeJoint> j) { joint = j; }

  /// The base activation, then the body on the same object may spin at up to 50 rad/s.
  void OnActivated() override;
  void OnValueChanged(float value) override;
};

}  // namespace FloppetAPI

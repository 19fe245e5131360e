#pragma once
// Turns a fast, straight swipe on the touch stick of the same object into a button press of the
// touch virtual controller (by default the first action button, bound to Jump). A press needs the
// finger beyond the ring's edge in two consecutive input updates, moving in nearly the same
// direction and outward by more than swipeSpeedThreshold knob ranges per update. It claims no
// touch. Main thread only, from the touch layer's update.
#include "engine/input/InputDevice.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/Ref.h"

namespace engine {
class TouchStick;
}

class TriggerOnQuickSwipe : public engine::TouchControl {
 public:
  engine::Ref<engine::TouchStick> touchStick;
  engine::InputControlType target = engine::InputControlType::Action1;
  float swipeSpeedThreshold = 0.4f;
  float swipeLinearityThreshold = 0.5f;
  /// The stick's movement of the previous update, in knob ranges (1 is the ring's edge).
  engine::Vector3 previousStickMovement{};

  /// Whether `movement` (knob ranges) after previousStickMovement is a swipe.
  bool GetTriggerState(engine::Vector3 movement) const;

  void CreateControl() override;
  void SubmitControlState(engine::VirtualController& device, double now) override;
  void CommitControlState(engine::VirtualController& device) override;
};

#pragma once
// Keeps the touch controls beside it at one physical size: their offsets and sizes (recorded at
// the first frame as authored for a 5-inch screen) are divided by the screen diagonal / 5, with
// extra multipliers on tablets, and applied again whenever the screen properties change.
// Main thread only.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TouchStick;
class TouchButton;
}  // namespace engine
class TouchStickFullArmControl;

class MobileControlScale : public engine::Component {
 public:
  /// Each optional.
  engine::Ref<engine::TouchStick> TouchStick;
  engine::Ref<TouchStickFullArmControl> ArmStick;
  engine::Ref<engine::TouchButton> TouchButton;
  /// Tablet multipliers.
  float stickLargeScreenMultiplier = 1;
  float armstickLargeScreenMultiplier = 1;
  float armstickOffsetDivider = 1;
  float buttonLargeScreenMultiplier = 1;

  /// Applies the rule to the recorded base values.
  void ScaleControls();

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  struct StickBase {
    engine::Vector2 offset, ringSize, knobSize;
    float knobRange = 0;
  } stick_;
  struct ArmBase {
    engine::Vector2 offset, ringLSize, ringRSize, knobSize;
    float areaWidth = 0;
  } arm_;
  struct ButtonBase {
    engine::Vector2 offset, size;
  } button_;
  uint64_t screenToken_ = 0;
  bool subscribed_ = false;
};

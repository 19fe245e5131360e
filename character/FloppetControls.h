#pragma once
// The targets the figure reads from its player's input adapter each step. Turning the device's
// input state into these comes with the control input; until then they are set directly (the
// tests, the title sequence).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class FloppetControls : public engine::Component {
 public:
  /// Degrees; positive pitch looks down, yaw 0 looks along +z, 90 along +x.
  float targetPitchAngle = 0;
  float targetYawAngle = 0;
  /// 0 when there is no walk input.
  float walkSpeed = 0;
  engine::Vector3 walkDirection;
  bool jump = false;
  /// Play dead held.
  bool unconscious = false;
  bool leftGrab = false;
  bool rightGrab = false;
  bool releaseArms = false;
  /// The player's action set lets a jump let go of held objects.
  bool jumpToReleaseArms = false;

  /// Puts the arm control back to its rest position.
  void ResetArmKnob() { ++armKnobResets; }
  int armKnobResets = 0;
};

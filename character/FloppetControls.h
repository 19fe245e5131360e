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
  /// The walk speed before smoothing (0..1).
  float unsmoothedWalkSpeed = 0;
  /// World-space walking vector, its length the walking speed; keeps its last value when the
  /// player stops.
  engine::Vector3 walkDirection;
  /// Degrees, as the target pitch; the arm each hand reaches along.
  float targetLeftArmPitch = 0;
  float targetRightArmPitch = 0;
  /// How far each arm reaches, 0..1.
  float leftExtend = 0;
  float rightExtend = 0;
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

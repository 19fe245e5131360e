#pragma once
// The input adapter of one player, on the player object (the figure finds it among its parents).
// Two jobs, both once per physics step in the player's pre-step work:
//  - ReadInput turns the local devices (the player's action set, fed by a controller, the
//    keyboard-and-mouse stand-in or the on-screen touch controls) into one InputState. Only the
//    device's own player calls it.
//  - HandleInput turns an InputState (the local one, or a client's as the host received it)
//    into the targets the muscles, hands and camera read: walk direction and speed, target
//    pitch and yaw, arm pitches and extensions, grab flags, jump, play-dead, holding, release.
// Angles in degrees; positive pitch looks down, yaw 0 along +z and 90 along +x. Main thread only.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class PlayerActions;

/// What the active on-screen control scheme overrides while the input mode is touch. The
/// controls ask FloppetControls::touchSchemes, which is null while there is no scheme manager.
class FloppetTouchScheme {
 public:
  virtual ~FloppetTouchScheme() = default;
  /// The scheme steers the body pitch itself; BodyPitch is then -1..1 (up positive).
  virtual bool OverridesBodyPitch() const = 0;
  virtual float BodyPitch() const = 0;
  /// Arm pitches, -1..1 (up positive).
  virtual float LeftArmPitch() const = 0;
  virtual float RightArmPitch() const = 0;
  /// The scheme has the arm control, which sets the extensions (0 or 1 each).
  virtual bool HasArmControl() const = 0;
  virtual float LeftExtend() const = 0;
  virtual float RightExtend() const = 0;
  /// Puts the arm control back to rest.
  virtual void ResetArmControl() = 0;
  /// The scheme wants the player's own figure drawn see-through.
  virtual bool ShowTransparentFloppet() const { return false; }
};

class FloppetControls : public engine::Component {
 public:
  /// One physics step of one player's input. A field a step does not write keeps its value.
  struct InputState {
    float walkForward = 0;  ///< -1..1, relative to the camera yaw
    float walkRight = 0;    ///< -1..1
    float cameraPitch = 0;  ///< -80..80
    float cameraYaw = 0;    ///< unbounded, accumulates
    float bodyPitch = 0;
    float leftArmPitch = 0;
    float rightArmPitch = 0;
    float leftExtend = 0;   ///< 0..1; above 0 the hand grabs
    float rightExtend = 0;
    bool jump = false;
    bool playDead = false;
    bool holding = false;   ///< set by the caller of HandleInput, never by ReadInput
    bool releaseArms = false;
    bool operator==(const InputState&) const = default;
  };
  enum class VerticalLookMode { FollowStick = 0, Relative = 1 };
  enum class MouseLookMode { Classic = 0, SpringBackNoGrab = 1 };

  static constexpr float kPitchLimit = 80.0f;
  /// Degrees per second at which the target pitches follow the input.
  static constexpr float kTargetPitchSpeed = 180.0f / 0.1f;
  /// A sideways walk below this is dropped.
  static constexpr float kSidewaysDeadZone = 0.1f;

  /// The active touch scheme, or null (no scheme manager).
  static FloppetTouchScheme* touchSchemes;

  // --- device binding
  std::shared_ptr<PlayerActions> controllerBindings;

  // --- tuning (the player template may set others)
  float lookHScale = 1;
  float lookVScale = 1;
  float cameraYawSpeed = 120;    ///< degrees per second at full stick
  float cameraPitchSpeed = 240;
  float cameraYawInertia = 0.8f;  ///< per-step decay of a coasting turn
  float cameraPitchInertia = 0.8f;

  // --- modes (copies of the settings)
  VerticalLookMode verticalLookMode = VerticalLookMode::Relative;
  MouseLookMode mouseLookMode = MouseLookMode::Classic;

  // --- look state
  float currentYawSpeed = 0;  ///< degrees per step of the last turn
  float currentPitchSpeed = 0;
  std::vector<float> mouseInputX, mouseInputY;
  /// The last look or walk input came from the pointer sources (true until a stick moves).
  bool mouseControl = true;
  /// The input mode is controller (look scaled 0.25, touch controls hidden) rather than touch.
  bool useControllerInput = false;

  // --- outputs of HandleInput
  float cameraPitchAngle = 0;
  float cameraYawAngle = 0;
  float targetPitchAngle = 0;
  float targetYawAngle = 0;
  float targetLeftArmPitch = 0;
  float targetRightArmPitch = 0;
  engine::Vector3 walkLocalDirection;
  /// World space; the last non-zero filtered walk (kept when the player stops).
  engine::Vector3 walkDirection;
  float unsmoothedWalkSpeed = 0;
  /// 0 when there is no walk input.
  float walkSpeed = 0;
  engine::Vector3 oldStickDirection;
  float leftExtend = 0;
  float rightExtend = 0;
  bool leftGrab = false;
  bool rightGrab = false;
  bool jump = false;
  /// Play dead held.
  bool unconscious = false;
  bool holding = false;
  bool releaseArms = false;
  /// The action set lets a jump let go of held objects (copied from it by SetAny).
  bool jumpToReleaseArms = false;

  /// Copies the modes and takes the shared controller set; then once more the modes.
  void OnActivated() override;

  /// Fills `state` from the devices (fixed step as dt). The caller skips it while the pause
  /// menu shows (and in a lobby with a menu) and zeroes walk and jump itself.
  void ReadInput(InputState& state);
  /// Applies one step's record (fixed step as dt). The caller sets `holding` first.
  void HandleInput(const InputState& state);
  /// Copies both look modes from the settings and takes the shared controller set.
  void SetAny();
  const std::shared_ptr<PlayerActions>& ControllerBindings() const { return controllerBindings; }
  /// Puts the touch arm control back to rest when the active scheme has one.
  void ResetArmKnob();

  /// The per-field readers of ReadInput.
  float CalcBodyPitch(float cameraPitch) const;
  float LeftArmPitch() const;
  float RightArmPitch() const;
  float GetLeftExtend() const;
  float GetRightExtend() const;
  bool GetJump() const;
  bool GetUnconscious() const;
  bool GetReleaseArms() const;

  /// The walk ramp of one world axis over one fixed step: a reversal or release starts from 0,
  /// slowing down is immediate, the first step jumps to 0.2, then +dt per step to 0.8 and dt/3
  /// beyond.
  static float FilterAxisAcceleration(float current, float desired);

 private:
  bool SchemeArms() const;
  void CopyModes();
};

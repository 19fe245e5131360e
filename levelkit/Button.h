#pragma once
// A push button: a body on a sliding configurable joint that a figure presses by pushing it in
// (Physics), by grabbing it (Touch: the drive then pulls it in), or either. The node turns the
// travel and grab state into `value`: momentary, or with usebuttonaction one of three actions
// (Press latches until `reset`, Hold, Toggle). `input` pushes the button in while on. Its frame
// work runs where the simulation is authoritative (and during replay playback); the output is
// not replicated by the button.
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

/// How a press is detected.
enum class ButtonActivationMode : int { Physics = 0, Touch = 1, TouchAndPhysics = 2 };
/// What a press and a release do when usebuttonaction is on.
enum class ButtonAction : int { Press = 0, Hold = 1, Toggle = 2 };

class Button : public Node {
 public:
  /// Extra drive force while a figure holds the button (outside Physics mode).
  static constexpr float kHeldExtraForce = 2000;
  /// Normalised travel above which a push presses, and below which a pressed button is out.
  static constexpr float kPressAt = 0.5f;
  static constexpr float kReleaseBelow = 0.25f;

  /// The sliding joint (the own one when unset).
  engine::Ref<engine::ConfigurableJoint> slideJoint;
  engine::Ref<engine::RigidBody> slideJointRigidBody;
  float buttonForce = 100;
  /// Drive damping divisor.
  float buttonSpeed = 0.25f;
  /// Travel along the joint axis (world units), released end to pressed end.
  float motionRange = 0.05f;
  ButtonActivationMode activationMode = ButtonActivationMode::Physics;
  ButtonAction buttonAction = ButtonAction::Press;
  /// Stored for scenes; nothing reads it.
  bool trueWhenPressed = true;
  /// Pushes the button in while on (|value| >= 0.5).
  NodeInput input;
  /// Above 0.5: a latched or toggled button is reset (the input is then cleared).
  NodeInput reset;
  NodeOutput value;
  /// "Set to true to see the debug output from this button"
  bool showdebug = false;
  /// "Whether or not the button should use the action assigned"; off: plain momentary.
  bool usebuttonaction = false;

  // --- running state ---
  bool inputState = false;
  bool pressedState = false;

  void OnBuilt() override;
  void FrameTick() override;
  void Process() override;

  /// How far the button is pushed in: 0 at the released end, 1 at the pressed end.
  float NormalizedOffset() const;
  /// The drive: maximum force f, spring f / motionRange, damper f / buttonSpeed.
  void SetForce(float f);
  virtual void ResetButton();

 protected:
  /// Whether the frame work also runs on a client outside replay playback.
  virtual bool RunsOnClients() const { return false; }
  /// What the snap's debug line says between the node's name and the flag.
  virtual const char* SnapLabel() const { return " "; }
  void Snap(bool pressed);
  virtual void PressedSettings();
  virtual void ReleaseSettings();
  virtual void OnPress();
  virtual void OnRelease();
  void Debug(const char* text) const;
  [[noreturn]] void NotAnAction() const;

 private:
  engine::Ref<engine::Object> buttonTransform_;
};

/// The second push button: the same slide, modes and actions, but its frame work runs on every
/// peer, and its toggle lights on each press and goes dark on every second release. In scenes
/// its action is "ButtonAction1", its switches "useButtonAction1" and "showDebug".
class SignalSctiptPushButton1 : public Button {
 public:
  /// The toggle's memory: lit by a press, and whether the last release left it lit.
  bool currentlightOn = false;
  bool previoudsLightOn = false;

  void ResetButton() override;

 protected:
  bool RunsOnClients() const override { return true; }
  const char* SnapLabel() const override { return " Snap  Pressed State "; }
  void PressedSettings() override;
  void ReleaseSettings() override;
  void OnPress() override;
  void OnRelease() override;
};

using ButtonActivationMode1 = ButtonActivationMode;
using ButtonAction1 = ButtonAction;

}  // namespace FloppetAPI

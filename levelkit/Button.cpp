/*
 * Runs a push button as a small state machine over a sliding joint. The frame tick turns grabs and
 * travel into press and release edges, guarded by pressedState, and passes them to the plain
 * settings or to the chosen action. Those write the output and call Snap, which sets the drive
 * target in Touch mode and wakes the body. Process handles the signal side: it snaps on a change
 * of input and runs the reset. The derived button reuses this flow and overrides the handlers,
 * mainly for its own toggle.
 */
#include "levelkit/Button.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

using engine::Vector3;

void Button::Debug(const char* text) const {
  if (showdebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void Button::OnBuilt() {
  if (!slideJoint) slideJoint.Reset(GetObject().GetComponent<engine::ConfigurableJoint>());
  engine::ConfigurableJoint* j = slideJoint.Get();
  if (!j) {
    engine::Log::Error("button has no slide joint", GetObject().Name());
    return;
  }
  if (!slideJointRigidBody) slideJointRigidBody.Reset(j->GetObject().GetComponent<engine::RigidBody>());
  buttonTransform_.Reset(&j->GetObject());
  // The button must stand at its released end when built: the centre of travel is placed half a
  // range ahead of it. With range 0.05 the limit is 0.025 either way.
  ConfigurableJointExtensions::SetXMotionAnchorsAndLimits(*j, motionRange * 0.5f, motionRange);
  SetForce(buttonForce);
  // Taken before the first Snap so that Process reacts to later changes and not to the starting
  // value.
  inputState = std::fabs(input.value) >= 0.5f;
  Snap(inputState);
}

// Needs motionRange and buttonSpeed above 0, as both are divisors. Force 100 with the defaults
// gives spring 100 / 0.05 = 2000 and damper 100 / 0.25 = 400.
void Button::SetForce(float f) {
  engine::ConfigurableJoint* j = slideJoint.Get();
  if (!j) return;
  engine::JointDrive d;
  d.maximumForce = f;
  d.positionSpring = f / motionRange;
  d.positionDamper = f / buttonSpeed;
  const engine::JointDrive now = j->XDrive();
  // The frame tick calls this every frame, so the joint is written just when a number has changed.
  if (now.maximumForce != d.maximumForce || now.positionSpring != d.positionSpring || now.positionDamper != d.positionDamper)
    j->SetXDrive(d);
}

// Outside Touch mode `pressed` reaches no more than the debug line: the drive keeps its target and
// the body is woken.
void Button::Snap(bool pressed) {
  if (showdebug) engine::Log::Info(GetObject().Name() + SnapLabel() + (pressed ? "true" : "false"), GetObject().Name());
  engine::ConfigurableJoint* j = slideJoint.Get();
  if (!j) return;
  // Both targets lie beyond the travel, so the drive holds the button against an end.
  if (activationMode == ButtonActivationMode::Touch) j->SetTargetPosition(Vector3(pressed ? -motionRange : motionRange, 0, 0));
  if (engine::RigidBody* rb = slideJointRigidBody.Get()) rb->WakeUp();
  // Has to follow the new target, which it reads and clamps to the travel: -0.05 becomes -0.025.
  if (SignalManager::skipTransitions) ConfigurableJointExtensions::ApplyXMotionTarget(*j);
}

float Button::NormalizedOffset() const {
  engine::ConfigurableJoint* j = slideJoint.Get();
  engine::Object* bt = buttonTransform_.Get();
  if (!j || !bt) return 0;
  const engine::Transform& t = bt->GetTransform();
  const Vector3 anchor = t.TransformPoint(j->Anchor());
  engine::RigidBody* c = j->ConnectedBody();
  // Without a connected body the connected anchor is already a world position.
  const Vector3 connected = c ? c->GetTransform().TransformPoint(j->ConnectedAnchor()) : j->ConnectedAnchor();
  const float d = Vector3::Dot(anchor - connected, t.TransformDirection(j->Axis()).Normalized());
  // The connected anchor sits mid-travel, so the distance runs from -motionRange / 2 to
  // motionRange / 2. With range 0.05, -0.025 gives 0 and 0.025 gives 1.
  return d / motionRange + 0.5f;
}

void Button::FrameTick() {
  if (!RunsOnClients() && Multiplayer::NetGame::isClient && !Multiplayer::NetReplaySeam::isPlaying) {
    Debug(" Client , dont do anything  ");
    return;
  }
  // `out` stays true in Touch mode, where travel isn't measured and letting go is enough to
  // release.
  bool held = false, pushed = false, out = true;
  if (activationMode == ButtonActivationMode::Touch) {
    held = FigureQueries::IsGrabbedAny(GetObject());
  } else {
    const float x = NormalizedOffset();
    held = activationMode == ButtonActivationMode::TouchAndPhysics && FigureQueries::IsGrabbedAny(GetObject());
    pushed = x > kPressAt;
    // The gap between the two thresholds is hysteresis: at 0.4 a pressed button stays pressed and
    // a released one stays released, so jitter around one value can't flip the output.
    out = x < kReleaseBelow;
  }
  if (engine::RigidBody* rb = slideJointRigidBody.Get(); pushed && buttonAction == ButtonAction::Hold && rb && rb->IsSleeping())
    rb->WakeUp();
  if ((held || pushed) && !pressedState) {
    Debug(" Pressed state should be true ");
    if (usebuttonaction) OnPress();
    else PressedSettings();
  } else if (out && !held && pressedState) {
    Debug(" Pressed state should be false ");
    if (usebuttonaction) {
      Debug(" using button action ");
      OnRelease();
    } else {
      Debug(" not using button action ");
      ReleaseSettings();
    }
  }
  // A held button is driven with 100 + 2000 = 2100 by default; the next frame without a hold
  // restores the plain force.
  SetForce(held && activationMode != ButtonActivationMode::Physics ? buttonForce + kHeldExtraForce : buttonForce);
}

void Button::PressedSettings() {
  pressedState = true;
  Snap(true);
  value.SetValue(1);
}

void Button::ReleaseSettings() {
  pressedState = false;
  Snap(false);
  value.SetValue(0);
}

void Button::OnPress() {
  switch (buttonAction) {
    case ButtonAction::Press:
      Debug(" Doing the press actions ");
      PressedSettings();
      return;
    case ButtonAction::Hold:
      value.SetValue(1);
      Debug(" doing the hold actions ");
      PressedSettings();
      return;
    case ButtonAction::Toggle:
      // Writes the inverse of the input, which is why PressedSettings, with its fixed 1, isn't
      // used here. With input 0 a press gives 1 and the release gives 0; with input 1 they give 0
      // and 1.
      value.SetValue(input.value > 0.5f ? 0.0f : 1.0f);
      Debug(" Doing the toggle actions ");
      pressedState = true;
      Snap(true);
      return;
  }
  NotAnAction();
}

void Button::OnRelease() {
  switch (buttonAction) {
    case ButtonAction::Press:
      // The output stays 1 until a reset.
      Debug(" Releasing with a press action  ");
      // Clearing the state while the output stays latched lets the button be pressed again.
      pressedState = false;
      Snap(false);
      value.SetValue(1);
      return;
    case ButtonAction::Hold:
      value.SetValue(0);
      Debug(" Releasing with a Hold action ");
      ReleaseSettings();
      return;
    case ButtonAction::Toggle:
      value.SetValue(input.value > 0.5f ? 1.0f : 0.0f);
      pressedState = false;
      Debug(input.value > 0.5f ? " Input Value is 1 " : " Input value is 0  ");
      Snap(false);
      return;
  }
  NotAnAction();
}

// Reached when buttonAction holds a number outside the enum, since every named action returns from
// its switch.
void Button::NotAnAction() const {
  throw std::invalid_argument("button action " + std::to_string(static_cast<int>(buttonAction)) + " is not an action");
}

// The input moves the drive but sets neither pressedState nor the output; those change when the
// frame tick detects a press.
void Button::Process() {
  const bool s = std::fabs(input.value) >= 0.5f;
  if (s != inputState) {
    inputState = s;
    Snap(s);
  }
  if (reset.value > 0.5f) ResetButton();
}

// Goes by buttonAction even when usebuttonaction is off. With Hold it just clears the reset input.
void Button::ResetButton() {
  Debug(" Resetting this button ");
  if (buttonAction == ButtonAction::Toggle) {
    ReleaseSettings();
  } else if (buttonAction == ButtonAction::Press) {
    // No Snap here, so a button still pushed in counts as a new press on the next frame tick.
    pressedState = false;
    value.SetValue(0);
  }
  // Cleared so that the next Process doesn't repeat the reset.
  reset.value = 0;
}

// --- SignalSctiptPushButton1 ---

void SignalSctiptPushButton1::PressedSettings() {
  Debug(" Pressed Settings ");
  Debug(" Setting the value to 1 ");
  Button::PressedSettings();
}

void SignalSctiptPushButton1::ReleaseSettings() {
  Debug(" Release Settings ");
  Debug("setting the value to 0");
  Button::ReleaseSettings();
}

void SignalSctiptPushButton1::OnPress() {
  switch (buttonAction) {
    case ButtonAction::Press:
      // The base handler calls the virtual PressedSettings, so this class's version still runs.
      Button::OnPress();
      return;
    case ButtonAction::Hold:
      Debug(" Hold Action setting value to 1 ");
      value.SetValue(1);
      PressedSettings();
      return;
    case ButtonAction::Toggle:
      Debug(" Doing the toggle actions ");
      currentlightOn = true;
      PressedSettings();
      return;
  }
  NotAnAction();
}

void SignalSctiptPushButton1::OnRelease() {
  if (buttonAction != ButtonAction::Toggle) {
    Button::OnRelease();
    return;
  }
  Debug(" Releasing with a toggle action  ");
  if (input.value > 0.5f) {
    // Stays pressed: the next frame finds it out again and says the same.
    Debug(" Input Value is 1 ");
    Debug(" toggle release setting value to 1 ");
    value.SetValue(1);
    // Leaves before pressedState is cleared, so no new press is detected until the input drops and
    // the release can finish.
    return;
  }
  Debug(" Input value is 0  ");
  // With input 0, two press and release pairs give 1, 1, 1, 0: the first release sets
  // previoudsLightOn and keeps the light, the second finds it set and ends at 0.
  if (currentlightOn) {
    value.SetValue(1);
    if (previoudsLightOn) {
      value.SetValue(0);
      previoudsLightOn = false;
    } else {
      previoudsLightOn = true;
    }
  }
  if (showdebug)
    engine::Log::Info(GetObject().Name() + " Toggle OnRelease value = " + std::to_string(value.value), GetObject().Name());
  pressedState = false;
  Snap(false);
}

void SignalSctiptPushButton1::ResetButton() {
  if (buttonAction == ButtonAction::Press) Debug(" Reset button setting the value to 0 ");
  Button::ResetButton();
}

}  // namespace FloppetAPI

/*
 * Turns device input into one figure's look, walk, arm and button values, once per physics step.
 * ReadInput starts from the stored camera angles and fills an InputState. HandleInput then stores
 * that state and derives from it the pitch targets and a smoothed walk in world space. The camera
 * angles change only in HandleInput, so a state that is read but not handled turns nothing, though
 * the coasting turn speeds and the input mode have already moved on. Without a binding set or a
 * touch scheme, the values they would supply read as zero or false.
 */
#include "character/FloppetControls.h"

#include <algorithm>
#include <cmath>

#include "character/PlayerActions.h"
#include "core/MenuStates.h"
#include "core/Smoothing.h"
#include "core/save/Options.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"

using engine::Vector3;
namespace Mathf = engine::Mathf;

// One scheme shared by all controls objects. It may be null, so each use tests it first.
FloppetTouchScheme* FloppetControls::touchSchemes = nullptr;

namespace {

constexpr float kTouchLookScale = 1.0f;
constexpr float kControllerLookScale = 0.25f;
// The spring-back of the pointer look: a share of the pitch per second, then a fixed rate.
constexpr float kSpringBackShare = 1.25f;
constexpr float kSpringBackSpeed = 7.5f;

// The turn of one step: the new input, or the last turn decayed when the input is not stronger
// (the turn coasts).
float Turn(float input, float& current, float inertia) {
  // With inertia 0.5 and a last turn of 2, an input of 1.5 is ignored and the turn becomes 1; on
  // the next step 1.5 is the stronger and takes over. Signs are not compared, so a weak opposite
  // input also waits until the coasting has decayed below it.
  float m = input;
  if (std::fabs(m) <= std::fabs(current)) m = current * inertia;
  current = m;
  return m;
}

}  // namespace

void FloppetControls::OnActivated() {
  SetAny();
  CopyModes();
}

void FloppetControls::CopyModes() {
  // The controller look mode setting always reads Relative.
  verticalLookMode = Options::controllerLookMode() == 0 ? VerticalLookMode::FollowStick : VerticalLookMode::Relative;
  mouseLookMode = Options::mouseLookMode() == 1 ? MouseLookMode::SpringBackNoGrab : MouseLookMode::Classic;
}

void FloppetControls::SetAny() {
  CopyModes();
  controllerBindings = PlayerActions::Shared();
  // A copy: a later change in the binding set shows here only after another SetAny.
  jumpToReleaseArms = controllerBindings && controllerBindings->jumpToReleaseArms;
}

void FloppetControls::ResetArmKnob() {
  if (touchSchemes && touchSchemes->HasArmControl()) touchSchemes->ResetArmControl();
}

bool FloppetControls::SchemeArms() const {
  return touchSchemes && touchSchemes->HasArmControl() && !useControllerInput;
}

float FloppetControls::CalcBodyPitch(float cameraPitch) const {
  // Pitch is positive downwards, hence the negative factor: a scheme value of 1 becomes
  // -kPitchLimit, fully up.
  if (touchSchemes && touchSchemes->OverridesBodyPitch() && !useControllerInput)
    return touchSchemes->BodyPitch() * -kPitchLimit;
  return cameraPitch;
}

float FloppetControls::LeftArmPitch() const { return touchSchemes ? touchSchemes->LeftArmPitch() * -kPitchLimit : 0.0f; }
float FloppetControls::RightArmPitch() const { return touchSchemes ? touchSchemes->RightArmPitch() * -kPitchLimit : 0.0f; }

float FloppetControls::GetLeftExtend() const {
  if (SchemeArms()) return touchSchemes->LeftExtend();
  return controllerBindings ? controllerBindings->LeftHand.Value() : 0.0f;
}

float FloppetControls::GetRightExtend() const {
  if (SchemeArms()) return touchSchemes->RightExtend();
  return controllerBindings ? controllerBindings->RightHand.Value() : 0.0f;
}

bool FloppetControls::GetJump() const { return controllerBindings && controllerBindings->Jump.IsPressed(); }
bool FloppetControls::GetUnconscious() const { return controllerBindings && controllerBindings->Unconscious.IsPressed(); }
bool FloppetControls::GetReleaseArms() const { return controllerBindings && controllerBindings->ReleaseArms.IsPressed(); }

void FloppetControls::ReadInput(InputState& state) {
  const float dt = engine::Time::FixedDeltaTime();
  PlayerActions* set = controllerBindings.get();

  // Input mode: a touch (or pointer press) returns to touch mode, a controller takes over.
  if (engine::Input::HasInstance()) {
    engine::Input& input = engine::Input::Instance();
    // Both branches test the current mode, so scales and touch controls are set only on a switch,
    // not each step. A touch is tested first and wins over an active controller in the same step.
    if ((input.TouchCount() > 0 || input.PrimaryPointerWentDown()) && useControllerInput) {
      if (set) set->HScale = set->VScale = kTouchLookScale;
      useControllerInput = false;
      input.SetTouchControlsEnabled(true);
    } else if (input.ActiveDevice().DeviceClass() == engine::InputDeviceClass::Controller && !useControllerInput) {
      if (set) set->HScale = set->VScale = kControllerLookScale;
      useControllerInput = true;
      input.SetTouchControlsEnabled(false);
    }
  }

  // Candidates. There is no pointer steering of the figure: its look and walk stay zero.
  engine::Vector2 stickLook{};
  Vector3 stickWalk;
  if (set) {
    stickLook = {set->LookX() * lookHScale, set->LookY() * lookVScale};
    stickWalk = {set->Move.X(), 0, set->Move.Y()};
    // Only the sideways axis has this dead zone, so a push slightly off straight ahead walks
    // straight.
    if (std::fabs(stickWalk.x) < kSidewaysDeadZone) stickWalk.x = 0;
  }
  const engine::Vector2 pointerLook{};
  const Vector3 pointerWalk;

  // The comparisons are strict: with both inputs at zero, the previous mode stays.
  if (stickLook.SqrMagnitude() > pointerLook.SqrMagnitude()) mouseControl = false;
  else if (pointerLook.SqrMagnitude() > stickLook.SqrMagnitude()) mouseControl = true;
  if (stickWalk.SqrMagnitude() > pointerWalk.SqrMagnitude()) mouseControl = false;
  else if (pointerWalk.SqrMagnitude() > stickWalk.SqrMagnitude()) mouseControl = true;

  float pitch = cameraPitchAngle;
  float yaw = cameraYawAngle;
  if (mouseControl) {
    yaw += Smoothing::SmoothValue(mouseInputX, pointerLook.x);
    pitch -= Smoothing::SmoothValue(mouseInputY, pointerLook.y);
    pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
    if (mouseLookMode == MouseLookMode::SpringBackNoGrab && !leftGrab && !rightGrab) {
      // The share alone would only approach 0; the fixed rate finishes the return. With a step of
      // 0.02 s, a pitch of 40 goes to 39, then to 38.85. The grab flags tested are those of the
      // last HandleInput.
      pitch = Mathf::Lerp(pitch, 0.0f, dt * kSpringBackShare);
      pitch = Mathf::MoveTowards(pitch, 0.0f, dt * kSpringBackSpeed);
    }
  } else {
    float x = stickLook.x;
    if (Options::InvertX() == 1) x = -x;
    yaw += Turn(x * dt * cameraYawSpeed, currentYawSpeed, cameraYawInertia);
    // The controller invert setting already swapped the set's vertical look bindings; only the
    // touch look's own invert flips the stick here, so each setting inverts exactly once.
    float y = stickLook.y;
    if (Options::InvertY() == 1) y = -y;
    // Stick up lowers the pitch, which looks up. The coasting speed is held in degrees per step,
    // as dt is already multiplied in.
    pitch += Turn(-(y * dt * cameraPitchSpeed), currentPitchSpeed, cameraPitchInertia);
    pitch = std::clamp(pitch, -kPitchLimit, kPitchLimit);
  }
  state.cameraPitch = pitch;
  state.cameraYaw = yaw;
  state.bodyPitch = CalcBodyPitch(pitch);
  if (useControllerInput) {
    state.leftArmPitch = state.rightArmPitch = pitch;
  } else {
    state.leftArmPitch = LeftArmPitch();
    state.rightArmPitch = RightArmPitch();
  }

  const Vector3 walk = stickWalk.SqrMagnitude() > pointerWalk.SqrMagnitude() ? stickWalk : pointerWalk;
  state.walkForward = walk.z;
  state.walkRight = walk.x;

  // Look and walk are already written by now, so they keep working during text entry.
  if (MenuStates::keyboardState != KeyboardState::None) {
    // A text entry owns the keyboard: no hand, jump or play-dead; release-arms keeps its value.
    state.leftExtend = state.rightExtend = 0;
    state.jump = state.playDead = false;
    return;
  }
  state.leftExtend = GetLeftExtend();
  state.rightExtend = GetRightExtend();
  state.jump = GetJump();
  state.releaseArms = GetReleaseArms();
  state.playDead = GetUnconscious();
}

void FloppetControls::HandleInput(const InputState& state) {
  const float dt = engine::Time::FixedDeltaTime();
  walkLocalDirection = {state.walkRight, 0, state.walkForward};
  cameraPitchAngle = state.cameraPitch;
  cameraYawAngle = state.cameraYaw;
  leftExtend = state.leftExtend;
  rightExtend = state.rightExtend;
  leftGrab = leftExtend > 0;
  rightGrab = rightExtend > 0;
  jump = state.jump;
  unconscious = state.playDead;
  // ReadInput never writes this one; it is whatever the caller put in the state.
  holding = state.holding;
  releaseArms = state.releaseArms;

  // Body and arm pitches chase their targets at a limited rate, while the yaw below is taken over
  // at once.
  const float maxTurn = dt * kTargetPitchSpeed;
  targetPitchAngle = Mathf::MoveTowards(targetPitchAngle, state.bodyPitch, maxTurn);
  targetLeftArmPitch = Mathf::MoveTowards(targetLeftArmPitch, state.leftArmPitch, maxTurn);
  targetRightArmPitch = Mathf::MoveTowards(targetRightArmPitch, state.rightArmPitch, maxTurn);
  targetYawAngle = state.cameraYaw;

  // Rotated by yaw alone, so looking up or down does not change the walking speed.
  const Vector3 walk = engine::Quaternion::Euler(0, state.cameraYaw, 0) * walkLocalDirection;
  unsmoothedWalkSpeed = walk.Magnitude();
  const Vector3 filtered{FilterAxisAcceleration(oldStickDirection.x, walk.x), 0,
                         FilterAxisAcceleration(oldStickDirection.z, walk.z)};
  walkSpeed = filtered.Magnitude();
  // At a standstill the last direction is kept, so it still tells which way the figure walked. It
  // is not normalised: its length is the walk speed at that time.
  if (walkSpeed > 0) walkDirection = filtered;
  oldStickDirection = filtered;
}

float FloppetControls::FilterAxisAcceleration(float current, float desired) {
  // A reversed or released axis restarts from 0, and the next line drops to a weaker input at
  // once; only speeding up is gradual.
  float c = current * desired > 0 ? current : 0.0f;
  if (std::fabs(c) > std::fabs(desired)) c = desired;
  float step = engine::Time::FixedDeltaTime();
  // The first step jumps to 0.2, or to the input if that is smaller. With a 0.02 s step and full
  // input from rest: 0.2, 0.22 and so on to 0.8 in about 0.6 s, then a third of the rate, so the
  // last 0.2 takes another 0.6 s.
  if (std::fabs(c) < 0.2f) step = std::max(step, 0.2f - std::fabs(c));
  if (std::fabs(c) > 0.8f) step /= 3.0f;
  return Mathf::MoveTowards(c, desired, step);
}

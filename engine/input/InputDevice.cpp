/*
 * Turns raw stick, trigger and button values into controls that know this sample and the last. The
 * raw setters only store; Sample applies the dead zones, moves the controls on and stamps the tick
 * if a value changed, so readers see nothing new until it runs. The virtual controller adds a
 * stage in front: submissions gather in slots of their own, and a commit passes them to the same
 * raw setters and empties the slots. An update therefore runs submit, commit, Sample.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Indexed by InputControlType, so the order must follow the enum; InputTypes.cpp also builds its
// list of control names from it.
constexpr std::array<std::string_view, kInputControlCount> kControlNames = {
    "None",
    "Left Stick Up", "Left Stick Down", "Left Stick Left", "Left Stick Right",
    "Right Stick Up", "Right Stick Down", "Right Stick Left", "Right Stick Right",
    "Left Trigger", "Right Trigger",
    "Action 1", "Action 2", "Action 3", "Action 4",
    "Left Bumper", "Right Bumper",
    "Left Stick Button", "Right Stick Button",
    "DPad Up", "DPad Down", "DPad Left", "DPad Right",
    "Back", "Command", "System",
};

size_t Index(InputControlType t) { return static_cast<size_t>(t); }

bool IsStickDirection(InputControlType t) {
  return t >= InputControlType::LeftStickUp && t <= InputControlType::RightStickRight;
}
bool IsTrigger(InputControlType t) {
  return t == InputControlType::LeftTrigger || t == InputControlType::RightTrigger;
}

}  // namespace

std::string_view ControlName(InputControlType type) {
  size_t i = Index(type);
  return i < kControlNames.size() ? kControlNames[i] : kControlNames[0];
}

bool IsAnalogControl(InputControlType type) { return IsStickDirection(type) || IsTrigger(type); }

std::string_view DeviceClassName(InputDeviceClass c) {
  switch (c) {
    case InputDeviceClass::Controller: return "Controller";
    case InputDeviceClass::Keyboard: return "Keyboard";
    case InputDeviceClass::Mouse: return "Mouse";
    case InputDeviceClass::Touch: return "Touch";
    case InputDeviceClass::Unknown: break;
  }
  return "Unknown";
}

InputDevice::InputDevice(std::string name, InputDeviceClass deviceClass)
    : name_(std::move(name)), class_(deviceClass) {}

const InputControl& InputDevice::GetControl(InputControlType type) const {
  size_t i = Index(type);
  if (i >= controls_.size()) throw std::logic_error("InputDevice: unknown control");
  return controls_[i];
}

void InputDevice::SetRawButton(InputControlType button, bool down) {
  if (IsAnalogControl(button) || button == InputControlType::None ||
      Index(button) >= rawButtons_.size())
    throw std::logic_error("InputDevice: not a button");
  // Latches only the change from up to down, so repeated down reports add no presses. The latch
  // outlives a release and holds until Sample, ClearEdges or ReleaseAll empties it.
  if (down && !rawButtons_[Index(button)]) pressedSinceSample_[Index(button)] = true;
  rawButtons_[Index(button)] = down;
}

bool InputDevice::RawButton(InputControlType button) const {
  size_t i = Index(button);
  return i < rawButtons_.size() && rawButtons_[i];
}

bool InputDevice::AnyButtonIsPressed() const {
  for (int i = 1; i < kInputControlCount; ++i) {
    auto t = static_cast<InputControlType>(i);
    if (!IsAnalogControl(t) && controls_[Index(t)].IsPressed()) return true;
  }
  return false;
}

bool InputDevice::AnyButtonWasPressed() const {
  for (int i = 1; i < kInputControlCount; ++i) {
    auto t = static_cast<InputControlType>(i);
    if (!IsAnalogControl(t) && controls_[Index(t)].WasPressed()) return true;
  }
  return false;
}

float InputDevice::ApplyDeadZone(float v, float lower, float upper) {
  float a = std::fabs(v);
  if (a <= lower) return 0.0f;
  // The second test turns equal or swapped bounds into a plain on/off step and keeps the division
  // below from a zero divisor.
  if (a >= upper || upper <= lower) return v < 0 ? -1.0f : 1.0f;
  // With bounds 0.2 and 0.9, an input of 0.55 gives 0.35 / 0.7 = 0.5.
  float r = (a - lower) / (upper - lower);
  return v < 0 ? -r : r;
}

Vector2 InputDevice::ApplyRadialDeadZone(Vector2 v, float lower, float upper) {
  float m = v.Magnitude();
  if (!(m > lower)) return Vector2::zero();  // also catches NaN
  float scaled = ApplyDeadZone(m, lower, upper);
  // Scaling by the ratio of lengths keeps the direction: (1, 1) has length about 1.41, is brought
  // to 1 and becomes about (0.71, 0.71).
  return v * (scaled / m);
}

void InputDevice::Sample(uint64_t tick) {
  bool changed = false;
  for (int s = 0; s < 2; ++s) {
    Vector2 raw = rawSticks_[static_cast<size_t>(s)];
    raw.x = std::clamp(raw.x, -1.0f, 1.0f);
    raw.y = std::clamp(raw.y, -1.0f, 1.0f);
    Vector2 v = ApplyRadialDeadZone(raw, stickLowerDeadZone, stickUpperDeadZone);
    sticks_[static_cast<size_t>(s)] = v;
    // The four directions are reached by offset from the Up control, so each stick's block in the
    // enum has to keep its order. A stick at x = -0.5 gives Left 0.5 and Right 0.
    auto base = static_cast<int>(s == 0 ? InputControlType::LeftStickUp
                                        : InputControlType::RightStickUp);
    // Order of the four directions: up, down, left, right.
    changed |= controls_[static_cast<size_t>(base + 0)].Sample(std::max(0.0f, v.y));
    changed |= controls_[static_cast<size_t>(base + 1)].Sample(std::max(0.0f, -v.y));
    changed |= controls_[static_cast<size_t>(base + 2)].Sample(std::max(0.0f, -v.x));
    changed |= controls_[static_cast<size_t>(base + 3)].Sample(std::max(0.0f, v.x));
  }
  for (int t = 0; t < 2; ++t) {
    float raw = std::clamp(rawTriggers_[static_cast<size_t>(t)], 0.0f, 1.0f);
    // A NaN passes through std::clamp, since its comparisons all fail; it is the one value unequal
    // to itself and becomes rest here.
    if (!(raw == raw)) raw = 0.0f;
    float v = ApplyDeadZone(raw, triggerLowerDeadZone, triggerUpperDeadZone);
    auto type = t == 0 ? InputControlType::LeftTrigger : InputControlType::RightTrigger;
    changed |= controls_[Index(type)].Sample(v);
  }
  for (int i = 1; i < kInputControlCount; ++i) {
    auto type = static_cast<InputControlType>(i);
    if (IsAnalogControl(type)) continue;
    const bool pressed = pressedSinceSample_[Index(type)];
    InputControl& control = controls_[Index(type)];
    const bool wasDown = control.IsPressed();
    // A tap that came and went still counts as down for this sample; the next one reads the raw
    // state and shows the release.
    changed |= control.Sample(rawButtons_[Index(type)] || pressed ? 1.0f : 0.0f);
    // Down before and pressed anew means a release went by unsampled. The control saw 1 followed
    // by 1, so the edge and the change have to be set by hand.
    if (pressed && wasDown) {
      control.MarkPressedAgain();
      changed = true;
    }
  }
  pressedSinceSample_ = {};
  if (changed) lastChangeTick_ = tick;
}

void InputDevice::ClearEdges() {
  for (auto& c : controls_) c.ClearEdges();
  pressedSinceSample_ = {};
}

// Touches raw values only: the controls and stick positions keep their last state until the next
// Sample, which then shows the releases.
void InputDevice::ReleaseAll() {
  rawSticks_ = {};
  rawTriggers_ = {};
  rawButtons_ = {};
  pressedSinceSample_ = {};
}

// --- VirtualController ---

void VirtualController::SubmitStick(StickId stick, Vector2 value) {
  // The longer vector wins whole and the axes are not mixed; at equal length the earlier
  // submission stays.
  Vector2& s = submittedSticks_[static_cast<size_t>(stick)];
  if (value.SqrMagnitude() > s.SqrMagnitude()) s = value;
}

void VirtualController::SubmitTrigger(TriggerId trigger, float value) {
  float& t = submittedTriggers_[static_cast<size_t>(trigger)];
  t = std::max(t, value);
}

void VirtualController::SubmitButton(InputControlType button, bool pressed) {
  if (IsAnalogControl(button) || Index(button) >= submittedButtons_.size() ||
      button == InputControlType::None)
    throw std::logic_error("InputDevice: not a button");
  submittedButtons_[Index(button)] = submittedButtons_[Index(button)] || pressed;
}

void VirtualController::SubmitControl(InputControlType control, float value) {
  using T = InputControlType;
  switch (control) {
    case T::LeftStickUp: SubmitStick(StickId::Left, {0, value}); break;
    case T::LeftStickDown: SubmitStick(StickId::Left, {0, -value}); break;
    case T::LeftStickLeft: SubmitStick(StickId::Left, {-value, 0}); break;
    case T::LeftStickRight: SubmitStick(StickId::Left, {value, 0}); break;
    case T::RightStickUp: SubmitStick(StickId::Right, {0, value}); break;
    case T::RightStickDown: SubmitStick(StickId::Right, {0, -value}); break;
    case T::RightStickLeft: SubmitStick(StickId::Right, {-value, 0}); break;
    case T::RightStickRight: SubmitStick(StickId::Right, {value, 0}); break;
    case T::LeftTrigger: SubmitTrigger(TriggerId::Left, value); break;
    case T::RightTrigger: SubmitTrigger(TriggerId::Right, value); break;
    // None ends up here too, and SubmitButton throws for it, while CommitControl skips it.
    default: SubmitButton(control, value > 0.0f); break;
  }
}

void VirtualController::CommitStick(StickId stick) {
  auto i = static_cast<size_t>(stick);
  SetRawStick(stick, submittedSticks_[i]);
  submittedSticks_[i] = Vector2::zero();
}

void VirtualController::CommitTrigger(TriggerId trigger) {
  auto i = static_cast<size_t>(trigger);
  SetRawTrigger(trigger, submittedTriggers_[i]);
  submittedTriggers_[i] = 0.0f;
}

void VirtualController::CommitButton(InputControlType button) {
  // Going through SetRawButton lets a button submitted in consecutive updates read as one hold, as
  // the raw value does not drop in between.
  SetRawButton(button, submittedButtons_[Index(button)]);
  submittedButtons_[Index(button)] = false;
}

void VirtualController::CommitControl(InputControlType control) {
  // Any direction commits its whole stick, so once per stick and update is enough: a second commit
  // finds the slot emptied and puts the stick to rest.
  if (IsStickDirection(control)) {
    CommitStick(control <= InputControlType::LeftStickRight ? StickId::Left : StickId::Right);
  } else if (IsTrigger(control)) {
    CommitTrigger(control == InputControlType::LeftTrigger ? TriggerId::Left : TriggerId::Right);
  } else if (control != InputControlType::None) {
    CommitButton(control);
  }
}

void VirtualController::CommitAll() {
  CommitStick(StickId::Left);
  CommitStick(StickId::Right);
  CommitTrigger(TriggerId::Left);
  CommitTrigger(TriggerId::Right);
  for (int i = 1; i < kInputControlCount; ++i) {
    auto t = static_cast<InputControlType>(i);
    if (!IsAnalogControl(t)) CommitButton(t);
  }
}

}  // namespace engine

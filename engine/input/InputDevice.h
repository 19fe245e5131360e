#pragma once
// A game controller as the game sees it: a name, a device class, its controls and a change tick.
// Real controllers are fed by the platform's controller events (Input); the virtual controller
// is fed by the on-screen touch controls and, on a desktop without a pad, by keyboard and mouse.
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/InputControl.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputDeviceClass {
  Unknown = 0,
  Controller,  ///< a game pad, or the keyboard-and-mouse stand-in for one
  Keyboard,
  Mouse,
  Touch,  ///< the on-screen touch controls
};

std::string_view DeviceClassName(InputDeviceClass c);

enum class StickId { Left = 0, Right = 1 };
enum class TriggerId { Left = 0, Right = 1 };

class InputDevice {
 public:
  InputDevice(std::string name, InputDeviceClass deviceClass);
  virtual ~InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  const std::string& Name() const { return name_; }
  InputDeviceClass DeviceClass() const { return class_; }
  /// Platform id (SDL joystick instance id) of a real controller; -1 for virtual devices.
  int PlatformId() const { return platformId_; }
  bool IsAttached() const { return attached_; }
  /// The input sample in which a control last changed value (0: never). Ticks only grow, so
  /// "changed since" is a plain comparison.
  uint64_t LastChangeTick() const { return lastChangeTick_; }

  const InputControl& GetControl(InputControlType type) const;
  /// Stick positions after the radial dead zone, y up, length at most 1.
  Vector2 LeftStick() const { return sticks_[0]; }
  Vector2 RightStick() const { return sticks_[1]; }
  bool AnyButtonIsPressed() const;
  bool AnyButtonWasPressed() const;

  // Dead zones of the sticks (radial, on the stick's length) and triggers, as fractions.
  float stickLowerDeadZone = 0.2f;
  float stickUpperDeadZone = 0.9f;
  float triggerLowerDeadZone = 0.0f;
  float triggerUpperDeadZone = 1.0f;

  // --- feeding (the platform layer, the virtual feeds) ---
  /// Raw stick position, each axis -1..1, y up. Taken at the next sample.
  void SetRawStick(StickId stick, Vector2 value) { rawSticks_[static_cast<int>(stick)] = value; }
  /// Raw trigger, 0..1.
  void SetRawTrigger(TriggerId trigger, float value) {
    rawTriggers_[static_cast<int>(trigger)] = value;
  }
  /// A button control (anything but stick directions and triggers). A press let go before the
  /// next sample still shows as pressed in that one sample, and a button let go and pressed
  /// again between two samples shows a fresh press: quick taps at a low frame rate are not lost.
  void SetRawButton(InputControlType button, bool down);
  Vector2 RawStick(StickId stick) const { return rawSticks_[static_cast<int>(stick)]; }
  float RawTrigger(TriggerId trigger) const { return rawTriggers_[static_cast<int>(trigger)]; }
  bool RawButton(InputControlType button) const;

  /// Takes the raw values into the controls; called by Input once per sample.
  virtual void Sample(uint64_t tick);
  /// Forgets pressed/released edges (after an input-mode switch).
  void ClearEdges();
  /// Drops every raw value to rest (on detach).
  void ReleaseAll();

  void SetAttached(bool attached) { attached_ = attached; }
  void SetPlatformId(int id) { platformId_ = id; }

  /// The radial dead zone applied to a stick: length below lower is 0, above upper is 1, linear
  /// in between; the direction is kept.
  static Vector2 ApplyRadialDeadZone(Vector2 v, float lower, float upper);
  /// The same on one 0..1 value.
  static float ApplyDeadZone(float v, float lower, float upper);

 private:
  std::string name_;
  InputDeviceClass class_;
  int platformId_ = -1;
  bool attached_ = true;
  uint64_t lastChangeTick_ = 0;
  std::array<InputControl, kInputControlCount> controls_{};
  std::array<Vector2, 2> sticks_{};
  std::array<Vector2, 2> rawSticks_{};
  std::array<float, 2> rawTriggers_{};
  std::array<bool, kInputControlCount> rawButtons_{};
  /// A button went down (from up) since the last sample.
  std::array<bool, kInputControlCount> pressedSinceSample_{};
};

/// A device whose values are submitted by software once per input update: the on-screen touch
/// controls and the keyboard-and-mouse feed. Several feeders may submit to one control in one
/// update (the stronger stick, the larger trigger and any pressed button win); Commit makes the
/// update's submissions the device's raw values, so a control nobody submitted to falls back to
/// rest.
class VirtualController : public InputDevice {
 public:
  VirtualController(std::string name, InputDeviceClass deviceClass)
      : InputDevice(std::move(name), deviceClass) {}

  void SubmitStick(StickId stick, Vector2 value);
  void SubmitTrigger(TriggerId trigger, float value);
  void SubmitButton(InputControlType button, bool pressed);
  /// Submission by control: stick directions submit that half-axis, triggers their value.
  void SubmitControl(InputControlType control, float value);

  void CommitStick(StickId stick);
  void CommitTrigger(TriggerId trigger);
  void CommitButton(InputControlType button);
  void CommitControl(InputControlType control);
  /// Commits every control.
  void CommitAll();

 private:
  std::array<Vector2, 2> submittedSticks_{};
  std::array<float, 2> submittedTriggers_{};
  std::array<bool, kInputControlCount> submittedButtons_{};
};

}  // namespace engine

#pragma once
// The controls of a game controller and the state one of them holds over two samples.
#include <string_view>

namespace engine {

/// Every control a controller (real or virtual) offers. Stick directions are separate controls
/// (0..1 each) so that a binding can name one; the face buttons are numbered as the game's
/// documents do: Action1 the lower (south) button, Action2 the right, Action3 the left, Action4
/// the upper.
enum class InputControlType {
  None = 0,
  LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,
  RightStickUp, RightStickDown, RightStickLeft, RightStickRight,
  LeftTrigger, RightTrigger,
  Action1, Action2, Action3, Action4,
  LeftBumper, RightBumper,
  LeftStickButton, RightStickButton,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Back,     ///< the view / select button
  Command,  ///< the menu / start button
  System,   ///< the guide button
  Count
};

inline constexpr int kInputControlCount = static_cast<int>(InputControlType::Count);

/// "Left Stick Up", "Action 1", "Left Trigger", ...
std::string_view ControlName(InputControlType type);
/// True for the analogue stick directions and triggers, false for buttons.
bool IsAnalogControl(InputControlType type);

/// One control's value (0..1 after the device's dead zones) this sample and the last.
class InputControl {
 public:
  float Value() const { return value_; }
  float PreviousValue() const { return previous_; }
  bool IsPressed() const { return value_ > 0.0f; }
  bool WasPressed() const { return value_ > 0.0f && !(previous_ > 0.0f); }
  bool WasReleased() const { return !(value_ > 0.0f) && previous_ > 0.0f; }
  /// Passed the half-way mark this sample (what rebinding by listening waits for).
  bool WentPastHalf() const { return value_ >= 0.5f && previous_ < 0.5f; }

  /// Moves the control to a new sample; answers whether the value changed.
  bool Sample(float value) {
    previous_ = value_;
    value_ = value;
    return value_ != previous_;
  }
  /// Forgets edges: the previous value becomes the present one.
  void ClearEdges() { previous_ = value_; }
  /// The control was let go and pressed again between the last sample and this one: this
  /// sample shows a fresh press, not a hold.
  void MarkPressedAgain() { previous_ = 0.0f; }

 private:
  float value_ = 0.0f;
  float previous_ = 0.0f;
};

}  // namespace engine

#pragma once
// Mouse state over input samples: position, buttons (held / went down / went up), wheel and
// motion. Positions are in pixels from the lower-left corner of the window, y up, like the
// viewport conventions of the game.
#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2, X1 = 3, X2 = 4 };
inline constexpr int kMouseButtonCount = 5;

std::string_view MouseButtonName(MouseButton b);

/// One press or release of a button, in the order they came, stamped in real seconds (a steady
/// clock, not the game's frame time): a double click is told by the time between the clicks,
/// whatever the frame rate, and two clicks inside one long frame are both seen.
struct MouseButtonPress {
  MouseButton button = MouseButton::Left;
  bool down = false;
  Vector2 position{};
  double time = 0.0;
};

class Mouse {
 public:
  /// Real seconds on the clock the button events are stamped with.
  static double RealTime();
  Vector2 Position() const { return position_; }
  bool GetButton(MouseButton b) const { return held_[Index(b)]; }
  bool GetButtonDown(MouseButton b) const { return down_[Index(b)]; }
  bool GetButtonUp(MouseButton b) const { return up_[Index(b)]; }
  bool GetButton(int b) const { return b >= 0 && b < kMouseButtonCount && held_[size_t(b)]; }
  bool GetButtonDown(int b) const { return b >= 0 && b < kMouseButtonCount && down_[size_t(b)]; }
  bool GetButtonUp(int b) const { return b >= 0 && b < kMouseButtonCount && up_[size_t(b)]; }
  /// The presses and releases of this sample, oldest first.
  const std::vector<MouseButtonPress>& ButtonEvents() const { return events_; }
  /// Wheel travel this sample: y positive away from the user, x positive to the right.
  Vector2 ScrollDelta() const { return scroll_; }
  /// Motion this sample in pixels, y up.
  Vector2 MotionDelta() const { return motion_; }
  /// The look axes ("mouse x", "mouse y"): the motion times axisScale.
  float AxisX() const { return motion_.x * axisScale; }
  float AxisY() const { return motion_.y * axisScale; }
  /// Whether the pointer is inside the window.
  bool IsPresent() const { return present_; }

  float axisScale = 0.1f;

  // --- feeding (Input) ---
  void OnMove(Vector2 position, Vector2 delta);
  void OnButton(MouseButton b, bool down, Vector2 position, double time);
  void OnWheel(Vector2 delta) { pendingScroll_ += delta; }
  void SetPresent(bool present) { present_ = present; }
  void Sample();
  void ClearEdges();
  void ReleaseAll();

 private:
  static size_t Index(MouseButton b) { return static_cast<size_t>(b); }

  Vector2 position_{}, pendingPosition_{};
  Vector2 motion_{}, pendingMotion_{};
  Vector2 scroll_{}, pendingScroll_{};
  std::array<bool, kMouseButtonCount> physical_{}, held_{}, down_{}, up_{}, pendingDown_{},
      pendingUp_{};
  bool present_ = false;
  std::vector<MouseButtonPress> events_, pendingEvents_;
};

}  // namespace engine

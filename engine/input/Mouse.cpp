/*
 * Gathers mouse callbacks in pending fields and publishes them when Sample runs, so position,
 * motion and button edges change together, not in mid-frame. physical_ follows the real buttons
 * between samples and decides which callbacks count as changes.
 */
#include "engine/input/Mouse.h"

#include <chrono>

namespace engine {

std::string_view MouseButtonName(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return "Left Mouse Button";
    case MouseButton::Right: return "Right Mouse Button";
    case MouseButton::Middle: return "Middle Mouse Button";
    case MouseButton::X1: return "Mouse Button 4";
    case MouseButton::X2: return "Mouse Button 5";
  }
  return "Mouse Button";
}

void Mouse::OnMove(Vector2 position, Vector2 delta) {
  pendingPosition_ = position;
  pendingMotion_ += delta;
}

double Mouse::RealTime() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Mouse::OnButton(MouseButton b, bool down, Vector2 position, double time) {
  size_t i = Index(b);
  if (i >= physical_.size()) return;
  pendingPosition_ = position;
  // A repeated state updates the position but makes no second edge or event.
  if (down == physical_[i]) return;
  physical_[i] = down;
  (down ? pendingDown_ : pendingUp_)[i] = true;
  pendingEvents_.push_back({b, down, position, time});
}

void Mouse::Sample() {
  position_ = pendingPosition_;
  motion_ = pendingMotion_;
  scroll_ = pendingScroll_;
  pendingMotion_ = pendingScroll_ = Vector2::zero();
  // A click that starts and ends between two samples leaves held_ false, with down_ and up_ both
  // true.
  held_ = physical_;
  down_ = pendingDown_;
  up_ = pendingUp_;
  pendingDown_ = {};
  pendingUp_ = {};
  events_ = std::move(pendingEvents_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  pendingEvents_.clear();
}

void Mouse::ClearEdges() {
  motion_ = scroll_ = pendingMotion_ = pendingScroll_ = Vector2::zero();
  down_ = up_ = pendingDown_ = pendingUp_ = {};
  events_.clear();
  pendingEvents_.clear();
}

// Goes through OnButton, so the releases show as up edges and events at the next Sample.
void Mouse::ReleaseAll() {
  for (size_t i = 0; i < physical_.size(); ++i)
    if (physical_[i]) OnButton(static_cast<MouseButton>(i), false, pendingPosition_, RealTime());
}

}  // namespace engine

/*
 * Gathers key and text events in pending buffers and publishes them as one sample, so queries stay
 * unchanged while new events arrive.
 */
#include "engine/input/Keyboard.h"

namespace engine {

void Keyboard::OnKey(KeyCode key, bool down) {
  if (!Valid(key)) return;
  size_t i = Index(key);
  if (down) {
    if (physical_[i]) return;  // auto-repeat
    physical_[i] = true;
    pendingDown_[i] = true;
    pendingOrder_.push_back(key);
    // Typing "ab" and then Return records offset 2 for Return.
    pendingPresses_.push_back({key, pendingText_.size()});
  } else {
    if (!physical_[i]) return;
    physical_[i] = false;
    pendingUp_[i] = true;
  }
}

void Keyboard::OnText(std::string_view utf8) { pendingText_.append(utf8); }

void Keyboard::Sample() {
  down_ = pendingDown_;
  up_ = pendingUp_;
  // A key tapped between samples is not held here, yet shows in both down_ and up_.
  held_ = physical_;
  downOrder_.swap(pendingOrder_);
  pendingOrder_.clear();
  presses_.swap(pendingPresses_);
  pendingPresses_.clear();
  text_.swap(pendingText_);
  pendingText_.clear();
  pendingDown_.reset();
  pendingUp_.reset();
}

void Keyboard::ClearEdges() {
  down_.reset();
  up_.reset();
  pendingDown_.reset();
  pendingUp_.reset();
  downOrder_.clear();
  pendingOrder_.clear();
  presses_.clear();
  pendingPresses_.clear();
  text_.clear();
  pendingText_.clear();
}

// Goes through OnKey so that the next sample reports each release.
void Keyboard::ReleaseAll() {
  for (size_t i = 1; i < static_cast<size_t>(kKeyCodeCount); ++i)
    if (physical_[i]) OnKey(static_cast<KeyCode>(i), false);
}

}  // namespace engine

/*
 * Implements the on-screen stick and button. Each is taken by one finger, ignores other fingers
 * until that one ends, and turns its touches into a stored value that the layer's submit and
 * commit passes send to the virtual controller. ConfigureControl must have run first, because it
 * works out the sizes and positions in touch units that the touch handlers use.
 */
#include "engine/input/TouchStick.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace engine {
namespace {

Vector3 To3(Vector2 v) { return {v.x, v.y, 0.0f}; }
Vector2 To2(Vector3 v) { return {v.x, v.y}; }

}  // namespace

// --- TouchStick ---

void TouchStick::CreateControl() {
  ring.sortingOrder = 1000;
  knob.sortingOrder = 1001;
}

void TouchStick::ConfigureControl() {
  TouchControls* layer = Layer();
  if (!layer) return;
  resetPosition_ = layer->AnchorPosition(anchor, offset, offsetUnitType);
  // The lower bound keeps the division by the knob range in Follow away from zero.
  worldKnobRange_ = std::max(1e-4f, layer->ToWorld(knobRange, sizeUnitType));
  ring.size = layer->ToWorld(ringSize, sizeUnitType);
  knob.size = layer->ToWorld(knobSize, sizeUnitType);
  // A new layout during a hold changes the rest place and sizes but leaves the ring and knob under
  // the finger.
  if (!holding_) {
    ring.position = resetPosition_;
    knob.position = resetPosition_;
  }
  ring.ready = knob.ready = true;
}

bool TouchStick::TouchBegan(const Touch& touch) {
  if (holding_ || !Layer()) return false;
  if (!activeArea.Contains(Layer()->ScreenToViewport(touch.position))) return false;
  Vector3 p = Layer()->ScreenToTouch(touch.position);
  holding_ = true;
  fingerId_ = touch.fingerId;
  // With snapping, the ring moves to the finger before the origin is taken, so the stick starts at
  // zero. Without it, a touch away from the ring's centre deflects the stick at once.
  if (snapToInitialTouch) ring.position = p;
  beganPosition_ = ring.position;
  ring.state = knob.state = TouchSprite::State::Busy;
  Follow(p);
  return consumeTouch;
}

bool TouchStick::TouchMoved(const Touch& touch) {
  if (!holding_ || touch.fingerId != fingerId_ || !Layer()) return false;
  Follow(Layer()->ScreenToTouch(touch.position));
  return consumeTouch;
}

bool TouchStick::TouchEnded(const Touch& touch) {
  if (!holding_ || touch.fingerId != fingerId_) return false;
  holding_ = false;
  stickVector_ = value_ = Vector2::zero();
  knob.position = ring.position;
  ring.state = knob.state = TouchSprite::State::Idle;
  Vector3 d = resetPosition_ - ring.position;
  float distance = std::sqrt(d.x * d.x + d.y * d.y);
  // The speed is fixed at release so that the glide takes resetDuration whatever the distance: 2
  // units in 0.1 s give 20 units per second.
  ringResetSpeed_ = resetDuration > 0.0f ? distance / resetDuration : distance;
  return consumeTouch;
}

// Measures from the origin stored when the touch began. With the default range of 7.5 percent, or
// 0.75 units, a finger 1.5 units to the right leaves stickVector_ at 1.5, while the knob stops at
// 0.75 and the dead zone receives a length of 1.
void TouchStick::Follow(Vector3 finger) {
  stickVector_ = To2(finger - beganPosition_);
  Vector2 clamped = stickVector_;
  if (clamped.Magnitude() > worldKnobRange_) clamped = clamped.Normalized() * worldKnobRange_;
  knob.position = beganPosition_ + To3(clamped);
  value_ =
      InputDevice::ApplyRadialDeadZone(clamped / worldKnobRange_, lowerDeadZone, upperDeadZone);
}

void TouchStick::SubmitControlState(VirtualController& device, double) {
  device.SubmitStick(target, value_);
}

void TouchStick::CommitControlState(VirtualController& device) { device.CommitStick(target); }

void TouchStick::Glide(float dt) {
  if (holding_ || !resetWhenDone) return;
  Vector3 d = resetPosition_ - ring.position;
  float distance = std::sqrt(d.x * d.x + d.y * d.y);
  float step = ringResetSpeed_ * dt;
  // A step that would reach or pass the rest place lands exactly on it, so the ring neither
  // overshoots nor jitters.
  ring.position = (distance <= step || distance < 1e-6f) ? resetPosition_
                                                         : ring.position + d * (step / distance);
  knob.position = ring.position;
}

void TouchStick::FrameTick() {
  if (Engine::HasInstance()) Glide(Engine::Instance().UnscaledDeltaTime());
}

// --- TouchButton ---

void TouchButton::CreateControl() { sprite.sortingOrder = 1000; }

void TouchButton::ConfigureControl() {
  if (!Layer()) return;
  sprite.position = Layer()->AnchorPosition(anchor, offset, offsetUnitType);
  sprite.size = Layer()->ToWorld(buttonSize, sizeUnitType);
  sprite.ready = true;
}

// The edges count as inside. A button 1.5 units wide accepts 0.75 to either side of its centre.
bool TouchButton::Contains(Vector3 p) const {
  return std::fabs(p.x - sprite.position.x) <= sprite.size.x * 0.5f &&
         std::fabs(p.y - sprite.position.y) <= sprite.size.y * 0.5f;
}

bool TouchButton::TouchBegan(const Touch& touch) {
  if (holding_ || !Layer() || !Contains(Layer()->ScreenToTouch(touch.position))) return false;
  holding_ = pressed_ = true;
  fingerId_ = touch.fingerId;
  sprite.state = TouchSprite::State::Busy;
  return consumeTouch;
}

bool TouchButton::TouchMoved(const Touch& touch) {
  if (!holding_ || touch.fingerId != fingerId_ || !Layer()) return false;
  // The finger keeps its claim after sliding off, so sliding back on presses the button again.
  pressed_ = Contains(Layer()->ScreenToTouch(touch.position));  // sliding off lets go
  sprite.state = pressed_ ? TouchSprite::State::Busy : TouchSprite::State::Idle;
  return consumeTouch;
}

bool TouchButton::TouchEnded(const Touch& touch) {
  if (!holding_ || touch.fingerId != fingerId_) return false;
  holding_ = pressed_ = false;
  sprite.state = TouchSprite::State::Idle;
  return consumeTouch;
}

void TouchButton::SubmitControlState(VirtualController& device, double) {
  // Sent on every update, so a release reaches the device as an explicit 0.
  device.SubmitControl(target, pressed_ ? 1.0f : 0.0f);
}

void TouchButton::CommitControlState(VirtualController& device) { device.CommitControl(target); }

}  // namespace engine

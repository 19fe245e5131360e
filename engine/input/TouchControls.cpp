/*
 * Keeps the list of active on-screen controls and converts between pixels, viewport and touch
 * space. Controls join on activation and leave on deactivation or destruction; the list holds
 * plain pointers and does not own them. Update hands each touch to the controls in joining order,
 * then collects their values in a submit pass and a commit pass.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

// --- TouchControl ---

TouchControl::~TouchControl() {
  // By now the derived part is gone, so the DestroyControl call inside Remove reaches the base
  // version. A control that was deactivated earlier has no layer and skips this.
  if (layer_) layer_->Remove(*this);
}

void TouchControl::OnActivated() {
  if (Input::HasInstance()) Input::Instance().GetTouchControls().Add(*this);
}

void TouchControl::OnDeactivated() {
  if (layer_) layer_->Remove(*this);
}

double TouchControl::Now() const { return layer_ ? layer_->Now() : 0.0; }

// --- TouchControls ---

TouchControls::~TouchControls() {
  // Controls may outlive the layer; clearing their back pointers keeps their destructors from
  // calling into it.
  for (TouchControl* c : controls_) c->layer_ = nullptr;
}

// The scale comes from the height alone and serves both axes. On a 1920x1080 screen one pixel is
// 10 / 1080, about 0.0093 units, and HalfExtent is about (8.89, 5).
float TouchControls::PixelToWorld() const {
  return kTouchSpaceHeight / static_cast<float>(input_->ScreenHeight());
}

Vector2 TouchControls::HalfExtent() const {
  float s = PixelToWorld();
  return {static_cast<float>(input_->ScreenWidth()) * 0.5f * s, kTouchSpaceHeight * 0.5f};
}

Vector3 TouchControls::ScreenToTouch(Vector2 pixels) const {
  float s = PixelToWorld();
  return {(pixels.x - static_cast<float>(input_->ScreenWidth()) * 0.5f) * s,
          (pixels.y - static_cast<float>(input_->ScreenHeight()) * 0.5f) * s, 0.0f};
}

Vector2 TouchControls::TouchToScreen(Vector3 touch) const {
  float s = PixelToWorld();
  return {touch.x / s + static_cast<float>(input_->ScreenWidth()) * 0.5f,
          touch.y / s + static_cast<float>(input_->ScreenHeight()) * 0.5f};
}

Vector2 TouchControls::ScreenToViewport(Vector2 pixels) const {
  return {pixels.x / static_cast<float>(input_->ScreenWidth()),
          pixels.y / static_cast<float>(input_->ScreenHeight())};
}

Vector3 TouchControls::ViewportToTouch(Vector2 viewport) const {
  return ScreenToTouch({viewport.x * static_cast<float>(input_->ScreenWidth()),
                        viewport.y * static_cast<float>(input_->ScreenHeight())});
}

// Percent means percent of the height: 20 gives 2 units on any screen.
float TouchControls::ToWorld(float value, TouchUnitType unit) const {
  return unit == TouchUnitType::Pixels ? std::round(value) * PixelToWorld()
                                       : value * PercentToWorld();
}

Vector2 TouchControls::ToWorld(Vector2 value, TouchUnitType unit) const {
  return {ToWorld(value.x, unit), ToWorld(value.y, unit)};
}

Vector3 TouchControls::AnchorPosition(TouchAnchor anchor, Vector2 offset,
                                      TouchUnitType unit) const {
  Vector2 half = HalfExtent();
  Vector2 o = ToWorld(offset, unit);
  int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(anchor) / 3;     // 0 top, 1 middle, 2 bottom
  // Offsets point inward from an edge, so their sign flips at the right and top; on a centred axis
  // they are added as they are. BottomLeft is 6, hence column 0 and row 2: an offset of 20 percent
  // lands 2 units right of the left edge and 2 above the bottom.
  float x = column == 0 ? -half.x + o.x : column == 2 ? half.x - o.x : o.x;
  float y = row == 2 ? -half.y + o.y : row == 0 ? half.y - o.y : o.y;
  return {x, y, 0.0f};
}

void TouchControls::Add(TouchControl& control) {
  if (std::find(controls_.begin(), controls_.end(), &control) != controls_.end()) return;
  controls_.push_back(&control);
  // The layer must be set before the two calls below, since a control's layout reads it through
  // Layer().
  control.layer_ = this;
  control.CreateControl();
  control.ConfigureControl();
}

void TouchControls::Remove(TouchControl& control) {
  auto it = std::find(controls_.begin(), controls_.end(), &control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  // The control still has its layer while it tears down; the link is cut afterwards.
  control.DestroyControl();
  control.layer_ = nullptr;
  // What the control last committed must not stay pressed; the others submit again next update.
  input_->TouchController().CommitAll();
}

void TouchControls::ConfigureAll() {
  std::vector<TouchControl*> list = controls_;
  for (TouchControl* c : list) c->ConfigureControl();
}

void TouchControls::Update(const std::vector<Touch>& touches, VirtualController& device,
                           double now) {
  now_ = now;
  // Callbacks may add or remove controls, so the loops walk a copy. A control that has left is
  // skipped by comparing addresses, without touching the object; one that joins now waits for the
  // next update.
  std::vector<TouchControl*> list = controls_;
  auto alive = [this](TouchControl* c) {
    return std::find(controls_.begin(), controls_.end(), c) != controls_.end();
  };
  for (const Touch& t : touches) {
    for (TouchControl* c : list) {
      if (!alive(c)) continue;
      bool consumed = false;
      switch (t.phase) {
        case TouchPhase::Began: consumed = c->TouchBegan(t); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: consumed = c->TouchMoved(t); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: consumed = c->TouchEnded(t); break;
      }
      if (consumed) break;
    }
  }
  for (TouchControl* c : list)
    if (alive(c)) c->SubmitControlState(device, now);
  // Committing starts only after every control has submitted, so controls that share a target are
  // all heard first.
  for (TouchControl* c : list)
    if (alive(c)) c->CommitControlState(device);
}

}  // namespace engine

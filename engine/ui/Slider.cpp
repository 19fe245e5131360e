/*
 * Turns pointer presses, drags, axis moves and direct sets into one clamped value, shown by moving
 * the anchors of a fill and a handle. Input ends in SetValue and so in Set, which clamps, rounds,
 * stores, redraws and then notifies. A press records the grab offset that later drags subtract, so
 * OnDrag relies on OnPointerDown having run first.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Slider::NormalizedValue() const { return min_ == max_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_); }
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(min_, max_, n)); }

float Slider::Step() const { return whole_ ? 1.0f : (max_ - min_) * 0.1f; }

// The ends are sorted first, so a minimum above the maximum still clamps. An unchanged value is
// redrawn without an event, because a new range moves its position: 5 sits at 0.5 in 0..10 but at
// 0.25 in 0..20.
void Slider::Set(float v, bool notify) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  float nv = Mathf::Clamp(v, lo, hi);
  if (whole_) nv = std::round(nv);
  if (nv == value_) {
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  int a = Axis();
  // Just the slider's own axis is rewritten; the other keeps its anchors. Reversed with n = 0.25,
  // the fill spans 0.75 to 1.
  if (RectTransform* f = fill_.Get()) {
    Vector2 mn = f->AnchorMin(), mx = f->AnchorMax();
    if (Reversed()) {
      mn[a] = 1 - n;
      mx[a] = 1;
    } else {
      mn[a] = 0;
      mx[a] = n;
    }
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handle_.Get()) {
    Vector2 mn = h->AnchorMin(), mx = h->AnchorMax();
    mn[a] = mx[a] = Reversed() ? 1 - n : n;
    h->SetAnchors(mn, mx);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = handle_ ? handle_->ParentRect() : nullptr;
  if (!area && fill_) area = fill_->ParentRect();
  if (!area) area = &RectOf(GetObject());
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPoint(*area, e.position, e.pressEventCamera, local)) return;
  engine::Rect r = area->GetRect();
  int a = Axis();
  float size = r.size()[a];
  if (size <= 0) return;
  // With no offset, a pointer at 30 in an area starting at -50 and 100 long gives 0.8.
  float n = Mathf::Clamp01((local[a] - offset_[a] - r.position()[a]) / size);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable() || e.button != PointerButton::Left) return;
  Selectable::OnPointerDown(e);
  offset_ = {0, 0};
  // Grabbing the handle keeps it where it was taken; anywhere else jumps to the pointer.
  if (RectTransform* h = handle_.Get();
      h && RectTransform::RectangleContainsScreenPoint(*h, e.position, e.pressEventCamera)) {
    Vector2 local;
    if (RectTransform::ScreenPointToLocalPoint(*h, e.position, e.pressEventCamera, local))
      offset_ = local - h->GetRect().center();
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable() || e.button != PointerButton::Left) return;
  UpdateDrag(e);
}

void Slider::OnMove(AxisEventData& e) {
  bool horizontal = Axis() == 0;
  bool sideways = e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right;
  bool vertical = e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down;
  // Moves along the slider's own axis step the value (unless its neighbours are set by hand);
  // the others navigate.
  bool along = horizontal ? sideways : vertical;
  if (!IsInteractable() || !along || navigation.mode == NavigationMode::Explicit) {
    Selectable::OnMove(e);
    return;
  }
  bool increase = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  // A reversed slider flips the sign so the handle follows the key: Right on RightToLeft lowers
  // the value, which moves the handle right.
  float sign = (increase ? 1.0f : -1.0f) * (Reversed() ? -1.0f : 1.0f);
  SetValue(value_ + sign * Step());
}

}  // namespace engine

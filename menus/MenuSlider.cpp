/*
 * Decides at press time whether the slider may move, and keeps that decision for the drag that
 * follows.
 */
#include "menus/MenuSlider.h"

void MenuSlider::OnActivated() {
  engine::Slider::OnActivated();
  engine::RectTransform* fill = FillRect();
  engine::RectTransform* fillArea = fill ? fill->ParentRect() : nullptr;
  engine::RectTransform* track = fillArea ? fillArea->ParentRect() : nullptr;
  // A missing link in the fill's parent chain falls back to the whole widget.
  hitRect = track ? track : &engine::RectOf(GetObject());
}

void MenuSlider::OnPointerDown(engine::PointerEventData& e) {
  // Starts as true, so a point that cannot be converted is handled as an ordinary slider press.
  pressOnTrack = true;
  if (engine::RectTransform* r = hitRect.Get()) {
    engine::Vector2 local;
    if (engine::RectTransform::ScreenPointToLocalPoint(*r, e.position, e.pressEventCamera, local))
      pressOnTrack = local.x - r->GetRect().xMin() >= 0;
  }
  if (pressOnTrack) engine::Slider::OnPointerDown(e);
  else engine::Selectable::OnPointerDown(e);
}

void MenuSlider::OnDrag(engine::PointerEventData& e) {
  if (pressOnTrack) engine::Slider::OnDrag(e);
}

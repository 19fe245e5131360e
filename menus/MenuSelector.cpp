/*
 * Supplies the clamped stepping and the click zones that MenuOptionPicker leaves open.
 */
#include "menus/MenuSelector.h"

#include <algorithm>

MousePlace MenuSelector::PlaceAt(float r) const {
  if (r < -0.1f) return MousePlace::Button;
  if (r <= 0.5f) return MousePlace::Left;
  return MousePlace::Right;
}

// With 3 choices, Next from 2 stays at 2, and Step still raises onValueChanged.
int MenuSelector::Next(int index, int count) const { return std::min(index + 1, count - 1); }
int MenuSelector::Prev(int index, int /*count*/) const { return std::max(index - 1, 0); }

void MenuSelector::OnSubmit(engine::BaseEventData& e) {
  NextValue();
  engine::Button::OnSubmit(e);
}

void MenuSelector::OnPointerClick(engine::PointerEventData& e) {
  engine::Button::OnPointerClick(e);
  // Uses where the press began, so drifting before the release does not change the direction.
  const MousePlace place = PlaceOfPointer(e.pressPosition, e.pressEventCamera);
  if (place == MousePlace::Right) NextValue();
  else if (place == MousePlace::Left) PrevValue();
}

void MenuSelector::OnSelect(engine::BaseEventData& e) {
  engine::Button::OnSelect(e);
  ShowArrows(true);
  SetArrow(MousePlace::None);
}

/*
 * Steps a picker's option forward or back with wrap-around, on submit or by the part of the widget
 * that was pressed, and drives its arrows. PlaceAt turns the pointer's position into a MousePlace,
 * which the click and hover handlers act on; SetArrow keeps the last place in currentArrow so that
 * a fade starts on a change alone.
 */
#include "menus/MenuToggle.h"

#include "engine/ui/Canvas.h"

namespace {

constexpr float kArrowFade = 0.1f;
constexpr float kArrowDim = 0.5f;

}  // namespace

MousePlace MenuToggle::PlaceAt(float r) const {
  if (r < 0) return MousePlace::Button;
  if (r <= 0.5f) return MousePlace::Left;
  return MousePlace::Right;
}

int MenuToggle::Next(int index, int count) const { return (index + 1) % count; }
// Adding count first keeps the remainder from going negative: with 3 options, 0 steps back to (0 +
// 3 - 1) % 3 = 2. Needs count above 0.
int MenuToggle::Prev(int index, int count) const { return (index + count - 1) % count; }

void MenuToggle::Toggle() {
  if (selectedIndex < 0) return;
  const bool on = selectedIndex >= 1;
  if (offToggle) offToggle->GetObject().SetActive(!on);
  if (onToggle) onToggle->GetObject().SetActive(on);
  engine::Canvas::ForceUpdateCanvases();
}

void MenuToggle::OnSubmit(engine::BaseEventData& e) {
  if (!IsInteractable()) return;
  NextValue();
  engine::Button::OnSubmit(e);
}

void MenuToggle::OnPointerClick(engine::PointerEventData& e) {
  engine::Button::OnPointerClick(e);
  if (!IsInteractable()) return;
  const MousePlace place = PlaceOfPointer(e.pressPosition, e.pressEventCamera);
  if (place == MousePlace::Left) PrevValue();
  else if (place == MousePlace::Right || place == MousePlace::Button) NextValue();
}

void MenuToggle::OnSelect(engine::BaseEventData& e) {
  engine::Button::OnSelect(e);
  ShowArrows(true);
  // None forgets the former place, so the next arrow place counts as a change; it starts no fade
  // itself, which leaves the dim alpha below in charge.
  SetArrow(MousePlace::None);
  for (engine::Image* arrow : {leftArrow.Get(), rightArrow.Get()})
    if (arrow) arrow->SetCanvasRendererColor({1, 1, 1, kArrowDim});
}

void MenuToggle::OnDeselect(engine::BaseEventData& e) {
  ShowArrows(false);
  engine::Button::OnDeselect(e);
}

void MenuToggle::OnPointerEnter(engine::PointerEventData& e) {
  MenuOptionPicker::OnPointerEnter(e);
  SetArrow(PlaceOfPointer(e.position, e.enterEventCamera));
}

void MenuToggle::SetArrow(MousePlace place) {
  const bool changed = place != currentArrow;
  currentArrow = place;
  if (!changed || place == MousePlace::None) return;
  if (leftArrow) leftArrow->CrossFadeAlpha(place == MousePlace::Left ? 1.0f : kArrowDim, kArrowFade, true);
  if (rightArrow) rightArrow->CrossFadeAlpha(place == MousePlace::Right ? 1.0f : kArrowDim, kArrowFade, true);
}

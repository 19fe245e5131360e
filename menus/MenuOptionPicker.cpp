/*
 * Holds the chosen index of an option picker, shows the matching choice and tells which zone the
 * pointer is in. Steps from buttons, moves and derived classes meet in Step, where Next and Prev
 * decide what happens at the ends. While the pointer hovers, FrameTick turns its position into a
 * zone and passes that to SetArrow.
 */
#include "menus/MenuOptionPicker.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

int MenuOptionPicker::OptionsCount() const {
  // When both lists are filled, options decides the count, as it does the display in RebindValue.
  return options.empty() ? static_cast<int>(optionLabels.size()) : static_cast<int>(options.size());
}

void MenuOptionPicker::SelectIndex(int index) {
  // Stored without a range check: a bad index stays in selectedIndex while the old choice remains
  // on show.
  selectedIndex = index;
  RebindValue();
}

void MenuOptionPicker::RebindValue() {
  if (selectedIndex < 0 || selectedIndex >= OptionsCount()) {
    engine::Log::Error("Option missing (" + GetObject().Path() + ")");
    return;
  }
  if (!options.empty()) {
    if (engine::Text* t = valueLabel.Get()) t->SetText(options[static_cast<size_t>(selectedIndex)]);
    return;
  }
  // Visits every label, so the one shown before is hidden as the new one appears.
  for (size_t i = 0; i < optionLabels.size(); ++i)
    if (engine::Object* o = optionLabels[i].Get()) o->SetActive(static_cast<int>(i) == selectedIndex);
}

void MenuOptionPicker::Step(bool forward) {
  const int count = OptionsCount();
  if (count == 0) return;
  selectedIndex = forward ? Next(selectedIndex, count) : Prev(selectedIndex, count);
  RebindValue();
  // Raised after the display is updated, so listeners find the new index in place; the canvas
  // update comes last and covers their changes too.
  onValueChanged(selectedIndex);
  engine::Canvas::ForceUpdateCanvases();
}

void MenuOptionPicker::NextValue() { Step(true); }
void MenuOptionPicker::PrevValue() { Step(false); }

MousePlace MenuOptionPicker::PlaceOfPointer(engine::Vector2 screen, const engine::Camera* camera) const {
  // Either arrow will do, since its parent serves as the area; without one the widget's own
  // rectangle is used.
  engine::Image* arrow = leftArrow ? leftArrow.Get() : rightArrow.Get();
  engine::RectTransform* area = arrow ? arrow->GetRectTransform().ParentRect() : nullptr;
  if (!area) area = &engine::RectOf(GetObject());
  engine::Vector2 local;
  if (!engine::RectTransform::ScreenPointToLocalPoint(*area, screen, camera, local)) return MousePlace::None;
  const engine::Rect r = area->GetRect();
  // Guards the division below. With a left edge of -100 and a width of 200, a local x of 50 gives
  // 0.75.
  if (r.width <= 0) return MousePlace::None;
  return PlaceAt((local.x - r.xMin()) / r.width);
}

void MenuOptionPicker::ShowArrows(bool on) {
  if (leftArrow) leftArrow->GetObject().SetActive(on);
  if (rightArrow) rightArrow->GetObject().SetActive(on);
}

void MenuOptionPicker::OnPointerEnter(engine::PointerEventData& e) {
  engine::Button::OnPointerEnter(e);
  hovered = true;
}

void MenuOptionPicker::OnPointerExit(engine::PointerEventData& e) {
  engine::Button::OnPointerExit(e);
  hovered = false;
  SetArrow(MousePlace::Button);
}

void MenuOptionPicker::OnMove(engine::AxisEventData& e) {
  // Left and right step the choice and keep the focus here: moving it on as well would take the
  // next press to whatever widget lies beside, so a player could never step twice.
  if (e.moveDir == engine::MoveDirection::Left) PrevValue();
  else if (e.moveDir == engine::MoveDirection::Right) NextValue();
  else engine::Button::OnMove(e);
}

void MenuOptionPicker::FrameTick() {
  engine::Button::FrameTick();
  if (!hovered || !engine::Input::HasInstance()) return;
  const engine::Input& input = engine::Input::Instance();
  // While the mouse is not the pointer, the arrow state stays as it was, so a resting mouse cannot
  // change it.
  if (!input.MouseIsPointer()) return;
  engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
  SetArrow(PlaceOfPointer(input.GetMouse().Position(), canvas ? canvas->EventCamera() : nullptr));
}

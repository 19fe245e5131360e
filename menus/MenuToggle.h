#pragma once
// An option picker that wraps around, with a two-state look (onToggle / offToggle). It ignores
// submit and clicks while not interactable; a click on the label part steps forward like the
// right arrow. Its arrows show only while it is selected and light up under the pointer.
#include "menus/MenuOptionPicker.h"

class MenuToggle : public MenuOptionPicker {
 public:
  engine::Ref<engine::Image> onToggle, offToggle;

  /// offToggle shown for index 0, onToggle for 1 or more; nothing for a negative index.
  void Toggle();
  /// r < 0 Button, 0 <= r <= 0.5 Left, r > 0.5 Right.
  MousePlace PlaceAt(float r) const override;

  void OnSubmit(engine::BaseEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;
  void OnDeselect(engine::BaseEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnFirstFrame() override { RebindValue(); }

 protected:
  int Next(int index, int count) const override;
  int Prev(int index, int count) const override;
  /// A change of place fades the arrow under the pointer to full alpha, the other to half.
  void SetArrow(MousePlace place) override;
};

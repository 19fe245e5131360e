#pragma once
// An option picker that stops at its first and last choice. Submit always steps forward (also
// while not interactable); a click on the right half steps forward, on the left half (and a
// little to its left) back, on the label part nothing.
#include "menus/MenuOptionPicker.h"

class MenuSelector : public MenuOptionPicker {
 public:
  /// r < -0.1 Button, -0.1 <= r <= 0.5 Left, r > 0.5 Right.
  MousePlace PlaceAt(float r) const override;

  void OnSubmit(engine::BaseEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;

 protected:
  int Next(int index, int count) const override;
  int Prev(int index, int count) const override;
};

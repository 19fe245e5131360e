#pragma once
// What the two option pickers share: a list of choices shown as a text (options) or as one
// object per choice (optionLabels), the chosen index, arrows to either side, and where the
// pointer is over the widget. MenuSelector clamps at the ends, MenuToggle wraps around; they also
// differ in how pointer and submit events step them.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

/// Where the pointer is over an option picker.
enum class MousePlace { None = 0, Button = 1, Left = 2, Right = 3 };

class MenuOptionPicker : public engine::Button {
 public:
  std::vector<std::string> options;
  /// One object per choice, the chosen one shown, when options is empty.
  std::vector<engine::Ref<engine::Object>> optionLabels;
  int selectedIndex = 0;
  engine::Ref<engine::Text> valueLabel;
  engine::Ref<engine::Image> leftArrow, rightArrow;
  MousePlace currentArrow = MousePlace::None;
  /// Raised with the index after every step (also when a clamp kept it).
  engine::Event<int> onValueChanged;

  /// The length of options, else the number of option labels.
  int OptionsCount() const;
  /// Sets the index and shows it, without raising onValueChanged.
  void SelectIndex(int index);
  /// Shows the chosen option; an index out of range logs "Option missing" and changes nothing.
  void RebindValue();
  /// Steps the choice (nothing without options), shows it and raises onValueChanged.
  void NextValue();
  void PrevValue();

  /// Where a screen point lies over the widget, by the arrows' parent rectangle.
  MousePlace PlaceOfPointer(engine::Vector2 screen, const engine::Camera* camera) const;
  /// The zone of r = (local x - left edge) / width.
  virtual MousePlace PlaceAt(float r) const = 0;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  /// Left / right step the choice (the focus stays); up / down navigate.
  void OnMove(engine::AxisEventData& e) override;
  void FrameTick() override;

 protected:
  /// The stepped index for the next / previous choice of `count` (count > 0).
  virtual int Next(int index, int count) const = 0;
  virtual int Prev(int index, int count) const = 0;
  /// The arrow state moved to `place`.
  virtual void SetArrow(MousePlace place) { currentArrow = place; }
  void ShowArrows(bool on);
  bool Hovered() const { return hovered; }

 private:
  void Step(bool forward);
  bool hovered = false;
};

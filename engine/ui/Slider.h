#pragma once
// A slider: a value between a minimum and a maximum (optionally whole numbers) set by dragging or
// clicking along its rectangle, or by moves along its axis; a fill and a handle show it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float MinValue() const { return min_; }
  void SetMinValue(float v) {
    min_ = v;
    Set(value_, false);
  }
  float MaxValue() const { return max_; }
  void SetMaxValue(float v) {
    max_ = v;
    Set(value_, false);
  }
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, false);
  }
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
  }

  float Value() const { return value_; }
  /// Clamped (and rounded for whole numbers); onValueChanged fires when it changed.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  /// Stretched from the start to the value (its anchors move).
  RectTransform* FillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
  }
  /// Sits at the value; its parent is the area that takes the pointer.
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
  }

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnMove(AxisEventData& e) override;
  void OnActivated() override {
    Selectable::OnActivated();
    UpdateVisuals();
  }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  }
  float Step() const;

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_, handle_;
  Vector2 offset_{0, 0};
};

}  // namespace engine

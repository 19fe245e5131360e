#pragma once
// A slider whose label area (left of its track) does not move the value: a press there only
// selects the slider, and a drag that started there moves nothing.
#include "engine/ui/Slider.h"

class MenuSlider : public engine::Slider {
 public:
  /// The track's rectangle (the parent of the fill area), fetched on every activation.
  engine::Ref<engine::RectTransform> hitRect;

  void OnActivated() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  bool pressOnTrack = false;
};

#pragma once
// One entry of the video log: shows its video's title; focusing it selects the video, submitting
// or clicking it also plays it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"

class VideoLogMenu;
class VideoRepositoryItem;

class VideoLogButton : public engine::Component,
                       public engine::ISelectHandler,
                       public engine::ISubmitHandler,
                       public engine::IPointerClickHandler {
 public:
  engine::Ref<VideoLogMenu> menu;
  engine::Ref<engine::Text> label;
  VideoRepositoryItem* videoRepositoryItem = nullptr;

  void Bind(VideoRepositoryItem* item);
  void GotFocus();
  void Submit();

  void OnSelect(engine::BaseEventData&) override { GotFocus(); }
  void OnSubmit(engine::BaseEventData&) override { Submit(); }
  void OnPointerClick(engine::PointerEventData&) override { Submit(); }
};

#pragma once
// Shows while nobody holds a grab input near the video remote; succeeds once its screen has
// played more than two seconds of video.
#include "engine/scene/Ref.h"
#include "levels/TutorialBlock.h"
#include "levels/TutorialScreen.h"

namespace FloppetAPI {

class RemoteTutorial : public TutorialBlock {
 public:
  engine::Ref<TutorialScreen> screen;
  bool IsPlayerActivityMakingSense() override { return AnyFigureHoldsGrab(); }
  bool CheckInstantSuccess(bool /*inside*/) override { return screen && screen->time > 2; }
};

}  // namespace FloppetAPI

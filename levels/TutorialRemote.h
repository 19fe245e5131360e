#pragma once
// The video screen's remote: holding it opens the screen, letting go closes it. Other remotes of
// the same video disappear once this one is taken. The host (or the offline game) decides;
// clients follow the replicated flags.
#include <vector>

#include "engine/scene/Ref.h"
#include "levels/ScreenRemote.h"
#include "levels/TutorialScreen.h"

namespace FloppetAPI {

class TutorialRemote : public ScreenRemote {
 public:
  engine::Ref<TutorialScreen> screen;
  std::vector<engine::Ref<TutorialRemote>> sameTutorials;

  bool ScreenVisible() const override { return screen && screen->isVisible; }
  void ShowScreen() override;
  void HideScreen() override;

  void OnGrab() override;
  void OnRelease() override;
  /// A checkpoint restart brings a remote taken away by another one back.
  void ResetState(int checkpoint) override;
};

}  // namespace FloppetAPI

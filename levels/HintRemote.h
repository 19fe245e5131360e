#pragma once
// The hint's remote: holding it opens the hint's text panel, letting go folds it away.
#include "engine/scene/Ref.h"
#include "levels/HintText.h"
#include "levels/ScreenRemote.h"

namespace FloppetAPI {

class HintRemote : public ScreenRemote {
 public:
  engine::Ref<HintText> screen;

  bool ScreenVisible() const override { return screen && screen->isVisible; }
  void ShowScreen() override {
    if (screen) screen->Show();
  }
  void HideScreen() override {
    if (screen) screen->Hide();
  }
};

}  // namespace FloppetAPI

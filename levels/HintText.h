#pragma once
// The hint's text panel on the screen: it unfolds sideways from its centre in half a second when
// the hint's remote is held and folds away when it is let go, with a sound each way.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;

namespace FloppetAPI {

class HintText : public engine::Component {
 public:
  engine::Ref<Sound2> onSound, offSound;
  /// Phase units per second of the folding.
  float transitionSpeed = 0;
  float transitionPhase = 0;
  bool inTransition = false;
  bool isVisible = false;

  void Show();
  void Hide();
  /// One frame of `dt` seconds of the folding.
  void Step(float dt);
  void FrameTick() override;
};

}  // namespace FloppetAPI

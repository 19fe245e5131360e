#pragma once
// A logo or line of the title screen with its named animation states: `inState` fades its
// subtree in, `outState` fades it out (over fadeTime, unscaled seconds). With `inOut` the one
// state `inState` fades in, holds for holdTime and fades out again. The states live on a
// UiAnimator of the same object (made when missing); the fade is the object's CanvasGroup alpha.
#include <string>

#include "engine/scene/Component.h"

class TitleLogo : public engine::Component {
 public:
  std::string inState = "LogoIn";
  std::string outState = "LogoOut";
  bool inOut = false;
  float fadeTime = 0.5f;
  float holdTime = 2.0f;

  /// Adds the states; the logo starts hidden (alpha 0).
  void OnBuilt() override;
};

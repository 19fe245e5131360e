#pragma once
// Spreads a row of fixed-width buttons over its rectangle: at the first frame the spacing becomes
// what is left of the width after the buttons, shared between the gaps, never below 0 nor above
// maxSpacing (one button: maxSpacing; none: unchanged). Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class HorizontalLayoutGroup;
}

class HorizontalLayoutSpaceScale : public engine::Component {
 public:
  engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
  float buttonWidth = 32;
  float maxSpacing = 1;

  /// The spacing for `count` buttons in a row `width` wide; `current` when there are none.
  static float Spacing(float width, int count, float buttonWidth, float maxSpacing, float current);

  void OnFirstFrame() override;
};

#pragma once
// Scrolls a label taller than its frame: the mouse wheel (100 units a step) and the vertical axis
// of the player's move binding (500 units a second) move a target between the top and the bottom
// of the text, and the label eases toward it over tweenDuration seconds of unscaled time (ease-out
// quad). Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class ScrollableTextArea : public engine::Component {
 public:
  engine::Ref<engine::Text> textArea;
  float scrollPos = 0;
  float totalHeight = 0;
  float viewPortHeight = 0;
  engine::Vector3 startPos{};
  float tweenFrom = 0;
  float tweenTo = 0;
  float tweenPhase = 1;
  float tweenDuration = 0.3f;

  /// One frame: `scroll` units of input (positive toward the top), `dt` unscaled seconds.
  void Step(float scroll, float dt);

  void OnActivated() override;
  void FrameTick() override;
};

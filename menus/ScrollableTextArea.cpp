/*
 * Gathers each frame's wheel and stick input into one scroll amount, then lets Step turn it into a
 * new target and move the label toward it. Offsets run from 0 at the top to the text height minus
 * the frame height at the bottom.
 */
#include "menus/ScrollableTextArea.h"

#include <algorithm>

#include "core/Ease.h"
#include "character/PlayerActions.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ScrollableTextArea::OnActivated() { textArea = GetObject().GetComponent<engine::Text>(); }

void ScrollableTextArea::FrameTick() {
  float scroll = 0;
  float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().UnscaledDeltaTime() : 0.0f;
  if (engine::Input::HasInstance()) {
    // A wheel step is a whole amount, but a held axis is scaled by time: full deflection for 0.02
    // seconds gives 10 units.
    scroll += engine::Input::Instance().GetMouse().ScrollDelta().y * 100.0f;
    if (const auto& actions = PlayerActions::Shared()) scroll += actions->Move.Y() * dt * 500.0f;
  }
  Step(scroll, dt);
}

void ScrollableTextArea::Step(float scroll, float dt) {
  engine::Text* text = textArea.Get();
  if (!text) return;
  float preferred = text->PreferredHeight();
  if (preferred != totalHeight) {
    totalHeight = preferred;
    const engine::RectTransform* rect = text->GetObject().GetComponent<engine::RectTransform>();
    viewPortHeight = rect ? rect->Size().y : 0.0f;
    startPos = text->GetObject().GetTransform().LocalPosition();
  }
  if (totalHeight <= viewPortHeight) return;
  if (scroll != 0) {
    // Positive input lowers the offset. With 500 units of text in a 300 unit frame the range is 0
    // to 200, so input of -100 at the top targets 100.
    float target = std::clamp(tweenTo - scroll, 0.0f, totalHeight - viewPortHeight);
    if (target != tweenTo) {
      tweenTo = target;
      // Starting from the current position keeps the label from jumping when input arrives
      // mid-ease.
      tweenFrom = scrollPos;
      tweenPhase = 0;
    }
  }
  if (tweenPhase < 1) {
    // Avoids dividing by zero when no duration is set.
    float duration = tweenDuration > 0 ? tweenDuration : 1e-6f;
    tweenPhase = std::clamp(tweenPhase + dt / duration, 0.0f, 1.0f);
    scrollPos = tweenFrom + (tweenTo - tweenFrom) * Ease::easeOutQuad(0.0f, 1.0f, tweenPhase);
    text->GetObject().GetTransform().SetLocalPosition(startPos + engine::Vector3(0, scrollPos, 0));
  }
}

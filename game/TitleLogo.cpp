/*
 * Registers fade states as callbacks that map a state's progress, taken to run from 0 to 1, to the
 * alpha of one CanvasGroup.
 */
#include "game/TitleLogo.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAnimation.h"

void TitleLogo::OnBuilt() {
  engine::Object& o = GetObject();
  auto* group = o.GetComponent<engine::CanvasGroup>();
  if (!group) group = &o.AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  auto* animator = o.GetComponent<engine::UiAnimator>();
  if (!animator) animator = &o.AddComponent<engine::UiAnimator>();
  engine::Ref<engine::CanvasGroup> g(group);
  const float fade = std::max(0.0f, fadeTime);
  if (inOut) {
    const float total = 2 * fade + std::max(0.0f, holdTime);
    animator->AddState(inState, total, [g, fade, total](float p) {
      if (!g) return;
      const float t = p * total;
      // The lower of the two ramps wins. With a fade of 0.5 and a hold of 2, total is 3: at t 0.3
      // alpha is 0.6, at 1.5 it is clamped to 1, at 2.8 it is 0.4.
      g->alpha = fade <= 0 ? 1.0f : std::clamp(std::min(t / fade, (total - t) / fade), 0.0f, 1.0f);
    });
    return;
  }
  animator->AddState(inState, fade, [g](float p) {
    if (g) g->alpha = p;
  });
  if (!outState.empty()) {
    animator->AddState(outState, fade, [g](float p) {
      if (g) g->alpha = 1 - p;
    });
  }
}

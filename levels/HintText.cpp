/*
 * Folds the panel by moving transitionPhase between 0 and 1 and easing it into the x scale. Show
 * and Hide set the direction, and Step does the moving. A reversal halfway carries on from the
 * current phase.
 */
#include "levels/HintText.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "core/Ease.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace FloppetAPI {

void HintText::Show() {
  isVisible = true;
  GetObject().SetActive(true);
  GetObject().GetTransform().SetLocalScale({0, 1, 1});
  inTransition = true;
  transitionSpeed = 2;
  if (onSound) onSound->PlayOneShot(1, 1, 0);
}

void HintText::Hide() {
  isVisible = false;
  if (offSound) offSound->PlayOneShot(1, 1, 0);
  inTransition = true;
  transitionSpeed = -2;
}

void HintText::Step(float dt) {
  if (!inTransition) return;
  transitionPhase = std::clamp(transitionPhase + dt * transitionSpeed, 0.0f, 1.0f);
  GetObject().GetTransform().SetLocalScale({Ease::easeInOutQuad(0, 1, transitionPhase), 1, 1});
  // The clamp gives exactly 0 at the end, so the equality holds. The object is switched off only
  // now, after the last step of the folding.
  if (transitionPhase == 0) {
    inTransition = false;
    GetObject().SetActive(false);
  }
}

void HintText::FrameTick() { Step(engine::Time::DeltaTime()); }

}  // namespace FloppetAPI

/*
 * Animates a screen between the shown value 0 and the sides at -1 and +1, and restores its widget
 * focus. Transition sets up a move, FrameTick eases current along it and has Apply show the
 * result, and arrival at 0 is reported to the MenuSystem. A screen settled at a side switches
 * itself off on the next tick.
 */
#include "menus/MenuTransition.h"

#include <algorithm>
#include <cmath>

#include "core/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "menus/MenuSystem.h"
#include "menus/SelectPlayersMenu.h"

void MenuTransition::OnActivated() {
  rect = &engine::RectOf(GetObject());
  group = GetObject().GetComponent<engine::CanvasGroup>();
}

void MenuTransition::FrameTick() {
  if (!(phase < 1)) {
    if (target == 1 || target == -1) GetObject().SetActive(false);
    return;
  }
  const float cap = speed > 0 ? 1.0f / 3.0f : 1.0f;
  // The outer min makes phase land on exactly 1, which the == test below relies on. For a 0.3 s
  // fade speed is 3.33, so a capped frame of 1/3 s adds 1.11 and ends it at once.
  phase = std::min(1.0f, phase + speed * std::min(engine::Time::UnscaledDeltaTime(), cap));
  current = Ease::easeInOutQuad(start, target, phase);
  Apply();
  if (phase == 1 && target == 0 && MenuSystem::instance) MenuSystem::instance->MenuTransitionedIn(*this);
}

void MenuTransition::OnGotFocus() {
  engine::EventSystem* es = engine::EventSystem::Current();
  if (es) es->ClearSelection();
  engine::Object* last = lastFocusedElement.Get();
  if (!selectLastFocused || !last || !last->ActiveInHierarchy()) lastFocusedElement = defaultElement;
  if (es && lastFocusedElement) es->SetSelectedGameObject(lastFocusedElement.Get());
}

void MenuTransition::Transition(float newTarget, float duration) {
  if (duration == 0) {
    // phase 1 skips the animation branch of FrameTick, and with it the MenuTransitionedIn call.
    phase = 1;
    current = target = newTarget;
    Apply();
    return;
  }
  target = newTarget;
  // Starting from current lets a fade that is cut short turn round without a jump.
  start = current;
  phase = 0;
  speed = 1 / duration;
}

void MenuTransition::Apply() {
  if (engine::CanvasGroup* g = group.Get()) g->alpha = 1 - std::fabs(current);
  GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, current * -60.0f, 0}));
}

void MenuTransition::FadeOutForward() {
  if (MenuSystem::instance) MenuSystem::instance->FadeOutForward(*this, MenuSystem::defaultFadeOutTime);
}

void MenuTransition::FadeOutBack() {
  if (MenuSystem::instance) MenuSystem::instance->FadeOutBack(*this, MenuSystem::defaultFadeOutTime);
}

void MenuTransition::Link(engine::Selectable* above, engine::Selectable* below, bool makeExplicit) {
  if (!above || !below) return;
  above->navigation.selectOnDown = below;
  below->navigation.selectOnUp = above;
  if (makeExplicit) {
    above->navigation.mode = engine::NavigationMode::Explicit;
    below->navigation.mode = engine::NavigationMode::Explicit;
  }
}

void MenuTransition::ForgetLastFocusUnlessSelectingPlayers() {
  MenuTransition* active = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  if (!dynamic_cast<SelectPlayersMenu*>(active)) lastFocusedElement = nullptr;
}

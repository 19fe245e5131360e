/*
 * Gaining focus decides whether the video button shows and relinks the vertical navigation to
 * match. The click handlers then move to the other screens. Three of them ask
 * MenuSystem::CanInvoke first, while the achievements click goes straight on and may lend the
 * sign-in screen two callbacks that lead back here.
 */
#include "menus/ExtrasMenu.h"

#include "menus/AuthenticationMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"
#include "menus/TutorialLogMenu.h"
#include "menus/VideoLogMenu.h"
#include "character/MenuCameraEffects.h"

void ExtrasMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  const bool videos = ScreenServices::videoHasItems();
  if (engine::Selectable* v = videoButton.Get()) v->GetObject().SetActive(videos);
  engine::Selectable* log = logButton.Get();
  // Null stands for a hidden button as well as a missing one, so the ring becomes log, back, log
  // instead of log, video, back, log.
  engine::Selectable* video = videos ? videoButton.Get() : nullptr;
  engine::Selectable* back = backButton.Get();
  if (!log || !back) return;
  if (video) {
    Link(log, video, false);
    Link(video, back, false);
  } else {
    Link(log, back, false);
  }
  Link(back, log, false);
}

void ExtrasMenu::AchievementsClick() {
  if (ScreenServices::isAuthenticated()) {
    ScreenServices::showAchievementsOverview();
    return;
  }
  TransitionForward<AuthenticationMenu>(0.3f, 0.3f);
  AuthenticationMenu* auth = MenuSystem::instance ? MenuSystem::instance->GetMenu<AuthenticationMenu>() : nullptr;
  if (!auth) return;
  // The callback captures the sign-in screen because that is the screen in front when it runs, so
  // the transition back has to start from there.
  auth->SetOnAuthenticationSuccessCallback([auth] {
    auth->TransitionBack<ExtrasMenu>(0.3f, 0.3f);
    ScreenServices::showAchievementsOverview();
  });
  auth->SetOnBackCallback([auth] { auth->TransitionBack<ExtrasMenu>(0.3f, 0.3f); });
}

void ExtrasMenu::TextLogClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<TutorialLogMenu>(0.3f, 0.3f);
}

void ExtrasMenu::VideoLogClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<VideoLogMenu>(0.3f, 0.3f);
}

void ExtrasMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<MainMenu>(0.3f, 0.3f);
}

void ExtrasMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

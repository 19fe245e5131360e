/*
 * Turns the saved continue point into a choice of buttons, and each click into a launch or a move
 * to another menu. The click handlers ask MenuSystem::CanInvoke first, so a refused click changes
 * nothing. Launches go through the replaceable ScreenServices entries, while moves between menus
 * are 0.3 second transitions. The save is read on focus to pick the buttons and read again by
 * Continue, so no copy is kept that could go stale.
 */
#include "menus/PlayMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/GameSave.h"
#include "engine/platform/DeviceInfo.h"
#include "menus/AuthenticationMenu.h"
#include "menus/AutoNavigation.h"
#include "menus/ConfirmMenus.h"
#include "menus/Dialogs.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MainMenu.h"
#include "menus/MenuCharacterInteraction.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerMenu.h"
#include "menus/ScreenServices.h"
#include "menus/SelectPlayersCoopMenu.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"

namespace {
void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.Get()) p->SetActive(on);
}
}  // namespace

void PlayMenu::OnGotFocus() {
  Show(workshopButton, false);
  int level = 0, checkpoint = 0;
  float time = 0;
  GameSave::GetLastSave(level, checkpoint, time);
  // Level 0 at checkpoint 0 is treated as no save, while level 0 at checkpoint 1 already offers
  // Continue.
  const bool noSave = level == 0 && checkpoint == 0;
  Show(newGameBigButton, noSave);
  Show(continueButton, !noSave);
  Show(selectLevelButton, !noSave);
  Show(newGameButton, false);
  // Has to name a button shown just above, and is set before the base class handles the focus.
  defaultElement = noSave ? newGameBigButton : continueButton;
  if (AutoNavigation* nav = GetObject().GetComponent<AutoNavigation>()) nav->Invalidate();
  MenuTransition::OnGotFocus();
}

void PlayMenu::PhysicsTick() { MenuCharacterInteraction::CheckForInputAndApplyForce(); }

void PlayMenu::ContinueClick() {
  if (!MenuSystem::CanInvoke()) return;
  int level = 0, checkpoint = 0;
  float time = 0;
  GameSave::GetLastSave(level, checkpoint, time);
  // A negative level keeps its sign bits when widened: -1 is passed on as 18446744073709551615.
  ScreenServices::launchSinglePlayer(static_cast<uint64_t>(static_cast<int64_t>(level)), checkpoint);
}

void PlayMenu::NewGameClick() {
  if (!MenuSystem::CanInvoke()) return;
  ScreenServices::launchSinglePlayer(0, 0);
}

void PlayMenu::RestartClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<ConfirmResetMenu>(0.3f, 0.3f);
}

void PlayMenu::SelectLevelClick() {
  if (!MenuSystem::CanInvoke()) return;
  // The mode is static, so it is set before the transition that opens the browser.
  LevelSelectMenu2::mode = LevelSelectMenuMode::Campaign;
  TransitionForward<LevelSelectMenu2>(0.3f, 0.3f);
}

void PlayMenu::WorkshopClick() {
  if (!MenuSystem::CanInvoke()) return;
  LevelSelectMenu2::mode = LevelSelectMenuMode::Workshop;
  TransitionForward<LevelSelectMenu2>(0.3f, 0.3f);
}

void PlayMenu::MultiplayerClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (engine::DeviceInfo::Reachability() == engine::NetworkReachability::NotReachable) {
    Dialogs::NoInternet([] { MenuSystem::ShowMainMenu(false, false); }, false);
    return;
  }
  if (ScreenServices::isAuthenticated()) {
    TransitionForward<MultiplayerMenu>(0.3f, 0.3f);
    return;
  }
  TransitionForward<AuthenticationMenu>(0.3f, 0.3f);
  // Success leads on to multiplayer and back returns here. Both transitions start from the sign-in
  // screen, because that is the open one by the time either callback runs.
  if (AuthenticationMenu* auth = MenuSystem::instance ? MenuSystem::instance->GetMenu<AuthenticationMenu>() : nullptr) {
    auth->SetOnAuthenticationSuccessCallback([auth] { auth->TransitionForward<MultiplayerMenu>(0.3f, 0.3f); });
    auth->SetOnBackCallback([auth] { auth->TransitionBack<PlayMenu>(0.3f, 0.3f); });
  }
}

void PlayMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  const Multiplayer::NetGame* net = Multiplayer::NetGame::instance;
  // A missing game or local host counts as a single player and leads to the main menu.
  if (net && net->local && net->local->players.size() > 1) TransitionBack<SelectPlayersCoopMenu>(0.3f, 0.3f);
  else TransitionBack<MainMenu>(0.3f, 0.3f);
}

void PlayMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInMainMenu(); }

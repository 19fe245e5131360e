/*
 * Runs a one-frame placeholder routine again and again while the screen is active with at most one
 * local player. The static owner pointer is the running flag: StartConfigure sets it, and the
 * routine's end or StopConfigure clears it. FrameTick starts the next round once it is clear.
 */
#include "menus/SelectPlayersCoopMenu.h"

#include "character/PlayerManager.h"
#include "menus/MenuSystem.h"
#include "menus/PlayMenu.h"
#include "menus/SelectPlayersMenu.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "character/MenuCameraEffects.h"

SelectPlayersCoopMenu* SelectPlayersCoopMenu::coopRoutineOwner = nullptr;

void SelectPlayersCoopMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  StartConfigure();
}

void SelectPlayersCoopMenu::StartConfigure() {
  coopRoutineOwner = this;
  coopRoutine = StartRoutine(ConfigureCoop());
}

void SelectPlayersCoopMenu::StopConfigure() {
  // The routine is stopped through its owner, which need not be this instance, since the slot is
  // shared.
  if (coopRoutineOwner) coopRoutineOwner->StopRoutine(coopRoutineOwner->coopRoutine);
  coopRoutineOwner = nullptr;
}

engine::Routine SelectPlayersCoopMenu::ConfigureCoop() {
  co_await engine::NextFrame();
  coopRoutineOwner = nullptr;
}

void SelectPlayersCoopMenu::FrameTick() {
  MenuTransition::FrameTick();
  // A filled slot means a routine is still pending, so a second is not started over it.
  if (coopRoutineOwner || !MenuSystem::instance || MenuSystem::instance->activeMenu.Get() != this) return;
  const Multiplayer::NetGame* net = Multiplayer::NetGame::instance;
  if (net && net->local && net->local->players.size() > 1) return;
  StartConfigure();
}

void SelectPlayersCoopMenu::ContinueClick() {
  if (!MenuSystem::CanInvoke()) return;
  StopConfigure();
  TransitionForward<PlayMenu>(0.3f, 0.3f);
}

void SelectPlayersCoopMenu::ReconfigureClick() { PlayerManager::SetSingle(); }

void SelectPlayersCoopMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  StopConfigure();
  // Drops the extra local players before the player-count screen opens.
  PlayerManager::SetSingle();
  TransitionBack<SelectPlayersMenu>(0.3f, 0.3f);
}

void SelectPlayersCoopMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInCoopMenu(); }

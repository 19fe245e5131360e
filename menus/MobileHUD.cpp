/*
 * Works out the visibility of both buttons afresh in each frame from the level hook, the app state
 * and the menu state, so no event has to switch them. Clicks are checked against MenuSystem again
 * and then handed to the level runner or the lobby controller, either of which may be absent.
 */
#include "menus/MobileHUD.h"

#include "character/FloppetHooks.h"
#include "character/MenuCameraEffects.h"
#include "core/AppSate.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyController.h"

namespace {

// Compares before setting, so the calls made in each frame touch the object only when its state
// has to change.
void Show(const engine::Ref<engine::Button>& b, bool on) {
  if (!b) return;
  engine::Object& o = b->GetObject();
  if (o.ActiveSelf() != on) o.SetActive(on);
}

}  // namespace

// An unset hook counts as no level being played.
bool MobileHUD::PauseWanted() {
  return FloppetHooks::isPlayingLevel && FloppetHooks::isPlayingLevel() &&
         MenuSystem::state == MenuSystemState::Inactive;
}

bool MobileHUD::ShowUIWanted() {
  AppSate s = AppStatus::State();
  return (s == AppSate::ServerLobby || s == AppSate::ClientLobby) && MenuSystem::state == MenuSystemState::Inactive;
}

void MobileHUD::OnBuilt() {
  Show(pauseButton, false);
  Show(uiButton, false);
}

void MobileHUD::FrameTick() {
  MenuTransition::FrameTick();
  // Without the level runner or the menus there is nothing to decide: the buttons stay as they are.
  if (!MenuGame::Runner() || !MenuSystem::instance) return;
  Show(pauseButton, PauseWanted());
  Show(uiButton, ShowUIWanted());
}

void MobileHUD::PauseClick() {
  if (!MenuSystem::CanInvokeFromGame()) return;
  if (IMenuGame* game = MenuGame::Runner()) game->ShowPause();
}

void MobileHUD::ShowUIClick() {
  if (!MenuSystem::CanInvokeFromGame()) return;
  if (MultiplayerLobbyController* lobby = MultiplayerLobbyController::instance) lobby->ShowUI();
}

void MobileHUD::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

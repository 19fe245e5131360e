/*
 * Ties the lobby scene to the level runner and switches between the lobby screen and play. The
 * runner is called in the order BeforeLoad, AfterLoad(0), AfterUnload, from OnBuilt, OnFirstFrame
 * and Teardown. The flag uiVisible records whether the lobby camera override is in force, and
 * showing, hiding, teardown and destruction all go by it. The static instance names the controller
 * in charge, and input is ignored by any other.
 */
#include "menus/MultiplayerLobbyController.h"

#include <vector>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/GameCamera.h"
#include "character/LocalPlayer.h"
#include "character/MenuCameraEffects.h"
#include "engine/input/Input.h"
#include "menus/Dialogs.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"

using Multiplayer::NetGame;

MultiplayerLobbyController* MultiplayerLobbyController::instance = nullptr;

void MultiplayerLobbyController::OnBuilt() {
  if (IMenuGame* game = MenuGame::Runner()) game->BeforeLoad();
}

void MultiplayerLobbyController::OnActivated() {
  // The older controller is torn down while instance still points to it, since Teardown works on
  // instance and then clears it. Assigning first would release this controller's camera instead.
  if (instance && instance != this) Teardown();
  instance = this;
  uiVisible = true;
  UseLobbyCamera();
  Dialogs::HideProgress(nullptr, 0);
}

void MultiplayerLobbyController::OnFirstFrame() {
  if (IMenuGame* game = MenuGame::Runner()) game->AfterLoad(0);
}

void MultiplayerLobbyController::OnDestroyed() {
  // After a Teardown, or once a newer controller has taken over, the override is no longer this
  // one's to remove.
  if (instance != this) return;
  // The scene went without a teardown: the override must not outlive its camera.
  if (uiVisible && MenuCameraEffects::instance) MenuCameraEffects::instance->RemoveOverride();
  uiVisible = false;
  instance = nullptr;
}

void MultiplayerLobbyController::UseLobbyCamera() {
  GameCamera* cam = gameCamera.Get();
  if (!cam) return;
  // The camera object is switched on before it becomes the override; ReleaseLobbyCamera undoes the
  // two steps in reverse.
  cam->GetObject().SetActive(true);
  if (MenuCameraEffects* fx = MenuCameraEffects::instance) fx->OverrideCamera(cam->GetObject(), true);
}

void MultiplayerLobbyController::ReleaseLobbyCamera() {
  if (MenuCameraEffects* fx = MenuCameraEffects::instance) fx->RemoveOverride();
  if (GameCamera* cam = gameCamera.Get()) cam->GetObject().SetActive(false);
}

void MultiplayerLobbyController::ShowUI() {
  uiVisible = true;
  UseLobbyCamera();
  if (MenuSystem* menus = MenuSystem::instance)
    if (auto* lobby = menus->GetMenu<MultiplayerLobbyMenu>()) menus->FadeInForward(*lobby, 0.3f);
  MenuSystem::EnterMenuInputMode();
  MenuSystem::state = MenuSystemState::MainMenu;
  SubtitleManager::Hide();
}

void MultiplayerLobbyController::HideUI() {
  const NetGame* net = NetGame::instance;
  // Checked before anything changes, so a refusal leaves the lobby screen and its camera intact.
  if (!net || !net->local || net->local->players.empty()) return;
  uiVisible = false;
  ReleaseLobbyCamera();
  MenuSystem::HideMenus();
  if (!LocalPlayer::all.empty())
    if (LocalPlayer* player = LocalPlayer::all.front().Get())
      if (CameraController3* rig = player->cameraController.Get())
        if (GameCamera* cam = gameCamera.Get()) rig->TransitionFrom(*cam, kHideFocusDistance, kHideBlendTime);
}

void MultiplayerLobbyController::Teardown() {
  if (MultiplayerLobbyController* c = instance) {
    if (c->uiVisible) {
      c->ReleaseLobbyCamera();
      c->uiVisible = false;
    }
  }
  instance = nullptr;
  // The unload is reported even when no controller is registered.
  if (IMenuGame* game = MenuGame::Runner()) game->AfterUnload();
}

void MultiplayerLobbyController::FrameTick() {
  if (instance == this && !uiVisible && engine::Input::HasInstance() &&
      engine::Input::Instance().GetKeyDown(engine::KeyCode::Escape) && MenuSystem::CanInvokeFromGame())
    ShowUI();
  // Runs whether the lobby screen is shown or hidden.
  if (NetGame::isServer) RescueFallenFigures();
}

void MultiplayerLobbyController::PhysicsTick() {
  if (instance != this || uiVisible || !engine::Input::HasInstance()) return;
  if (engine::Input::Instance().ActiveDevice().GetControl(engine::InputControlType::Command).WasPressed() &&
      MenuSystem::CanInvokeFromGame())
    ShowUI();
}

int MultiplayerLobbyController::RescueFallenFigures() {
  int rescued = 0;
  const std::vector<engine::Ref<Floppet>> all = Floppet::all;  // a rescue may touch the list
  for (const engine::Ref<Floppet>& ref : all) {
    Floppet* figure = ref.Get();
    // The limit itself does not count as fallen: a figure at -50 stays, one at -50.5 is moved. The
    // negated test also skips a height that is not a number.
    if (!figure || !(figure->GetTransform().Position().y < kRescueHeight)) continue;
    figure->SetPosition({0, 0, 0});
    figure->KillHorizontalVelocity();
    figure->MakeUnconscious(kRescueUnconsciousTime);
    ++rescued;
  }
  return rescued;
}

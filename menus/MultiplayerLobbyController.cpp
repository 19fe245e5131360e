#include "menus/MultiplayerLobbyController.h"

#include <vector>

#include "character/Floppet.h"
#include "character/GameCamera.h"
#include "character/MenuCameraEffects.h"
#include "core/app/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "menus/Dialogs.h"
#include "multiplayer/NetGame.h"

MultiplayerLobbyController* MultiplayerLobbyController::instance = nullptr;

void MultiplayerLobbyController::ShowCamera(bool on) {
  GameCamera* camera = gameCamera.Get();
  if (!camera) return;
  if (on) {
    camera->GetObject().SetActive(true);
    if (MenuCameraEffects::instance) MenuCameraEffects::instance->OverrideCamera(camera->GetObject(), true);
  } else {
    if (MenuCameraEffects::instance) MenuCameraEffects::instance->RemoveOverride();
    camera->GetObject().SetActive(false);
  }
}

void MultiplayerLobbyController::OnActivated() {
  if (instance && instance != this) Teardown();
  instance = this;
  uiVisible = true;
  ShowCamera(true);
  Dialogs::HideProgress(nullptr, 0);
}

void MultiplayerLobbyController::OnDestroyed() {
  if (instance != this) return;
  // The scene went without a teardown: the override must not outlive its camera.
  if (uiVisible && MenuCameraEffects::instance) MenuCameraEffects::instance->RemoveOverride();
  uiVisible = false;
  instance = nullptr;
}

void MultiplayerLobbyController::FrameTick() {
  if (instance == this && Multiplayer::NetGame::isServer) RescueFallenFigures();
}

void MultiplayerLobbyController::RescueFallenFigures() {
  const std::vector<engine::Ref<Floppet>> all = Floppet::all;
  for (const auto& ref : all) {
    Floppet* figure = ref.Get();
    if (!figure || !(figure->GetTransform().Position().y < kRescueHeight)) continue;
    figure->SetPosition(engine::Vector3{0, 0, 0});
    figure->KillHorizontalVelocity();
    figure->MakeUnconscious(kRescueUnconsciousTime);
  }
}

void MultiplayerLobbyController::Teardown() {
  if (MultiplayerLobbyController* c = instance) {
    if (c->uiVisible) c->ShowCamera(false);
    c->uiVisible = false;
    instance = nullptr;
  }
  if (Game::instance) Game::instance->AfterUnload();
}

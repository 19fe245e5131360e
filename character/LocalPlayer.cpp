/*
 * Keeps the list of local players, builds and removes them, and runs their input around the
 * physics step. Spawn instantiates the template, prepares figure and camera, and then registers
 * the player with PlayerManager; Remove takes the same links apart before destroying the object.
 * PhysicsTick feeds the controls ahead of a step, and the FollowSteps routine moves the camera rig
 * on after it. Activation and deactivation maintain the shared list, which Spawn reads at its end
 * to see whether the player is still there.
 */
#include "character/LocalPlayer.h"

#include <algorithm>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/GameCamera.h"
#include "character/MenuCameraEffects.h"
#include "character/PlayerManager.h"
#include "character/Ragdoll.h"
#include "character/RagdollTransparency.h"
#include "core/MenuStates.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

std::vector<engine::Ref<LocalPlayer>> LocalPlayer::all;

void LocalPlayer::OnBuilt() {
  floppet = GetObject().GetComponentInChildren<Floppet>(true);
  controls = GetObject().GetComponentInChildren<FloppetControls>(true);
  cameraController = GetObject().GetComponentInChildren<CameraController3>(true);
}

void LocalPlayer::OnActivated() {
  // Clearing this player's own entry first keeps a repeated activation from listing it twice; dead
  // references go in the same pass. A reactivated player therefore moves to the end of the list.
  std::erase_if(all, [this](const engine::Ref<LocalPlayer>& p) { return !p || p.Get() == this; });
  all.emplace_back(this);
  StartRoutine(FollowSteps());
}

void LocalPlayer::OnDeactivated() {
  std::erase_if(all, [this](const engine::Ref<LocalPlayer>& p) { return !p || p.Get() == this; });
}

void LocalPlayer::PhysicsTick() {
  if (!controls || sessionInput) return;
  Floppet* f = floppet.Get();
  // With no figure, or one whose input is disabled, the state is not refreshed, yet the values
  // from the last step are still handed to the controls below.
  if (f && !f->disableInput) {
    if (MenuStates::state == MenuSystemState::PauseMenu) {
      // Only walking and jumping are cleared; the other fields keep what they held when the pause
      // menu opened.
      inputState.walkForward = inputState.walkRight = 0;
      inputState.jump = false;
    } else {
      controls->ReadInput(inputState);
    }
  }
  // Set after the read, so the figure's actual grab decides the flag whatever ReadInput left
  // there.
  inputState.holding = f && f->hasGrabbed;
  controls->HandleInput(inputState);
}

void LocalPlayer::FrameTick() {
  if (!engine::Input::HasInstance()) return;
  engine::Input& input = engine::Input::Instance();
  const bool play = MenuStates::state == MenuSystemState::Inactive && MenuStates::keyboardState == KeyboardState::None;
  const auto mode = play ? engine::InputUpdateMode::PhysicsStep : engine::InputUpdateMode::Frame;
  if (input.UpdateMode() != mode) input.SetUpdateMode(mode);
}

engine::Routine LocalPlayer::FollowSteps() {
  // Resumes after every physics step, once the bodies have moved.
  for (;;) {
    co_await engine::NextPhysicsStep();
    if (CameraController3* rig = cameraController.Get()) rig->PostSimulate();
  }
}

LocalPlayer* LocalPlayer::Spawn(const std::string& templateName, engine::Object* parent) {
  engine::Object* root = engine::SceneFile::Instantiate(templateName, parent);
  LocalPlayer* player = root ? root->GetComponent<LocalPlayer>() : nullptr;
  if (!player || !player->floppet) {
    engine::Log::Error("the player template \"" + templateName + "\" has no LocalPlayer with a figure");
    // A root that was made but lacks the player or figure is destroyed, so a failed spawn leaves
    // no stray object.
    if (root) engine::Engine::Instance().Destroy(*root);
    return nullptr;
  }
  if (!parent) engine::Engine::Instance().DontDestroyOnLoad(*root);
  Floppet& figure = *player->floppet;
  if (Ragdoll* body = figure.GetObject().GetComponentInChildren<Ragdoll>(true)) body->BindBall(figure.GetObject());
  figure.isLocalPlayer = true;
  figure.Initialize();

  if (CameraController3* rig = player->cameraController.Get()) {
    rig->floppet = &figure;
    // A rig that already has a camera keeps it. Otherwise the director makes and records one, and
    // only without a director is it built by hand here.
    if (!rig->gameCam && MenuCameraEffects::instance) {
      MenuCameraEffects::instance->AddFloppet(*rig, figure.ragdoll.Get());
    } else if (!rig->gameCam) {
      // The rendering camera under the rig, as the screen-effects director makes it.
      engine::Object& cam = engine::Engine::Instance().CreateObject("GameCamera", &rig->GetObject());
      cam.SetTag("MainCamera");
      rig->gameCam = &cam.AddComponent<engine::Camera>();
      cam.AddComponent<GameCamera>();
      if (figure.ragdoll) cam.AddComponent<RagdollTransparency>().Initialize(*rig, *figure.ragdoll);
    }
  }
  PlayerManager::OnLocalPlayerAdded(*player);
  // Registration may have removed the new player again, so the pointer is only compared with the
  // list here and not dereferenced. A player that is no longer listed is reported as null.
  const bool kept = std::any_of(all.begin(), all.end(), [&](const engine::Ref<LocalPlayer>& p) { return p.Get() == player; });
  return kept ? player : nullptr;
}

LocalPlayer* LocalPlayer::EnsureSpawned(const std::string& templateName) {
  for (const auto& p : all)
    if (p) return p.Get();
  return Spawn(templateName);
}

void LocalPlayer::Remove(LocalPlayer& player) {
  // The director finds its records by the rig's object, so this has to happen while that object
  // still exists.
  if (MenuCameraEffects::instance && player.cameraController)
    MenuCameraEffects::instance->RemoveFloppet(*player.cameraController);
  std::erase_if(all, [&](const engine::Ref<LocalPlayer>& p) { return !p || p.Get() == &player; });
  PlayerManager::OnLocalPlayerRemoved(player);
  engine::Engine::Instance().Destroy(player.GetObject());
}

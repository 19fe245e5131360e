#pragma once
// What every test of the player object shares: the component types the player template uses
// registered, and each process-wide piece the player touches (the saved settings, the figure's
// hooks, the network flags, the menus, the shared action set, the local players, the camera's
// statics) back at its start. Call it in SetUp and again in TearDown.
#include "character/CameraController3.h"
#include "character/CharacterTypes.h"
#include "character/FloppetHooks.h"
#include "character/LocalPlayer.h"
#include "character/MenuCameraEffects.h"
#include "character/PlayerActions.h"
#include "core/MenuStates.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "multiplayer/NetGame.h"

namespace player_test {

inline void ResetPlayerWorld() {
  SaveSystem::ResetManager();
  FloppetHooks::Clear();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  RegisterCharacterTypes();
  Multiplayer::NetGame::ResetStatics();
  MenuStates::Reset();
  MenuCameraEffects::ResetStatics();
  CameraController3::ResetStatics();
  LocalPlayer::all.clear();
  PlayerActions::ResetStatics();
  Options::controllerBindings = {};
}

}  // namespace player_test

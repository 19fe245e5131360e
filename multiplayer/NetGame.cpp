#include "multiplayer/NetGame.h"

#include "core/Dependencies.h"
#include "engine/scene/Engine.h"

namespace Multiplayer {

NetGame* NetGame::instance = nullptr;
bool NetGame::isServer = false;
bool NetGame::isClient = false;
bool NetGame::isLocal = false;
bool NetGame::isNetStarted = false;
bool NetGame::isNetStarting = false;
bool NetGame::netlog = false;
std::function<void()> NetGame::addLocalPlayer;
uint8_t NetGame::nextLevelInstanceID = 0;
uint8_t NetGame::currentLevelInstanceID = 0;

void NetGame::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void NetGame::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void NetGame::StartLocalGame() {
  serverFrameId_ = 0;
  isServer = false;
  isClient = false;
  isNetStarted = false;
  isLocal = true;
  if (addLocalPlayer) addLocalPlayer();
}

void NetGame::PhysicsTick() {
  ++serverFrameId_;
  const float step = engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.0f;
  sendBps.FrameComplete(step);
  recvBps.FrameComplete(step);
  clientLatency.FrameComplete();
  clientBuffer.FrameComplete();
}

void NetGame::LeaveGame() { StartLocalGame(); }

void NetGame::StopServer() {
  if (isServer) StartLocalGame();
}

void NetGame::ResetStatics() {
  instance = nullptr;
  isServer = isClient = isLocal = isNetStarted = isNetStarting = netlog = false;
  nextLevelInstanceID = currentLevelInstanceID = 0;
}

}  // namespace Multiplayer

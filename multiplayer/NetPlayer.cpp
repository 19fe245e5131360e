#include "multiplayer/NetPlayer.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"

namespace Multiplayer {

bool NetPlayer::HasSkin() const {
  if (!skinData.empty()) return true;
  return NetPlayerHooks::hasCachedSkin && !skinCRC.empty() && NetPlayerHooks::hasCachedSkin(skinCRC);
}

NetPlayer& NetPlayer::SpawnPlayer(engine::Engine& engine, const NetPlayerInfo& info, engine::Object* parent) {
  engine::Object& object = engine.CreateObject("Player " + std::to_string(info.netId), parent);
  NetPlayer& player = object.AddComponent<NetPlayer>();
  player.SetNetId(static_cast<int>(info.netId));
  player.host = info.host;
  player.coopIndex = info.coopIndex;
  player.skinUserId = info.skinUserId;
  player.userName = info.userName;
  player.skinCRC = info.skinCRC;
  if (NetPlayerHooks::dressPlayer) NetPlayerHooks::dressPlayer(player);
  return player;
}

void NetPlayer::PostFixedUpdate() {
  NetScope::PostFixedUpdate();
  if (NetPlayerHooks::postStep) NetPlayerHooks::postStep(*this);
}

void NetPlayer::OnDestroyed() {
  if (NetGame::instance) std::erase(NetGame::instance->players, this);
  if (host) host->RemovePlayer(*this);
  host = nullptr;
  NetScope::OnDestroyed();
}

void NetPlayer::DespawnPlayer() {
  if (NetPlayerHooks::undressPlayer) NetPlayerHooks::undressPlayer(*this);
  skinQueue.clear();
  engine::Engine::Instance().DestroyImmediate(GetObject());
}

}  // namespace Multiplayer

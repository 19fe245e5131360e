/*
 * Builds a player as a scope whose identities are the segments of its figure, and takes it down
 * again. SpawnPlayer copies the info, runs the dressing hook, then asks another hook for the
 * segments and registers them in the order of the table. Scene ids are handed out in that order,
 * so it must be the same on every peer. The hooks are optional, and each is tested before it is
 * called.
 */
#include "multiplayer/NetPlayer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetIdentity.h"

namespace Multiplayer {

// Hands and feet are left to the joints and the physics. The right arm's precision of 0 (the
// left one has 3) is what every peer builds; changing it changes the wire.
const std::array<NetPlayerBodyPart, NetPlayer::kBodyCount> NetPlayer::kBodyParts = {{
    {"partBall", false, true, true, 3},
    {"partHips", false, true, true, 3},
    {"partWaist", true, false, true, 3},
    {"partChest", true, false, true, 3},
    {"partHead", true, true, true, 5},
    {"partLeftArm", true, false, true, 3},
    {"partLeftForearm", true, false, true, 3},
    {"partLeftThigh", true, false, true, 3},
    {"partLeftLeg", true, false, true, 3},
    {"partRightArm", true, false, true, 0},
    {"partRightForearm", true, false, true, 3},
    {"partRightThigh", true, false, true, 3},
    {"partRightLeg", true, false, true, 3},
}};

// Skin bytes already in memory are enough. Otherwise the cache is asked by checksum, which needs
// both an installed hook and a checksum that is not empty.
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
  // Runs after the fields above are filled, since the hook receives nothing but the player, and
  // before the segments are requested.
  if (NetPlayerHooks::dressPlayer) NetPlayerHooks::dressPlayer(player);
  if (NetPlayerHooks::figureBodies) {
    const std::vector<engine::Object*> bodies = NetPlayerHooks::figureBodies(player);
    if (!bodies.empty()) player.SetupBodies(bodies);
  }
  return player;
}

void NetPlayer::SetupBodies(const std::vector<engine::Object*>& bodies) {
  // Segments are matched to table rows by index alone, so a list of the wrong length is refused as
  // a whole, before any id is used.
  if (bodies.size() != kBodyParts.size()) {
    engine::Log::Error("player " + std::to_string(netId) + ": " + std::to_string(bodies.size()) +
                       " figure bodies given, " + std::to_string(kBodyParts.size()) + " expected; none replicated");
    return;
  }
  engine::Object* hips = bodies[kHipsPart];
  for (size_t i = 0; i < kBodyParts.size(); ++i) {
    const NetPlayerBodyPart& part = kBodyParts[i];
    // Without hips, the parts measured against them are skipped as well, each still using up one
    // id.
    if (!bodies[i] || (part.relativeToHips && !hips)) {
      // The part keeps its scene id unused, so the others still match the host's numbering.
      engine::Log::Error(std::string("player figure has no ") + part.segment + "; it is not replicated");
      ++nextIdentityId;
      continue;
    }
    RegisterBody(*bodies[i], part.relativeToHips ? hips : nullptr, part.position, part.rotation, part.precision);
  }
}

NetBody& NetPlayer::RegisterBody(engine::Object& segment, engine::Object* relativeTo, bool pos, bool rot, int precision) {
  NetIdentity& identity = segment.AddComponent<NetIdentity>();
  identity.SetSceneId(nextIdentityId++);
  NetBody& body = segment.AddComponent<NetBody>();
  // No finite height lies below minus infinity, so falling cannot bring a segment under its
  // despawn height.
  body.despawnHeight = -std::numeric_limits<float>::infinity();
  body.disableSleep = true;
  // A part without position stays None even when relativeTo is given; relativeTo only chooses
  // between Relative and Absolute.
  body.syncPosition = !pos ? NetBodySyncPosition::None : relativeTo ? NetBodySyncPosition::Relative : NetBodySyncPosition::Absolute;
  body.syncRotation = !rot ? NetBodySyncRotation::None : relativeTo ? NetBodySyncRotation::Relative : NetBodySyncRotation::Absolute;
  body.relativeTo = relativeTo;
  body.SetPosPrecision(precision);
  body.SetRotPrecision(precision);
  // Position precision is shifted from the shared value while rotation keeps it. The ball,
  // absolute with 3, gets 3 + 2 = 5 for position; the head, relative with 5, gets 5 - 2 = 3.
  // Absolute implies a null relativeTo, so at most one of the two blocks runs.
  if (body.syncPosition == NetBodySyncPosition::Absolute) {
    body.posRangeOverride = kAbsoluteRange;
    body.SetPosPrecision(precision + 2);
  }
  if (relativeTo) {
    body.posRangeOverride = kRelativeRange;
    // A rotation-only part of precision 0 would go negative; its position is never sent.
    body.SetPosPrecision(std::max(0, precision - 2));
  }
  AddIdentity(identity);
  body.Setup();
  // On a client, segments with a synced position start inactive, while those that sync only
  // rotation stay as they are. This comes after Setup, which therefore runs before the segment is
  // switched off.
  if (NetGame::isClient && pos) segment.SetActive(false);
  return body;
}

void NetPlayer::PreFixedUpdate() {
  if (NetPlayerHooks::preStep) NetPlayerHooks::preStep(*this);
}

void NetPlayer::PostFixedUpdate() {
  // The scope's own step work comes first, so the hook runs on its outcome.
  NetScope::PostFixedUpdate();
  if (NetPlayerHooks::postStep) NetPlayerHooks::postStep(*this);
}

void NetPlayer::OnDestroyed() {
  // The game's list and the host drop the player before the base class cleans up, so neither keeps
  // a pointer to it. Both checks allow for a player that outlives the game or has no host.
  if (NetGame::instance) std::erase(NetGame::instance->players, this);
  if (host) host->RemovePlayer(*this);
  host = nullptr;
  NetScope::OnDestroyed();
}

void NetPlayer::DespawnPlayer() {
  if (NetPlayerHooks::undressPlayer) NetPlayerHooks::undressPlayer(*this);
  skinQueue.clear();
  // Kept last because it destroys the object that carries this component: the undress hook needs
  // the player intact, and no member may be touched afterwards.
  engine::Engine::Instance().DestroyImmediate(GetObject());
}

}  // namespace Multiplayer

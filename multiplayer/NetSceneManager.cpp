/*
 * Carries a checkpoint number from the host's static calls to a level hook on the receiving peers.
 * StartNetwork registers one reader per event and keeps the ids it is given; Raise later opens an
 * event under such an id on the instance's identity, writes the number in the width the reader
 * uses and closes it. A raise while there is no instance returns without a log line.
 */
#include "multiplayer/NetSceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

NetSceneManager* NetSceneManager::instance = nullptr;

void NetSceneManager::OnFirstFrame() {
  identity = GetObject().GetComponent<NetIdentity>();
  if (identity.Get()) instance = this;
}

void NetSceneManager::StartNetwork(NetIdentity& id) {
  identity = &id;
  evtCheckpoint = id.RegisterEvent([](NetStream& s) {
    // Read before the hook is tested: the cursor passes the payload even without a hook, so the
    // next event in the stream starts at the right bit.
    const int checkpoint = static_cast<int>(s.ReadUInt32(kCheckpointBits));
    if (NetLevelHooks::enterCheckpoint) NetLevelHooks::enterCheckpoint(checkpoint);
    engine::Log::Info("Received Checkpoint Message");
  });
  evtResetLevel = id.RegisterEvent([](NetStream& s) {
    const int checkpoint = static_cast<int>(s.ReadUInt32(kCheckpointBits));
    if (NetLevelHooks::resetLevel) NetLevelHooks::resetLevel(checkpoint);
    engine::Log::Info("Received Reset Level Message");
  });
}

void NetSceneManager::OnDestroyed() {
  // Another manager may have become the instance meanwhile; its pointer must survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
}

void NetSceneManager::Raise(uint32_t NetSceneManager::*event, int checkpoint, const char* sent) {
  NetSceneManager* m = instance;
  NetIdentity* id = m ? m->identity.Get() : nullptr;
  if (!id) return;
  if (checkpoint < 0 || checkpoint > kMaxCheckpoint) {
    engine::Log::Error("NetSceneManager: checkpoint " + std::to_string(checkpoint) + " cannot be replicated (0.." +
                       std::to_string(kMaxCheckpoint) + ")");
    return;
  }
  NetStream& s = id->BeginEvent(m->*event);
  s.Write(static_cast<uint32_t>(checkpoint), kCheckpointBits);
  id->EndEvent();
  engine::Log::Info(sent);
}

void NetSceneManager::EnterCheckpoint(int checkpoint) {
  Raise(&NetSceneManager::evtCheckpoint, checkpoint, "Send Enter Checkpoint Message");
}

void NetSceneManager::ResetLevel(int checkpoint) { Raise(&NetSceneManager::evtResetLevel, checkpoint, "Send Reset Level Message"); }

void NetSceneManager::ClearAllButPlayers() { NetScope::ClearAllButPlayers(); }

}  // namespace Multiplayer

/*
 * Forwards each replication call to the behaviours StartNetwork gathered, so on an empty list the
 * loops do nothing and the size sum is 0. Nothing is written between one behaviour's bits and the
 * next, so reader and writer agree only when both walk the list in the same order. Events use
 * numbers instead: BeginEvent writes a handler's number on the sending side, and DeliverEvent
 * looks it up on the receiving side.
 */
#include "multiplayer/NetIdentity.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

void NetIdentity::SetSceneId(int id) {
  if (id < 0 || static_cast<uint32_t>(id) > NetStream::MaxNetId) {
    engine::Log::Error("NetIdentity scene id " + std::to_string(id) + " out of range 0..1054");
    return;
  }
  sceneId = static_cast<uint32_t>(id);
}

void NetIdentity::StartNetwork() {
  behaviors.clear();
  subscriptions.clear();
  for (const auto& c : GetObject().Components())
    if (auto* b = engine::ComponentCast<INetBehavior>(c.get())) behaviors.push_back(b);
  // Starting is a second loop so that a behaviour which calls back into this identity already
  // finds the complete list.
  for (INetBehavior* b : behaviors) b->StartNetwork(*this);
}

void NetIdentity::SetMaster(bool isMaster) {
  for (INetBehavior* b : behaviors) b->SetMaster(isMaster);
}

void NetIdentity::CollectState(NetStream& stream) {
  for (INetBehavior* b : behaviors) b->CollectState(stream);
}

void NetIdentity::ApplyState(NetStream& state) {
  for (INetBehavior* b : behaviors) b->ApplyState(state);
}

void NetIdentity::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  for (INetBehavior* b : behaviors) b->ApplyLerpedState(state0, state1, mix);
}

void NetIdentity::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  for (INetBehavior* b : behaviors) b->CalculateDelta(state0, state1, delta);
}

void NetIdentity::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  for (INetBehavior* b : behaviors) b->AddDelta(state0, delta, result);
}

void NetIdentity::ResetState(int checkpoint) {
  for (auto it = behaviors.rbegin(); it != behaviors.rend(); ++it) (*it)->ResetState(checkpoint);
}

int NetIdentity::CalculateMaxDeltaSizeInBits() {
  int sum = 0;
  for (INetBehavior* b : behaviors) sum += b->CalculateMaxDeltaSizeInBits();
  return sum;
}

uint32_t NetIdentity::RegisterEvent(EventHandler handler) {
  subscriptions.push_back(std::move(handler));
  return static_cast<uint32_t>(subscriptions.size());
}

NetStream& NetIdentity::BeginEvent(uint32_t eventId) {
  NetScope* s = FindScope();
  if (!s) throw std::logic_error("NetIdentity has no scope");
  NetStream& stream = s->BeginEvent(*this);
  stream.WriteNetId(eventId);
  return stream;
}

bool NetIdentity::DeliverEvent(NetStream& stream) {
  // The result is dropped; the call fills `scope`, when a scope can be found, before the handler
  // runs.
  FindScope();
  uint32_t id = stream.ReadNetId();
  // Checked before indexing: with 2 handlers, ids 1 and 2 reach slots 0 and 1, while 0 and 3 are
  // refused.
  if (id < 1 || id > subscriptions.size()) return false;
  subscriptions[id - 1](stream);
  return true;
}

// The walk starts at the object itself, so a scope there wins over one on a parent. A hit is
// cached and a miss is not, so the next call after a miss searches again.
NetScope* NetIdentity::FindScope() {
  if (NetScope* s = scope.Get()) return s;
  for (engine::Object* o = &GetObject(); o; o = o->Parent())
    if (auto* s = o->GetComponent<NetScope>()) {
      scope = s;
      return s;
    }
  return nullptr;
}

}  // namespace Multiplayer

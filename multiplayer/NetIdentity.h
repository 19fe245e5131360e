#pragma once
// NetIdentity: the replicated object's number within its scope. It fans every replication
// operation out to the object's INetBehavior components, in component order, passing the same
// streams (each behaviour continues where the previous one stopped), and carries the object's
// numbered events: one-off messages beside the continuous state.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

namespace Multiplayer {

class NetScope;
class NetStream;
class NetStreamWriter;

class NetIdentity : public engine::Component {
 public:
  /// Reads one event's payload; the stream is positioned at it.
  using EventHandler = std::function<void(NetStream&)>;

  /// Number unique within the scope, written as a net id (at most 1054). An identity that raises
  /// events needs at least 1, since 0 ends a frame's event list.
  uint32_t sceneId = 0;
  /// The owning scope; found as the nearest scope among the object's ancestors when not set.
  engine::Ref<NetScope> scope;
  /// The object's replicated components, in component order (collected by StartNetwork).
  std::vector<INetBehavior*> behaviors;
  /// Handler k (from 0) answers event id k + 1.
  std::vector<EventHandler> subscriptions;

  /// The scene field: 0 .. 1054; other values are logged as errors and leave the id unchanged.
  int SceneId() const { return static_cast<int>(sceneId); }
  void SetSceneId(int id);

  /// Collects the behaviours and calls StartNetwork(*this) on each. Starting again (a scope that
  /// repopulates) forgets the earlier handlers first, so every peer numbers its events 1, 2, ...
  /// in the behaviours' registration order however often it was started.
  void StartNetwork();
  void SetMaster(bool isMaster);
  void CollectState(NetStream& stream);
  /// The same bits as CollectState(NetStream&), through the frame's writer. Inline: it runs for
  /// every object of every collected frame.
  void CollectState(NetStreamWriter& writer) {
    for (INetBehavior* b : behaviors) b->CollectStateInto(writer);
  }
  /// Collects `*first` and maybe identities after it (up to `end`, the rest of the scope's
  /// list) through the frame's writer, and returns the first identity not collected: the same
  /// bits as CollectState(NetStreamWriter&) of each in turn. An identity with one behaviour
  /// hands the run to that behaviour (INetBehavior::CollectStateRun).
  static NetIdentity* const* CollectStates(NetStreamWriter& writer, NetIdentity* const* first, NetIdentity* const* end) {
    NetIdentity& id = **first;
    if (id.behaviors.size() == 1) return id.behaviors.front()->CollectStateRun(writer, first, end);
    id.CollectState(writer);
    return first + 1;
  }
  void ApplyState(NetStream& state);
  void ApplyLerpedState(NetStream& state0, NetStream& state1, float mix);
  void CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta);
  void AddDelta(NetStream* state0, NetStream& delta, NetStream& result);
  /// Reaches the behaviours in reverse order (last component first).
  void ResetState(int checkpoint);
  /// Sum over the behaviours.
  int CalculateMaxDeltaSizeInBits();

  /// Appends the handler; returns the new count, which is the event's id (from 1).
  uint32_t RegisterEvent(EventHandler handler);
  /// Starts an event: the scope's event stream with this identity's scene id and `eventId` (net
  /// id) written; the caller appends the payload. Throws std::logic_error("NetIdentity has no
  /// scope") when no scope owns the identity.
  NetStream& BeginEvent(uint32_t eventId);
  /// Closes an event; nothing to do (the next event or the scope's collection follows directly).
  void EndEvent() {}
  /// Reads the event id; when it names a handler, runs it on the payload and returns true;
  /// otherwise returns false without reading further.
  bool DeliverEvent(NetStream& stream);

  /// The owning scope, looked up among the ancestors when not set yet (null when none).
  NetScope* FindScope();
};

}  // namespace Multiplayer

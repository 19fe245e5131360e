/*
 * Replicates a group of identities from server to clients as numbered frames. On the server
 * CollectFrame stores a full state and the events of a step, and NotifyClients sends each client
 * the difference to the frame it last acknowledged, or a full state when that frame is not at
 * hand. A client rebuilds the full state in OnReceiveDelta, acknowledges it, and shows it some
 * frames later in Apply, which also delivers the events due by then. The state loops hand shared
 * streams from identity to identity in the order of `list`, so peers must hold the same identities
 * in the same order. Where both locks are needed, remoteStatesLock is taken before framesLock.
 */
#include "multiplayer/NetScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStreamHold.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetPeerLink.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

std::vector<NetScope*> NetScope::all;
NetPeerLink* NetScope::serverLink = nullptr;

namespace {

float StepSeconds() {
  return engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime
                                       : BitRateCounter::kDefaultStepSeconds;
}

/// The nearest scope on the object or its ancestors.
NetScope* EnclosingScope(engine::Object& o) {
  for (engine::Object* p = &o; p; p = p->Parent())
    if (auto* s = p->GetComponent<NetScope>()) return s;
  return nullptr;
}

// The root counts as below itself, so a scope placed directly on the level's root object is found
// too.
bool IsBelow(engine::Object& o, engine::Object& root) {
  for (engine::Object* p = &o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

/// Whether two collected states hold the same bits (read through pooled views: no allocation).
bool SameState(NetStream& a, NetStream& b) {
  const int bits = a.LengthBits();
  if (bits != b.LengthBits()) return false;
  StreamHold va(NetStream::AllocStream(&a, 0)), vb(NetStream::AllocStream(&b, 0));
  // Compares in chunks of up to 57 bits: a length of 130 is read as 57, 57 and 16. Equal lengths
  // were checked first, so neither view runs past its end.
  for (int left = bits; left > 0;) {
    const int n = std::min(left, 57);
    if (va.s->ReadWide(n) != vb.s->ReadWide(n)) return false;
    left -= n;
  }
  return true;
}

/// a acknowledged and b newly acknowledged: the newer of both (an unset a takes b).
int32_t NewerAck(int32_t a, int32_t b) { return a < 1 ? b : NetFrameId::Max(a, b); }

/// Appends every written bit of `from` to `to`, bit for bit.
void AppendBits(NetStream& to, NetStream& from) {
  StreamHold reader(NetStream::AllocStream(&from, 0));
  // The write position is the bit count here, so `from` must still stand at the end of what was
  // written to it.
  int left = from.Position();
  while (left > 0) {
    const int n = std::min(left, NetStream::kWideBits);
    to.WriteWide(reader->ReadWide(n), n);
    left -= n;
  }
}

}  // namespace

NetScope::~NetScope() {
  if (eventStream) eventStream = eventStream->Release();
  DropEncodedDeltas();
  std::erase(all, this);
}

void NetScope::SetNetId(int id) {
  if (id < 0 || static_cast<uint32_t>(id) > NetStream::MaxNetId) {
    engine::Log::Error("NetScope net id " + std::to_string(id) + " out of range 0..1054");
    return;
  }
  netId = static_cast<uint32_t>(id);
}

void NetScope::SetAllowSuspendCollect(bool on) {
  _AllowSuspend = on;
  std::lock_guard lock(frames.framesLock);
  frames.AllowDiscontinuous = on;
}

// ---- Registry and set-up ----------------------------------------------------------------------

void NetScope::OnActivated() {
  // Erasing first keeps a scope that is activated twice from being listed twice.
  std::erase(all, this);
  // Sorted by net id; with equal ids the scope activated later goes behind, so Find returns the
  // earlier one.
  auto it = std::upper_bound(all.begin(), all.end(), netId,
                             [](uint32_t id, const NetScope* s) { return id < s->netId; });
  all.insert(it, this);
}

void NetScope::OnDeactivated() { std::erase(all, this); }

void NetScope::OnDestroyed() {
  std::erase(all, this);
  DropEncodedDeltas();
  if (netIdDynamic) {
    NetStream::ReturnDynamicScopeId(netId);
    // Cleared so that a second call cannot give the same id back twice, when it may already belong
    // to another scope.
    netIdDynamic = false;
  }
}

NetScope* NetScope::Find(uint32_t id) {
  for (NetScope* s : all)
    if (s->netId == id) return s;
  return nullptr;
}

void NetScope::AssignNetId(uint32_t id) {
  netId = id;
  netIdDynamic = true;
}

// Rebuilds both containers from the objects below. An identity under a nested scope is left to
// that scope, because its nearest enclosing scope is not this one.
void NetScope::Populate() {
  list.clear();
  map.clear();
  for (NetIdentity* id : GetObject().GetComponentsInChildren<NetIdentity>(true))
    if (EnclosingScope(id->GetObject()) == this) AddIdentity(*id);
}

// Keeps `list` sorted by scene id, whatever order identities are added in, and `map` for finding
// the target of an event. Adding the same identity again moves it rather than doubling it.
void NetScope::AddIdentity(NetIdentity& identity) {
  identity.scope = this;
  map[identity.sceneId] = &identity;
  std::erase(list, &identity);
  auto it = std::upper_bound(list.begin(), list.end(), identity.sceneId,
                             [](uint32_t id, const NetIdentity* i) { return id < i->sceneId; });
  list.insert(it, &identity);
}

void NetScope::RemoveIdentity(NetIdentity& identity) {
  auto it = map.find(identity.sceneId);
  // If two identities share a scene id, the map holds the one added last. Removing the other must
  // leave that entry alone, hence the pointer comparison.
  if (it != map.end() && it->second == &identity) map.erase(it);
  std::erase(list, &identity);
}

void NetScope::StartNetwork(bool repopulate) {
  isMaster = !NetGame::isClient && !NetReplaySeam::isPlaying;
  isMasterSet = true;
  if (repopulate) Populate();
  for (NetIdentity* id : list) {
    id->StartNetwork();
    id->SetMaster(isMaster);
  }
  // Set last: deltas, events and Apply are ignored until the identities have started and know
  // their role.
  isStarted = true;
}

void NetScope::ResetState(int checkpoint) {
  if (exitingLevel) {
    engine::Log::Error("NetScope.ResetState() called after ExitingLevel()");
    return;
  }
  for (NetIdentity* id : list) id->ResetState(checkpoint);
}

void NetScope::ExitingLevel(engine::Object& level) {
  for (NetScope* s : all)
    if (IsBelow(s->GetObject(), level)) s->exitingLevel = true;
}

// Events gather in one stream as scene id, payload, scene id, payload, until CollectFrame closes
// it with id 0. DeliverEvents stops at that 0, so an identity that sends events needs a nonzero
// scene id.
NetStream& NetScope::BeginEvent(NetIdentity& identity) {
  if (!eventStream) eventStream = NetStream::AllocStream(0);
  eventStream->WriteNetId(identity.sceneId);
  return *eventStream;
}

// ---- Per-step hooks ---------------------------------------------------------------------------

void NetScope::PostFixedUpdate() {
  const float step = StepSeconds();
  deltaBps.FrameComplete(step);
  eventBps.FrameComplete(step);
  ackBps.FrameComplete(step);
}

void NetScope::SetMasterRole(bool m) {
  // isMasterSet lets the first call through even when the role equals the initial value, so the
  // identities are told at least once.
  if (isMasterSet && isMaster == m) return;
  isMaster = m;
  isMasterSet = true;
  for (NetIdentity* id : list) id->SetMaster(m);
}

void NetScope::Collect() {
  const uint32_t steps = NetGame::instance ? NetGame::instance->ServerFrameId() : 0;
  CollectFrame(NetFrameId::FromCounter(steps), steps);
}

// Stores and announces one step. The role is refreshed before the early return, so a client that
// collects nothing still gets it. `snapshot` stays owned by its hold, and the history takes a
// reference of its own.
void NetScope::CollectFrame(int32_t frameId, int64_t timeId) {
  SetMasterRole(!NetGame::isClient && !NetReplaySeam::isPlaying);
  if (exitingLevel || (!NetGame::isServer && !NetReplaySeam::isRecording)) return;
  if (!NetFrameId::IsValid(frameId)) throw std::logic_error("Frame id out of range");

  NetStream* snapshot = nullptr;
  // A suspended scope skips the collection itself, whereas the comparison below collects and then
  // discards an unchanged state. A pending SnapshotCollect or a recording overrides both.
  const bool suspended = _AllowSuspend && _IntSuspendCollect && !SnapshotCollect && !NetReplaySeam::isRecording &&
                         NetGame::isServer;
  if (!suspended) snapshot = CollectFullState();
  if (snapshot && _AllowSuspend && NetGame::isServer && !SnapshotCollect && !NetReplaySeam::isRecording) {
    // At rest: the newest stored frame already says all, and clients that have it are sent
    // nothing (the scope's history accepts the gap until it moves again).
    // A long rest still stores a frame now and then, so the newest one never ages out of the
    // frame ids' wrap-aware range.
    std::lock_guard framesLock(frames.framesLock);
    if (!frames.frameQueue.empty() && NetFrameId::Diff(frameId, frames.frameQueue.back().frameId) < kRestRefreshSteps &&
        SameState(*snapshot, *frames.frameQueue.back().stream))
      snapshot = snapshot->Release();
  }
  StreamHold snapshotHold(snapshot);
  // The request is good for one collected frame; a call that returned early above leaves it
  // pending.
  SnapshotCollect = false;

  NetStream* events = nullptr;
  if (eventStream && eventStream->Position() > 0) {
    eventStream->WriteNetId(0);
    // The reference moves from eventStream to `events`, so the next BeginEvent starts a fresh
    // stream for the following frame.
    events = eventStream;
    eventStream = nullptr;
  }
  StreamHold eventsHold(events);

  if (NetReplaySeam::isRecording && NetReplaySeam::SubmitFrame) NetReplaySeam::SubmitFrame(*this, frameId, snapshot, events);
  // A recording peer that is not the server ends here: it has submitted its frame and has no
  // clients to store history for.
  if (!NetGame::isServer) return;
  lastCollectedFrame_ = frameId;

  std::lock_guard remoteLock(remoteStatesLock);
  std::lock_guard framesLock(frames.framesLock);

  const int32_t oldest = frames.OldestStateId();
  // The oldest frame that must stay, moved back for clients that still need an older one as a
  // base. With 100 as the oldest stored frame, an acknowledgement of 120 keeps frames from 120 on,
  // while one of 95 is reset to -1 and that client gets a full state next.
  int32_t keepFrom = NetFrameId::Add(frameId, -kKeepFrames);
  for (auto& [hostId, r] : remoteStates) {
    if (r.acknowledgedFrame >= 1) {
      if (oldest >= 1 && !NetFrameId::Older(r.acknowledgedFrame, oldest)) keepFrom = NetFrameId::Min(keepFrom, r.acknowledgedFrame);
      else r.acknowledgedFrame = -1;  // its frame has left the history
    }
    // A client without a usable base may yet acknowledge any full state sent since this frame, so
    // these are kept for it to become the base.
    if (r.firstFullStateFrame >= 1) {
      if (oldest >= 1 && NetFrameId::Older(r.firstFullStateFrame, oldest)) r.firstFullStateFrame = oldest;
      else keepFrom = NetFrameId::Min(keepFrom, r.firstFullStateFrame);
    }
  }
  // The newest stored frame stays even when it is older than kKeepFrames, since a scope at rest
  // has no later state to send.
  if (!frames.frameQueue.empty()) keepFrom = NetFrameId::Min(keepFrom, frames.NewestStateId());

  // Limits how long an event is repeated to a client that does not acknowledge it.
  frames.DropOldEvents(NetFrameId::Add(frameId, -kEventResendSteps));
  if (events) {
    frames.PushEvents(frameId, events);
    // The event queue now owns the reference; releasing it here as well would free a stream still
    // in the queue.
    eventsHold.s = nullptr;
  }

  frames.DropOldStates(keepFrom);
  if (snapshot) frames.PushState(frameId, snapshot->AddRef());
  frames.LimitHistory();

  int32_t sendFrame = frameId;
  NetStream* state = snapshot;
  // Without a new state the newest stored one is offered again under its own frame id. A client
  // that has acknowledged it then gets no delta, and one that lost it still gets the state.
  if (!state && !frames.frameQueue.empty()) {
    sendFrame = frames.frameQueue.back().frameId;
    state = frames.frameQueue.back().stream;
  }
  if (!state) return;
  // With no level instance, just the player scopes are sent, though the frame has been stored.
  if (NetGame::currentLevelInstanceID == 0 && !IsPlayerScope()) return;
  // Both locks are still held, so a `state` taken from the history cannot be dropped during these
  // calls.
  for (NetNotificationQueue* q : NetNotificationQueue::queues) q->NotifyClients(*this, sendFrame, timeId, *state);
}

NetStream* NetScope::CollectFullState() {
  StreamHold hold(NetStream::AllocStream(0));
  {
    // One writer for the whole frame keeps the cursor out of the stream between fields; it hands
    // the cursor back before the hold could release the stream.
    NetStreamWriter writer(*hold);
    NetIdentity* const* const end = list.data() + list.size();
    // CollectStates may handle several identities in one call and returns where to go on, so the
    // loop has no increment of its own.
    for (NetIdentity* const* id = list.data(); id != end;) id = NetIdentity::CollectStates(writer, id, end);
    writer.Finish();
  }
  NetStream* state = hold.s;
  // Emptying the hold passes the reference to the caller, which has to release it.
  hold.s = nullptr;
  return state;
}

void NetScope::PostSimulate() {
  // The client's shown frame advances by one per physics step, and Apply then corrects it against
  // what has arrived. 0 means nothing has been shown yet and must stay 0, because Apply picks the
  // starting frame on it.
  if (NetGame::isClient && renderedFrame != 0) renderedFrame = NetFrameId::Add(renderedFrame, 1);
}

void NetScope::PostUpdate(float frameSeconds) {
  if (suppressThrottling > 0.0f) suppressThrottling -= frameSeconds;
}

// ---- Server: sending --------------------------------------------------------------------------

void NetScope::NotifyClients(int32_t frameId, int64_t timeId, NetStream& full, NetPeerLink& client) {
  // The base is opened as a separate view while the locks are held, and the encoding and sending
  // happen after they are released. Null means a full state is sent.
  NetStream* base = nullptr;
  int32_t a = -1;
  {
    std::lock_guard lock(remoteStatesLock);
    if (client.isDyingForScopes) {
      engine::Log::Info("Attempt to send delta to client (id " + std::to_string(client.hostId) +
                        ") that is disconnecting - caught and rejected");
      return;
    }
    RemoteState& r = GetRemoteState(client.hostId);
    a = r.acknowledgedFrame;
    if (a >= 1) {
      std::lock_guard framesLock(frames.framesLock);
      if (NetStream* stored = frames.GetState(a, false)) base = NetStream::AllocStream(stored, 0);
    }
    if (base) {
      r.lastFullStateFrame = -1;
      r.firstFullStateFrame = -1;
    } else {
      // Full states are spaced in steps of timeId: after one at step 200 the next goes out at 200
      // + kFullStateSpacing, or at 201 while throttling is suppressed. The return below also skips
      // this step's event message.
      const int64_t spacing = suppressThrottling > 0.0f ? 1 : kFullStateSpacing;
      if (r.lastFullStateFrame >= 0 && timeId - r.lastFullStateFrame < spacing) return;
      r.lastFullStateFrame = timeId;
      // Marks the start of the run of full states; CollectFrame keeps the history from here until
      // an acknowledgement provides a base.
      if (r.firstFullStateFrame == -1) r.firstFullStateFrame = frameId;
    }
  }
  StreamHold baseHold(base);
  const int32_t w = client.WriteFrameId(frameId);

  // A client that already has this very frame needs no delta; it goes straight on to the events.
  if (!(_AllowSuspend && base && a == frameId)) {
    StreamHold msg(NetStream::AllocStream(0));
    msg.s->WriteMsgId(NetMsgId::Delta);
    msg.s->WriteNetId(netId);
    // Base frame 0 tells the receiver that the bits stand alone and need no stored frame.
    msg.s->WriteFrameId(base ? a : 0, w);
    msg.s->WriteFrameId(frameId, w);
    AppendBits(*msg.s, EncodedDelta(base, base ? a : 0, full, frameId, timeId));
    // Steps between the acknowledged frame and this one, less the one that is always there: frame
    // 120 against 110 reports 9.
    if (a >= 1 && NetGame::instance)
      NetGame::instance->clientLatency.ReportLatency(static_cast<float>(NetFrameId::Diff(frameId, a) - 1));
    client.SendUnreliable(*msg.s, w);
    deltaBps.ReportBits(msg.s->Position());
  }

  // The lock was free during encoding and sending, so the client may have begun to disconnect.
  // Without this second test GetRemoteState would create its entry again.
  std::lock_guard lock(remoteStatesLock);
  if (client.isDyingForScopes) {
    engine::Log::Info("Attempt to send delta to client (id " + std::to_string(client.hostId) +
                      ") that is disconnecting - caught and rejected [2]");
    return;
  }
  const int32_t e = GetRemoteState(client.hostId).acknowledgedEvent;
  StreamHold msg(NetStream::AllocStream(0));
  msg.s->WriteMsgId(NetMsgId::Event);
  msg.s->WriteNetId(netId);
  int entries = 0;
  {
    std::lock_guard framesLock(frames.framesLock);
    for (const FrameState& f : frames.eventQueue) {
      // Everything after the last acknowledged event frame is sent again each time, which makes up
      // for lost messages. Before the first acknowledgement the whole queue goes.
      if (e >= 1 && !NetFrameId::Newer(f.frameId, e)) continue;
      msg.s->WriteFrameId(f.frameId, w);
      f.stream->Seek(f.stream->LengthBits());
      msg.s->WriteStream(f.stream);
      ++entries;
    }
  }
  // Frame id 0 ends the list for OnReceiveEvents. A message without entries is built but not sent.
  msg.s->WriteFrameId(0, w);
  if (entries > 0) {
    client.SendUnreliable(*msg.s, w);
    eventBps.ReportBits(msg.s->Position());
  }
}

// Encodes once per base frame and shares the bits between clients: three clients at base 110 and
// one at 108 cost two encodings. The result belongs to the cache and lasts until a call for
// another state, frame or time, or DropEncodedDeltas, releases it.
NetStream& NetScope::EncodedDelta(NetStream* base, int32_t baseFrame, NetStream& full, int32_t frameId,
                                        int64_t timeId) {
  if (encodedFull_ != &full || encodedFrame_ != frameId || encodedTime_ != timeId) {
    DropEncodedDeltas();
    encodedFull_ = &full;
    encodedFrame_ = frameId;
    encodedTime_ = timeId;
  }
  for (const Encoded& e : encoded_)
    if (e.baseFrame == baseFrame) return *e.bits;
  // A view with its own cursor, since `full` is encoded again from its start for the next base.
  StreamHold view(NetStream::AllocStream(&full, 0));
  StreamHold bits(NetStream::AllocStream(0));
  for (NetIdentity* id : list) id->CalculateDelta(base, *view.s, *bits.s);
  encoded_.push_back({baseFrame, bits.s});
  bits.s = nullptr;
  return *encoded_.back().bits;
}

void NetScope::DropEncodedDeltas() {
  for (Encoded& e : encoded_) e.bits->Release();
  encoded_.clear();
  encodedFull_ = nullptr;
  encodedTime_ = -1;
}

// ---- Server: acknowledgements -----------------------------------------------------------------

void NetScope::OnReceiveAck(NetPeerLink& client, NetStream& stream, int32_t containerFrameId) {
  const int32_t frame = stream.ReadFrameId(containerFrameId);
  // An id newer than the last collected frame cannot be a real acknowledgement. Since the stored
  // one moves forward only, accepting it would make the genuine ones that follow look old.
  if (!NetFrameId::IsValid(frame) || lastCollectedFrame_ < 1 || NetFrameId::Newer(frame, lastCollectedFrame_)) {
    NetGame::Trace("Rejected delta acknowledgement of frame " + std::to_string(frame) + " from client " +
           std::to_string(client.hostId) + " (newest frame " + std::to_string(lastCollectedFrame_) + ")");
    return;
  }
  std::lock_guard lock(remoteStatesLock);
  if (client.isDyingForScopes) return;
  RemoteState& r = GetRemoteState(client.hostId);
  // Messages can arrive out of order, so a late, older acknowledgement must not move the base
  // back.
  r.acknowledgedFrame = NewerAck(r.acknowledgedFrame, frame);
  if (r.firstFullStateFrame >= 1) r.firstFullStateFrame = NetFrameId::Max(r.firstFullStateFrame, frame);
}

void NetScope::OnReceiveEventAck(NetPeerLink& client, NetStream& stream, int32_t containerFrameId) {
  const int32_t frame = stream.ReadFrameId(containerFrameId);
  if (frame == 0) return;  // the client has no event frame yet
  if (!NetFrameId::IsValid(frame) || lastCollectedFrame_ < 1 || NetFrameId::Newer(frame, lastCollectedFrame_)) {
    NetGame::Trace("Rejected event acknowledgement of frame " + std::to_string(frame) + " from client " +
           std::to_string(client.hostId));
    return;
  }
  std::lock_guard lock(remoteStatesLock);
  if (client.isDyingForScopes) return;
  RemoteState& r = GetRemoteState(client.hostId);
  r.acknowledgedEvent = NewerAck(r.acknowledgedEvent, frame);
}

// Creates the entry on first use. Callers already hold remoteStatesLock, so it must be a recursive
// mutex, and they keep holding it while they use the reference.
RemoteState& NetScope::GetRemoteState(uint32_t hostId) {
  std::lock_guard lock(remoteStatesLock);
  return remoteStates[hostId];
}

void NetScope::RemoveRemoteState(NetPeerLink& client, bool setDying) {
  std::lock_guard lock(remoteStatesLock);
  // Flag and erasure share one lock with the tests in NotifyClients and the acknowledgement
  // handlers, so none of them can bring the entry back afterwards.
  if (setDying) client.isDyingForScopes = true;
  remoteStates.erase(client.hostId);
}

void NetScope::RemoveAllRemoteState(NetPeerLink& client, bool setDying) {
  for (NetScope* s : all) s->RemoveRemoteState(client, setDying);
}

// ---- Client: receiving ------------------------------------------------------------------------

void NetScope::SendAck(NetMsgId msg, int32_t frameId, int32_t containerFrameId) {
  if (!serverLink) return;
  const int32_t w = serverLink->WriteFrameId(containerFrameId);
  StreamHold ack(NetStream::AllocStream(0));
  ack.s->WriteMsgId(msg);
  ack.s->WriteNetId(netId);
  ack.s->WriteFrameId(frameId, w);
  serverLink->SendUnreliable(*ack.s, w);
  ackBps.ReportBits(ack.s->Position());
}

// Rebuilds full state f from stored state b plus the delta and stores it, so that f can itself
// serve as a base later. The acknowledgement is what allows the server to use it as one.
void NetScope::OnReceiveDelta(NetStream& delta, int32_t containerFrameId) {
  if (exitingLevel || !isStarted) return;
  const int32_t b = delta.ReadFrameId(containerFrameId);
  const int32_t f = delta.ReadFrameId(containerFrameId);
  if (!NetFrameId::IsValid(f)) return;
  if (NetGame::instance) {
    // With base 110, frame 120 and 3 frames between receiving and showing, this reports 120 - 110
    // - 1 + 3 = 12.
    if (b >= 1)
      NetGame::instance->clientLatency.ReportLatency(static_cast<float>(NetFrameId::Diff(f, b) - 1 + lagReceiveToRender));
    NetGame::instance->clientBuffer.ReportLatency(static_cast<float>(maxLagFrames));
  }
  NetStream* base = nullptr;
  {
    std::lock_guard lock(frames.framesLock);
    // Drops what is older than both the base in use and the frame last shown; either may still be
    // read.
    if (b >= 1 && lastFrame0idx >= 1) frames.DropOldStates(NetFrameId::Min(b, lastFrame0idx));
    lastBaseFrame = b;
    // A repeated frame is not decoded again but is still acknowledged below, as the first
    // acknowledgement may have been lost.
    if (frames.TestForState(f) >= 0) {
      frames.LimitHistory();
    } else {
      if (b >= 1) {
        NetStream* stored = frames.GetState(b, true);
        if (!stored) return;  // the base is gone: no acknowledgement, the server keeps trying
        base = NetStream::AllocStream(stored, 0);
      }
      StreamHold baseHold(base);
      StreamHold result(NetStream::AllocStream(0));
      for (NetIdentity* id : list) id->AddDelta(base, delta, *result.s);
      deltaBps.ReportBits(delta.LengthBits());
      frames.PushState(f, result.s);
      result.s = nullptr;
      frames.LimitHistory();
    }
  }
  SendAck(NetMsgId::DeltaAck, f, containerFrameId);
}

void NetScope::OnReceiveEvents(NetStream& events, int32_t containerFrameId) {
  if (!isStarted) return;
  for (;;) {
    const int32_t id = events.ReadFrameId(containerFrameId);
    if (id == 0) break;
    // The payload is read before the id is judged, so a skipped entry still moves the cursor to
    // the next one.
    NetStream* copy = events.ReadStream(true);
    StreamHold hold(copy);
    if (!copy || !NetFrameId::IsValid(id)) continue;
    // Events are repeated until acknowledged, so known frames are expected here; queueing them
    // again would play them twice.
    if (lastReceivedEventFrame != 0 && !NetFrameId::Newer(id, lastReceivedEventFrame)) continue;
    std::lock_guard lock(frames.framesLock);
    frames.PushEvents(id, copy);
    hold.s = nullptr;
    lastReceivedEventFrame = id;
  }
  eventBps.ReportBits(events.LengthBits());
  // Sent even when nothing was new, to stop the repeats. It carries 0 before the first event
  // frame, which OnReceiveEventAck ignores.
  SendAck(NetMsgId::EventAck, lastReceivedEventFrame, containerFrameId);
}

// ---- Showing stored frames --------------------------------------------------------------------

void NetScope::Apply() {
  if (exitingLevel || !isStarted) return;
  if (NetReplaySeam::isPlaying) {
    if (NetReplaySeam::Play) NetReplaySeam::Play(*this);
    return;
  }
  if (!NetGame::isClient) return;
  {
    std::lock_guard lock(frames.framesLock);
    if (frames.frameQueue.empty()) return;
    const int32_t n = frames.NewestStateId();
    // Picks the frame to show. With newest frame 200 and maxLagFrames 4, a first call starts at
    // 196. A shown frame of 203 has overrun the data: it falls back to 200 and the allowed lag
    // grows by one, up to kMaxLagFrames. One of 190 is too far behind and jumps to 196.
    int32_t r = renderedFrame;
    if (r == 0) {
      r = NetFrameId::Add(n, -maxLagFrames);  // first rendering step: start L behind the newest
    } else if (NetFrameId::Older(n, r)) {
      maxLagFrames = std::min(kMaxLagFrames, maxLagFrames + 1);
      framesWithImprovedLagCount = 0;
      couldImproveBy = 30;
      r = n;
    } else if (NetFrameId::Diff(r, n) < -maxLagFrames) {
      r = NetFrameId::Add(n, -maxLagFrames);
    }
    const int32_t spare = NetFrameId::Diff(n, r);
    if (spare <= 0) {
      framesWithImprovedLagCount = 0;
      couldImproveBy = 30;
    } else {
      ++framesWithImprovedLagCount;
      // Remembers the tightest moment of the run: from 30, spares of 5, 3 and 4 leave 2.
      couldImproveBy = std::min(couldImproveBy, spare - 1);
      if (framesWithImprovedLagCount >= kImproveAfterFrames && maxLagFrames > kMinLagFrames) {
        --maxLagFrames;
        --couldImproveBy;
        if (couldImproveBy == 0) {
          framesWithImprovedLagCount = 0;
          couldImproveBy = 30;
        }
      }
    }
    renderedFrame = r;
    lagReceiveToRender = spare;
  }
  const int32_t f0 = RenderState(frames, renderedFrame, 0.0f);
  // Runs after the state is applied, so handlers see the objects as of the shown frame.
  const int32_t a = PlaybackEvents(frames, 0, renderedFrame);
  std::lock_guard lock(frames.framesLock);
  // The playback above has no lower bound, so delivered events must leave the queue or they would
  // play again at the next Apply. The added 1 makes frame `a` itself go too.
  if (a >= 1) frames.DropOldEvents(NetFrameId::Add(a, 1));
  lastFrame0idx = f0;
  // Keeps the latest delta's base and eight frames behind the shown one, whichever reaches further
  // back.
  if (lastBaseFrame >= 1 && f0 >= 1) frames.DropOldStates(NetFrameId::Min(lastBaseFrame, NetFrameId::Add(f0, -8)));
}

int32_t NetScope::RenderState(NetFrames& history, int32_t frame, float fraction) {
  int32_t frame0id = -1;
  NetStream* s0 = nullptr;
  NetStream* s1 = nullptr;
  float mix = 0.0f;
  {
    std::lock_guard lock(history.framesLock);
    if (!history.GetState(frame, fraction, frame0id, s0, s1, mix)) return -1;
  }
  // The holds give back both references at the end, so the streams outlive the lock while the
  // identities read them.
  StreamHold h0(s0), h1(s1);
  for (NetIdentity* id : list) {
    if (mix <= 0.0f) id->ApplyState(*s0);
    else if (mix >= 1.0f) id->ApplyState(*s1);
    else id->ApplyLerpedState(*s0, *s1, mix);
  }
  return frame0id;
}

int32_t NetScope::PlaybackEvents(NetFrames& history, int32_t fromFrame, int32_t toFrame) {
  int32_t delivered = -1;
  // Counted once, so events queued by a handler during playback wait for the next call. The index
  // is tested again in the loop because the queue may also shrink while the lock is free.
  size_t count;
  {
    std::lock_guard lock(history.framesLock);
    count = history.eventQueue.size();
  }
  for (size_t i = 0; i < count; ++i) {
    FrameState entry;
    {
      std::lock_guard lock(history.framesLock);
      if (i >= history.eventQueue.size()) break;
      entry = history.eventQueue[i];
      if (fromFrame >= 1 && !NetFrameId::Newer(entry.frameId, fromFrame)) continue;
      if (NetFrameId::Newer(entry.frameId, toFrame)) continue;
      // The extra reference keeps the stream alive while its handlers run without the lock, even
      // if the entry is dropped meanwhile.
      entry.stream->AddRef();
    }
    StreamHold hold(entry.stream);
    entry.stream->Seek(0);
    DeliverEvents(*entry.stream);
    delivered = delivered < 1 ? entry.frameId : NetFrameId::Max(delivered, entry.frameId);
  }
  return delivered;
}

void NetScope::DeliverEvents(NetStream& events) {
  for (;;) {
    const uint32_t sceneId = events.ReadNetId();
    if (sceneId == 0) return;
    auto it = map.find(sceneId);
    if (it == map.end()) return;  // an unknown payload cannot be stepped over
    if (!it->second->DeliverEvent(events)) return;
  }
}

// ---- Sizes and diagnostics --------------------------------------------------------------------

int NetScope::CalculateDeltaPrefixSize(uint32_t forNetId) { return forNetId < 31 ? 59 : Scope_DeltaOverheads; }

int NetScope::CalculateMaxDeltaSizeInBits(uint32_t forNetId) {
  int sum = CalculateDeltaPrefixSize(forNetId);
  for (NetIdentity* id : list) sum += id->CalculateMaxDeltaSizeInBits();
  return sum;
}

int NetScope::CalculateMaxDeltaSizeInBits() {
  int sum = Scope_DeltaOverheads;
  for (NetIdentity* id : list) sum += id->CalculateMaxDeltaSizeInBits();
  return sum;
}

int NetScope::CalcMaxDeltaBitSizeForScope(uint32_t maxSpaceInBytes, uint32_t forNetId) {
  // Bits left for the identities' deltas once the message header is taken off: 100 bytes for net
  // id 5 give 800 - 59 = 741.
  return 8 * static_cast<int>(maxSpaceInBytes) - CalculateDeltaPrefixSize(forNetId);
}

std::string NetScope::DiagnosticsLine() {
  if (worstCaseCached < 0) worstCaseCached = CalculateMaxDeltaSizeInBits();
  const float kbps = deltaBps.kbps() + eventBps.kbps() + ackBps.kbps();
  char buf[256];
  // Bits are rounded up to whole bytes, so 801 bits show as 101 bytes. A long object name cuts the
  // line off at 255 characters.
  std::snprintf(buf, sizeof buf, "%u: %s %04.1fkbps aklf=%03d evlf=%03d delf=%03d   worst-case-size=%d bytes/%d bits",
                netId, GetObject().Name().c_str(), static_cast<double>(kbps), ackBps.bitsLastFrame, eventBps.bitsLastFrame,
                deltaBps.bitsLastFrame, (worstCaseCached + 7) / 8, worstCaseCached);
  return buf;
}

void NetScope::RenderGUI(engine::DebugGui& gui, const engine::DebugGuiStyle& labelStyle) {
  gui.Label(DiagnosticsLine(), labelStyle);
}

}  // namespace Multiplayer

#pragma once
// NetScope: the unit of replication, a component whose descendants carry NetIdentity components.
// The server (authoritative) collects the scope's full state after every physics step into a
// numbered frame, keeps a short history, and sends every ready client a Delta against the newest
// frame that client acknowledged (or, with no usable acknowledgement, a full state at most every
// 30 steps), with the recent frames' events riding along until acknowledged. A client rebuilds
// each frame from its base, stores it, acknowledges it, and shows stored frames a few frames
// behind the newest (adaptive lag of 2 to 8 frames).
//
// Frame ids are 22-bit serial numbers (NetFrameId); every comparison is wrap-aware.
// Locks: `remoteStatesLock` before `frames.framesLock`; both recursive, since a collection holds
// them while the sends it triggers run.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "multiplayer/NetCounters.h"
#include "multiplayer/NetFrames.h"
#include "multiplayer/NetMsgId.h"

namespace engine {
class DebugGui;
class Object;
struct DebugGuiStyle;
}

namespace Multiplayer {

class NetIdentity;
class NetPeerLink;
class NetStream;

/// Server-side acknowledgement bookkeeping of one client for one scope (-1: not set).
struct RemoteState {
  int32_t acknowledgedFrame = -1;
  int32_t acknowledgedEvent = -1;
  /// Step count (time id) of the last full state sent; -1 once a based delta went out.
  int64_t lastFullStateFrame = -1;
  /// Frame id of the first full state since the last based delta; frames from it on are kept.
  int32_t firstFullStateFrame = -1;
};

class NetScope : public engine::Component, public IReset {
 public:
  /// Worst-case bits of a Delta header: message id 4 + net id 15 + two frame ids 25 + 25.
  static constexpr int Scope_DeltaOverheads = 69;
  static constexpr int kFullStateSpacing = 30;
  static constexpr int kKeepFrames = 60;
  static constexpr int kEventResendSteps = 10;
  static constexpr int kMinLagFrames = 2;
  static constexpr int kMaxLagFrames = 8;
  static constexpr int kImproveAfterFrames = 61;
  /// With AllowSuspendCollect, a state equal to the newest stored one is not stored again (its
  /// clients are sent nothing) for up to this many steps.
  static constexpr int kRestRefreshSteps = 1500;

  /// Every active scope, ordered by netId (equal ids in activation order).
  static std::vector<NetScope*> all;
  /// Client: the link to the server that acknowledgements go to (null: none are sent).
  static NetPeerLink* serverLink;

  uint32_t netId = 0;
  bool netIdDynamic = false;
  bool exitingLevel = false;
  /// Seconds during which full states may go out every step (a freshly shattered object).
  float suppressThrottling = 0.0f;
  /// One-shot: collect in the next step even while suspended.
  bool SnapshotCollect = false;
  std::map<uint32_t, NetIdentity*> map;
  /// Ordered by sceneId: the order of every state and delta.
  std::vector<NetIdentity*> list;
  bool isStarted = false;
  /// Events raised since the last collection, or null.
  NetStream* eventStream = nullptr;
  NetFrames frames;
  bool isMasterSet = false, isMaster = false;
  std::recursive_mutex remoteStatesLock;
  std::map<uint32_t, RemoteState> remoteStates;

  // Client side.
  int32_t lastFrame0idx = -1;
  int32_t lastBaseFrame = 0;
  int32_t lastReceivedEventFrame = 0;
  int32_t renderedFrame = 0;
  int32_t lagReceiveToRender = 0;
  int32_t maxLagFrames = kMinLagFrames;
  int32_t framesWithImprovedLagCount = 0;
  int32_t couldImproveBy = 0;

  BitRateCounter deltaBps, eventBps, ackBps;
  int worstCaseCached = -1;

  NetScope() = default;
  ~NetScope() override;

  /// The scene field: 0 .. 1054; other values are logged as errors and leave the id unchanged.
  int NetId() const { return static_cast<int>(netId); }
  void SetNetId(int id);
  bool AllowSuspendCollect() const { return _AllowSuspend; }
  /// Also sets the history's AllowDiscontinuous. While set, the server also leaves out a frame
  /// whose state equals the newest stored one: a scope at rest costs its clients nothing.
  void SetAllowSuspendCollect(bool on);
  bool SuspendCollect() const { return _IntSuspendCollect; }
  void SetSuspendCollect(bool on) { _IntSuspendCollect = on; }

  // ---- Registry and set-up ------------------------------------------------------------------

  void OnActivated() override;
  void OnDeactivated() override;
  /// A dynamic id goes back to the pool.
  void OnDestroyed() override;
  static NetScope* Find(uint32_t id);
  /// Sets netId from the dynamic pool's hand-out and marks it dynamic.
  void AssignNetId(uint32_t id);
  /// Every identity below this object (inactive ones too) whose nearest scope is this one.
  virtual void Populate();
  /// Sets the identity's scope, maps its sceneId (replacing an earlier one) and inserts it into
  /// `list` after identities with an equal id.
  void AddIdentity(NetIdentity& identity);
  void RemoveIdentity(NetIdentity& identity);
  /// Master role from the session flags, optional repopulation, then StartNetwork() and
  /// SetMaster() on each identity in list order.
  void StartNetwork(bool repopulate);
  /// Resets each identity in list order; after ExitingLevel logs an error and does nothing.
  void ResetState(int checkpoint) override;
  /// Freezes every active scope on or below the level's root object.
  static void ExitingLevel(engine::Object& level);
  /// Nothing to clear: every scope keeps its own state.
  static void ClearAllButPlayers() {}
  /// Player scopes are sent while no level instance is current.
  virtual bool IsPlayerScope() const { return false; }

  /// The scope's event stream with the identity's scene id written (allocated when none).
  NetStream& BeginEvent(NetIdentity& identity);
  void EndEvent() {}

  // ---- Per-step and per-frame hooks ---------------------------------------------------------

  virtual void PreFixedUpdate() {}
  /// Closes the step of the three bit-rate counters (scaled to the engine's real step).
  virtual void PostFixedUpdate();
  /// Server side of a step, with the session's frame counter (NetGame).
  void Collect();
  /// The same with an explicit frame id (1 .. 2^22 - 1) and step count (for throttling).
  void CollectFrame(int32_t frameId, int64_t timeId);
  /// A new stream (one reference, the caller's) holding every identity's full state in list
  /// order, written through one frame writer. Any peer and role; changes nothing in the scope.
  NetStream* CollectFullState();
  /// Client: the render position advances one frame per physics step.
  virtual void PostSimulate();
  /// Client rendering step (once per rendered frame).
  void Apply();
  /// `suppressThrottling` counts down by the frame time while positive.
  virtual void PostUpdate(float frameSeconds);

  // ---- Server: sending and acknowledgements --------------------------------------------------

  /// Sends one client the delta (or throttled full state) for `frameId` and the unacknowledged
  /// events. `full` is the stored state of that frame.
  void NotifyClients(int32_t frameId, int64_t timeId, NetStream& full, NetPeerLink& client);
  /// The body of a DeltaAck (after the scope id). Frame ids that are 0 or newer than the newest
  /// frame this scope collected are rejected: no client can have stored them.
  void OnReceiveAck(NetPeerLink& client, NetStream& stream, int32_t containerFrameId);
  void OnReceiveEventAck(NetPeerLink& client, NetStream& stream, int32_t containerFrameId);
  RemoteState& GetRemoteState(uint32_t hostId);
  void RemoveRemoteState(NetPeerLink& client, bool setDying);
  static void RemoveAllRemoteState(NetPeerLink& client, bool setDying);
  /// Newest frame id collected on this peer (0 before the first).
  int32_t LastCollectedFrame() const { return lastCollectedFrame_; }

  // ---- Client: receiving ----------------------------------------------------------------------

  /// The body of a Delta (after the scope id) in a container with that frame id.
  void OnReceiveDelta(NetStream& delta, int32_t containerFrameId);
  /// The body of an Event message.
  void OnReceiveEvents(NetStream& events, int32_t containerFrameId);

  // ---- Showing stored frames ----------------------------------------------------------------

  /// Shows the state at `renderedFrame` + `fraction`; returns the id of frame 0 (-1: none).
  int32_t RenderState(NetFrames& history, int32_t frame, float fraction);
  /// Delivers every stored event frame with an id above `fromFrame` (0: no lower bound) and at
  /// most `toFrame`, in stored order; returns the largest id delivered, or -1.
  int32_t PlaybackEvents(NetFrames& history, int32_t fromFrame, int32_t toFrame);
  /// Delivers one frame's event stream from its start: scene id, event, ... up to the end mark,
  /// an unknown scene id or an unknown event id.
  void DeliverEvents(NetStream& events);

  // ---- Sizes and diagnostics ----------------------------------------------------------------

  /// 59 bits for a net id below 31 (5-bit id), else 69.
  static int CalculateDeltaPrefixSize(uint32_t netId);
  int CalculateMaxDeltaSizeInBits(uint32_t forNetId);
  /// 69 + the identities' maxima.
  int CalculateMaxDeltaSizeInBits();
  static int CalcMaxDeltaBitSizeForScope(uint32_t maxSpaceInBytes, uint32_t forNetId);
  /// The overlay line: name, kbps, last-step ack/event/delta bits, net id, worst-case size.
  std::string DiagnosticsLine();
  /// Draws DiagnosticsLine() as one label of the network statistics overlay.
  void RenderGUI(engine::DebugGui& gui, const engine::DebugGuiStyle& labelStyle);
  void ReportDeltaBits(int bits) { deltaBps.ReportBits(bits); }
  void ReportEvenBits(int bits) { eventBps.ReportBits(bits); }
  void ReportAckBits(int bits) { ackBps.ReportBits(bits); }

 private:
  void SetMasterRole(bool m);
  void SendAck(NetMsgId msg, int32_t frameId, int32_t containerFrameId);

  /// The identities' delta of `full` (frame `frameId`, step `timeId`) over `base` (stored frame
  /// `baseFrame`, or none with 0): encoded by the first client of the step with that base, copied
  /// for the others (a delta is a function of the two frames only).
  NetStream& EncodedDelta(NetStream* base, int32_t baseFrame, NetStream& full, int32_t frameId, int64_t timeId);
  void DropEncodedDeltas();

  bool _AllowSuspend = false;
  bool _IntSuspendCollect = false;
  int32_t lastCollectedFrame_ = 0;
  /// This step's encoded deltas, one per base frame (see EncodedDelta).
  struct Encoded {
    int32_t baseFrame;
    NetStream* bits;
  };
  std::vector<Encoded> encoded_;
  const NetStream* encodedFull_ = nullptr;
  int32_t encodedFrame_ = 0;
  int64_t encodedTime_ = -1;
};

}  // namespace Multiplayer

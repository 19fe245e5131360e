// The server side of a scope: collection into the history, throttled full states, based deltas
// once acknowledged, event resends, acknowledgement rules and frame ids across the wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/FakePeerLink.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace Multiplayer {
namespace {

using TestUtil::DeltaHeader;
using TestUtil::Fresh;
using TestUtil::ReadDeltaHeader;
using TestUtil::ReadEventFrames;
using TestUtil::RecordingLink;
using TestUtil::ScopeRig;
using TestUtil::SentMessage;
using TestUtil::StreamPtr;

// Drives the server side of one scope by hand: Step collects a frame and returns what the
// recording client was sent in that step, and Ack plays the client's answer, which decides the
// base of later deltas. The members depend on their order: `rig` is built from `engine`, `scope`
// refers into `rig` and `client` into `server`, so each must follow the one it uses.
class ServerScope : public ::testing::Test {
 protected:
  engine::Engine engine;
  ScopeRig rig{engine, "level", 3, 2, 1};
  NetScope& scope = *rig.scope;
  TestUtil::RecordingServer server;
  RecordingLink& client = server.client;
  /// The frame id and step count of the last collection.
  int32_t frame = 0;
  // Counts calls to Step from 1. It equals `frame` as long as no test passes an id of its own; the
  // wrap test does, and there the two have nothing in common.
  int64_t steps = 0;

  void SetUp() override {
    scope.StartNetwork(true);
  }

  /// One physics step: the values move (unless `still`), then the scope collects. Returns what
  /// was sent.
  std::vector<SentMessage> Step(int32_t frameId = 0, bool still = false) {
    ++steps;
    frame = frameId ? frameId : NetFrameId::FromCounter(static_cast<uint64_t>(steps));
    // The value cycles through 0 to 4.95 and differs between any two consecutive steps, even from
    // step 99 (4.95) to step 100 (0), so a step that is not `still` does change the state.
    if (!still) rig.floats[0]->value = static_cast<float>(steps % 100) * 0.05f;
    // `client.sent` keeps growing during a test, so its old length marks where this step's
    // messages begin. The result holds copies, which stay valid after later steps.
    const size_t before = client.sent.size();
    scope.CollectFrame(frame, steps);
    return {client.sent.begin() + static_cast<long>(before), client.sent.end()};
  }
  // The pointer returned points into the vector passed in, so that vector must outlive it: keep
  // the result of Step in a local first. It is null when no message has that id.
  static const SentMessage* Find(const std::vector<SentMessage>& sent, NetMsgId id) {
    for (const auto& m : sent) {
      NetMsgId got;
      uint32_t s;
      m.Body(got, s);
      if (got == id) return &m;
    }
    return nullptr;
  }
  // Acknowledges state frame `f`, or its events when `events` is set. The id is written relative
  // to `frame`, so the same `frame` goes to the handler for decoding, and the stream is rewound
  // because the handler reads from its current position. Nothing requires that `f` was ever sent,
  // so tests can acknowledge old, future or zero ids.
  void Ack(int32_t f, bool events = false) {
    StreamPtr s = Fresh();
    s->WriteFrameId(f, frame);
    s->Seek(0);
    if (events) scope.OnReceiveEventAck(client, *s, frame);
    else scope.OnReceiveAck(client, *s, frame);
  }
  RemoteState& Record() { return scope.GetRemoteState(client.hostId); }
};

TEST_F(ServerScope, WithoutAnAckAFullStateGoesOutEvery30StepsAndNothingBetween) {
  std::vector<int64_t> sentAt;
  for (int i = 0; i < 75; ++i) {
    rig.floats[1]->Raise(1, i);  // events are held back with the state
    auto sent = Step();
    // An empty result means that neither state nor events went out, although an event is raised in
    // every step.
    if (sent.empty()) continue;
    sentAt.push_back(steps);
    const SentMessage* delta = Find(sent, NetMsgId::Delta);
    ASSERT_NE(delta, nullptr);
    DeltaHeader h = ReadDeltaHeader(*delta);
    EXPECT_EQ(h.base, 0) << "measured against defaults";
    EXPECT_EQ(h.frame, frame);
    EXPECT_NE(Find(sent, NetMsgId::Event), nullptr);
  }
  // Throttling leaves 30 steps between full states: 1, 31, 61. The next would be 91, past the 75
  // steps run here.
  EXPECT_EQ(sentAt, (std::vector<int64_t>{1, 31, 61}));
}

TEST_F(ServerScope, SuppressedThrottlingSendsAFullStateEveryStep) {
  scope.suppressThrottling = 3.0f;
  for (int i = 0; i < 5; ++i) {
    auto sent = Step();
    ASSERT_EQ(sent.size(), 1u) << "step " << steps;
    EXPECT_EQ(ReadDeltaHeader(sent[0]).base, 0);
  }
  // Step only collects and never advances this timer, so the five steps above leave it at 3.0.
  // PostUpdate takes off 3.5 seconds, and step 6 falls back under the 30-step throttle, counted
  // from a full state just sent.
  scope.PostUpdate(3.5f);
  EXPECT_TRUE(Step().empty()) << "throttled again once the time ran out";
}

TEST_F(ServerScope, AStoredAcknowledgementBecomesTheBase) {
  Step();
  Step();
  // Only frame 1 reached the client, since step 2 was throttled. The acknowledgement ends the
  // throttling at once: step 3 sends a delta instead of waiting for step 31.
  Ack(1);
  auto sent = Step();
  ASSERT_EQ(sent.size(), 1u);
  DeltaHeader h = ReadDeltaHeader(sent[0]);
  EXPECT_EQ(h.base, 1);
  EXPECT_EQ(h.frame, 3);
  // Both fields read -1 when no full state is waiting for an acknowledgement.
  EXPECT_EQ(Record().lastFullStateFrame, -1);
  EXPECT_EQ(Record().firstFullStateFrame, -1);
  // The same base is used every step until a newer frame is acknowledged.
  EXPECT_EQ(ReadDeltaHeader(Step()[0]).base, 1);
  // Frame 4 is the one collected by the Step in the line above, so it is the newest frame and a
  // valid base for frame 5.
  Ack(4);
  EXPECT_EQ(ReadDeltaHeader(Step()[0]).base, 4);
}

TEST_F(ServerScope, AScopeAtRestThatMaySuspendSendsNothingToAClientThatHasItsNewestFrame) {
  scope.SetAllowSuspendCollect(true);
  const auto still = [&] { return Step(0, true); };
  // The lock lives only as long as the lambda call, so no Step runs while the test holds it.
  const auto newest = [&] {
    std::lock_guard lock(scope.frames.framesLock);
    return scope.frames.NewestStateId();
  };
  Step();
  Step();
  Ack(2);
  // These are steps 3 to 7. The frame ids advance with them although nothing is stored, which is
  // why the next movement is frame 8 and not frame 3.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(still().empty()) << "step " << steps;
  EXPECT_EQ(newest(), 2) << "an unchanged state is not stored again";

  // Moving again: a delta against the acknowledged frame; until the client has the newest frame
  // it is sent that one again at rest.
  auto sent = Step();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadDeltaHeader(sent[0]).base, 2);
  EXPECT_EQ(ReadDeltaHeader(sent[0]).frame, 8);
  sent = still();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadDeltaHeader(sent[0]).frame, 8);
  Ack(8);
  EXPECT_TRUE(still().empty());

  // Events still go out at rest, without a delta.
  rig.floats[1]->Raise(1, 7);
  sent = still();
  EXPECT_NE(Find(sent, NetMsgId::Event), nullptr);
  EXPECT_EQ(Find(sent, NetMsgId::Delta), nullptr);

  // A long rest stores one fresh frame now and then.
  std::vector<int32_t> refreshed;
  // The loop runs from step 12 to step 11 + kRestRefreshSteps, and the refresh is due
  // kRestRefreshSteps after frame 8, so it falls inside the loop with three steps to spare.
  // Testing for a Delta rather than for an empty result matters, because the unacknowledged event
  // above is still being resent in the first steps.
  for (int i = 0; i < NetScope::kRestRefreshSteps; ++i) {
    sent = still();
    if (const SentMessage* d = Find(sent, NetMsgId::Delta)) {
      refreshed.push_back(ReadDeltaHeader(*d).frame);
      // Without this acknowledgement the refreshed frame would be sent again in each remaining
      // step and `refreshed` would hold several entries.
      Ack(refreshed.back());
    }
  }
  EXPECT_EQ(refreshed, std::vector<int32_t>{8 + NetScope::kRestRefreshSteps});
  EXPECT_EQ(newest(), 8 + NetScope::kRestRefreshSteps);

  // Without the permission every step is a frame of its own.
  scope.SetAllowSuspendCollect(false);
  for (int i = 0; i < 3; ++i) {
    sent = still();
    EXPECT_NE(Find(sent, NetMsgId::Delta), nullptr);
    EXPECT_EQ(newest(), frame);
  }
}

TEST_F(ServerScope, AcknowledgementsKeepTheNewestAndRejectFramesNotYetCollected) {
  for (int i = 0; i < 100; ++i) Step();
  Ack(100);
  Ack(90);
  EXPECT_EQ(Record().acknowledgedFrame, 100);
  Ack(101);
  EXPECT_EQ(Record().acknowledgedFrame, 100) << "a frame above the newest collected one is rejected";
  Ack(0);
  EXPECT_EQ(Record().acknowledgedFrame, 100);
  // Event acknowledgements follow the same rules in a field of their own: 95 is taken, 80 is older
  // and 500 has not been collected, so 95 stays.
  Ack(95, true);
  Ack(80, true);
  Ack(500, true);
  EXPECT_EQ(Record().acknowledgedEvent, 95);
}

TEST_F(ServerScope, HistoryKeepsSixtyFramesAndEveryAcknowledgedFrame) {
  for (int i = 0; i < 5; ++i) Step();
  Ack(5);
  for (int i = 0; i < 195; ++i) Step();
  {
    std::lock_guard lock(scope.frames.framesLock);
    EXPECT_NE(scope.frames.GetState(5, false), nullptr) << "the client's base stays";
    // At step 200 the window reaches back to 200 - 60 = 140. Frame 5 lies far outside it and
    // survives only because the client acknowledged it.
    for (int32_t f = 140; f <= 200; ++f) EXPECT_NE(scope.frames.GetState(f, false), nullptr) << f;
    EXPECT_EQ(scope.frames.OldestStateId(), 5);
  }
  // Without clients only the last 61 frames (the current one and 60 before it) remain.
  scope.RemoveRemoteState(client, false);
  // Trimming happens during a collection, so one more is needed after the client is gone. With no
  // acknowledged frame left to hold, the oldest one is 201 - 60 = 141.
  scope.CollectFrame(NetFrameId::FromCounter(201), 201);
  std::lock_guard lock(scope.frames.framesLock);
  EXPECT_EQ(scope.frames.OldestStateId(), 141);
  EXPECT_GE(scope.frames.frameQueue.size(), 60u);
}

TEST_F(ServerScope, EventsAreResentUntilAcknowledgedAndGivenUpAfterTenSteps) {
  Step();
  Ack(1);
  rig.floats[0]->Raise(1, 7);
  // The event belongs to the next frame collected, here frame 2. Step count and frame id are equal
  // in this test, so `t` serves as both.
  const int64_t t = steps + 1;
  std::vector<int64_t> carried;
  for (int i = 0; i < 15; ++i) {
    auto sent = Step();
    Ack(frame);  // state acknowledged every step: a delta goes out every step
    const SentMessage* ev = Find(sent, NetMsgId::Event);
    // An Event message may carry no frames, so finding one is not enough to count the event as
    // sent.
    if (ev && !ReadEventFrames(*ev).empty()) {
      EXPECT_EQ(ReadEventFrames(*ev), (std::vector<int32_t>{static_cast<int32_t>(t)}));
      carried.push_back(steps);
    }
  }
  std::vector<int64_t> expected;
  // The first sending plus ten resends: steps 2 to 12, eleven in all. The three steps after that
  // must carry nothing.
  for (int64_t s = t; s <= t + 10; ++s) expected.push_back(s);
  EXPECT_EQ(carried, expected);

  // A client that acknowledges the event frame at t + 3 stops receiving it.
  rig.floats[0]->Raise(1, 8);
  const int32_t t2 = NetFrameId::FromCounter(static_cast<uint64_t>(steps + 1));
  int count = 0;
  for (int i = 0; i < 8; ++i) {
    auto sent = Step();
    Ack(frame);
    // The acknowledgement comes after the step's sending, so t2 + 3 still carries the event. Sent
    // at t2, t2 + 1, t2 + 2 and t2 + 3, it is counted four times.
    if (steps == t2 + 3) Ack(t2, true);
    if (Find(sent, NetMsgId::Event)) ++count;
  }
  EXPECT_EQ(count, 4);
}

TEST_F(ServerScope, FrameIdsCrossTheWrap) {
  const int32_t last = NetFrameId::kMax;
  // Ids run from kMax straight to 1. Zero is left out because it stands for "no base" in a delta
  // header.
  std::vector<int32_t> ids = {last - 3, last - 2, last - 1, last, 1, 2, 3};
  Step(ids[0]);
  Step(ids[1]);
  Ack(ids[1]);
  std::vector<int32_t> bases;
  for (size_t i = 2; i < ids.size(); ++i) {
    auto sent = Step(ids[i]);
    ASSERT_EQ(sent.size(), 1u) << ids[i];
    DeltaHeader h = ReadDeltaHeader(sent[0]);
    EXPECT_EQ(h.frame, ids[i]);
    bases.push_back(h.base);
    // Acknowledged after frame `last` was sent, so that frame still uses last - 2, and the new
    // base first shows in frame 1.
    if (ids[i] == last) Ack(last);
  }
  EXPECT_EQ(bases, (std::vector<int32_t>{last - 2, last - 2, last, last, last}));
  Ack(2);
  EXPECT_EQ(Record().acknowledgedFrame, 2) << "frame 2 is newer than the last id before the wrap";
  Ack(last - 1);
  EXPECT_EQ(Record().acknowledgedFrame, 2);
  Ack(4);
  EXPECT_EQ(Record().acknowledgedFrame, 2) << "not collected yet";
  std::lock_guard lock(scope.frames.framesLock);
  std::vector<int32_t> stored;
  for (const FrameState& f : scope.frames.frameQueue) stored.push_back(f.frameId);
  EXPECT_EQ(stored, ids) << "history order follows the serial order";
  // TestForState gives the position in the history: frame 1 is at index 4, behind the four ids
  // before the wrap.
  EXPECT_EQ(scope.frames.TestForState(1), 4);
  EXPECT_EQ(scope.frames.TestForState(last - 1), 2);
}

TEST_F(ServerScope, NothingGoesToADyingClient) {
  std::vector<std::string> lines;
  // The callback writes to the local `lines` by reference, so it has to be unsubscribed before the
  // test returns.
  auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e.text); });
  scope.RemoveRemoteState(client, true);
  EXPECT_TRUE(Step().empty());
  engine::Log::Unsubscribe(token);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Attempt to send delta to client (id 1) that is disconnecting - caught and rejected"),
            lines.end());
}

TEST_F(ServerScope, ResetAfterExitingLevelLogsAndLeavesObjectsAlone) {
  std::vector<std::string> errors;
  auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
  });
  scope.ResetState(2);
  EXPECT_EQ(rig.floats[0]->lastCheckpoint, 2);
  // The first reset reached the behaviors with checkpoint 2. From here on ResetState logs an error
  // and returns without passing on checkpoint 3.
  NetScope::ExitingLevel(*rig.root);
  scope.ResetState(3);
  engine::Log::Unsubscribe(token);
  EXPECT_EQ(rig.floats[0]->lastCheckpoint, 2);
  EXPECT_EQ(errors, (std::vector<std::string>{"NetScope.ResetState() called after ExitingLevel()"}));
  EXPECT_TRUE(Step().empty()) << "an exiting scope collects nothing";
}

TEST(NetScopeSizes, DeltaPrefixAndWorstCase) {
  EXPECT_EQ(NetScope::CalculateDeltaPrefixSize(30), 59);
  EXPECT_EQ(NetScope::CalculateDeltaPrefixSize(31), 69);
  // The limit is given in bytes: 100 bytes are 800 bits, less the prefix, which leaves 741 bits
  // for container 30 and 731 for container 300.
  EXPECT_EQ(NetScope::CalcMaxDeltaBitSizeForScope(100, 30), 800 - 59);
  EXPECT_EQ(NetScope::CalcMaxDeltaBitSizeForScope(100, 300), 800 - 69);
  engine::Engine engine;
  ScopeRig rig(engine, "s", 30, 3);
  rig.scope->StartNetwork(true);
  const int perIdentity = rig.floats[0]->encoder.CalculateMaxDeltaSizeInBits();
  EXPECT_EQ(rig.scope->CalculateMaxDeltaSizeInBits(30), 59 + 3 * perIdentity);
  // Without a container the larger prefix of 69 bits is assumed, so the result holds for any
  // frame.
  EXPECT_EQ(rig.scope->CalculateMaxDeltaSizeInBits(), 69 + 3 * perIdentity);
  // The header really is no larger than its worst case: 4 + 15 + 25 + 25 bits.
  StreamPtr s = Fresh();
  s->WriteMsgId(NetMsgId::Delta);
  s->WriteNetId(1054);
  s->WriteFrameId(NetFrameId::kMax, 1);
  s->WriteFrameId(1, NetFrameId::kMax / 2);
  EXPECT_LE(s->Position(), NetScope::Scope_DeltaOverheads);
}

TEST_F(ServerScope, AnAcknowledgedFrameOneIsNotUndoneByALateAckFromBeforeTheWrap) {
  const int32_t last = NetFrameId::kMax;
  for (int32_t id : {last - 1, last, 1}) Step(id);
  Ack(1);
  ASSERT_EQ(Record().acknowledgedFrame, 1);
  // Compared as plain numbers kMax would beat 1 and move the base backwards; only the serial order
  // keeps frame 1.
  Ack(last);  // sent before the one for frame 1, arriving after it
  EXPECT_EQ(Record().acknowledgedFrame, 1) << "frame 1 comes after the last id";
}

TEST_F(ServerScope, TheDiagnosticsLineRoundsTheWorstCaseUpToWholeBytes) {
  const int bits = scope.CalculateMaxDeltaSizeInBits();
  ASSERT_GT(bits % 8, 0) << "a size that is no whole number of bytes shows the rounding";
  // Dividing and adding one rounds up only when there is a remainder, which the assertion above
  // ensures. For example, 77 bits give 9 + 1 = 10 bytes.
  const std::string want = "worst-case-size=" + std::to_string(bits / 8 + 1) + " bytes/" + std::to_string(bits) + " bits";
  EXPECT_NE(scope.DiagnosticsLine().find(want), std::string::npos) << scope.DiagnosticsLine();
}

TEST_F(ServerScope, TheFirstUnacknowledgedFullStateStaysInTheHistoryForALateAck) {
  // A client on a slow link acknowledges its first full state more than 60 steps later; that
  // frame must still be there to base the next delta on.
  for (int i = 0; i < 75; ++i) Step();
  {
    std::lock_guard lock(scope.frames.framesLock);
    // The 60-step window alone would begin at 75 - 60 = 15. Frame 1 is held although newer full
    // states went out at steps 31 and 61.
    EXPECT_EQ(scope.frames.OldestStateId(), 1);
  }
  EXPECT_EQ(Record().firstFullStateFrame, 1);
  Ack(1);
  auto sent = Step();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadDeltaHeader(sent[0]).base, 1);
}

/// The bits of a Delta message after its header.
std::string DeltaBody(const SentMessage& m) {
  NetMsgId id;
  uint32_t scopeId;
  StreamPtr s = m.Body(id, scopeId);
  s->ReadFrameId(m.container);
  s->ReadFrameId(m.container);
  std::string bits;
  while (s->Position() < m.bits) bits += s->ReadBool() ? '1' : '0';
  return bits;
}

TEST_F(ServerScope, ClientsWithTheSameBaseGetTheSameDeltaAndEachBaseItsOwn) {
  // Four clients: two acknowledge frame 2, one frame 3, one nothing (a full state every step).
  scope.suppressThrottling = 3.0f;
  RecordingLink c2{2}, c3{3}, c4{4};
  server.queue.clients.insert(server.queue.clients.end(), {&c2, &c3, &c4});
  const auto ack = [&](RecordingLink& who, int32_t f) {
    StreamPtr s = Fresh();
    s->WriteFrameId(f, frame);
    s->Seek(0);
    scope.OnReceiveAck(who, *s, frame);
  };
  // What the identities encode for the newest frame over stored frame `base` (0: none).
  const auto expected = [&](int32_t base) {
    std::lock_guard lock(scope.frames.framesLock);
    StreamPtr full(NetStream::AllocStream(scope.frames.GetState(frame, false), 0));
    StreamPtr baseView(base ? NetStream::AllocStream(scope.frames.GetState(base, false), 0) : nullptr);
    StreamPtr out = Fresh();
    for (NetIdentity* id : scope.list) id->CalculateDelta(baseView.get(), *full, *out);
    // The write position is the encoded length in bits and has to be saved before rewinding.
    const int n = out->Position();
    out->Seek(0);
    std::string bits;
    for (int i = 0; i < n; ++i) bits += out->ReadBool() ? '1' : '0';
    return bits;
  };
  Step();
  Step();
  Step();
  ack(client, 2);
  ack(c2, 2);
  ack(c3, 3);
  for (int round = 0; round < 2; ++round) {
    // A second round checks that a new frame is encoded anew, not the last step's bits.
    Step();
    for (RecordingLink* c : {&client, &c2, &c3, &c4}) ASSERT_FALSE(c->sent.empty()) << "client " << c->hostId;
    const std::string over2 = expected(2), over3 = expected(3), full = expected(0);
    ASSERT_NE(over2, over3) << "the bases must differ for the case to show anything";
    EXPECT_EQ(ReadDeltaHeader(client.sent.back()).base, 2);
    EXPECT_EQ(DeltaBody(client.sent.back()), over2);
    EXPECT_EQ(DeltaBody(c2.sent.back()), over2);
    EXPECT_EQ(ReadDeltaHeader(c3.sent.back()).base, 3);
    EXPECT_EQ(DeltaBody(c3.sent.back()), over3);
    EXPECT_EQ(ReadDeltaHeader(c4.sent.back()).base, 0);
    EXPECT_EQ(DeltaBody(c4.sent.back()), full);
    // Emptying the lists makes the next round's check for a message meaningful: back() can then
    // only be one sent in that round.
    for (RecordingLink* c : {&client, &c2, &c3, &c4}) c->sent.clear();
  }
}

}  // namespace
}  // namespace Multiplayer

// NetIdentity's fan-out to its behaviours and the numbered events of identities and scopes.
#include <gtest/gtest.h>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::FloatBehavior;
using TestUtil::ScopeRig;
using TestUtil::StreamPtr;

// Fixture with two FloatBehaviors on one object, sharing one call log. Their encoders differ in
// width, so a test can tell from the bit position whose data it is reading, and from the log in
// which order the identity visited them.
class TwoBehaviours : public ::testing::Test {
 protected:
  engine::Engine engine;
  std::vector<std::string> calls;
  engine::Object& obj = engine.CreateObject("two");
  NetIdentity& id = obj.AddComponent<NetIdentity>();
  // Members are initialised in declaration order, so A joins the object before B. The bit layout
  // and the call order expected below both rest on this.
  FloatBehavior& a = obj.AddComponent<FloatBehavior>();
  FloatBehavior& b = obj.AddComponent<FloatBehavior>();

  void SetUp() override {
    a.tag = "A";
    b.tag = "B";
    a.calls = b.calls = &calls;
    // B's full state takes 12 bits where A's takes 16, so exchanging the two would shift every
    // position after the start.
    b.encoder = NetFloat(10.0f, 12, 4, 8);
    id.StartNetwork();
    // Drops whatever starting up logged, so that a test compares just the calls it causes itself.
    calls.clear();
  }
};

// State, delta and SetMaster visit A before B, because reader and writer share one stream with no
// marker between the behaviours. ResetState alone goes backwards, B before A.
TEST_F(TwoBehaviours, FirstComponentsBitsComeFirstAndResetRunsInReverse) {
  a.value = 2.5f;
  b.value = -7.0f;
  StreamPtr s = Fresh();
  id.CollectState(*s);
  ASSERT_EQ(s->Position(), 16 + 12);
  s->Seek(0);
  EXPECT_EQ(s->ReadInt32(16), NetFloat::Quantize(2.5f, 10.0f, 16));
  EXPECT_EQ(s->ReadInt32(12), NetFloat::Quantize(-7.0f, 10.0f, 12));

  // Delta without base: A's changed bit and value, then B's.
  s->Seek(0);
  StreamPtr d = Fresh();
  id.CalculateDelta(nullptr, *s, *d);
  // The expected delta comes straight from the two encoders, written one after the other into a
  // single stream. Going round the behaviours also keeps these calls out of the log compared
  // below.
  StreamPtr expected = Fresh();
  StreamPtr sa = Fresh(), sb = Fresh();
  a.encoder.CollectState(*sa, 2.5f);
  b.encoder.CollectState(*sb, -7.0f);
  sa->Seek(0);
  sb->Seek(0);
  a.encoder.CalculateDelta(nullptr, *sa, *expected);
  b.encoder.CalculateDelta(nullptr, *sb, *expected);
  EXPECT_EQ(Bits(*d), Bits(*expected));

  id.ResetState(4);
  id.SetMaster(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Collect", "B.Collect", "A.Delta", "B.Delta", "B.Reset", "A.Reset",
                                             "A.Master", "B.Master"}));
  EXPECT_EQ(a.lastCheckpoint, 4);
  EXPECT_EQ(id.CalculateMaxDeltaSizeInBits(), a.encoder.CalculateMaxDeltaSizeInBits() + b.encoder.CalculateMaxDeltaSizeInBits());
}

// Takes A from 1 to 3 and B from 2 to 4 through a delta. Each step works at the streams' current
// positions, so B's part comes out right only if A consumed exactly its own bits.
TEST_F(TwoBehaviours, ApplyAndAddDeltaContinueWhereThePreviousBehaviourStopped) {
  a.value = 1.0f;
  b.value = 2.0f;
  StreamPtr s0 = Fresh();
  id.CollectState(*s0);
  a.value = 3.0f;
  b.value = 4.0f;
  StreamPtr s1 = Fresh();
  id.CollectState(*s1);
  s0->Seek(0);
  s1->Seek(0);
  StreamPtr d = Fresh();
  id.CalculateDelta(s0.get(), *s1, *d);
  // CalculateDelta has moved the base forward, so s0 goes back to the start as well before
  // AddDelta reads it again.
  d->Seek(0);
  s0->Seek(0);
  StreamPtr r = Fresh();
  id.AddDelta(s0.get(), *d, *r);
  EXPECT_EQ(Bits(*r), Bits(*s1));
  r->Seek(0);
  // Zeroed so that the values checked next can come from nowhere but ApplyState.
  a.value = b.value = 0.0f;
  id.ApplyState(*r);
  EXPECT_NEAR(a.value, 3.0f, 1e-3f);
  // 12 bits over a range of 10 to either side give steps of about 0.005, against about 0.0003 for
  // A's 16 bits; hence the wider tolerance.
  EXPECT_NEAR(b.value, 4.0f, 1e-2f);
  s0->Seek(0);
  s1->Seek(0);
  id.ApplyLerpedState(*s0, *s1, 0.5f);
  EXPECT_NEAR(a.value, 2.0f, 1e-3f);
  EXPECT_NEAR(b.value, 3.0f, 1e-2f);
  // 16 + 12 bits: both behaviours have read their share of the newer state.
  EXPECT_EQ(s1->Position(), 28);
}

TEST(NetIdentityEvents, IdsFollowRegistrationOrderAndSurviveARestart) {
  engine::Engine engine;
  ScopeRig rig(engine, "scope", 3, 1, 2);
  rig.scope->StartNetwork(true);
  EXPECT_EQ(rig.floats[0]->eventIds, (std::vector<uint32_t>{1, 2}));
  // A scope that repopulates starts its identities again: the ids must not move on to 3 and 4,
  // or this peer would answer its events with other handlers than a peer started once.
  rig.scope->StartNetwork(true);
  EXPECT_EQ(rig.floats[0]->eventIds, (std::vector<uint32_t>{1, 2}));
  // A restart that appended its handlers to the old ones would leave 4 here.
  EXPECT_EQ(rig.scope->list[0]->subscriptions.size(), 2u);
}

// With two events registered, ids 1 and 2 have handlers; 0 and 3 are the neighbours just outside
// that range.
TEST(NetIdentityEvents, DeliverEventAnswersKnownIdsOnly) {
  engine::Engine engine;
  ScopeRig rig(engine, "scope", 3, 1, 2);
  rig.scope->StartNetwork(true);
  NetIdentity& id = *rig.scope->list[0];
  struct Case {
    uint32_t eventId;
    bool delivered;
  };
  for (Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{3, false}}) {
    StreamPtr s = Fresh();
    s->WriteNetId(c.eventId);
    s->Write(uint32_t{77}, 8);
    s->Seek(0);
    rig.floats[0]->received.clear();
    EXPECT_EQ(id.DeliverEvent(*s), c.delivered) << c.eventId;
    EXPECT_EQ(rig.floats[0]->received.size(), c.delivered ? 1u : 0u);
    // The id takes 5 bits and the handler reads the 8-bit payload, 13 in all.
    EXPECT_EQ(s->Position(), c.delivered ? 5 + 8 : 5) << "an unknown event reads nothing past its id";
  }
}

// Scene ids up to 30 take 5 bits; 31 is the first to need 15. The ids 31 to 1054 are 1024 values,
// just what the 10 additional bits can hold.
TEST(NetIdentityEvents, SceneIdWidthsAndEndMark) {
  struct Case {
    uint32_t sceneId;
    int sceneIdBits;
  };
  for (Case c : {Case{30, 5}, Case{31, 15}, Case{1054, 15}, Case{1, 5}}) {
    engine::Engine engine;
    engine::Object& root = engine.CreateObject("scope");
    auto& scope = root.AddComponent<NetScope>();
    engine::Object& o = engine.CreateObject("id", &root);
    auto& id = o.AddComponent<NetIdentity>();
    id.sceneId = c.sceneId;
    auto& f = o.AddComponent<FloatBehavior>();
    f.eventsToRegister = 1;
    scope.StartNetwork(true);
    f.Raise(1, 0xA5);
    ASSERT_NE(scope.eventStream, nullptr);
    // Scene id, event id, payload: id 30 gives 5 + 5 + 8 = 18 bits, id 31 gives 15 + 5 + 8 = 28.
    EXPECT_EQ(scope.eventStream->Position(), c.sceneIdBits + 5 + 8) << c.sceneId;
  }
}

/// A sender scope with identities 1, 2 and 40 raises events; collecting on the server closes the
/// frame with 5 zero bits and stores it; a receiver scope delivers it.
class EventStream : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Both rigs build their objects in the engine, so they have to be declared after it.
  ScopeRig sender{engine, "sender", 3, 2, 2};
  ScopeRig receiver{engine, "receiver", 3, 2, 2};

  void SetUp() override {
    NetGame::ResetStatics();
    NetGame::isServer = true;
    for (ScopeRig* r : {&sender, &receiver}) {
      engine::Object& o = engine.CreateObject("id40", r->root);
      // 40 lies above 30 and takes the 15-bit form, so streams with this identity mix both widths.
      o.AddComponent<NetIdentity>().sceneId = 40;
      auto& f = o.AddComponent<FloatBehavior>();
      f.eventsToRegister = 1;
      // The behaviour of identity 40 thus becomes floats[2] in both rigs.
      r->floats.push_back(&f);
      // The scope starts after the third identity is in place, so that its event is registered
      // with the others.
      r->scope->StartNetwork(true);
    }
  }
  void TearDown() override { NetGame::ResetStatics(); }

  /// Collects frame 5 on the sender and returns a copy of its event stream, rewound.
  StreamPtr CollectedEvents() {
    sender.scope->CollectFrame(5, 5);
    // The queue is read under its lock, and the caller gets a stream of its own that it can use
    // after the lock is released.
    std::lock_guard lock(sender.scope->frames.framesLock);
    EXPECT_EQ(sender.scope->frames.eventQueue.size(), 1u);
    NetStream* s = sender.scope->frames.eventQueue.front().stream;
    StreamPtr copy = Fresh();
    s->Seek(s->LengthBits());
    copy->WriteStream(s);
    copy->Seek(0);
    return StreamPtr(copy->ReadStream(true));
  }
};

TEST_F(EventStream, RoundTripsInRaisedOrderWithAnEndMark) {
  sender.floats[1]->Raise(2, 20);
  sender.floats[0]->Raise(1, 10);
  sender.floats[2]->Raise(1, 40);
  // Taken before collecting, which detaches the stream from the scope. The three events take 18 +
  // 18 + 28 = 64 bits, so the end mark is expected at bit 64.
  const int raisedBits = sender.scope->eventStream->Position();
  StreamPtr events = CollectedEvents();
  EXPECT_EQ(sender.scope->eventStream, nullptr) << "the next event starts a new stream";
  events->Seek(raisedBits);
  EXPECT_EQ(events->ReadUInt32(5), 0u) << "end mark";
  events->Seek(0);
  receiver.scope->DeliverEvents(*events);
  EXPECT_EQ(receiver.floats[1]->received, (std::vector<std::pair<uint32_t, int>>{{2, 20}}));
  EXPECT_EQ(receiver.floats[0]->received, (std::vector<std::pair<uint32_t, int>>{{1, 10}}));
  EXPECT_EQ(receiver.floats[2]->received, (std::vector<std::pair<uint32_t, int>>{{1, 40}}));
}

// An event carries no length, so a receiver without a handler cannot tell where the next one
// begins and has to give up the rest of the frame. The first half tests this with an unknown scene
// id, the second with an unknown event id.
TEST_F(EventStream, UnknownSceneIdOrEventIdSkipsTheRestOfTheFrame) {
  sender.floats[0]->Raise(1, 1);
  sender.floats[2]->Raise(1, 2);  // scene id 40: unknown to the receiver below
  sender.floats[1]->Raise(1, 3);
  StreamPtr events = CollectedEvents();
  receiver.scope->RemoveIdentity(*receiver.scope->map.at(40));
  receiver.scope->DeliverEvents(*events);
  EXPECT_EQ(receiver.floats[0]->received.size(), 1u);
  EXPECT_TRUE(receiver.floats[1]->received.empty()) << "events after an unknown scene id are skipped";

  receiver.floats[0]->received.clear();
  sender.floats[0]->Raise(1, 4);
  // No third handler anywhere. Without a payload the next event follows at once, so a reader
  // that went on after the unknown id would deliver it.
  sender.floats[1]->identity->BeginEvent(3);
  sender.floats[1]->identity->EndEvent();
  sender.floats[0]->Raise(2, 6);
  sender.scope->CollectFrame(6, 6);
  std::lock_guard lock(sender.scope->frames.framesLock);
  // The newest entry is taken from the back, since the queue may still hold frame 5.
  NetStream* s = sender.scope->frames.eventQueue.back().stream;
  s->Seek(0);
  receiver.scope->DeliverEvents(*s);
  // Event 2 with payload 6 came after the unknown id 3 and is dropped with it.
  EXPECT_EQ(receiver.floats[0]->received, (std::vector<std::pair<uint32_t, int>>{{1, 4}}));
}

TEST_F(EventStream, AStepWithoutEventsStoresNoEventFrame) {
  sender.scope->CollectFrame(5, 5);
  std::lock_guard lock(sender.scope->frames.framesLock);
  EXPECT_TRUE(sender.scope->frames.eventQueue.empty());
  // The state of the step is stored all the same; it is just the event queue that stays empty.
  EXPECT_EQ(sender.scope->frames.frameQueue.size(), 1u);
}

}  // namespace
}  // namespace Multiplayer

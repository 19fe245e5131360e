// Hoses: several connectors in one socket, silent plugging (no sparks), the pull-out, the
// replicated socket id, and the hose's connection signals.
#include <gtest/gtest.h>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "power/Hose.h"
#include "power/HosePipe.h"
#include "power/PowerTypes.h"
#include "power/SparkPool.h"
#include "tests/multiplayer/StreamTestUtil.h"

using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;

namespace {

constexpr float kStep = 0.02f;

// A hose connector snaps to a socket only while a hand holds it, so the fixture supplies a figure
// with a grab manager. The spark pool is there so that tests can show it stays unused.
class Hoses : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterPhysicsTypes();
    RegisterPowerTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
    engine::Object& p = engine.CreateObject("pool");
    p.SetActive(false);
    engine::Object& t = engine.CreateObject("spark", &p);
    t.SetActive(false);
    t.AddComponent<Spark>();
    pool = &p.AddComponent<SparkPool>();
    pool->SetTemplate(&t);
    p.SetActive(true);
    engine::Object& root = engine.CreateObject("figure");
    auto& f = root.AddComponent<Floppet>();
    hand = &root.AddComponent<GrabManager>();
    // The figure and its grab manager refer to each other, and both links are set by hand here.
    f.grabManager = hand;
    hand->floppet = &f;
  }
  void TearDown() override {
    Multiplayer::NetGame::isClient = false;
    // The list is static and outlives the fixture, so this test's figure must not stay in it for
    // the next test.
    Floppet::all.clear();
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    engine::Log::SetEcho(true);
  }

  HoseSocket& MakeSocket(engine::Vector3 at, uint32_t id) {
    engine::Object& o = engine.CreateObject("socket");
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    // The id is what connectors replicate for this socket. It is set while the object is inactive,
    // so the socket has its identity and position when it wakes.
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = id;
    auto& s = o.AddComponent<HoseSocket>();
    o.SetActive(true);
    return s;
  }
  HoseConnector& MakeConnector(engine::Vector3 at) {
    engine::Object& o = engine.CreateObject("connector");
    o.GetTransform().SetPosition(at);
    // A kinematic body is not moved by gravity or springs, so a connector stays exactly where a
    // test puts it.
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    auto& c = o.AddComponent<HoseConnector>();
    // The connector lists its own object as its grab handle, so grabbing that object counts as
    // holding the connector.
    c.SetGrablist({engine::Ref<engine::Object>(&o)});
    return c;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  engine::Engine engine;
  SparkPool* pool = nullptr;
  GrabManager* hand = nullptr;
};

TEST_F(Hoses, OneSocketTakesSeveralConnectorsSilently) {
  HoseSocket& s = MakeSocket({0, 0, 0}, 9);
  HoseConnector& a = MakeConnector({0.1f, 0, 0});
  HoseConnector& b = MakeConnector({0, 0.1f, 0});
  HoseConnector& loose = MakeConnector({0, 0, 0.2f});
  Step();
  hand->ObjectGrabbed(a.GetObject());
  hand->ObjectGrabbed(b.GetObject());
  // Snapping happens in this frame: the two held connectors take the socket, while the third, also
  // within reach, is left out because no hand holds it.
  Step();
  EXPECT_EQ(a.Socket(), &s);
  EXPECT_EQ(b.Socket(), &s) << "a hose socket is never full";
  EXPECT_EQ(loose.Socket(), nullptr) << "not held";
  EXPECT_EQ(pool->MadeCount(), 0) << "no sparks for a hose";

  // Pulled back after the protection: out, and barred until let go.
  a.GetObject().GetTransform().SetPosition({0.1f, 0, -0.5f});
  // 140 steps are 2.8 seconds, when the new connection is still protected although the connector
  // is half a unit away. Another 20 steps make 3.2 seconds, and by then it has been pulled out.
  Step(140);
  EXPECT_EQ(a.Socket(), &s);
  Step(20);
  EXPECT_EQ(a.Socket(), nullptr);
  EXPECT_EQ(a.IgnoreSocketConnect(), &s);
  // Back at the spot where it snapped in before and still held, so only the remembered socket
  // keeps it from connecting again.
  a.GetObject().GetTransform().SetPosition({0.1f, 0, 0});
  Step();
  EXPECT_EQ(a.Socket(), nullptr) << "does not snap back while held";
  EXPECT_EQ(pool->MadeCount(), 0);
}

TEST_F(Hoses, TheSocketIdReplicatesAsAWirePlugs) {
  HoseSocket& s = MakeSocket({0, 0, 0}, 40);
  HoseConnector& a = MakeConnector({5, 0, 0});
  Step();
  auto empty = Fresh();
  a.CollectState(*empty);
  EXPECT_EQ(Bits(*empty), "00000");
  // Connected by a direct call: the connector is 5 units away and not held, so it would not snap
  // by itself.
  a.Connect(s);
  auto full = Fresh();
  a.CollectState(*full);
  // Ids are written with a variable length: 0 took 5 bits above, 40 takes 15. The changed delta
  // below is one flag bit plus those 15, which is the 16 bits given as the maximum.
  EXPECT_EQ(full->Position(), 15);
  empty->Seek(0);
  full->Seek(0);
  auto delta = Fresh();
  a.CalculateDelta(empty.get(), *full, *delta);
  EXPECT_EQ(delta->Position(), 16);
  EXPECT_EQ(a.CalculateMaxDeltaSizeInBits(), 16);
  // Unplugged first, so that the socket found after ApplyState can only have come from the
  // replicated id.
  a.Disconnect();
  Multiplayer::NetGame::isClient = true;
  full->Seek(0);
  a.ApplyState(*full);
  EXPECT_EQ(a.Socket(), &s);
  auto none = Fresh();
  none->WriteNetId(0);
  none->Seek(0);
  a.ApplyState(*none);
  EXPECT_EQ(a.Socket(), nullptr);
  HoseSocket& first = MakeSocket({1, 0, 0}, 1);
  auto one = Fresh();
  one->WriteNetId(1);
  one->Seek(0);
  a.ApplyState(*one);
  EXPECT_EQ(a.Socket(), &first) << "id 1 is a socket; only 0 stands for none";
}

TEST_F(Hoses, SocketsScoreAndConnectorsHoldAsWirePlugsDo) {
  HoseSocket& a = MakeSocket({0, 0, 0}, 3);
  a.SetRadius(2.0f);
  HoseSocket& b = MakeSocket({2, 0, 0}, 4);
  b.SetRadius(2.0f);
  HoseSocket& c = MakeSocket({10, 0, 0}, 5);
  c.SetPower(3.0f);
  struct Case {
    engine::Vector3 at;
    HoseSocket* best;
    const char* what;
  } cases[] = {
      {{0.2f, 0, 0}, &a, "nearest"},
      {{1.8f, 0, 0}, &b, "nearest the other way"},
      {{1, 0, 0}, &a, "a tie keeps the earlier socket"},
      {{-2, 0, 0}, nullptr, "exactly on the radius scores 0 and never wins"},
      {{10.5f, 0, 0}, &c, "power 3 still wins alone"},
  };
  // At 0.2, socket a scores 1 - 0.2 / 2 = 0.9 and b scores 1 - 1.8 / 2 = 0.1. At 1 both score 0.5
  // and a wins because it was made first, so the order of the MakeSocket calls matters.
  for (const Case& k : cases) EXPECT_EQ(HoseSocket::Scan(k.at), k.best) << k.what;
  // The radius of c is left at its default of 1, so half a unit away gives 0.5 cubed, or 0.125.
  // Socket a has radius 2 and power 1: 1 - 0.5 / 2 = 0.75.
  EXPECT_NEAR(c.Score({10.5f, 0, 0}), 0.125f, 1e-6f) << "(1 - d / r) ^ power";
  EXPECT_NEAR(a.Score({0.5f, 0, 0}), 0.75f, 1e-6f);

  // A connector whose axis is a child 1 ahead of it: the springs hold that axis at +-torque
  // against points past the socket's, in the connector's own space.
  HoseSocket& tap = MakeSocket({0, 5, 0}, 6);
  HoseConnector& h = MakeConnector({0, 5, -1});
  engine::Object& axis = engine.CreateObject("axis", &h.GetObject());
  // This is a world position. The connector sits at z -1, so the axis is at z 1 in the connector's
  // own space.
  axis.GetTransform().SetPosition({0, 5, 0});
  h.SetAlignmentTransform(&axis);
  Step();
  EXPECT_EQ(h.AlignmentTransform().Get(), &axis) << "a configured axis is kept at the first frame";
  ASSERT_TRUE(h.Connect(tap));
  ASSERT_NE(h.SpringIn(), nullptr);
  ASSERT_NE(h.SpringOut(), nullptr);
  // The anchors are 0.2 either side of the axis, at 1.2 and 0.8, which is z 0.2 and -0.2 in the
  // world. Their targets are at 0.3 and -0.25, so both springs stay stretched in opposite
  // directions even when the connector is in line, and that tension keeps it straight.
  EXPECT_LT((h.SpringIn()->Anchor() - engine::Vector3{0, 0, 1.2f}).Magnitude(), 1e-5f);
  EXPECT_LT((h.SpringOut()->Anchor() - engine::Vector3{0, 0, 0.8f}).Magnitude(), 1e-5f);
  EXPECT_LT((h.SpringIn()->ConnectedAnchor() - engine::Vector3{0, 5, 0.3f}).Magnitude(), 1e-5f);
  EXPECT_LT((h.SpringOut()->ConnectedAnchor() - engine::Vector3{0, 5, -0.25f}).Magnitude(), 1e-5f);

  // The delta: one bit 0 for no change, a 1 and the new id for a change; adding it back to the
  // base gives the new state.
  auto id = [](uint32_t n) {
    auto s = Fresh();
    s->WriteNetId(n);
    s->Seek(0);
    return s;
  };
  auto same = Fresh(), changed = Fresh(), result = Fresh();
  // Each id(...) makes a separate stream, already rewound. The temporaries live until the end of
  // the whole statement, so the pointer from get() stays valid during the call.
  h.CalculateDelta(id(0).get(), *id(0), *same);
  EXPECT_EQ(Bits(*same), "0");
  h.CalculateDelta(id(0).get(), *id(6), *changed);
  auto six = Fresh();
  six->WriteNetId(6);
  EXPECT_EQ(Bits(*changed), "1" + Bits(*six));
  changed->Seek(0);
  h.AddDelta(id(0).get(), *changed, *result);
  EXPECT_EQ(Bits(*result), Bits(*six));
}

TEST_F(Hoses, TheSignalReportsEachEndAndBoth) {
  HoseSocket& s = MakeSocket({0, 0, 0}, 9);
  // Both where the socket is: sitting in it, nothing pulls them out.
  HoseConnector& start = MakeConnector({0, 0, 0});
  HoseConnector& end = MakeConnector({0, 0, 0});
  engine::Object& o = engine.CreateObject("signal");
  o.SetActive(false);
  auto& hose = o.AddComponent<HosePipe>();
  hose.SetStartPlug(&start);
  auto& sig = o.AddComponent<HoseSignal>();
  sig.SetHose(&hose);
  o.SetActive(true);
  struct Case {
    bool startIn, endIn, withEnd;
    float s, e, both;
  } cases[] = {
      {true, true, false, 1, 0, 0},  // a hose with only a start connector is never both
      {false, false, true, 0, 0, 0}, {true, false, true, 1, 0, 0},
      {false, true, true, 0, 1, 0},  {true, true, true, 1, 1, 1},
  };
  // The first case plugs in both connectors but gives the hose no end connector, so the end and
  // both signals stay 0 although that connector sits in a socket.
  for (const Case& c : cases) {
    hose.SetEndPlug(c.withEnd ? engine::Ref<HoseConnector>(&end) : engine::Ref<HoseConnector>());
    // Every case starts with both connectors out, so no connection carries over from the case
    // before.
    if (start.Socket()) start.Disconnect();
    if (end.Socket()) end.Disconnect();
    if (c.startIn) start.Connect(s);
    if (c.endIn) end.Connect(s);
    // The signal values are read after a frame, which gives the signal component its turn to
    // update them.
    Step();
    EXPECT_EQ(sig.startConnected.value, c.s);
    EXPECT_EQ(sig.endConnected.value, c.e);
    EXPECT_EQ(sig.bothConnected.value, c.both);
  }
}

}  // namespace

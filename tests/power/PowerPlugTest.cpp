// Wire plugs and sockets on a running engine: which socket a plug chooses, plugging in from a
// grab with the event it sends, the protection after plugging, the pull-out, the short's blast,
// the replicated socket id and its deltas, and a socket without a scene id.
#include <gtest/gtest.h>

#include <string>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "power/Circuit.h"
#include "power/PowerOutlet.h"
#include "power/PowerPlug.h"
#include "power/PowerSocket.h"
#include "power/PowerTypes.h"
#include "power/SparkPool.h"
#include "power/VoltageLoad.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/power/TestElements.h"

using namespace power_test;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;
using Type = PowerPlug::PlugEventType;

namespace {

// Fifty steps make a second, for the frames, the physics step and the node clock alike, so the
// tests count time in frames: Step(140) is 2.8 seconds and Step(15) is 0.3.
constexpr float kStep = 0.02f;

/// A wire between two plugs, for the plugs' own tests: zero volts, its current as solved.
class TestWire : public ICircuitComponent {
 public:
  // Claim puts both plugs under this wire, making it the circuit's path between them. The wire
  // keeps bare references and owns neither plug.
  TestWire(PowerPlug& a, PowerPlug& b) : a_(a), b_(b) { CircuitConnector::Claim(*this, &a, &b); }
  CircuitConnector* ForwardConnector() const override { return &a_; }
  CircuitConnector* ReverseConnector() const override { return &b_; }
  bool IsOpen() const override { return false; }
  // Zero volts at any current: the wire neither drives nor resists, so whether a ring balances
  // depends on the other parts in it.
  float CalculateVoltage(float) const override { return 0.0f; }
  // Stores what the solver sends, so a test can tell a live ring from an open one by reading
  // current.
  void RunCurrent(float I) override { current = I; }
  void StopCurrent() override { current = 0.0f; }
  float Current() const override { return current; }
  float current = 0.0f;

 private:
  PowerPlug& a_;
  PowerPlug& b_;
};

// Builds sockets, plugs, a wire and a figure on one engine. The makers leave their results in
// plus, minus, plugA, plugB, wire and figure, and a second call overwrites those pointers. Tests
// then move plugs by hand and run frames with Step().
class Plugs : public CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    RegisterPowerTypes();
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
    shorts = 0;
    // The callback is static and captures this fixture, so TearDown has to clear it before the
    // fixture dies.
    PowerPlug::onShortCircuit = [this] { ++shorts; };
  }
  void TearDown() override {
    PowerPlug::onShortCircuit = {};
    // The client flag is static too. Left set by the replication test, it would keep plugs in
    // later tests from snapping in.
    Multiplayer::NetGame::isClient = false;
    FloppetAPI::NodeClock::UseEngineClock();
    Floppet::all.clear();
    CircuitFixture::TearDown();
  }

  PowerSocket& MakeSocket(const std::string& name, engine::Vector3 at, uint32_t sceneId, float radius = 1.0f,
                          float power = 1.0f) {
    engine::Object& o = engine.CreateObject(name);
    // The object stays inactive until its id, radius and power are set, so the socket goes live
    // with its final values. An id of 0 adds no NetIdentity at all, which is how a test gets a
    // socket without a scene id.
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    if (sceneId) o.AddComponent<Multiplayer::NetIdentity>().sceneId = sceneId;
    auto& s = o.AddComponent<PowerSocket>();
    s.SetRadius(radius);
    s.SetPower(power);
    o.SetActive(true);
    return s;
  }

  /// An outlet in series with a load; the outlet's plus and the load's plus are sockets, 10
  /// apart on x, so that one wire plugged into both closes a ring that balances.
  PowerOutlet& MakeSource(engine::Vector3 at, float voltage, uint32_t firstId) {
    engine::Object& o = engine.CreateObject("source");
    o.SetActive(false);
    auto& outlet = o.AddComponent<PowerOutlet>();
    outlet.SetVoltage(voltage);
    plus = &MakeSocket("source.plus", at, firstId);
    outlet.SetPlus(plus);
    outlet.SetMinus(&engine.CreateObject("source.minus", &o).AddComponent<CircuitConnector>());
    engine::Object& l = engine.CreateObject("load");
    l.SetActive(false);
    auto& load = l.AddComponent<GetVoltage>();
    // Despite its name, minus holds the load's plus socket, the far end of the gap that the wire
    // has to bridge. With firstId 3 the two sockets get ids 3 and 4.
    minus = &MakeSocket("load.plus", at + engine::Vector3{10, 0, 0}, firstId + 1);
    load.SetPlus(minus);
    load.SetMinus(&engine.CreateObject("load.minus", &l).AddComponent<CircuitConnector>());
    o.SetActive(true);
    l.SetActive(true);
    // Joins the two minus ends for good. What stays open is the gap between the sockets, so
    // plugging in both ends of one wire completes the ring.
    EXPECT_TRUE(Circuit::Connect(*outlet.Minus(), *load.Minus()));
    return outlet;
  }

  PowerPlug& MakePlug(const std::string& name, engine::Vector3 at) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    // Kinematic: the test alone moves the plugs, the springs do not.
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    o.AddComponent<engine::BoxCollider>();
    auto& p = o.AddComponent<PowerPlug>();
    // The plug's own object is its grab handle: passing that object to ObjectGrabbed makes the
    // plug count as held.
    p.SetGrablist({engine::Ref<engine::Object>(&o)});
    return p;
  }

  /// Two plugs joined by a wire.
  void MakeWire(engine::Vector3 a, engine::Vector3 b) {
    plugA = &MakePlug("plugA", a);
    plugB = &MakePlug("plugB", b);
    // The new wire replaces the old one before the frame below runs. Tests that loop rely on this,
    // because by then they have destroyed the old wire's plugs.
    wire = std::make_unique<TestWire>(*plugA, *plugB);
    engine.Frame(kStep);  // first frames
  }

  GrabManager& MakeFigure(engine::Vector3 at) {
    engine::Object& root = engine.CreateObject("figure");
    root.GetTransform().SetPosition(at);
    auto& f = root.AddComponent<Floppet>();
    auto& g = root.AddComponent<GrabManager>();
    // Figure and grab manager are linked by hand in both directions, since no full figure is built
    // here.
    f.grabManager = &g;
    g.floppet = &f;
    figure = &f;
    return g;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  engine::Engine engine;
  PowerSocket *plus = nullptr, *minus = nullptr;
  PowerPlug *plugA = nullptr, *plugB = nullptr;
  // Declared after the engine and so destroyed before it: the wire goes while the engine that owns
  // its plugs is still there.
  std::unique_ptr<TestWire> wire;
  Floppet* figure = nullptr;
  int shorts = 0;
};

TEST_F(Plugs, ScanTakesTheStrictlyBestSocketInReach) {
  PowerSocket& a = MakeSocket("a", {0, 0, 0}, 3, 2.0f);
  PowerSocket& b = MakeSocket("b", {2, 0, 0}, 4, 2.0f);
  // A socket scores (1 - d / r) ^ power. At x = 0.2, a gets 1 - 0.2 / 2 = 0.9 and b gets 1 - 1.8 /
  // 2 = 0.1. At x = 1 both get 0.5, and a was made first. At x = -2, a gets exactly 0, which does
  // not count as in reach.
  PowerSocket& c = MakeSocket("c", {10, 0, 0}, 5, 1.0f, 3.0f);
  struct Case {
    engine::Vector3 at;
    PowerSocket* best;
    const char* what;
  } cases[] = {
      {{0.2f, 0, 0}, &a, "nearest"},
      {{1.8f, 0, 0}, &b, "nearest the other way"},
      {{1, 0, 0}, &a, "a tie keeps the earlier socket"},
      {{-2, 0, 0}, nullptr, "exactly on the radius scores 0 and never wins"},
      {{5, 5, 0}, nullptr, "out of every radius"},
      {{10.5f, 0, 0}, &c, "power 3 still wins alone"},
  };
  for (const Case& k : cases) EXPECT_EQ(PowerSocket::Scan(k.at), k.best) << k.what;
  EXPECT_NEAR(c.Score({10.5f, 0, 0}), 0.125f, 1e-6f) << "(1 - d / r) ^ power";
  EXPECT_NEAR(a.Score({0.5f, 0, 0}), 0.75f, 1e-6f);
  EXPECT_LT(a.Score({3, 0, 0}), 0.0f);
  EXPECT_EQ(PowerSocket::FindById(4), &b);
  EXPECT_EQ(PowerSocket::FindById(0), nullptr);
  EXPECT_EQ(PowerSocket::FindById(99), nullptr);
  // At x = 1.8, b won with 0.9 against 0.1 for a. With b switched off, that 0.1 is still above
  // zero, so a takes the plug.
  b.GetObject().SetActive(false);
  EXPECT_EQ(PowerSocket::FindById(4), nullptr) << "an inactive socket is not listed";
  EXPECT_EQ(PowerSocket::Scan({1.8f, 0, 0}), &a);
}

TEST_F(Plugs, ASocketWithoutSceneIdIsReported) {
  MakeSocket("unnamed", {0, 0, 0}, 0);
  EXPECT_TRUE(log.Contains("no scene id")) << "plugs in it could not be replicated";
  // Without the clear, the first socket's message would still be in the log and the check on the
  // named socket would fail.
  log.Clear();
  MakeSocket("named", {0, 0, 0}, 7);
  EXPECT_FALSE(log.Contains("no scene id"));
}

TEST_F(Plugs, AHeldPlugSnapsInAndTellsWhetherCurrentFlows) {
  MakeSource({0, 0, 0}, 1.0f, 3);
  // Both plugs lie 0.3 from their sockets, well inside the radius of 1, so being held is the one
  // condition still missing.
  MakeWire({0.3f, 0, 0}, {10.3f, 0, 0});
  GrabManager& hand = MakeFigure({0, 5, 0});
  Step();
  EXPECT_EQ(plugA->Socket(), nullptr) << "not held: no snapping";
  hand.ObjectGrabbed(plugA->GetObject());
  Step();
  ASSERT_EQ(plugA->Socket(), plus);
  EXPECT_EQ(plus->connected, plugA);
  ASSERT_NE(plugA->SpringIn(), nullptr);
  EXPECT_NE(plugA->SpringOut(), nullptr);
  // Seconds of protection left against a pull-out, read right after the step that snapped the plug
  // in.
  EXPECT_FLOAT_EQ(plugA->BreakableIn(), 3.0f);
  // The springs hold the plug's axis at +-torque against points past the socket's anchors.
  EXPECT_LT((plugA->SpringIn()->Anchor() - engine::Vector3{0, 0, 0.2f}).Magnitude(), 1e-5f);
  EXPECT_LT((plugA->SpringOut()->Anchor() - engine::Vector3{0, 0, -0.2f}).Magnitude(), 1e-5f);
  // This socket has no body, so the connected anchors are world points. With a torque of 0.2 and a
  // tension of 0.1, the front one lies at 0.2 + 0.1 = 0.3 and the back one at -(0.2 + 0.1 / 2) =
  // -0.25.
  EXPECT_LT((plugA->SpringIn()->ConnectedAnchor() - engine::Vector3{0, 0, 0.3f}).Magnitude(), 1e-5f);
  EXPECT_LT((plugA->SpringOut()->ConnectedAnchor() - engine::Vector3{0, 0, -0.25f}).Magnitude(), 1e-5f);
  EXPECT_EQ(wire->current, 0.0f) << "the ring is still open";

  // The second plug closes the ring: current flows, so sparks fly.
  engine::Object& poolObject = engine.CreateObject("pool");
  // The pool stays inactive until it has its template. It is made after the first plug went in, so
  // the count below belongs to the second plug alone.
  poolObject.SetActive(false);
  engine::Object& t = engine.CreateObject("spark", &poolObject);
  t.SetActive(false);
  t.AddComponent<Spark>();
  auto& pool = poolObject.AddComponent<SparkPool>();
  pool.SetTemplate(&t);
  poolObject.SetActive(true);
  hand.ObjectGrabbed(plugB->GetObject());
  Step();
  ASSERT_EQ(plugB->Socket(), minus);
  EXPECT_NE(wire->current, 0.0f);
  EXPECT_EQ(pool.MadeCount(), 10) << "PlugPower throws 10 sparks";
  EXPECT_EQ(shorts, 0);
}

TEST_F(Plugs, AnOccupiedOrBarredSocketIsPassedOver) {
  PowerSocket& s = MakeSocket("s", {0, 0, 0}, 3);
  MakeWire({0.1f, 0, 0}, {0.2f, 0, 0});
  GrabManager& hand = MakeFigure({0, 5, 0});
  hand.ObjectGrabbed(plugA->GetObject());
  hand.ObjectGrabbed(plugB->GetObject());
  Step();
  EXPECT_EQ(plugA->Socket(), &s);
  EXPECT_EQ(plugB->Socket(), nullptr) << "the socket is taken";

  // Pulled out (after the protection), the plug does not snap back until it is let go.
  plugA->GetObject().GetTransform().SetPosition({0, 0, -0.5f});  // straight back along its axis
  // 140 steps are 2.8 seconds, short of the three. The 15 below bring the total to 3.1, past the
  // protection, and leave a few frames for the other plug to move in.
  Step(140);
  EXPECT_EQ(plugA->Socket(), &s) << "three seconds of protection";
  Step(15);
  EXPECT_EQ(plugA->Socket(), nullptr);
  // At 0.5 from the socket the plug is still held and in reach, so this bar alone stops it from
  // snapping straight back and leaves the socket to plugB.
  EXPECT_EQ(plugA->IgnoreSocketConnect(), &s);
  EXPECT_EQ(s.connected, plugB) << "the other held plug took the freed socket";
}

TEST_F(Plugs, PullOutNeedsMoreThanTheThresholdBack) {
  struct Case {
    engine::Vector3 to;
    bool out;
    const char* what;
  } cases[] = {
      {{0, 0, -0.09f}, false, "less than 0.1 back"},
      {{0, 0, -0.11f}, true, "more than 0.1 back"},
      {{0, 0, 0.8f}, false, "pushed deeper"},
      {{0.4f, 0, 0}, false, "0.4 sideways"},
      {{0.5f, 0, 0}, true, "0.5 sideways"},
  };
  // The pull is the distance from the socket to a point one tolerance behind the plug, less that
  // tolerance. The rows fit a threshold of 0.1 and a tolerance of 1: 0.4 sideways gives sqrt(0.16
  // + 1) - 1 = 0.077 and holds, 0.5 gives 0.118 and breaks. Straight back, the tolerance cancels
  // and the distance itself counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PowerSocket& s = MakeSocket("s", {0, 0, 0}, 3);
    MakeWire({0, 0, 0}, {50, 0, 0});
    // Connecting directly, without a hand, brings no three-second protection, so the single
    // physics tick below decides.
    ASSERT_TRUE(plugA->Connect(s));
    plugA->GetObject().GetTransform().SetPosition(c.to);
    plugA->PhysicsTick();
    EXPECT_EQ(plugA->Socket() == nullptr, c.out);
    EXPECT_EQ(plugA->SpringIn() == nullptr, c.out);
    // Clears the place for the next row, whose socket has the same id and position. The wire still
    // refers to the dead plugs until MakeWire replaces it, so no frame may run in between.
    engine.DestroyImmediate(s.GetObject());
    engine.DestroyImmediate(plugA->GetObject());
    engine.DestroyImmediate(plugB->GetObject());
  }
}

TEST_F(Plugs, AShortBlowsBodiesAwayAndKnocksOutTheirOwners) {
  // Closing an outlet on itself through a wire with nothing in between cannot balance.
  engine::Object& o = engine.CreateObject("source");
  o.SetActive(false);
  auto& outlet = o.AddComponent<PowerOutlet>();
  plus = &MakeSocket("plus", {0, 0, 0}, 3);
  minus = &MakeSocket("minus", {0, 0, 20}, 4);
  outlet.SetPlus(plus);
  outlet.SetMinus(minus);
  o.SetActive(true);
  MakeWire({0, 0, 20.1f}, {0, 0, 0.1f});
  // One end goes in directly. The ring stays open until the hand brings plugB, lying 0.1 from the
  // other socket, into reach.
  ASSERT_TRUE(plugA->Connect(*minus));

  GrabManager& hand = MakeFigure({0, 0, 4});
  // The figure's root has no body or collider. The blast meets this limb and has to find the
  // figure through the limb's parent.
  engine::Object& limb = engine.CreateObject("limb", &figure->GetObject());
  limb.GetTransform().SetPosition({0, 0, 4});
  auto& limbBody = limb.AddComponent<engine::RigidBody>();
  // With gravity off, any speed measured later comes from the blast.
  limbBody.SetUseGravity(false);
  limb.AddComponent<engine::SphereCollider>();
  engine::Object& crate = engine.CreateObject("kinematic crate");
  crate.GetTransform().SetPosition({0, 0, -3});
  auto& crateBody = crate.AddComponent<engine::RigidBody>();
  crateBody.SetIsKinematic(true);
  crate.AddComponent<engine::BoxCollider>();
  engine::Object& far = engine.CreateObject("far figure");
  far.GetTransform().SetPosition({0, 0, 7});
  auto& farFigure = far.AddComponent<Floppet>();
  // This figure has a body and a collider as well, so distance is what spares it.
  far.AddComponent<engine::RigidBody>().SetUseGravity(false);
  far.AddComponent<engine::SphereCollider>();
  // Two equal bodies as far from the plug on either side, one with a second collider: each
  // collider in reach is taken in turn, so that body is pushed twice (level makers tuned their
  // blasts to it).
  auto loose = [&](const char* name, float x, int colliders) -> engine::RigidBody& {
    engine::Object& b = engine.CreateObject(name);
    // The same z as plugB, so the push runs purely along x and the two bodies, at 3 and -3, can be
    // compared directly.
    b.GetTransform().SetPosition({x, 0, 0.1f});
    auto& body = b.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    b.AddComponent<engine::SphereCollider>();
    for (int i = 1; i < colliders; ++i) {
      engine::Object& c = engine.CreateObject("part", &b);
      c.GetTransform().SetPosition({x, 0, 0.1f});
      c.AddComponent<engine::SphereCollider>();
    }
    return body;
  };
  engine::RigidBody& single = loose("single", 3.0f, 1);
  engine::RigidBody& twice = loose("two colliders", -3.0f, 2);
  Step();

  hand.ObjectGrabbed(plugB->GetObject());
  Step();
  EXPECT_EQ(plugB->Socket(), nullptr) << "refused";
  EXPECT_EQ(plus->connected, nullptr);
  EXPECT_EQ(plugB->IgnoreSocketConnect(), plus) << "barred until let go";
  EXPECT_EQ(shorts, 1);
  EXPECT_GE(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), 1u);
  EXPECT_GT(limbBody.Velocity().z, 0.5f) << "blown away from the plug";
  EXPECT_TRUE((figure->unconsciousTime > 0)) << "4 units away";
  EXPECT_FALSE((farFigure.unconsciousTime > 0)) << "7 units away";
  EXPECT_EQ(crateBody.Velocity().Magnitude(), 0.0f);
  EXPECT_GT(single.Velocity().x, 0.5f);
  // The sign flips because the body lies on the other side. If the single body flies off at 5,
  // this one must reach -10, give or take 0.5.
  EXPECT_NEAR(twice.Velocity().x, -2.0f * single.Velocity().x, 0.1f * single.Velocity().x)
      << "pushed once for each of its colliders";
  Step();
  EXPECT_EQ(shorts, 1) << "a barred socket is not tried again";
}

TEST_F(Plugs, TheSocketIdTravelsAsANetId) {
  struct Case {
    uint32_t id;
    // The row sizes straddle the step in the net id's encoding: 30 is the last id that takes 5
    // bits, and 31 already takes 15.
    int stateBits;
  } sizes[] = {{0, 5}, {30, 5}, {31, 15}, {40, 15}};
  for (const Case& c : sizes) {
    PowerSocket& s = MakeSocket("s", {0, 0, 0}, c.id);
    MakeWire({0, 0, 0}, {50, 0, 0});
    // Id 0 stands for no socket, so that row leaves the plug unconnected and its state must read
    // back as 0.
    if (c.id) {
      ASSERT_TRUE(plugA->Connect(s));
    }
    auto state = Fresh();
    plugA->CollectState(*state);
    EXPECT_EQ(state->Position(), c.stateBits) << c.id;
    // The position after writing was the length in bits; reading starts only once the stream is
    // rewound. Later reads and deltas need the same rewind.
    state->Seek(0);
    EXPECT_EQ(state->ReadNetId(), c.id);
    auto none = Fresh();
    none->WriteNetId(0);
    none->Seek(0);
    state->Seek(0);
    auto delta = Fresh();
    plugA->CalculateDelta(nullptr, *state, *delta);
    // A missing base counts as id 0. An unconnected plug therefore sends just the 0 flag, while id
    // 40 sends the flag and 15 bits, 16 in all, which is the maximum checked below.
    EXPECT_EQ(delta->Position(), c.id ? 1 + c.stateBits : 1) << c.id;
    delta->Seek(0);
    auto result = Fresh();
    plugA->AddDelta(nullptr, *delta, *result);
    result->Seek(0);
    EXPECT_EQ(result->ReadNetId(), c.id);
    // Against itself: one bit, and the base's id comes back.
    state->Seek(0);
    auto same = Fresh();
    same->WriteNetId(c.id);
    same->Seek(0);
    auto d2 = Fresh();
    plugA->CalculateDelta(state.get(), *same, *d2);
    EXPECT_EQ(Bits(*d2), "0");
    state->Seek(0);
    d2->Seek(0);
    auto r2 = Fresh();
    plugA->AddDelta(state.get(), *d2, *r2);
    r2->Seek(0);
    EXPECT_EQ(r2->ReadNetId(), c.id);
    EXPECT_EQ(plugA->CalculateMaxDeltaSizeInBits(), 16) << "a flag and the widest net id";
    engine.DestroyImmediate(s.GetObject());
    engine.DestroyImmediate(plugA->GetObject());
    engine.DestroyImmediate(plugB->GetObject());
  }
}

TEST_F(Plugs, AClientFollowsTheReplicatedSocketSilently) {
  PowerSocket& s1 = MakeSocket("s1", {0, 0, 0}, 5);
  PowerSocket& s2 = MakeSocket("s2", {3, 0, 0}, 40);
  MakeWire({0, 0, 0}, {50, 0, 0});
  Multiplayer::NetGame::isClient = true;
  // Feeds the plug a state as it would arrive from the network: a lone net id, rewound for
  // reading.
  auto Apply = [&](uint32_t id) {
    auto st = Fresh();
    st->WriteNetId(id);
    st->Seek(0);
    plugA->ApplyState(*st);
  };
  Apply(5);
  EXPECT_EQ(plugA->Socket(), &s1);
  EXPECT_EQ(s1.connected, plugA);
  Apply(40);
  EXPECT_EQ(plugA->Socket(), &s2);
  EXPECT_EQ(s1.connected, nullptr);
  Apply(77);
  EXPECT_EQ(plugA->Socket(), nullptr) << "an unknown id is no socket";
  EXPECT_EQ(s2.connected, nullptr);
  auto older = Fresh(), newer = Fresh();
  older->WriteNetId(40);
  newer->WriteNetId(5);
  older->Seek(0);
  newer->Seek(0);
  // A blend of 0 would mean the older state if ids were blended. A socket id has no halfway value,
  // so the newer one is taken whatever the blend.
  plugA->ApplyLerpedState(*older, *newer, 0.0f);
  EXPECT_EQ(plugA->Socket(), &s1) << "the newer state wins";
  // The client never snaps in on its own.
  PowerSocket& near = MakeSocket("near", {50, 0, 0}, 6);
  GrabManager& hand = MakeFigure({0, 5, 0});
  hand.ObjectGrabbed(plugB->GetObject());
  Step();
  EXPECT_EQ(near.connected, nullptr);
}

TEST_F(Plugs, AResetReturnsThePlugToItsStartSocket) {
  PowerSocket& home = MakeSocket("home", {0, 0, 0}, 3);
  PowerSocket& other = MakeSocket("other", {5, 0, 0}, 4);
  plugA = &MakePlug("plugA", {0, 0, 0});
  plugB = &MakePlug("plugB", {50, 0, 0});
  // The start socket has to be set before the first frame, in which the plug connects to it.
  // MakeWire runs a frame itself, so the wire is put together by hand here.
  plugA->SetConnectedSocket(&home);
  wire = std::make_unique<TestWire>(*plugA, *plugB);
  Step();
  EXPECT_EQ(plugA->Socket(), &home) << "starts plugged in";
  EXPECT_EQ(plugA->StartSocket(), &home);
  plugA->Disconnect();
  ASSERT_TRUE(plugA->Connect(other));
  // The reset has to take the plug out of the other socket as well as put it back home; both
  // sockets' connected fields are checked.
  plugA->PostResetState(0);
  EXPECT_EQ(plugA->Socket(), &home);
  EXPECT_EQ(other.connected, nullptr);
  EXPECT_EQ(home.connected, plugA);
  EXPECT_EQ(plugB->StartSocket(), nullptr);
  // A plug that began in no socket comes out of a reset in no socket.
  plugB->PostResetState(0);
  EXPECT_EQ(plugB->Socket(), nullptr);
}

TEST_F(Plugs, UnknownEventTypesDoNothing) {
  engine::Object& poolObject = engine.CreateObject("pool");
  poolObject.SetActive(false);
  engine::Object& t = engine.CreateObject("spark", &poolObject);
  t.SetActive(false);
  t.AddComponent<Spark>();
  auto& pool = poolObject.AddComponent<SparkPool>();
  pool.SetTemplate(&t);
  poolObject.SetActive(true);
  MakeWire({0, 0, 0}, {5, 0, 0});
  struct Case {
    uint32_t type;
    int sparks;
    int shorts;
  } cases[] = {{0, 10, 0}, {1, 0, 0}, {2, 10, 0}, {3, 0, 0}, {4, 30, 1}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
  auto flying = [&] {
    int n = 0;
    // Sparks in flight are the pool's active children; the template is a child as well and is left
    // out of the count.
    for (engine::Object* o : poolObject.Children()) n += o != &t && o->ActiveSelf() ? 1 : 0;
    return n;
  };
  for (const Case& c : cases) {
    shorts = 0;
    ASSERT_EQ(flying(), 0);
    // Plays the event directly, with no circuit involved, so type 4 raises the short-circuit
    // callback although nothing has shorted.
    plugA->PlayPlug(c.type);
    EXPECT_EQ(flying(), c.sparks) << "type " << c.type;
    EXPECT_EQ(shorts, c.shorts) << "type " << c.type;
    // 75 steps are 1.5 seconds. The next row starts by checking that no spark is left, since
    // leftovers would be added to its count.
    Step(75);  // the sparks cool and go back
  }
}

}  // namespace

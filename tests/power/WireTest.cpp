// Wires and hose pipes: the rope's path out of each plug, the ends it claims and fixes, the grab
// lists it hands its plugs, and a real wire carrying the ring's current once both plugs are in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetIdentity.h"
#include "power/Circuit.h"
#include "power/Hose.h"
#include "power/HosePipe.h"
#include "power/PowerOutlet.h"
#include "power/PowerPlug.h"
#include "power/PowerSocket.h"
#include "power/PowerTypes.h"
#include "power/SparkPool.h"
#include "power/VoltageLoad.h"
#include "power/Wire.h"
#include "tests/power/TestElements.h"

using engine::Vector3;

namespace {

// One step in seconds, shared by the node clock, the engine's fixed step and the frames run by
// Step, so that all three advance together.
constexpr float kStep = 0.02f;

// Compares by the distance between the points, not axis by axis, and prints the actual point with
// the caller's label, since the path tests check many points in loops.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_LT((a - b).Magnitude(), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// Builds plugs, sockets and ropes by hand. Ropes and sockets start inactive so that their fields
// are in place before activation acts on them; MakeSocket activates its socket itself, while a
// rope is left for the test to activate.
class Wires : public power_test::CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    RegisterPowerTypes();
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
  }
  void TearDown() override {
    // The clock source is static and would outlive this test, so the engine's clock is put back.
    // The list of figures is static too and is emptied before the base fixture takes down its own
    // state.
    FloppetAPI::NodeClock::UseEngineClock();
    Floppet::all.clear();
    CircuitFixture::TearDown();
  }

  /// A kinematic plug (the test alone moves it) at `at`, its axis turned `yaw` degrees about y;
  /// its rope is fixed `fix` behind the plug's own position when `fix` is given.
  template <typename Plug>
  Plug& MakePlug(const std::string& name, Vector3 at, float yaw = 0.0f, const Vector3* fix = nullptr) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    o.AddComponent<engine::BoxCollider>();
    auto& p = o.AddComponent<Plug>();
    // The fix point is a child, so it moves with the plug, but its position is given in world
    // space: (0, 0.5, 0) for a plug at (0, 1, 0) lies half a metre below it. Without one, the rope
    // is fixed at the plug's own position.
    if (fix) {
      engine::Object& f = engine.CreateObject(name + ".fix", &o);
      f.GetTransform().SetPosition(*fix);
      p.SetRopeFixPoint(&f);
    }
    return p;
  }

  engine::Object& Handle(Vector3 at) {
    engine::Object& h = engine.CreateObject("handle");
    h.GetTransform().SetPosition(at);
    return h;
  }

  /// A rope of `segments` bones on an inactive object with a network identity.
  template <typename R>
  R& MakeRope(const std::string& name, int segments = 10) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = 40;
    auto& r = o.AddComponent<R>();
    r.SetRigidSegments(segments);
    return r;
  }

  PowerSocket& MakeSocket(const std::string& name, Vector3 at, uint32_t id) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = id;
    auto& s = o.AddComponent<PowerSocket>();
    o.SetActive(true);
    return s;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  engine::Engine engine;
};

// A plug adds two points to the path: its fix point and a point 2 behind that along its axis. The
// start plug gives them in that order and the end plug in reverse, with the handles between. Yaw
// 90 turns the axis to +x, so behind (10, 1, 0) is (8, 1, 0).
TEST_F(Wires, TheRopeLeavesEachPlugStraightBackAlongItsAxis) {
  // The start plug looks along +z, the end plug along +x (yaw 90): 2 behind each fix point.
  const Vector3 fix{0, 0.5f, 0};
  PowerPlug& a = MakePlug<PowerPlug>("a", {0, 1, 0}, 0.0f, &fix);
  PowerPlug& b = MakePlug<PowerPlug>("b", {10, 1, 0}, 90.0f);
  engine::Object& h = Handle({5, 3, 0});
  struct Case {
    bool start, end, handle;
    std::vector<Vector3> path;
    const char* what;
  } cases[] = {
      {true, true, true, {{0, 0.5f, 0}, {0, 0.5f, -2}, {5, 3, 0}, {8, 1, 0}, {10, 1, 0}}, "both plugs around a handle"},
      {true, true, false, {{0, 0.5f, 0}, {0, 0.5f, -2}, {8, 1, 0}, {10, 1, 0}}, "no handles"},
      {true, false, true, {{0, 0.5f, 0}, {0, 0.5f, -2}, {5, 3, 0}}, "start plug only"},
      {false, true, false, {{8, 1, 0}, {10, 1, 0}}, "end plug only, fixed at the plug itself"},
      {false, false, true, {{5, 3, 0}}, "no plugs: the handles alone"},
  };
  for (const Case& c : cases) {
    // These wires are never activated, so the path can be read before any bone exists, and the
    // same two plugs can serve every case without being claimed.
    Wire& w = MakeRope<Wire>("wire");
    if (c.start) w.SetStartPlug(&a);
    if (c.end) w.SetEndPlug(&b);
    if (c.handle) w.SetHandles({engine::Ref<engine::Object>(&h)});
    const std::vector<Vector3> path = w.GetHandlePositions();
    // The sizes must match before the loop, which indexes both lists by the path's length.
    ASSERT_EQ(path.size(), c.path.size()) << c.what;
    for (size_t i = 0; i < path.size(); ++i) ExpectNear(path[i], c.path[i], std::string(c.what) + " point " + std::to_string(i));
  }
}

// Activation ties both ends together: each plug learns its wire and its direction, the wire takes
// the plugs' bodies as the ends of its rope, and each plug gets a list of objects by which it can
// be held.
TEST_F(Wires, ActivationClaimsThePlugsFixesTheRopeAndHandsOutTheGrabLists) {
  PowerPlug& a = MakePlug<PowerPlug>("a", {0, 1, 0});
  PowerPlug& b = MakePlug<PowerPlug>("b", {6, 1, 0}, 90.0f);
  Wire& w = MakeRope<Wire>("wire");
  w.SetStartPlug(&a);
  w.SetEndPlug(&b);
  w.GetObject().SetActive(true);
  // Checked first because the lists below index bones up to 9.
  ASSERT_EQ(w.BoneCount(), 10);
  EXPECT_EQ(a.parent, &w);
  EXPECT_TRUE(a.isForward);
  EXPECT_EQ(b.parent, &w);
  EXPECT_FALSE(b.isForward);
  EXPECT_EQ(w.ForwardConnector(), &a);
  EXPECT_EQ(w.ReverseConnector(), &b);
  EXPECT_EQ(w.StartBody().Get(), a.GetObject().GetComponent<engine::RigidBody>());
  EXPECT_EQ(w.EndBody().Get(), b.GetObject().GetComponent<engine::RigidBody>());
  EXPECT_TRUE(w.FixStart() && w.FixStartDir() && w.FixEnd() && w.FixEndDir());
  // The list holds the plug itself and then the two nearest bones, nearest first. The end plug
  // counts inwards from the last bone, 9 and then 8.
  const std::vector<engine::Ref<engine::Object>> startGrabs{&a.GetObject(), w.bones[0], w.bones[1]};
  const std::vector<engine::Ref<engine::Object>> endGrabs{&b.GetObject(), w.bones[9], w.bones[8]};
  EXPECT_EQ(a.Grablist(), startGrabs);
  EXPECT_EQ(b.Grablist(), endGrabs);

  // A one-bone wire hands out what exists, and a wire element has no voltage, never opens.
  PowerPlug& c = MakePlug<PowerPlug>("c", {0, 1, 5});
  // With a single bone there is no second one to hand out, so the list must stop at two entries
  // and not reach past the end.
  Wire& shortWire = MakeRope<Wire>("stub", 1);
  shortWire.SetStartPlug(&c);
  shortWire.GetObject().SetActive(true);
  ASSERT_EQ(shortWire.BoneCount(), 1);
  const std::vector<engine::Ref<engine::Object>> oneBone{&c.GetObject(), shortWire.bones[0]};
  EXPECT_EQ(c.Grablist(), oneBone);
  EXPECT_FALSE(shortWire.IsOpen());
  // The wire adds no voltage for a current in either direction, so the rest of the ring alone
  // decides how much flows.
  for (float I : {-3.0f, 0.0f, 2.5f}) EXPECT_EQ(shortWire.CalculateVoltage(I), 0.0f);
}

// The ring has one gap, between the two plus sockets, and the wire closes it. Plugging in the
// first end must leave everything at rest; only the second may start the current, the sparks and
// the lamp.
TEST_F(Wires, AWirePluggedIntoBothSocketsCarriesTheRingsCurrent) {
  // An outlet and a load joined at their minus ends; their plus ends are sockets 4 apart.
  engine::Object& o = engine.CreateObject("battery");
  // Kept inactive until both connectors are assigned, as is the lamp below, so that neither is
  // activated with half its ends.
  o.SetActive(false);
  auto& outlet = o.AddComponent<PowerOutlet>();
  outlet.SetVoltage(3.0f);
  PowerSocket& plus = MakeSocket("battery.plus", {0, 0, 0}, 3);
  outlet.SetPlus(&plus);
  outlet.SetMinus(&engine.CreateObject("battery.minus", &o).AddComponent<CircuitConnector>());
  engine::Object& l = engine.CreateObject("lamp");
  l.SetActive(false);
  auto& lamp = l.AddComponent<VoltageToSignal>();
  PowerSocket& lampPlus = MakeSocket("lamp.plus", {4, 0, 0}, 4);
  lamp.SetPlus(&lampPlus);
  lamp.SetMinus(&engine.CreateObject("lamp.minus", &l).AddComponent<CircuitConnector>());
  o.SetActive(true);
  l.SetActive(true);
  ASSERT_TRUE(Circuit::Connect(*outlet.Minus(), *lamp.Minus()));

  engine::Object& poolObject = engine.CreateObject("pool");
  poolObject.SetActive(false);
  // The spark is a child of the pool and inactive itself, so it serves as a template and does not
  // run as a spark of its own.
  engine::Object& t = engine.CreateObject("spark", &poolObject);
  t.SetActive(false);
  t.AddComponent<Spark>();
  auto& pool = poolObject.AddComponent<SparkPool>();
  pool.SetTemplate(&t);
  poolObject.SetActive(true);

  // Each plug starts 0.2 from its socket, near enough to snap in once it is held; the plugs are
  // kinematic, so nothing else moves them.
  PowerPlug& a = MakePlug<PowerPlug>("a", {0.2f, 0, 0});
  PowerPlug& b = MakePlug<PowerPlug>("b", {4.2f, 0, 0});
  Wire& w = MakeRope<Wire>("wire");
  w.SetStartPlug(&a);
  w.SetEndPlug(&b);
  w.GetObject().SetActive(true);
  engine::Object& root = engine.CreateObject("figure");
  auto& f = root.AddComponent<Floppet>();
  auto& hand = root.AddComponent<GrabManager>();
  // Figure and hand are linked in both directions by hand, because this bare figure is put
  // together from single components.
  f.grabManager = &hand;
  hand.floppet = &f;
  Step();

  // The plug is held through the bone next to it, as a player holds a wire near its end.
  hand.ObjectGrabbed(*w.bones[1]);
  Step();
  ASSERT_EQ(a.Socket(), &plus) << "held by its second bone, the plug snaps in";
  EXPECT_EQ(w.Current(), 0.0f) << "the ring is still open";
  EXPECT_EQ(pool.MadeCount(), 0) << "PlugNoPower throws no sparks";
  EXPECT_EQ(lamp.output.value, 0.0f);

  // Bone 9 belongs to the end plug's list only, so this grab brings in the other end.
  hand.ObjectGrabbed(*w.bones[9]);
  Step();
  ASSERT_EQ(b.Socket(), &lampPlus);
  // The absolute value is taken because the sign only tells which way round the ring the current
  // is counted.
  EXPECT_NEAR(std::fabs(w.Current()), 3.0f, 1e-4f) << "the wire runs the ring's current: 3 V over the unit load";
  // The count was 0 after the first plug, so all ten belong to the one that closed the ring.
  EXPECT_EQ(pool.MadeCount(), 10) << "PlugPower throws 10 sparks";
  EXPECT_GT(lamp.output.value, 0.0f) << "the load downstream sees the voltage";

  // No step follows: the current and the lamp's output must drop within the call itself.
  b.Disconnect();
  EXPECT_EQ(w.Current(), 0.0f) << "opening the ring stops the wire's current";
  EXPECT_EQ(lamp.output.value, 0.0f);
}

// The hose follows the same path rule as the wire: with no fix points set, the rope starts at the
// connectors themselves and the second point lies 2 behind each, for the turned one at (4, 1, 0).
TEST_F(Wires, AHosePipeHoldsItsConnectorsAndTheSignalFindsItOnItsObject) {
  HoseConnector& a = MakePlug<HoseConnector>("a", {0, 1, 0});
  HoseConnector& b = MakePlug<HoseConnector>("b", {6, 1, 0}, 90.0f);
  HosePipe& hose = MakeRope<HosePipe>("hose");
  hose.SetStartPlug(&a);
  hose.SetEndPlug(&b);
  const std::vector<Vector3> path = hose.GetHandlePositions();
  const std::vector<Vector3> expected{{0, 1, 0}, {0, 1, -2}, {4, 1, 0}, {6, 1, 0}};
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) ExpectNear(path[i], expected[i], "hose point " + std::to_string(i));

  // The signal is added without being given a hose, and before activation, so it has to find the
  // one beside it.
  auto& sig = hose.GetObject().AddComponent<HoseSignal>();
  hose.GetObject().SetActive(true);
  ASSERT_EQ(hose.BoneCount(), 10);
  EXPECT_EQ(hose.StartBody().Get(), a.GetObject().GetComponent<engine::RigidBody>());
  EXPECT_EQ(hose.EndBody().Get(), b.GetObject().GetComponent<engine::RigidBody>());
  EXPECT_TRUE(hose.FixStart() && hose.FixStartDir() && hose.FixEnd() && hose.FixEndDir());
  const std::vector<engine::Ref<engine::Object>> startGrabs{&a.GetObject(), hose.bones[0], hose.bones[1]};
  const std::vector<engine::Ref<engine::Object>> endGrabs{&b.GetObject(), hose.bones[9], hose.bones[8]};
  EXPECT_EQ(a.Grablist(), startGrabs);
  EXPECT_EQ(b.Grablist(), endGrabs);

  // A tap at each connector, where nothing pulls them out.
  HoseSocket* taps[2] = {};
  // The taps stand at x = 0 and x = 6, exactly where the connectors are, with network ids 9 and
  // 10.
  for (int i = 0; i < 2; ++i) {
    engine::Object& so = engine.CreateObject("tap");
    so.SetActive(false);
    so.GetTransform().SetPosition({6.0f * static_cast<float>(i), 1, 0});
    so.AddComponent<Multiplayer::NetIdentity>().sceneId = 9 + static_cast<uint32_t>(i);
    taps[i] = &so.AddComponent<HoseSocket>();
    so.SetActive(true);
  }
  Step();
  EXPECT_EQ(sig.Hose().Get(), &hose) << "the signal took the hose on its own object";
  // Lying on the tap is not enough: nobody holds the connector and Connect has not been called, so
  // it still counts as unplugged.
  EXPECT_EQ(sig.startConnected.value, 0.0f);
  a.Connect(*taps[0]);
  // The signal's outputs are read after a step, once it has had the chance to look at the
  // connectors again.
  Step();
  EXPECT_EQ(sig.startConnected.value, 1.0f);
  // One end alone must not raise this output; it follows only when the second connector is in as
  // well.
  EXPECT_EQ(sig.bothConnected.value, 0.0f);
  b.Connect(*taps[1]);
  Step();
  EXPECT_EQ(sig.startConnected.value, 1.0f);
  EXPECT_EQ(sig.endConnected.value, 1.0f);
  EXPECT_EQ(sig.bothConnected.value, 1.0f);
}

}  // namespace

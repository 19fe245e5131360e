// Rail snaps and junctions: the speed law, the snap's joint and its parameters, the authority
// rule (clients and replays drop the joint), the fork selection with its lock, and headless rides
// of a cart through a junction both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "mechanisms/RailSnap.h"
#include "tests/mechanisms/RailFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using engine::Vector3;
using floppet_test::ExpectNear;
using mechanisms_test::RailFixture;

namespace {

class RailSnapTest : public RailFixture {
 protected:
  /// A cart body (no gravity) at `at` with a snap node on a child at the body's centre.
  RailSnap& Cart(const Vector3& at, RailSnapParameters* parameters = nullptr, const char* name = "cart") {
    engine::Object& cart = Box(at, 0.5f, false, name);
    engine::Object& node = engine.CreateObject(std::string(name) + ".snap", &cart);
    node.SetActive(false);
    auto& snap = node.AddComponent<RailSnap>();
    snap.parameters = parameters;
    node.SetActive(true);
    return snap;
  }
  RailSnapParameters& SharedParameters() {
    return engine.CreateObject("tuning").AddComponent<RailSnapParameters>();
  }
};

// One step of the law at 0.02 s: the snap's own parameters (times 0) jump to the target; the
// defaults (1 s) ramp by 3 x 0.02 = 0.06, and an increase that passes the target is taken back in
// the same step; a zero command below 0.05 stops at once.
TEST_F(RailSnapTest, SpeedLawTable) {
  RailSnapParameters ramp;  // the component defaults: 3 units/s, 1 s each way
  RailSnapParameters instant;
  instant.accelerationTime = instant.decelerationTime = 0;
  const struct {
    const char* name;
    const RailSnapParameters* p;
    float speed, target, expected;
  } cases[] = {
      {"instant up", &instant, 0, 1.5f, 1.5f},
      {"instant down", &instant, 2, -3, -3},
      {"ramp up", &ramp, 0, 3, 0.06f},
      {"ramp down", &ramp, 1, -3, 0.94f},
      {"overshoot taken back", &ramp, 1.48f, 1.5f, 1.48f},
      {"exact target", &ramp, 1.44f, 1.5f, 1.5f},
      {"top speed limit", &ramp, 2.99f, 3, 3},
      {"reverse speed limit", &ramp, -2.99f, -3, -3},
      {"zero stops below 0.05", &ramp, 0.04f, 0, 0},
      {"zero stops below 0.05 backward", &ramp, -0.04f, 0, 0},
      {"zero decelerates above 0.05", &ramp, 0.2f, 0, 0.14f},
      {"nonzero target keeps a crawl", &ramp, 0.04f, 0.04f, 0.04f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(RailSnap::StepSpeed(k.speed, k.target, *k.p, 0.02f), k.expected, 1e-5f);
  }
}

TEST_F(RailSnapTest, JointAndParametersWhenBuilt) {
  RailSnapParameters& shared = SharedParameters();
  const struct {
    const char* name;
    RailSnapParameters* given;
    float springX, damperX, springY, damperY;
  } cases[] = {
      {"own parameters", nullptr, 100000, 10000, 100000, 10000},
      {"shared defaults", &shared, 500000, 10000, 50000, 10000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RailSnap& snap = Cart({1, 2, 3}, k.given);
    ASSERT_NE(snap.parameters.Get(), nullptr);
    if (!k.given) {
      EXPECT_EQ(snap.parameters.Get()->GetObject().Name(), snap.GetObject().Name());
      EXPECT_FLOAT_EQ(snap.parameters.Get()->maxSpeed, 3);
      EXPECT_FLOAT_EQ(snap.parameters.Get()->accelerationTime, 0);
      EXPECT_FLOAT_EQ(snap.parameters.Get()->decelerationTime, 0);
    }
    ASSERT_NE(snap.body.Get(), nullptr);
    EXPECT_EQ(&snap.body.Get()->GetObject(), snap.GetObject().Parent());
    engine::ConfigurableJoint* j = snap.joint.Get();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(&j->GetObject(), snap.GetObject().Parent());
    ExpectNear(j->Axis(), Vector3::up());
    ExpectNear(j->SecondaryAxis(), Vector3::right());
    EXPECT_FALSE(j->AutoConfigureConnectedAnchor());
    EXPECT_EQ(j->ConnectedBody(), nullptr);
    EXPECT_EQ(j->XMotion(), engine::JointMotion::Free);
    EXPECT_EQ(j->AngularZMotion(), engine::JointMotion::Free);
    ExpectNear(j->ConnectedAnchor(), {1, 2, 3});
    EXPECT_FLOAT_EQ(j->XDrive().positionSpring, k.springX);
    EXPECT_FLOAT_EQ(j->XDrive().positionDamper, k.damperX);
    EXPECT_FLOAT_EQ(j->YDrive().positionSpring, k.springY);
    EXPECT_FLOAT_EQ(j->YDrive().positionDamper, k.damperY);
    EXPECT_FLOAT_EQ(j->ZDrive().positionSpring, 0) << "nothing along the cart's forward axis";
    ExpectNear(snap.current, {1, 2, 3});
  }
}

// A snap with a track moves its tie point along the rail; a client or a replay drops the joint
// and the host makes it again.
TEST_F(RailSnapTest, ClientsAndReplaysDropTheJoint) {
  MakeRail("a", {{0, 0, -10}, {0, 0, 10}});
  RailSnap& snap = Cart({0.3f, 0, 0});
  Steps(1);
  ASSERT_NE(snap.joint.Get(), nullptr);
  ExpectNear(snap.joint.Get()->ConnectedAnchor(), {0, 0, 0}, 1e-3f);
  for (bool client : {true, false}) {
    SCOPED_TRACE(client ? "client" : "replay");
    Multiplayer::NetGame::isClient = client;
    Multiplayer::NetReplaySeam::isPlaying = !client;
    Steps(2);
    EXPECT_EQ(snap.joint.Get(), nullptr);
    EXPECT_EQ(snap.GetObject().Parent()->GetComponent<engine::ConfigurableJoint>(), nullptr);
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    Steps(1);
    EXPECT_NE(snap.joint.Get(), nullptr) << "made again on the host";
  }
}

// The running speed leads the tie point along the cart's forward: a step at 3 units/s ties the
// standing cart 0.06 ahead on the rail, backward at -3 as far behind.
TEST_F(RailSnapTest, TheSpeedLeadsTheTiePointAlongTheRail) {
  MakeRail("a", {{0, 0, -10}, {0, 0, 10}});
  for (float command : {1.0f, -1.0f}) {
    SCOPED_TRACE(command);
    RailSnap& snap = Cart({0, 0, 0}, nullptr, command > 0 ? "ahead" : "behind");
    snap.input.value = command;
    engine.Step();
    EXPECT_FLOAT_EQ(snap.currentSpeed, 3 * command);
    ExpectNear(snap.joint.Get()->ConnectedAnchor(), {0, 0, 0.06f * command}, 1e-3f);
    engine.Destroy(snap.body.Get()->GetObject());
    Steps(1);
  }
}

TEST_F(RailSnapTest, OffTheTrackKeepsTheTieAndSaysSoOnce) {
  RailSnap& snap = Cart({5, 0, 0});
  snap.showDebug = true;
  engine::LogCapture log;
  Steps(3);
  ExpectNear(snap.joint.Get()->ConnectedAnchor(), {5, 0, 0});
  EXPECT_EQ(snap.currentRail.Get(), nullptr);
  EXPECT_EQ(snap.currentSegment, -1);
  size_t count = 0;
  for (const auto& e : log.Entries()) count += e.text == "cart.snap No track?";
  EXPECT_EQ(count, 1u);
}

// A trunk rail (along +z to z = 10) forks into branch A (bending to -x) and branch B (to +x); both
// branch starts name the trunk's end.
class JunctionTest : public RailSnapTest {
 protected:
  void SetUp() override {
    RailSnapTest::SetUp();
    trunk = &MakeRail("trunk", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    std::vector<Vector3> a, b;
    for (int k = 0; k <= 10; ++k) {
      const float z = 10 + k, x = 0.04f * k * k;
      a.push_back({-x, 0, z});
      b.push_back({x, 0, z});
    }
    branchA = &MakeRail("branchA", a);
    branchB = &MakeRail("branchB", b);
    Link(branchA->start.Get(), trunk->end.Get());
    Link(branchB->start.Get(), trunk->end.Get());
    engine::Object& o = engine.CreateObject("junction");
    o.SetActive(false);
    junction = &o.AddComponent<RailJunction>();
    junction->forkA = branchA->start.Get();
    junction->forkB = branchB->start.Get();
    trackA = &engine.CreateObject("trackA");
    trackB = &engine.CreateObject("trackB");
    junction->trackA = trackA;
    junction->trackB = trackB;
    o.SetActive(true);
  }
  void Select(float v) {
    junction->select.value = v;
    junction->Process();
  }
  Rail *trunk = nullptr, *branchA = nullptr, *branchB = nullptr;
  RailJunction* junction = nullptr;
  engine::Object *trackA = nullptr, *trackB = nullptr;
};

TEST_F(JunctionTest, SelectLinksABranchAndShowsTheOtherTrack) {
  const struct {
    float select;
    Rail* linked;
    bool trackAActive, trackBActive;
  } cases[] = {
      {-1, branchA, false, true},  {0.3f, branchA, false, true}, {1, branchB, true, false},
      {-0.3f, branchB, true, false}, {0.5f, branchB, true, false}, {-0.6f, branchA, false, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.select);
    Select(k.select);
    ASSERT_NE(trunk->end.Get()->connectedTo.Get(), nullptr);
    EXPECT_EQ(trunk->end.Get()->connectedTo.Get()->rail.Get(), k.linked);
    EXPECT_EQ(trackA->ActiveSelf(), k.trackAActive);
    EXPECT_EQ(trackB->ActiveSelf(), k.trackBActive);
    EXPECT_EQ(branchA->start.Get()->connectedTo.Get(), trunk->end.Get()) << "the branches keep pointing back";
  }
}

// The locking cart on a branch keeps that branch linked, whatever the selection; off the
// branches the selection rules again. A part of the cart in the junction's volume re-applies it.
TEST_F(JunctionTest, TheCartOnABranchLocksTheFork) {
  RailSnap& cart = Cart({0, 0, -50});
  junction->junctionLock = &cart;
  const struct {
    Rail* on;
    float select;
    Rail* linked;
  } cases[] = {{branchB, -1, branchB}, {branchA, 1, branchA}, {trunk, 1, branchB}, {nullptr, -1, branchA}};
  for (const auto& k : cases) {
    cart.currentRail = k.on;
    Select(k.select);
    EXPECT_EQ(trunk->end.Get()->connectedTo.Get()->rail.Get(), k.linked);
  }
  // The selection says A; the cart is now on B: its wheel in the volume switches the fork back.
  cart.currentRail = branchB;
  engine::Object& wheel = engine.CreateObject("wheel", cart.GetObject().Parent());
  wheel.AddComponent<engine::SphereCollider>();
  junction->OnZoneStay(*wheel.GetComponent<engine::Collider>());
  EXPECT_EQ(trunk->end.Get()->connectedTo.Get()->rail.Get(), branchB);
  // A stranger's collider changes nothing.
  cart.currentRail = branchA;
  engine::Object& stranger = Box({0, 0, 0}, 1, false, "stranger");
  junction->OnZoneStay(*stranger.GetComponent<engine::Collider>());
  EXPECT_EQ(trunk->end.Get()->connectedTo.Get()->rail.Get(), branchB);
}

// Headless rides: a cart rolling along the trunk (no gravity, no drag) is held on the rails by
// its snap and leaves the fork on the selected branch, each way.
TEST_F(JunctionTest, ACartRidesThroughTheJunctionBothWays) {
  const struct {
    float select;
    Rail* branch;
    float side;
  } cases[] = {{-1, branchA, -1}, {1, branchB, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.select);
    Select(k.select);
    RailSnap& cart = Cart({0, 0, 1}, nullptr, k.select < 0 ? "cartA" : "cartB");
    engine::RigidBody& body = *cart.body.Get();
    body.SetDrag(0);
    body.SetVelocity({0, 0, 4});
    bool leftTheTrunk = false;
    for (int i = 0; i < 300 && body.GetTransform().Position().z < 19; ++i) {
      engine.Step();
      const Vector3 p = body.GetTransform().Position();
      // Never far from the rail it is on.
      Vector3 q;
      Rail* r = nullptr;
      int idx = -1;
      ASSERT_TRUE(Rail::Project(p, q, r, idx)) << "off the rails at step " << i;
      ASSERT_LT(Vector3::Distance(p, q), 0.5f) << i;
      if (cart.currentRail.Get() == k.branch) leftTheTrunk = true;
      ASSERT_NE(cart.currentRail.Get(), k.branch == branchA ? branchB : branchA) << "took the other branch at " << i;
    }
    EXPECT_TRUE(leftTheTrunk);
    const Vector3 end = body.GetTransform().Position();
    EXPECT_GT(end.z, 18);
    EXPECT_GT(end.x * k.side, 2.0f) << "followed its branch out to the side";
    engine.Destroy(body.GetObject());
    Steps(1);
  }
}

}  // namespace

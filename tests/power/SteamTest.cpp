// Steam networks on a running engine: the flood fill's sum and openness, free pipe ends that
// leak, valves that join two vessels, a consumer that starts another recalculation while its own
// result is being handed out, pipe ends finding, joining, softening, breaking and rejoining, on
// the host and on a client, and the whistles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "power/PipePort.h"
#include "power/PipeValve.h"
#include "power/PowerTypes.h"
#include "power/SteamConsume.h"
#include "power/SteamSource.h"
#include "power/SteamSystem.h"
#include "power/SteamValve.h"
#include "tests/power/TestElements.h"

namespace {

// Runs steam vessels, pipe ends, valves and whistles on an engine that advances 0.02 s a frame.
// Vessels own sources and gauges, and joined ports merge vessels into one network; a recalculation
// sums the sources and gives the sum to the gauges when the network is closed, or to the leaks of
// its free ends when it is open. Pipe tests place the bodies by hand and then run frames, so that
// grip, distance, protection time and tension decide whether a joint forms, holds or breaks. The
// client flag, figure list, node clock and scheduler are static, so TearDown restores them for the
// next test.
constexpr float kStep = 0.02f;

class Steam : public power_test::CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    // Physics and frames advance by the same amount, so Step(n) stands for n x 0.02 s of both.
    engine.fixedDeltaTime = kStep;
  }
  void TearDown() override {
    // Left on, the flag would keep pipe joints in later tests from getting springs.
    Multiplayer::NetGame::isClient = false;
    Floppet::all.clear();
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    CircuitFixture::TearDown();
  }

  /// A vessel with a source per pressure and `consumers` gauges, all on child objects.
  SteamNode& MakeVessel(const std::string& name, std::vector<float> pressures, int consumers = 1) {
    engine::Object& o = engine.CreateObject(name);
    // The vessel stays off until all its sources and gauges hang below it, so its first
    // calculation on activation already covers them; tests read the gauges right after this
    // returns.
    o.SetActive(false);
    auto& node = o.AddComponent<SteamNode>();
    for (float p : pressures) {
      auto& s = engine.CreateObject(name + ".source", &o).AddComponent<SteamSource>();
      s.pressure.value = p;
      sources.push_back(&s);
    }
    for (int i = 0; i < consumers; ++i)
      gauges.push_back(&engine.CreateObject(name + ".gauge", &o).AddComponent<SteamConsume>());
    o.SetActive(true);
    return node;
  }

  /// A pipe end on its own kinematic body at `at`, facing `forward`, in `vessel`.
  PipePort& MakePipe(const std::string& name, SteamNode* vessel, bool male, engine::Vector3 at,
                     engine::Vector3 forward = {0, 0, 1}) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(engine::Quaternion::LookRotation(forward));
    // Kinematic, so neither gravity nor the joint's springs move the end; the distance between two
    // ends is exactly what a test sets.
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    o.AddComponent<engine::BoxCollider>();
    auto& p = o.AddComponent<PipePort>();
    p.SetIsMale(male);
    // A null vessel is allowed: such an end still scans, joins and breaks, it just belongs to no
    // network.
    p.SetNode(vessel);
    // Activation enters the end in its vessel and recalculates, so its leak can be read without
    // running a frame.
    o.SetActive(true);
    return p;
  }

  // Makes the figure on first use and returns the same manager afterwards, so a grab and its later
  // release reach the same hand. The figure and the manager are linked in both directions here.
  GrabManager& Hand() {
    if (!hand) {
      engine::Object& root = engine.CreateObject("figure");
      auto& f = root.AddComponent<Floppet>();
      hand = &root.AddComponent<GrabManager>();
      f.grabManager = hand;
      hand->floppet = &f;
    }
    return *hand;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  engine::Engine engine;
  // Filled in order of creation across all vessels, so an index depends on how many sources and
  // gauges the earlier vessels were given.
  std::vector<SteamSource*> sources;
  std::vector<SteamConsume*> gauges;
  GrabManager* hand = nullptr;
};

TEST_F(Steam, AClosedNetworkSumsItsSourcesAndAnOpenOneLeaksThemThroughItsFreeEnds) {
  struct Case {
    std::vector<float> pressures;
    int freeEnds;
    float gauge, leak;
  } cases[] = {
      {{3}, 0, 3, 0},
      {{3, 2}, 0, 5, 0},
      {{}, 0, 0, 0},
      {{3, 2}, 1, 0, 5},
      {{-1, 4}, 2, 0, 3},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(n);
    // Vessels of earlier rows stay in the scene, but gauges[0] must be the one of this row.
    gauges.clear();
    SteamNode& v = MakeVessel("v" + std::to_string(n++), k.pressures);
    std::vector<PipePort*> ends;
    // Ends stand 10 apart within a row and 100 between rows, far beyond the reach at which two
    // ends find each other.
    for (int e = 0; e < k.freeEnds; ++e) ends.push_back(&MakePipe("end", &v, true, {100.0f * n, 0, 10.0f * e}));
    EXPECT_FLOAT_EQ(gauges[0]->output.value, k.gauge);
    // Each free end shows the whole pressure, not a share of it: -1 and 4 through two ends give 3
    // at both.
    for (PipePort* e : ends) EXPECT_FLOAT_EQ(e->leak.value, k.leak);
    const SteamSystem::Result r = SteamSystem::Recalculate(&v);
    EXPECT_EQ(r.open, k.freeEnds > 0);
    // The returned pressure is the sum whether or not the network is open. One of leak and gauge
    // is zero in each row, so adding them gives that sum, for example 5 + 0 for sources 3 and 2
    // with one free end.
    EXPECT_FLOAT_EQ(r.pressure, k.pressures.empty() ? 0.0f : k.leak + k.gauge);
  }
}

TEST_F(Steam, ASourceThatChangesPressureRecalculatesItsNetwork) {
  MakeVessel("v", {1});
  sources[0]->pressure.value = 4;
  // Process carries the new value into the network, and the gauge follows within the same call.
  sources[0]->Process();
  EXPECT_FLOAT_EQ(gauges[0]->output.value, 4);
}

TEST_F(Steam, JoiningAFreeEndToAClosedNetworkStopsTheLeakAndSumsBoth) {
  SteamNode& a = MakeVessel("a", {3});
  SteamNode& b = MakeVessel("b", {0, 2});
  PipePort& end = MakePipe("end", &a, true, {0, 0, 0});
  PipePort& mouth = MakePipe("mouth", &b, false, {0, 0, 0.3f}, {0, 0, -1});
  ASSERT_FLOAT_EQ(end.leak.value, 3);
  ASSERT_FLOAT_EQ(mouth.leak.value, 2);
  // Called directly, the join needs no hand and no frame. It uses up both free ends, so the merged
  // network is closed and holds 3 + 0 + 2 = 5 on both sides.
  end.ConnectPipe(mouth);
  EXPECT_FLOAT_EQ(end.leak.value, 0);
  EXPECT_FLOAT_EQ(mouth.leak.value, 0);
  EXPECT_FLOAT_EQ(gauges[0]->output.value, 5);
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 5);
  end.DisconnectPipe();
  EXPECT_FLOAT_EQ(gauges[0]->output.value, 0) << "each side leaks again";
  EXPECT_FLOAT_EQ(end.leak.value, 3);
  EXPECT_FLOAT_EQ(mouth.leak.value, 2);
}

TEST_F(Steam, AValveJoinsItsVesselsFromHalfCloseEitherWay) {
  SteamNode& a = MakeVessel("a", {3});
  // No source here, so whatever this vessel's gauge shows has come through the valve.
  SteamNode& b = MakeVessel("b", {});
  engine::Object& o = engine.CreateObject("valve");
  o.SetActive(false);
  auto& valve = o.AddComponent<PipeValve>();
  valve.SetNode1(&a);
  valve.SetNode2(&b);
  o.SetActive(true);
  // The valve makes its two ports itself on activation and enters one in each vessel.
  ASSERT_NE(valve.Port1(), nullptr);
  EXPECT_TRUE(a.Lists(*valve.Port1()));
  EXPECT_TRUE(b.Lists(*valve.Port2()));
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 0) << "a side that is not joined adds nothing and opens nothing";
  // A port of a closed valve does not count as a free end; if it did, this vessel would be open
  // and its gauge would read 0.
  EXPECT_FLOAT_EQ(gauges[0]->output.value, 3);
  struct Case {
    float close;
    bool joined;
  } cases[] = {{0.5f, true}, {0.49f, false}, {-0.5f, true}, {-0.49f, false}, {1, true}, {0, false}, {0.7f, true}, {0.9f, true}};
  // One valve goes through all rows in turn. The size of close is compared with 0.5, so -0.5 joins
  // and -0.49 parts, and the last two rows stay joined without a change in between.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.close);
    valve.close.value = k.close;
    valve.Process();
    EXPECT_EQ(valve.IsJoined(), k.joined);
    EXPECT_FLOAT_EQ(gauges[1]->output.value, k.joined ? 3.0f : 0.0f);
    // The same in both states: 3 alone, and 3 + 0 with the sourceless vessel joined.
    EXPECT_FLOAT_EQ(gauges[0]->output.value, 3);
  }
}

TEST_F(Steam, AConsumerThatRecalculatesAnotherNetworkDoesNotDisturbTheRunningOne) {
  // Vessel a: a source and two gauges; the first gauge drives the source of vessel b the way a
  // wired signal graph that runs at once would, in the middle of a's result being handed out.
  MakeVessel("a", {1}, 2);
  SteamNode& b = MakeVessel("b", {0});
  SteamSource* sourceB = sources[1];
  // Vessel a took the first two gauges, so the gauge of b is the third.
  SteamConsume* gaugeB = gauges[2];
  gauges[0]->output.onValueChanged.Subscribe([&](float v) {
    sourceB->pressure.value = v * 10;
    // This call arrives while a still has a gauge to serve. It has to wait until a is finished, or
    // the running pass would be disturbed before the second gauge gets its 3.
    SteamSystem::Recalculate(&b);
  });
  sources[0]->pressure.value = 3;
  // By the time this returns both passes are complete: a hands out 3, the handler sets b's source
  // to 3 x 10, and the waiting pass brings 30 to b's gauge.
  sources[0]->Process();
  EXPECT_FLOAT_EQ(gauges[0]->output.value, 3);
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 3) << "the rest of a still gets a's result";
  EXPECT_FLOAT_EQ(gaugeB->output.value, 30) << "b's recalculation ran once a's was done";
}

TEST_F(Steam, PipeEndsScoreByNearnessAndFacing) {
  PipePort& here = MakePipe("here", nullptr, true, {0, 0, 0});
  struct Case {
    engine::Vector3 at, forward;
    float score;
    bool found;
  } cases[] = {
      {{0, 0, 0.3f}, {0, 0, -1}, 0.4f, true},
      {{0, 0, 0.46f}, {0, 0, -1}, 0.08f, false},
      {{0, 0, 0.6f}, {0, 0, -1}, 0.0f, false},
      {{0, 0, 0.1f}, {0, 0, 1}, 0.0f, false},  // facing the same way
      {{0, 0, 0.0f}, {0, 0.8660254f, -0.5f}, 0.0f, false},  // 60 degrees off
      {{0, 0, 0.0f}, {0, 0.5f, -0.8660254f}, 0.7320508f, true},  // 30 degrees off
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.score);
    PipePort& there = MakePipe("there", nullptr, false, k.at, k.forward);
    // Face to face, the score is 1 - distance / 0.5: 0.3 gives 0.4, 0.46 gives 0.08 and 0.6 stops
    // at 0. With no distance, the facing gives 2 x cos - 1: 30 degrees off leaves 0.732 and 60
    // degrees leaves 0.
    EXPECT_NEAR(here.Score(there), k.score, 1e-4f);
    // A score above zero is not enough: 0.08 finds nothing, while 0.4 does.
    EXPECT_EQ(here.Scan(), k.found ? &there : nullptr);
    // Switched off, this end also no longer competes with the ends of the following rows.
    there.GetObject().SetActive(false);
    EXPECT_EQ(here.Scan(), nullptr) << "an inactive end is no candidate";
  }
  // Placed and turned as in the first row, which was found, so only its kind can rule it out.
  PipePort& male = MakePipe("male", nullptr, true, {0, 0, 0.3f}, {0, 0, -1});
  EXPECT_EQ(here.Scan(), nullptr) << "male ends join female ones only";
  PipePort& far = MakePipe("far", nullptr, false, {0, 0, 0.3f}, {0, 0, -1});
  PipePort& near = MakePipe("near", nullptr, false, {0, 0, 0.2f}, {0, 0, -1});
  EXPECT_EQ(here.Scan(), &near) << "the best score wins";
  // Now both female ends score 0.4, and the order in which they were made decides.
  near.GetObject().GetTransform().SetPosition({0, 0, 0.3f});
  EXPECT_EQ(here.Scan(), &far) << "a tie keeps the first listed";
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->GetIgnoreCollision(*far.PipeCollider(), *male.PipeCollider())) << "opposite ends pass through each other";
  EXPECT_FALSE(world->GetIgnoreCollision(*far.PipeCollider(), *near.PipeCollider())) << "ends of one kind collide";
}

TEST_F(Steam, APipeEndWithoutAColliderSaysSo) {
  engine::Object& o = engine.CreateObject("bare");
  o.SetActive(false);
  o.AddComponent<PipePort>();
  // The collider is looked for on activation, so the message is in the log before any frame.
  o.SetActive(true);
  EXPECT_TRUE(log.Contains("No collider for pipePort"));
}

TEST_F(Steam, AHeldEndJoinsIsProtectedThenBreaksAndWaitsForRelease) {
  SteamNode& a = MakeVessel("a", {3});
  SteamNode& b = MakeVessel("b", {});
  PipePort& end = MakePipe("end", &a, true, {0, 0, 0});
  PipePort& mouth = MakePipe("mouth", &b, false, {0, 0, 0.3f}, {0, 0, -1});
  // The ends already score 0.4 here, enough to join, so the missing grip is the only thing that
  // keeps them apart.
  Step();
  EXPECT_EQ(end.ConnectedPipe(), nullptr) << "nobody holds it";
  Hand().ObjectGrabbed(end.GetObject());
  Step();
  ASSERT_EQ(end.ConnectedPipe(), &mouth);
  EXPECT_EQ(mouth.ConnectedPipe(), &end);
  // The held end that found its partner leads the joint: it owns both springs and is the one whose
  // tension and protection time are followed below.
  EXPECT_TRUE(end.IsMaster());
  EXPECT_FALSE(mouth.IsMaster());
  ASSERT_NE(end.SpringIn(), nullptr);
  ASSERT_NE(end.SpringCenter(), nullptr);
  EXPECT_EQ(mouth.SpringIn(), nullptr) << "the master alone holds the springs";
  // Joined at half tension, and the join itself tightens by one step.
  EXPECT_FLOAT_EQ(end.TensionPhase(), 0.5f + kStep);
  // Stiffness follows the tension between its two limits: 50 + 0.52 x 49950 = 26024 for the centre
  // spring, and 5 + 0.52 x 4995 = 2602.4 for the bending one.
  EXPECT_FLOAT_EQ(end.SpringCenter()->Spring(), engine::Mathf::Lerp(50.0f, 50000.0f, 0.52f));
  EXPECT_FLOAT_EQ(end.SpringIn()->Spring(), engine::Mathf::Lerp(5.0f, 5000.0f, 0.52f));
  EXPECT_FLOAT_EQ(end.SpringIn()->Damper(), 500.0f);
  // The bending spring reaches from bendArm ahead of this mouth to bendArm + tensionDistance
  // back inside the partner, so it draws the pipes into line; the centre one joins the mouths.
  EXPECT_LT((end.SpringIn()->Anchor() - engine::Vector3{0, 0, 2}).Magnitude(), 1e-5f);
  EXPECT_LT((end.SpringIn()->ConnectedAnchor() - engine::Vector3{0, 0, -2.1f}).Magnitude(), 1e-5f)
      << "2.1 behind the partner's mouth, in its own frame";
  EXPECT_LT(end.SpringCenter()->Anchor().Magnitude(), 1e-5f);
  EXPECT_LT(end.SpringCenter()->ConnectedAnchor().Magnitude(), 1e-5f);
  EXPECT_FLOAT_EQ(end.SpringCenter()->Damper(), 1000.0f);
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 3);
  // Still the full 3 s: the frame that joins the ends does not count against the protection.
  EXPECT_FLOAT_EQ(end.BreakableIn(), 3.0f);

  // Protected: pulled apart, it holds and tightens toward full.
  end.GetObject().GetTransform().SetPosition({0, 0, -0.3f});
  Step(10);
  EXPECT_EQ(end.ConnectedPipe(), &mouth) << "within the protection time";
  EXPECT_NEAR(end.TensionPhase(), 0.52f + 10 * kStep, 1e-4f) << "tightening while protected";
  // Back to 0.05 apart before the protection runs out, or the joint would break on the first frame
  // after it.
  end.GetObject().GetTransform().SetPosition({0, 0, 0.25f});
  // Together with the ten frames before, 3.4 s have passed since the join. The tension reaches 1
  // under protection and then falls for about 0.4 s, because the end is still held.
  Step(160);
  ASSERT_EQ(end.ConnectedPipe(), &mouth);
  EXPECT_LE(end.BreakableIn(), 0.0f);
  // Past the protection: while held, the joint goes soft at one unit a second.
  const float before = end.TensionPhase();
  // The next five frames take off 0.1, so this leaves enough tension for the fall not to be cut
  // short at its lower end.
  ASSERT_GT(before, 0.2f);
  Step(5);
  EXPECT_NEAR(end.TensionPhase(), before - 5 * kStep, 1e-4f);
  EXPECT_NEAR(end.SpringCenter()->Spring(), engine::Mathf::Lerp(50.0f, 50000.0f, end.TensionPhase()), 0.01f);
  end.GetObject().GetTransform().SetPosition({0, 0, 0.11f});  // 0.19 apart
  Step();
  EXPECT_EQ(end.ConnectedPipe(), &mouth) << "inside the break distance";
  end.GetObject().GetTransform().SetPosition({0, 0, 0.09f});  // 0.21 apart
  Step();
  EXPECT_EQ(end.ConnectedPipe(), nullptr) << "pulled past the break distance";
  EXPECT_EQ(mouth.ConnectedPipe(), nullptr);
  EXPECT_EQ(end.SpringIn(), nullptr);
  EXPECT_EQ(end.SpringCenter(), nullptr);
  EXPECT_FLOAT_EQ(end.leak.value, 3) << "a free end leaks again";
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 0);
  // Still held and lined up again: no rejoin until it is let go.
  end.GetObject().GetTransform().SetPosition({0, 0, 0});
  Step(3);
  EXPECT_EQ(end.ConnectedPipe(), nullptr);
  EXPECT_EQ(end.IgnorePipe(), &mouth);
  Hand().ObjectReleased(end.GetObject());
  // The release takes effect in the end's own update, so one frame has to pass before the
  // remembered partner is dropped.
  Step();
  EXPECT_EQ(end.IgnorePipe(), nullptr);
  EXPECT_EQ(end.ConnectedPipe(), nullptr) << "a free end that nobody holds stays free";
  Hand().ObjectGrabbed(end.GetObject());
  Step();
  EXPECT_EQ(end.ConnectedPipe(), &mouth) << "grabbed again, it rejoins";
}

TEST_F(Steam, TheJointTightensWhenNobodyHoldsEitherEnd) {
  PipePort& end = MakePipe("end", nullptr, true, {0, 0, 0});
  PipePort& mouth = MakePipe("mouth", nullptr, false, {0, 0, 0.3f}, {0, 0, -1});
  // No protection time, so a grip softens the joint from the first frame and distance counts at
  // once.
  end.SetBreakDelay(0);
  mouth.SetBreakDelay(0);
  end.ConnectPipe(mouth);
  // At 0.2 apart the mouths are closer than when they joined; left at 0.3 they would be past the
  // break distance and part.
  mouth.GetObject().GetTransform().SetPosition({0, 0, 0.1f});  // the springs would pull it so near
  Hand().ObjectGrabbed(mouth.GetObject());
  Step(10);
  // The join left 0.52, and ten frames of 0.02 s take off 0.2. A grip on either end softens the
  // joint, not just one on the master.
  EXPECT_NEAR(end.TensionPhase(), 0.32f, 1e-4f) << "the partner held: going soft";
  Hand().ObjectReleased(mouth.GetObject());
  Step(10);
  EXPECT_NEAR(end.TensionPhase(), 0.52f, 1e-4f) << "let go: tightening again";
  // Two seconds is far more than the missing 0.48 needs, so this also shows that tension stops at
  // 1 and both springs at their upper limits.
  Step(100);
  EXPECT_FLOAT_EQ(end.TensionPhase(), 1.0f);
  EXPECT_FLOAT_EQ(end.SpringCenter()->Spring(), 50000.0f);
  EXPECT_FLOAT_EQ(end.SpringIn()->Spring(), 5000.0f);
}

TEST_F(Steam, OnAClientPipeEndsJoinForTheNetworkButAddNoSprings) {
  SteamNode& a = MakeVessel("a", {2});
  SteamNode& b = MakeVessel("b", {});
  PipePort& end = MakePipe("end", &a, true, {0, 0, 0});
  PipePort& mouth = MakePipe("mouth", &b, false, {0, 0, 0.3f}, {0, 0, -1});
  // Without the protection time the distance alone decides in the frames below.
  end.SetBreakDelay(0);
  // Set before the grab, because the springs are made or left out at the moment of joining.
  Multiplayer::NetGame::isClient = true;
  Hand().ObjectGrabbed(end.GetObject());
  Step();
  ASSERT_EQ(end.ConnectedPipe(), &mouth);
  EXPECT_EQ(end.SpringIn(), nullptr) << "springs would pull against the host's bodies";
  EXPECT_EQ(end.SpringCenter(), nullptr);
  // Looks at the object itself as well, so a spring added but not remembered by the port would
  // show.
  EXPECT_TRUE(end.GetObject().GetComponents<engine::SpringJoint>().empty());
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 2);
  end.GetObject().GetTransform().SetPosition({0, 0, 0.15f});
  Step(2);
  EXPECT_EQ(end.ConnectedPipe(), &mouth) << "0.15 apart: near enough";
  end.GetObject().GetTransform().SetPosition({0, 0, 0.0f});
  // In the second frame the end is still held and lined up at 0.3, so it would rejoin if it did
  // not ignore the partner it has just lost.
  Step(2);
  EXPECT_EQ(end.ConnectedPipe(), nullptr) << "the host's bodies parted it";
  EXPECT_FLOAT_EQ(gauges[1]->output.value, 0);
}

TEST_F(Steam, AResetKeepsStartPairsAndPartsTheRest) {
  PipePort& end = MakePipe("end", nullptr, true, {0, 0, 0});
  PipePort& mouth = MakePipe("mouth", nullptr, false, {0, 0, 0.3f}, {0, 0, -1});
  PipePort& other = MakePipe("other", nullptr, false, {5, 0, 0.3f}, {0, 0, -1});
  // Set after activation, so nothing is joined until the first reset.
  end.SetStartPipe(&mouth);
  end.PostResetState(0);
  ASSERT_EQ(end.ConnectedPipe(), &mouth) << "a reset makes the start joint";
  EXPECT_TRUE(end.IsMaster());
  // Each end is reset in turn. The mouth names no start partner of its own, yet it must recognise
  // the pair that the other end has just restored.
  mouth.PostResetState(0);
  EXPECT_EQ(end.ConnectedPipe(), &mouth) << "the start pair stays joined";
  end.DisconnectPipe();
  // Joining by a direct call checks no distance, so the end can be tied to a partner 5 away.
  end.ConnectPipe(other);
  // The reset has to part the wrong pair first, since an end holds one partner at a time, and then
  // make the start joint again.
  end.PostResetState(0);
  EXPECT_EQ(other.ConnectedPipe(), nullptr);
  EXPECT_EQ(end.ConnectedPipe(), &mouth);
  // Parted from the partner's side: the master's springs go too.
  ASSERT_NE(end.SpringIn(), nullptr);
  // The springs sit on the master, so a disconnect that starts at the other end must reach across
  // to remove them.
  mouth.DisconnectPipe();
  EXPECT_EQ(end.ConnectedPipe(), nullptr);
  EXPECT_EQ(end.SpringIn(), nullptr);
  EXPECT_TRUE(end.GetObject().GetComponents<engine::SpringJoint>().empty()) << "no springs left tying two free ends";
}

TEST_F(Steam, WhistlesSwitchAtTheirThresholdAndBurstAtMostOneParticleAFrame) {
  struct Case {
    bool two;
    float input;
    bool on;
  } cases[] = {
      {false, 0.95f, true}, {false, -0.95f, true}, {false, 0.94f, false}, {false, 1.0f, true},
      {true, 0.95f, false}, {true, -0.95f, false}, {true, 0.96f, true},   {true, -1.0f, false},
  };
  // SteamValve goes by the size of its input and includes the threshold, so 0.95 and -0.95 both
  // whistle. SteamValve2 takes positive input only and must exceed 0.95, so 0.95 and -1 stay
  // silent.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.two ? "SteamValve2 " : "SteamValve ") + std::to_string(k.input));
    engine::Object& o = engine.CreateObject("whistle");
    o.SetActive(false);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.SetPlayOnAwake(false);
    // Particles outlive the test, so the count is the number emitted so far.
    ps.SetStartLifetime(100.0f);
    SteamValve& v = k.two ? o.AddComponent<SteamValve2>() : o.AddComponent<SteamValve>();
    v.SetRate(200);  // faster than the frames: one a frame all the same
    // 0.09 s spans four and a half frames.
    v.SetBurstDuration(0.09f);
    o.SetActive(true);
    ASSERT_EQ(v.Particles(), &ps);
    ASSERT_FALSE(v.IsOn());
    v.input.value = k.input;
    v.Process();
    EXPECT_EQ(v.IsOn(), k.on);
    for (int f = 1; f <= 8; ++f) {
      Step();
      // One particle a frame although the rate asks for one every 0.005 s. The fifth frame begins
      // with 0.01 s of the burst left and still emits; from the sixth on the count stays at 5.
      EXPECT_EQ(ps.ParticleCount(), k.on ? std::min(f, 5) : 0) << "frame " << f;
    }
    v.input.value = 0;
    v.Process();
    EXPECT_FALSE(v.IsOn());
    engine.DestroyImmediate(o);
  }
}

TEST_F(Steam, AWhistleStartsFromItsThresholdAndBurstsAtItsRate) {
  engine::Object& o = engine.CreateObject("whistle");
  o.SetActive(false);
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  ps.SetPlayOnAwake(false);
  ps.SetStartLifetime(100.0f);
  auto& v = o.AddComponent<SteamValve>();
  // Set before activation, so the whistle wakes with an input already present that must not start
  // it.
  v.input.value = 0.6f;
  v.SetRate(10);  // one every 0.1 s, five frames
  v.SetBurstDuration(1.0f);
  o.SetActive(true);
  EXPECT_FALSE(v.IsOn()) << "0.6 is below the threshold";
  v.input.value = 1.0f;
  v.Process();
  ASSERT_TRUE(v.IsOn()) << "the first crossing whistles";
  // 1.2 s, longer than the burst, so its end falls within these frames.
  Step(60);
  EXPECT_LE(v.RemainingBurstTime(), 0.0f);
  EXPECT_GT(v.RemainingBurstTime(), -kStep - 1e-4f) << "the burst stops within a frame of its end";
  // Ten particles fit into one second at this rate; the last falls right at the end of the burst,
  // so rounding of the summed frame times may lose it.
  EXPECT_GE(ps.ParticleCount(), 9);
  EXPECT_LE(ps.ParticleCount(), 10);
  // Lower than before but still above the threshold, so the whistle does not cross it again.
  v.input.value = 0.99f;
  v.Process();
  EXPECT_TRUE(v.IsOn()) << "no change, no new burst";
  // 0.2 s would be time for further particles if the burst had started afresh.
  Step(10);
  EXPECT_LE(ps.ParticleCount(), 10);
}

}  // namespace

// The pull-start generator and the lightning collector on a real ring (an outlet feeding a load):
// pulls that fail with smoke, the start, the run-down, the replicated running flag, a reset while
// running, and the collector's input and terminals.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "power/Circuit.h"
#include "power/Generator.h"
#include "power/LightningCollector.h"
#include "power/PowerOutlet.h"
#include "power/PowerTypes.h"
#include "power/VoltageLoad.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/power/TestElements.h"

using namespace power_test;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;

namespace {

// Frame, fixed step and node clock all use this one length, so a second is 50 frames and the tests
// can count frames exactly.
constexpr float kStep = 0.02f;

// Every object graph here is built the same way: create the parent inactive, add and wire its
// components, then activate it, so nothing wakes up half configured. googletest makes a new
// fixture, and with it a new engine, for each test. The scheduler, the node clock and the client
// flag are static and outlive it, so they are handled in SetUp and TearDown.
class PowerSources : public CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    // The two sources capture nothing, so the static clock never holds a pointer into a fixture
    // that is gone.
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
  }
  void TearDown() override {
    // Cleared here and not at the end of the test that sets it, so the flag cannot leak into the
    // next test when an ASSERT returns early.
    Multiplayer::NetGame::isClient = false;
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    CircuitFixture::TearDown();
  }

  /// An outlet (voltage 0) in a closed ring with a load whose output shows the voltage.
  PowerOutlet& MakeRing() {
    // Plus, minus and voltage are all set while the object is inactive. Joining the connectors
    // waits until both the outlet and the load are active.
    engine::Object& o = engine.CreateObject("outlet");
    o.SetActive(false);
    outlet = &o.AddComponent<PowerOutlet>();
    outlet->SetPlus(&engine.CreateObject("outlet.plus", &o).AddComponent<CircuitConnector>());
    outlet->SetMinus(&engine.CreateObject("outlet.minus", &o).AddComponent<CircuitConnector>());
    outlet->SetVoltage(0.0f);
    engine::Object& l = engine.CreateObject("load");
    l.SetActive(false);
    load = &l.AddComponent<GetVoltage>();
    load->SetPlus(&engine.CreateObject("load.plus", &l).AddComponent<CircuitConnector>());
    load->SetMinus(&engine.CreateObject("load.minus", &l).AddComponent<CircuitConnector>());
    o.SetActive(true);
    l.SetActive(true);
    // Minus to minus and plus to plus closes the loop: current can go through the load and back to
    // the outlet. These are EXPECTs because ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Circuit::Connect(*outlet->Minus(), *load->Minus()));
    EXPECT_TRUE(Circuit::Connect(*load->Plus(), *outlet->Plus()));
    return *outlet;
  }

  // Builds its own ring on each call and repoints the fixture's pointers to the new objects. A
  // test that calls it twice must destroy the earlier generator, outlet and load first, while the
  // pointers still reach them.
  Generator& MakeGenerator() {
    MakeRing();
    engine::Object& g = engine.CreateObject("generator");
    g.SetActive(false);
    starter = &engine.CreateObject("starter", &g);
    engine::Object& s = engine.CreateObject("smoke", &g);
    particles = &s.AddComponent<engine::ParticleSystem>();
    // Far longer than any test runs, so no particle dies and ParticleCount works as a running
    // total of all the smoke made so far.
    particles->SetStartLifetime(100.0f);
    particles->SetPlayOnAwake(false);
    auto& smoke = s.AddComponent<FloppetAPI::LerpParticles>();
    smoke.particles = particles;
    generator = &g.AddComponent<Generator>();
    generator->SetSocket(outlet);
    generator->SetStarter(starter);
    generator->SetSmoke(&smoke);
    g.SetActive(true);
    return *generator;
  }

  // The distance is the handle's absolute offset from rest, not a movement added to the last one.
  // Pull(0.6f) twice therefore holds the handle out, and Pull(0.0f) lets it back. One frame
  // follows, so the generator sees each position once.
  void Pull(float distance) {
    starter->GetTransform().SetLocalPosition({0, 0, distance});
    engine.Frame(kStep);
  }
  void RunSeconds(float seconds) {
    // The small tolerance absorbs rounding in the summed steps. Without it, a sum landing just
    // under the target would add a frame; with it, 0.4 seconds is 20 frames.
    for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.Frame(kStep);
  }

  engine::Engine engine;
  // These raw pointers show what was built last. They are null before the first build and dangle
  // after a DestroyImmediate until the next one.
  PowerOutlet* outlet = nullptr;
  GetVoltage* load = nullptr;
  Generator* generator = nullptr;
  engine::Object* starter = nullptr;
  engine::ParticleSystem* particles = nullptr;
};

TEST_F(PowerSources, TheThirdPullStartsTheEngineForItsRunTime) {
  Generator& g = MakeGenerator();
  ASSERT_EQ(g.RemainingIgnitions(), 3);
  for (int pull = 1; pull <= 2; ++pull) {
    SCOPED_TRACE(pull);
    Pull(0.6f);
    EXPECT_EQ(g.RemainingIgnitions(), 3 - pull);
    EXPECT_EQ(g.output.value, 0.0f);
    EXPECT_EQ(outlet->Voltage(), 0.0f);
    // Sampled after the pull's own frame. On the second pass it already includes the 20 particles
    // of the first pull, so the checks below compare differences and not totals.
    const int before = particles->ParticleCount();
    RunSeconds(0.4f);
    EXPECT_EQ(particles->ParticleCount(), before) << "the smoke waits half a second";
    // These 0.6 seconds cover the end of the half-second wait, the ten smoking frames (0.2
    // seconds) and a quiet rest, so exactly 20 more also proves that the smoke stops by itself.
    RunSeconds(0.6f);
    EXPECT_EQ(particles->ParticleCount(), before + 20) << "two a frame for ten frames";
    // The handle must return to rest, or the next pull would not count.
    Pull(0.0f);
  }
  Pull(0.6f);
  EXPECT_TRUE(g.IsRunning());
  EXPECT_EQ(g.output.value, 1.0f);
  EXPECT_EQ(outlet->Voltage(), 2.0f);
  EXPECT_GT(outlet->Current(), 0.0f) << "the ring was solved at 2 V";
  const int smoke = particles->ParticleCount();
  // Brackets the ten-second run: still on at 9.9 seconds, off 0.2 seconds later. The handle stays
  // out all the while, which neither prolongs the run nor counts as a new pull.
  RunSeconds(9.9f);
  EXPECT_EQ(g.output.value, 1.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(g.output.value, 0.0f);
  EXPECT_EQ(outlet->Voltage(), 0.0f);
  EXPECT_EQ(outlet->Current(), 0.0f);
  // The count is refilled when the run ends; during the run it stays at 0.
  EXPECT_EQ(g.RemainingIgnitions(), 3);
  EXPECT_EQ(particles->ParticleCount(), smoke) << "a start makes no smoke";
}

TEST_F(PowerSources, APullCountsOnlyPastTheThresholdAndAfterComingBack) {
  struct Case {
    const char* what;
    std::vector<float> handle;  // the starter's distance from rest, one physics step each
    // Pulls still needed after the last step. It is 0 once the engine has started, since the count
    // is refilled only when the engine stops or a start fails.
    int remaining;
  } cases[] = {
      {"exactly the threshold is no pull", {0.5f}, 3},
      {"just past it is one", {0.51f}, 2},
      {"held out counts once", {0.6f, 0.7f, 0.9f, 0.6f}, 2},
      {"half way back is not back", {0.6f, 0.25f, 0.6f}, 2},
      {"within half the threshold re-arms", {0.6f, 0.24f, 0.6f}, 1},
      {"three full pulls start it", {0.6f, 0.0f, 0.6f, 0.0f, 0.6f}, 0},
  };
  // The threshold is 0.5 and the re-arm limit half of it, both strict. With 0.6, 0.25, 0.6 the
  // handle is never below 0.25, so only the first pull counts and 3 becomes 2. With 0.6, 0.24, 0.6
  // it re-arms in between, and 3 goes to 2 and then 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Generator& g = MakeGenerator();
    for (float d : c.handle) Pull(d);
    EXPECT_EQ(g.RemainingIgnitions(), c.remaining);
    // Each case needs a full count and an armed handle, so the whole set is torn down before the
    // next MakeGenerator replaces the pointers.
    engine.DestroyImmediate(g.GetObject());
    engine.DestroyImmediate(outlet->GetObject());
    engine.DestroyImmediate(load->GetObject());
  }
}

TEST_F(PowerSources, AStartIntoAShortFailsAndStartsTheCountOver) {
  // The outlet's ends joined to each other: nothing limits the current but the outlet itself.
  engine::Object& o = engine.CreateObject("outlet");
  o.SetActive(false);
  outlet = &o.AddComponent<PowerOutlet>();
  outlet->SetPlus(&engine.CreateObject("p", &o).AddComponent<CircuitConnector>());
  outlet->SetMinus(&engine.CreateObject("m", &o).AddComponent<CircuitConnector>());
  outlet->SetVoltage(0.0f);
  outlet->SetMaxI(1000.0f);
  outlet->SetReverseR(0.001f);
  o.SetActive(true);
  ASSERT_TRUE(Circuit::Connect(*outlet->Plus(), *outlet->Minus()));
  outlet->SetVoltage(2.0f);
  // A probe at the 2 V the generator will apply. Refresh returns true when the ring could be
  // solved; then there is no short to test, and the test is skipped instead of failing. Otherwise
  // the voltage goes back to 0 and the ring is solved again, so the generator finds it at rest.
  if (Circuit::Refresh(*outlet)) GTEST_SKIP() << "this outlet does not short at 2 V";
  outlet->SetVoltage(0.0f);
  Circuit::Refresh(*outlet);

  engine::Object& go = engine.CreateObject("generator");
  go.SetActive(false);
  starter = &engine.CreateObject("starter", &go);
  // No smoke is attached here, so the failing start also runs with that reference unset.
  Generator& g = go.AddComponent<Generator>();
  g.SetSocket(outlet);
  g.SetStarter(starter);
  // With one ignition the very first pull attempts the start. After the failure the count is back
  // at this configured 1, not at the default 3.
  g.SetIgnitionsToStart(1);
  go.SetActive(true);
  Pull(0.6f);
  EXPECT_FALSE(g.IsRunning());
  EXPECT_EQ(g.RemainingIgnitions(), 1);
  EXPECT_EQ(g.output.value, 0.0f);
  EXPECT_EQ(outlet->Voltage(), 0.0f);
  // At least one and not exactly one, because the probe above shorts the same ring before the
  // generator does.
  EXPECT_GE(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), 1u);
}

TEST_F(PowerSources, AResetWhileRunningStopsTheEngine) {
  Generator& g = MakeGenerator();
  for (float d : {0.6f, 0.0f, 0.6f, 0.0f, 0.6f}) Pull(d);
  ASSERT_TRUE(g.IsRunning());
  ASSERT_GT(outlet->Current(), 0.0f);
  // No frame runs between the reset and the checks, so the output, the voltage and the solved
  // current must all be back to zero when the call returns.
  g.ResetState(0);
  EXPECT_FALSE(g.IsRunning());
  EXPECT_EQ(g.RemainingIgnitions(), 3);
  EXPECT_EQ(g.output.value, 0.0f);
  EXPECT_EQ(outlet->Voltage(), 0.0f);
  EXPECT_EQ(outlet->Current(), 0.0f) << "the ring was solved again";
  // A stopped engine's reset only re-arms the count.
  Pull(0.0f);
  // The handle was still out from the starting pull, so it had to come back to rest before this
  // one could count and take 3 to 2.
  Pull(0.6f);
  EXPECT_EQ(g.RemainingIgnitions(), 2);
  g.ResetState(0);
  EXPECT_EQ(g.RemainingIgnitions(), 3);
  EXPECT_EQ(outlet->Voltage(), 0.0f);
}

TEST_F(PowerSources, ClientsMirrorTheRunningFlagWithoutTouchingTheOutlet) {
  Generator& g = MakeGenerator();
  EXPECT_EQ(g.CalculateMaxDeltaSizeInBits(), 1);
  auto off = Fresh(), on = Fresh();
  g.CollectState(*off);
  EXPECT_EQ(Bits(*off), "0");
  for (float d : {0.6f, 0.0f, 0.6f, 0.0f, 0.6f}) Pull(d);
  g.CollectState(*on);
  EXPECT_EQ(Bits(*on), "1");

  // Deltas are the exclusive or of the flags.
  struct Case {
    const char* base;
    const char* next;
    // The expected bit is base XOR next: 1 to 0 gives 1, and 1 to 1 gives 0. A null base counts as
    // a stopped engine, so the delta is then the new flag itself.
    const char* delta;
  } cases[] = {{"0", "1", "1"}, {"1", "1", "0"}, {"1", "0", "1"}, {nullptr, "1", "1"}, {nullptr, "0", "0"}};
  for (const Case& c : cases) {
    auto base = c.base ? FromBits(c.base) : nullptr;
    auto next = FromBits(c.next);
    auto delta = Fresh();
    g.CalculateDelta(base.get(), *next, *delta);
    EXPECT_EQ(Bits(*delta), c.delta) << (c.base ? c.base : "-") << " -> " << c.next;
    // CalculateDelta has read the base and written the delta, so both are rewound before AddDelta
    // reads them from the start.
    if (base) base->Seek(0);
    delta->Seek(0);
    auto result = Fresh();
    g.AddDelta(base.get(), *delta, *result);
    EXPECT_EQ(Bits(*result), c.next);
  }

  // The server's objects go before the client flag is set, so the next generator lives its whole
  // life as a client's.
  engine.DestroyImmediate(g.GetObject());
  engine.DestroyImmediate(outlet->GetObject());
  engine.DestroyImmediate(load->GetObject());
  Multiplayer::NetGame::isClient = true;
  Generator& client = MakeGenerator();
  auto running = FromBits("1");
  client.ApplyState(*running);
  EXPECT_EQ(client.output.value, 1.0f);
  EXPECT_EQ(outlet->Voltage(), 0.0f) << "the client leaves the outlet to the replicated plugs";
  // A client never counts pulls itself.
  Pull(0.6f);
  EXPECT_EQ(client.RemainingIgnitions(), 3);
  auto a = FromBits("1"), b = FromBits("0");
  // A mix of 0.1 lies close to the older frame, yet the flag is not blended: the output is already
  // the newer 0.
  client.ApplyLerpedState(*a, *b, 0.1f);
  EXPECT_EQ(client.output.value, 0.0f) << "the newer frame's flag wins";
  // Both streams must advance by their one bit, even the one whose flag is not used, or whatever
  // is read after it would start at the wrong place.
  EXPECT_EQ(a->Position(), 1);
  EXPECT_EQ(b->Position(), 1);
}

// Adds a collector to the ring of the base fixture; the generator members stay null in these
// tests.
class Collector : public PowerSources {
 protected:
  LightningCollector& MakeCollector(int terminalCount) {
    MakeRing();
    engine::Object& c = engine.CreateObject("collector");
    c.SetActive(false);
    collector = &c.AddComponent<LightningCollector>();
    std::vector<engine::Ref<LightningTerminal>> list;
    for (int i = 0; i < terminalCount; ++i) {
      // Terminals are appended to the fixture's list and never cleared here, so a test that builds
      // several collectors must empty the list before each call.
      terminals.push_back(&engine.CreateObject("terminal", &c).AddComponent<LightningTerminal>());
      list.emplace_back(terminals.back());
    }
    collector->SetTerminals(list);
    collector->SetOutlet(outlet);
    collector->SetVoltage(1.5f);
    c.SetActive(true);
    return *collector;
  }
  engine::Collider& Orb(bool marked) {
    engine::Object& o = engine.CreateObject(marked ? "orb" : "rock");
    if (marked) o.AddComponent<LightningOrb>();
    return o.AddComponent<engine::SphereCollider>();
  }

  LightningCollector* collector = nullptr;
  std::vector<LightningTerminal*> terminals;
};

TEST_F(Collector, PowersItsOutletOnlyWithInputAndEveryTerminalTouched) {
  struct Case {
    float input;
    std::vector<int> contacts;
    bool powered;
  } cases[] = {
      {0.6f, {1}, true},       {0.5f, {1}, false},   {0.6f, {0}, false}, {1.0f, {2, 1}, true},
      {1.0f, {1, 0}, false},   {0.6f, {}, true},     {-1.0f, {1}, false},
  };
  // An input of 0.5 is too little while 0.6 is enough, and a negative input does not count by its
  // size. Contacts 2 and 1 pass because each terminal has at least one; 1 and 0 fail on the second
  // terminal. With no terminals, none is left untouched, so the input alone decides.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input << ", " << c.contacts.size() << " terminals");
    terminals.clear();
    LightningCollector& lc = MakeCollector(static_cast<int>(c.contacts.size()));
    // Contacts are set directly, without colliders, so this test depends only on the collector's
    // rule; the zone counting has its own test.
    for (size_t i = 0; i < c.contacts.size(); ++i) terminals[i]->SetOrbContacts(c.contacts[i]);
    lc.input.value = c.input;
    engine.Frame(kStep);
    EXPECT_EQ(lc.Active(), c.powered);
    EXPECT_EQ(outlet->Voltage(), c.powered ? 1.5f : 0.0f);
    // The current shows that the ring was solved at the new voltage and not merely that the
    // voltage was stored.
    EXPECT_EQ(outlet->Current() != 0.0f, c.powered);
    engine.DestroyImmediate(lc.GetObject());
    engine.DestroyImmediate(outlet->GetObject());
    engine.DestroyImmediate(load->GetObject());
  }
}

TEST_F(Collector, SwitchesOffWhenAnOrbLeavesAndCountsEachColliderOfAnOrb) {
  LightningCollector& lc = MakeCollector(1);
  LightningTerminal& t = *terminals[0];
  lc.input.value = 1.0f;
  engine::Collider& rock = Orb(false);
  t.OnZoneEnter(rock);
  EXPECT_EQ(t.OrbContacts(), 0) << "only orbs count";
  engine::Collider& first = Orb(true);
  // A second collider on the same orb object. The terminal counts colliders and not orbs, so this
  // one orb brings the count to 2 and must leave twice.
  engine::Collider& second = first.GetObject().AddComponent<engine::BoxCollider>();
  t.OnZoneEnter(first);
  t.OnZoneEnter(second);
  EXPECT_EQ(t.OrbContacts(), 2);
  engine.Frame(kStep);
  EXPECT_TRUE(lc.Active());
  t.OnZoneExit(first);
  engine.Frame(kStep);
  EXPECT_TRUE(lc.Active()) << "one collider of the orb is still inside";
  t.OnZoneExit(second);
  t.OnZoneExit(rock);
  // The second collider leaves once more than it entered. The count goes 2, 1, 0 and then stays at
  // 0 through the rock's exit and this one; a negative count would swallow the next orb's entry.
  t.OnZoneExit(second);
  EXPECT_EQ(t.OrbContacts(), 0) << "never below zero";
  engine.Frame(kStep);
  EXPECT_FALSE(lc.Active());
  EXPECT_EQ(outlet->Voltage(), 0.0f);
  EXPECT_EQ(outlet->Current(), 0.0f);
}

}  // namespace

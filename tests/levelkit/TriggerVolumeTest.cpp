// The graph's zone: counting of matching colliders (first in occupies, last out empties),
// what matches by default (the figures' own colliders), colliders that go away inside, the
// replicated one-bit flag running the actions only on transitions, and its start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Floppet.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/TriggerVolume.h"
#include "multiplayer/NetIdentity.h"
#include "levelkit/figures/FigureHelpers.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Two spots inside the zone, apart so the bodies never touch each other.
const engine::Vector3 kInside{-0.5f, 0, 0};
// The zone reaches from -1 to 1 on each axis. A 0.3 wide body here covers 0.35 to 0.65 in x and
// one at kInside covers -0.65 to -0.35, so both fit with a gap of 0.7 between them.
const engine::Vector3 kInside2{0.5f, 0, 0};
const engine::Vector3 kOutside{20, 0, 0};

// Builds zones, bodies and switchable objects for the cases. Some cases move bodies and let
// physics report entries and exits; others call the zone's handlers directly to control exactly
// what it hears. Switched objects reveal whether the zone's actions ran.
class TriggerVolumeTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    RegisterLevelKitFigureTypes();
  }
  // The figure list and the two query hooks are static, so whatever a test leaves in them would
  // still be there for the next one.
  void TearDown() override {
    Floppet::all.clear();
    FigureQueries::isFigureCollider = nullptr;
    FigureQueries::isGrabbedAny = nullptr;
    JointFixture::TearDown();
  }

  /// A 2 x 2 x 2 zone at the origin, inactive until the case has set it up.
  TriggerVolume& Volume() {
    // Switched off before the components are added, so that the zone does not start with default
    // settings. Cases that only ask Matches or exchange state never activate it.
    engine::Object& o = engine.CreateObject("V");
    o.SetActive(false);
    o.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
    o.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    return o.AddComponent<TriggerVolume>();
  }
  /// A small body without gravity, outside the zone.
  engine::Object& Thing(const char* name) {
    // Has no Floppet, so a zone with nothing chosen ignores it; cases that want it counted list it
    // in additionalColliders.
    engine::Object& o = Body(kOutside, false, false, name);
    o.GetComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    return o;
  }
  /// A figure: the Floppet and its own collider on one object.
  engine::Object& Figure(const char* name) {
    engine::Object& o = Thing(name);
    o.AddComponent<Floppet>();
    return o;
  }
  // Places the body directly and then runs two physics steps, so that the zone has heard of the
  // entry or exit by the time the caller checks it.
  void Move(engine::Object& o, const engine::Vector3& p) {
    o.GetTransform().SetPosition(p);
    Steps(2);
  }
  // The start state should be the opposite of what the action under test does: a lamp starts off
  // to be switched on by an entry, a fan starts on to be switched off by an exit.
  engine::Object& Switched(const char* name, bool active) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(active);
    return o;
  }
};

// In the first case the count goes 1, 2, 1, 0, so the zone stays occupied when a leaves and
// empties when b does. Without counting, the exit of a empties it at once although b is still
// inside, and the later exit of b changes nothing.
TEST_F(TriggerVolumeTest, CountingKeepsTheZoneOccupiedUntilTheLastMatchingColliderLeaves) {
  struct Walk {
    int who;  // 0 or 1
    bool in;
    bool occupied;
  };
  struct Case {
    const char* what;
    bool track;
    std::vector<Walk> moves;
  };
  const Case cases[] = {
      {"counting", true, {{0, true, true}, {1, true, true}, {0, false, true}, {1, false, false}}},
      {"counting, the first back in again", true, {{0, true, true}, {1, true, true}, {1, false, true}, {0, false, false}, {0, true, true}}},
      {"not counting", false, {{0, true, true}, {1, true, true}, {0, false, false}, {1, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriggerVolume& v = Volume();
    engine::Object& a = Thing("a");
    engine::Object& b = Thing("b");
    v.additionalColliders = {engine::Ref<engine::Object>(&a), engine::Ref<engine::Object>(&b)};
    v.trackColliders = c.track;
    // Neither value is 0 or 1, so a match shows that the output came from these fields and not
    // from the defaults.
    v.outputValueInside = 0.75f;
    v.outputValueOutside = 0.25f;
    engine::Object& lamp = Switched("lamp", false);
    engine::Object& fan = Switched("fan", true);
    v.activateOnEnter = {engine::Ref<engine::Object>(&lamp)};
    v.deactivateOnExit = {engine::Ref<engine::Object>(&fan)};
    Activate(v);
    // The first frame runs the zone's start-up, which writes the outside value; it should be over
    // before the first move.
    engine.Frame();
    for (size_t i = 0; i < c.moves.size(); ++i) {
      const auto& m = c.moves[i];
      Move(m.who == 0 ? a : b, m.in ? (m.who == 0 ? kInside : kInside2) : kOutside);
      SCOPED_TRACE(testing::Message() << "move " << i);
      EXPECT_EQ(v.isActive, m.occupied);
      EXPECT_FLOAT_EQ(v.output.value, m.occupied ? 0.75f : 0.25f);
      EXPECT_TRUE(lamp.ActiveSelf()) << "switched on by the first entry and left on";
      // Nothing switches the fan back on, so in an occupied zone its state is only known at the
      // first move, before any exit. In the second case the last move occupies the zone again with
      // the fan already off.
      if (!m.occupied) {
        EXPECT_FALSE(fan.ActiveSelf());
      } else if (i == 0) {
        EXPECT_TRUE(fan.ActiveSelf());
      }
    }
    // The next case builds objects with the same names at the same places, so these must be gone
    // before it starts.
    for (engine::Object* o : {&v.GetObject(), &a, &b, &lamp, &fan}) engine.Destroy(*o);
    engine.Step();
  }
}

TEST_F(TriggerVolumeTest, WhatMatchesWithAndWithoutAChosenCollider) {
  TriggerVolume& any = Volume();  // nothing chosen: the figures
  Activate(any);
  engine::Object& crate = Thing("crate");
  engine::Object& figure = Figure("figure");
  // The child has a collider of its own below the crate, to tell a match on one collider from a
  // match on an object and what lies below it.
  engine::Object& child = engine.CreateObject("child", &crate);
  auto& childBox = child.AddComponent<engine::BoxCollider>();
  auto* crateBox = crate.GetComponent<engine::BoxCollider>();
  auto* figureBox = figure.GetComponent<engine::BoxCollider>();

  EXPECT_FALSE(any.Matches(*crateBox));
  EXPECT_TRUE(any.Matches(*figureBox));
  Move(crate, kInside);
  EXPECT_FALSE(any.isActive) << "a crate does not occupy a players' zone";
  Move(figure, kInside2);
  EXPECT_TRUE(any.isActive);

  TriggerVolume& chosen = Volume();
  chosen.colliderToCheckFor.Reset(crateBox);
  EXPECT_TRUE(chosen.Matches(*crateBox));
  EXPECT_FALSE(chosen.Matches(childBox)) << "only that collider";
  EXPECT_FALSE(chosen.Matches(*figureBox)) << "a chosen collider replaces the players";
  // The list adds to the chosen collider and works by object: the child's box now matches because
  // its parent is listed, though it was refused two checks earlier.
  chosen.additionalColliders = {engine::Ref<engine::Object>(&crate)};
  EXPECT_TRUE(chosen.Matches(childBox)) << "below an additional object";
}

// Takes a counted collider away in four ways without moving it out. With two inside and one moved
// out the count is 1, so the zone can only empty if the disappearance is noticed.
TEST_F(TriggerVolumeTest, ACountedColliderThatGoesAwayInsideLeavesTheZone) {
  enum class Gone { ColliderOff, ObjectOff, Destroyed, FigureDestroyed };
  for (Gone how : {Gone::ColliderOff, Gone::ObjectOff, Gone::Destroyed, Gone::FigureDestroyed}) {
    SCOPED_TRACE(int(how));
    TriggerVolume& v = Volume();
    engine::Object& fan = Switched("fan", true);
    v.deactivateOnExit = {engine::Ref<engine::Object>(&fan)};
    Activate(v);
    engine::Object& stays = Figure("stays");
    engine::Object& goes = Figure("goes");
    Move(stays, kInside);
    Move(goes, kInside2);
    // trackColliders is not set here, so this also shows that a zone counts by default.
    ASSERT_EQ(v.colliderCount, 2);
    Move(stays, kOutside);
    ASSERT_TRUE(v.isActive);
    switch (how) {
      case Gone::ColliderOff: goes.GetComponent<engine::BoxCollider>()->SetEnabled(false); break;
      case Gone::ObjectOff: goes.SetActive(false); break;
      case Gone::Destroyed: engine.Destroy(goes); break;
      case Gone::FigureDestroyed:
        // The figure leaves the figure list before its collider goes: it no longer matches.
        engine.DestroyImmediate(*goes.GetComponent<Floppet>());
        // Makes sure the case tests what it claims: the collider was counted on entry but fails
        // Matches now, so its exit must be taken off by what was counted, not by asking Matches
        // again.
        ASSERT_FALSE(v.Matches(*goes.GetComponent<engine::BoxCollider>()));
        engine.Destroy(goes);
        break;
    }
    Steps(2);
    EXPECT_FALSE(v.isActive);
    EXPECT_EQ(v.colliderCount, 0);
    // Shows that a disappearance runs the exit actions like an ordinary exit, not just the count.
    EXPECT_FALSE(fan.ActiveSelf());
    // The zone still counts afresh afterwards.
    Move(stays, kInside);
    EXPECT_TRUE(v.isActive);
    EXPECT_EQ(v.colliderCount, 1);
    for (engine::Object* o : {&v.GetObject(), &fan, &stays}) engine.Destroy(*o);
    // In the other two cases the object has already been destroyed and must not be touched again.
    if (how == Gone::ColliderOff || how == Gone::ObjectOff) engine.Destroy(goes);
    engine.Step();
  }
}

TEST_F(TriggerVolumeTest, ExitsOfCollidersThatEnteredBeforeTheZoneListened) {
  // Entered while the zone's node was off (or before a client took its state): a zone that does
  // not count still empties on their exit; a counting one has nothing to take off.
  for (bool track : {false, true}) {
    SCOPED_TRACE(track);
    TriggerVolume& v = Volume();
    engine::Object& crate = Thing("crate");
    v.additionalColliders = {engine::Ref<engine::Object>(&crate)};
    v.trackColliders = track;
    Activate(v);
    // Sets the zone active without any collider being counted, as if the entry had happened
    // unheard.
    v.ApplyFlag(true);
    v.OnZoneExit(*crate.GetComponent<engine::BoxCollider>());
    // Without counting, a matching exit is enough to empty the zone. With counting, the crate was
    // never counted, so the zone stays active and the count stays at 0 instead of going negative.
    EXPECT_EQ(v.isActive, track);
    EXPECT_EQ(v.colliderCount, 0);
    engine::Object& other = Thing("other");
    // Raised again because the pass without counting has just emptied the zone.
    v.ApplyFlag(true);
    v.OnZoneExit(*other.GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(v.isActive) << "a collider that does not match never empties it";
  }
}

TEST_F(TriggerVolumeTest, ACountingZoneSwitchedOffAndOnCountsAfresh) {
  // While the zone is off it hears no exits: on again, it must not wait for one.
  TriggerVolume& v = Volume();
  engine::Object& crate = Thing("crate");
  v.additionalColliders = {engine::Ref<engine::Object>(&crate)};
  v.trackColliders = true;
  Activate(v);
  auto& collider = *crate.GetComponent<engine::BoxCollider>();
  v.OnZoneEnter(collider);
  EXPECT_EQ(v.colliderCount, 1);
  // No exit is reported for the crate, so a count kept across the switch would reach 2 on the next
  // entry and one exit would leave the zone occupied.
  v.GetObject().SetActive(false);
  v.GetObject().SetActive(true);
  EXPECT_EQ(v.colliderCount, 0);
  v.OnZoneEnter(collider);
  EXPECT_EQ(v.colliderCount, 1);
  v.OnZoneExit(collider);
  EXPECT_FALSE(v.isActive) << "one in, one out: empty again";
}

TEST_F(TriggerVolumeTest, AnExitRunsTheExitActionsOnce) {
  // Seen through the empty entry's error: one exit, one line, counting or not.
  for (bool track : {false, true}) {
    SCOPED_TRACE(track);
    TriggerVolume& v = Volume();
    engine::Object& crate = Thing("crate");
    v.additionalColliders = {engine::Ref<engine::Object>(&crate)};
    // An empty entry logs an error each time the list is run, which turns the number of errors
    // into the number of runs.
    v.deactivateOnExit = {engine::Ref<engine::Object>()};
    v.trackColliders = track;
    Activate(v);
    auto& collider = *crate.GetComponent<engine::BoxCollider>();
    v.OnZoneEnter(collider);
    ASSERT_TRUE(v.isActive);
    // Starts after the entry, so only lines from the exit are counted.
    engine::LogCapture log;
    v.OnZoneExit(collider);
    EXPECT_FALSE(v.isActive);
    int errors = 0;
    for (const engine::LogEntry& e : log.Entries())
      errors += e.level == engine::LogLevel::Error && e.text.find("Trigger Volume error") != std::string::npos;
    EXPECT_EQ(errors, 1);
  }
}

// An action may run only when the received flag differs from the zone's own: active and receiving
// false runs the exit, inactive and receiving true runs the entry, and equal values switch
// nothing.
TEST_F(TriggerVolumeTest, TheReplicatedFlagRunsTheActionsOnTransitionsOnly) {
  struct Case {
    bool activeBefore;
    bool received;
    bool exitRuns;   // the fan goes off
    bool enterRuns;  // the lamp comes on
  };
  for (const Case& c : {Case{true, false, true, false}, Case{true, true, false, false}, Case{false, true, false, true},
                        Case{false, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "active " << c.activeBefore << ", received " << c.received);
    TriggerVolume& host = Volume();
    TriggerVolume& client = Volume();
    engine::Object& lamp = Switched("lamp", false);
    engine::Object& fan = Switched("fan", true);
    client.activateOnEnter = {engine::Ref<engine::Object>(&lamp)};
    client.deactivateOnExit = {engine::Ref<engine::Object>(&fan)};
    // Written directly, with the output to match, so that preparing the start state runs no
    // actions itself.
    client.isActive = c.activeBefore;
    client.output.value = c.activeBefore ? 1.0f : 0.0f;
    host.isActive = c.received;

    auto state = Multiplayer::TestUtil::Fresh();
    host.CollectState(*state);
    EXPECT_EQ(state->LengthBits(), 1);
    // Back to the start, so that the client reads the very bit the host has just written.
    state->Seek(0);
    client.ApplyState(*state);
    EXPECT_EQ(client.isActive, c.received);
    EXPECT_FLOAT_EQ(client.output.value, c.received ? 1.0f : 0.0f);
    EXPECT_EQ(!fan.ActiveSelf(), c.exitRuns);
    EXPECT_EQ(lamp.ActiveSelf(), c.enterRuns);
  }
}

TEST_F(TriggerVolumeTest, StartsAtTheOutsideValueAndLogsEmptyEntries) {
  TriggerVolume& v = Volume();
  v.outputValueOutside = 0.4f;
  v.runExitLogicAtStartup = true;
  engine::Object& fan = Switched("fan", true);
  v.deactivateOnExit = {engine::Ref<engine::Object>(&fan), engine::Ref<engine::Object>()};
  // Must exist before Activate and the first frame, since the start-up exit logs the empty entry.
  engine::LogCapture log;
  Activate(v);
  // Activation alone does not write the outside value; it appears with the first frame.
  EXPECT_FLOAT_EQ(v.output.value, 0);
  engine.Frame();
  EXPECT_FLOAT_EQ(v.output.value, 0.4f);
  EXPECT_FALSE(fan.ActiveSelf()) << "the exit actions ran before the first frame";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Trigger Volume error @ Object V"));

  TriggerVolume& quiet = Volume();
  engine::Object& lamp = Switched("lamp", true);
  quiet.deactivateOnExit = {engine::Ref<engine::Object>(&lamp)};
  Activate(quiet);
  engine.Frame();
  EXPECT_TRUE(lamp.ActiveSelf()) << "without runExitLogicAtStartup nothing is switched";
}

// Needs no collider, because only the flag is replicated and the randomiser sets it directly.
void BuildVolume(engine::Object& o) {
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 7;
  o.AddComponent<TriggerVolume>();
}
// Half of the calls change nothing; the others draw again, so a call sets true or false with a
// chance of a quarter each. Unchanged rounds matter too, as they must not alter the copy.
void RandomiseVolume(engine::Object& o, engine::Random& rng) {
  if (rng.Value() < 0.5f) o.GetComponent<TriggerVolume>()->isActive = rng.Value() < 0.5f;
}
// Compares the flag alone, the single bit that CollectState writes.
bool SameVolume(engine::Object& a, engine::Object& b) {
  return a.GetComponent<TriggerVolume>()->isActive == b.GetComponent<TriggerVolume>()->isActive;
}
// The initialiser makes the call during static initialisation, so the harness has the entry before
// any test runs; the constant only serves to trigger it.
const bool registeredVolume =
    Multiplayer::TestUtil::ReplicationHarness::Register({"TriggerVolume", BuildVolume, RandomiseVolume, SameVolume, 60});

}  // namespace

// The simpler zone and contact sensors and the pressure plates: the plates' hysteresis band and
// their one switch per holdState, the contact sensor's count and log lines, the timed trigger's
// countdown, and the latching player sensors.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/PressurePlate.h"
#include "levelkit/ZoneSensors.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Calls the sensors' zone, contact and frame handlers directly, so no physics has to be simulated
// and each step has a known place in time. Plates are driven by moving the sensor object before a
// tick, the other sensors by handing them colliders or contacts. The results are read from output
// signals, flags or the active state of a controlled object. The figure check is a static hook
// shared by all tests, so it is cleared after each one.
class ZoneSensorsTest : public LevelKitFixture {
 protected:
  void TearDown() override {
    // The hook set in PlayerSensorsLatchOn refers to a local of that test, so it must not stay
    // installed once the test is over.
    FigureQueries::isFigureCollider = nullptr;
    LevelKitFixture::TearDown();
  }
  engine::Collider& ColliderOn(const char* name, const char* tag = "") {
    engine::Object& o = engine.CreateObject(name);
    o.SetTag(tag);
    return o.AddComponent<engine::BoxCollider>();
  }
};

// Frames are 0.25 s (the fixture's clock).
struct PlateFrame {
  // Local height of the sensor, set before the frame's tick.
  float y;
  bool on;  // after the frame
};

// A plate goes on below 0.06 and off above 0.12, and keeps its state in between or exactly at
// either limit. After a switch the next one waits 1 s, which is four frames: on at frame 0, raised
// from frame 1, off at frame 4. The first press is not delayed. The band and threshold rows run on
// for at least four frames after the press, so there it is the height, not the wait, that keeps
// the plate on.
TEST_F(ZoneSensorsTest, PlatesSwitchAcrossTheBandAtMostOncePerHoldState) {
  struct Case {
    const char* what;
    std::vector<PlateFrame> frames;
  };
  const Case cases[] = {
      {"pressed, released at 0.5 s: off once 1 s has passed since it went on",
       {{0.05f, true}, {0.13f, true}, {0.13f, true}, {0.13f, true}, {0.13f, false}}},
      {"inside the band nothing switches",
       {{0.09f, false}, {0.05f, true}, {0.09f, true}, {0.09f, true}, {0.09f, true}, {0.09f, true}, {0.11f, true}}},
      {"exactly at the thresholds nothing switches", {{0.06f, false}, {0.05f, true}, {0.12f, true}, {0.12f, true}, {0.12f, true}, {0.12f, true}}},
      {"pressed again too soon after a release waits",
       {{0.05f, true}, {0.13f, true}, {0.13f, true}, {0.13f, true}, {0.13f, false}, {0.05f, false}, {0.05f, false}, {0.05f, false}, {0.05f, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& plate = engine.CreateObject("plate");
    engine::Object& sensor = engine.CreateObject("sensor", &plate);
    auto& body = sensor.AddComponent<engine::RigidBody>();
    // Read before OnFirstFrame, which lowers the threshold to a tenth.
    const float sleep = body.SleepThreshold();
    auto& signal = plate.AddComponent<PressurePlate2>();
    auto& flag = plate.AddComponent<PressurePlate>();
    signal.sensor.Reset(&sensor);
    flag.sensor.Reset(&sensor);
    int changes = 0;
    // Subscribed before the first tick, so that a press in frame 0 is counted. The last row has
    // three switches: on, off and on again.
    signal.Subscribe([&](float) { ++changes; });
    signal.OnFirstFrame();
    EXPECT_FLOAT_EQ(body.SleepThreshold(), sleep * 0.1f) << "the plate reacts to small loads";
    int expectedChanges = 0;
    bool was = false;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i);
      // One sensor drives both plates, so the signal and the flag have to switch in the same
      // frame.
      sensor.GetTransform().SetLocalPosition({0, c.frames[i].y, 0});
      signal.FrameTick();
      flag.FrameTick();
      EXPECT_EQ(signal.value, c.frames[i].on ? 1.0f : 0.0f);
      EXPECT_EQ(flag.isPressed, c.frames[i].on);
      if (c.frames[i].on != was) ++expectedChanges;
      was = c.frames[i].on;
    }
    EXPECT_EQ(changes, expectedChanges) << "listeners hear each switch once";
    engine.DestroyImmediate(plate);
  }
}

TEST_F(ZoneSensorsTest, ContactSignalCountsMatchingContactsAndLogs) {
  struct Case {
    bool oneShot;
    float afterFirstExit;
    float afterLastExit;
  };
  for (const Case& c : {Case{false, 1, 0}, Case{true, 1, 1}}) {
    SCOPED_TRACE(c.oneShot);
    engine::Object& o = engine.CreateObject("sensor");
    auto& s = o.AddComponent<ContactSignal>();
    engine::Object& crate = engine.CreateObject("crate");
    // The lid is not listed itself; its contacts count because its parent crate is.
    engine::Object& lid = engine.CreateObject("lid", &crate);
    engine::Object& other = engine.CreateObject("other");
    s.contactObjects = {engine::Ref<engine::Object>(&crate)};
    s.OneShotOn = c.oneShot;
    engine::Contact withCrate, withLid, withOther;
    withCrate.object = &crate;
    withLid.object = &lid;
    withOther.object = &other;
    // A new capture for each case: the first case logs OCEx, which a shared capture would still
    // hold when the second expects none.
    engine::LogCapture log;
    s.OnContactEnter(withOther);
    EXPECT_EQ(s.contacts, 0);
    EXPECT_FLOAT_EQ(s.value.value, 0);
    s.OnContactEnter(withCrate);
    s.OnContactEnter(withLid);
    EXPECT_EQ(s.contacts, 2);
    EXPECT_FLOAT_EQ(s.value.value, 1);
    EXPECT_TRUE(log.Contains("OCEn"));
    // An exit of an object that never counted must leave the count at 2. If it were subtracted,
    // the lid's exit would already bring the count to 0 and switch the value off.
    s.OnContactExit(withOther);
    s.OnContactExit(withLid);
    EXPECT_FLOAT_EQ(s.value.value, c.afterFirstExit);
    EXPECT_FALSE(log.Contains("OCEx"));
    s.OnContactExit(withCrate);
    // The count falls to 0 in the one-shot case as well; only the value stays on.
    EXPECT_EQ(s.contacts, 0);
    EXPECT_FLOAT_EQ(s.value.value, c.afterLastExit);
    EXPECT_EQ(log.Contains("OCEx"), !c.oneShot);
    for (engine::Object* x : {&o, &crate, &other}) engine.DestroyImmediate(*x);
  }
}

// With enableTime 1 the target stays on for four frames after an entry. The second entry comes at
// 0.5 s left and sets the countdown back to 1, so three ticks leave 0.25 s and the fourth reaches
// 0. Frames of 0.25 s are exact in binary, so no rounding shifts the last one.
TEST_F(ZoneSensorsTest, TimedTriggerCountsDownFromEachEntry) {
  engine::Object& o = engine.CreateObject("timer");
  auto& t = o.AddComponent<EnableTimedTrigger>();
  engine::Object& target = engine.CreateObject("target");
  target.SetActive(false);
  t.triggerToControl.Reset(&target);
  t.enableTime = 1;
  target.SetActive(true);
  t.FrameTick();
  t.FrameTick();
  EXPECT_TRUE(target.ActiveSelf()) << "nobody entered yet: the timer leaves it as the scene set it";
  target.SetActive(false);
  engine::Collider& crate = ColliderOn("crate");
  engine::Collider& player = ColliderOn("player", "Player");
  t.OnZoneEnter(crate);
  EXPECT_FALSE(target.ActiveSelf()) << "only players";
  t.OnZoneEnter(player);
  EXPECT_TRUE(target.ActiveSelf());
  t.FrameTick();
  t.FrameTick();  // 0.5 s left
  t.OnZoneEnter(player);
  EXPECT_FLOAT_EQ(t.enableCountdown, 1) << "a second entry restarts the countdown";
  for (int i = 0; i < 3; ++i) t.FrameTick();
  EXPECT_TRUE(target.ActiveSelf());
  t.FrameTick();
  EXPECT_FALSE(target.ActiveSelf()) << "off when the countdown reaches 0";
  // Entered again so that the target is on, with its countdown running, when the reset comes.
  t.OnZoneEnter(player);
  t.ResetState(0);
  EXPECT_FALSE(target.ActiveSelf()) << "a reset switches it off";
}

TEST_F(ZoneSensorsTest, PlayerSensorsLatchOn) {
  engine::Collider& crate = ColliderOn("crate", "Crate");
  engine::Collider& player = ColliderOn("player", "Player");
  FigureQueries::isFigureCollider = [&](const engine::Collider& c) { return &c == &player; };

  auto& trigger = engine.CreateObject("t").AddComponent<SignalTrigger>();
  trigger.OnZoneEnter(crate);
  EXPECT_FLOAT_EQ(trigger.output.value, 0);
  trigger.OnZoneEnter(player);
  trigger.OnZoneExit(player);
  EXPECT_FLOAT_EQ(trigger.output.value, 1) << "never returns to 0";

  auto& detect = engine.CreateObject("d").AddComponent<CollisionScriptDetectPlayer1>();
  // This entry is not remembered: once checking has begun the output is still 0, until the player
  // enters again.
  detect.OnZoneEnter(player);
  EXPECT_FLOAT_EQ(detect.playerEntered.value, 0) << "not checking yet";
  // A single tick with 0.5 is enough to start checking, although a signal's boolValue reads 0.5 as
  // off.
  detect.startChecking.value = 0.5f;
  detect.FrameTick();
  detect.startChecking.value = 0;
  detect.FrameTick();
  EXPECT_TRUE(detect.checkingNow) << "never cleared";
  detect.OnZoneEnter(crate);
  EXPECT_FLOAT_EQ(detect.playerEntered.value, 0);
  detect.OnZoneEnter(player);
  EXPECT_FLOAT_EQ(detect.playerEntered.value, 1);

  auto& always = engine.CreateObject("a").AddComponent<CollisionScriptDetectPlayer1>();
  // With alwaysCheck the entry counts at once, without a start signal or a tick before it.
  always.alwaysCheck = true;
  always.OnZoneEnter(player);
  EXPECT_FLOAT_EQ(always.playerEntered.value, 1);
}

}  // namespace

// The level's scene scope, its checkpoint and reset events, and replicated activation.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetScene.h"
#include "multiplayer/NetSceneManager.h"
#include "multiplayer/NetSetActive.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::FromBits;
using TestUtil::ReplicationCase;
using TestUtil::ReplicationHarness;
using TestUtil::StreamPtr;

// The initialiser runs Register during static initialisation, which is how the harness gets this
// case without any test here naming it. The lambdas build the object, change it at random and
// compare two copies.
const bool registeredSetActive = ReplicationHarness::Register(ReplicationCase{
    "NetSetActive",
    [](engine::Object& o) {
      o.AddComponent<NetIdentity>().sceneId = 4;
      o.AddComponent<NetSetActive>();
    },
    [](engine::Object& o, engine::Random& rng) {
      // About half the steps leave the flag alone, so both changed and unchanged states are
      // covered.
      if (rng.Value() < 0.5f) o.SetActive(!o.ActiveSelf());
    },
    [](engine::Object& a, engine::Object& b) { return a.ActiveSelf() == b.ActiveSelf(); },
    40});

/// Counts the object's deactivations.
struct ActivationProbe : engine::Component {
  int deactivated = 0, activated = 0;
  void OnActivated() override { ++activated; }
  void OnDeactivated() override { ++deactivated; }
};

class NetSceneTest : public testing::Test {
 protected:
  // The hooks, the NetGame statics and the manager instance outlive a test, so each one starts by
  // putting them back to empty.
  void SetUp() override {
    engine::Log::SetEcho(false);
    NetGame::ResetStatics();
    NetLevelHooks::Clear();
    NetSceneManager::instance = nullptr;  // an engine torn down destroys nothing one by one
  }
  void TearDown() override {
    // A hook may capture locals of the test by reference, and those are gone by now, so it must
    // not stay installed.
    NetLevelHooks::Clear();
    NetGame::ResetStatics();
  }
  /// A level scope with a manager on identity 1, started by its first frame.
  NetSceneManager& Level(const std::string& name) {
    engine::Object& root = engine.CreateObject(name);
    // Each level gets the same scope id, and its manager the same scene id, so events from one
    // level can be delivered to another.
    root.AddComponent<NetScene>().netId = 7;
    engine::Object& m = engine.CreateObject(name + "/manager", &root);
    m.AddComponent<NetIdentity>().sceneId = 1;
    auto& manager = m.AddComponent<NetSceneManager>();
    // Without this frame the scope has not started, and the tests rely on the manager having its
    // event ids and being the instance when this returns.
    engine.Frame();
    return manager;
  }
  engine::Engine engine;
};

TEST_F(NetSceneTest, SetActiveChangesTheFlagOnlyWhenItDiffers) {
  engine::Object& o = engine.CreateObject("lamp");
  auto& probe = o.AddComponent<ActivationProbe>();
  auto& s = o.AddComponent<NetSetActive>();
  // Setting the flag the object already has must not count as a deactivation; only the later real
  // change may.
  s.SetActive(true);
  EXPECT_EQ(probe.deactivated, 0);
  s.SetActive(false);
  EXPECT_FALSE(o.ActiveSelf());
  EXPECT_EQ(probe.deactivated, 1);
}

TEST_F(NetSceneTest, ActivationStatesAndDeltasAreOneBit) {
  struct Case {
    const char* base;  // null: no base
    bool active;
    const char* delta;
  };
  // The delta bit is the state compared with the base, 1 where they differ: base 1 with an active
  // object gives 0. No base counts as inactive, so the delta then equals the state.
  const Case cases[] = {{nullptr, false, "0"}, {nullptr, true, "1"}, {"0", true, "1"}, {"1", true, "0"}, {"1", false, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    engine::Object& o = engine.CreateObject("o");
    auto& s = o.AddComponent<NetSetActive>();
    o.SetActive(c.active);
    StreamPtr state = Fresh();
    s.CollectState(*state);
    EXPECT_EQ(Bits(*state), c.active ? "1" : "0");
    // Collecting left the position after the one bit, and CalculateDelta has to read that bit.
    state->Seek(0);
    StreamPtr base = c.base ? FromBits(c.base) : nullptr;
    StreamPtr delta = Fresh();
    s.CalculateDelta(base.get(), *state, *delta);
    EXPECT_EQ(Bits(*delta), c.delta);
    EXPECT_EQ(s.CalculateMaxDeltaSizeInBits(), 1);
  }
}

TEST_F(NetSceneTest, ALerpedApplyShowsTheSecondFrameWhateverTheMix) {
  // A flag has no value in between, so even a mix of 0 must show the second frame's state.
  for (float mix : {0.0f, 0.1f, 0.9f}) {
    engine::Object& o = engine.CreateObject("o");
    auto& s = o.AddComponent<NetSetActive>();
    o.SetActive(false);
    StreamPtr s0 = FromBits("0"), s1 = FromBits("1");
    s.ApplyLerpedState(*s0, *s1, mix);
    EXPECT_TRUE(o.ActiveSelf()) << mix;
  }
}

TEST_F(NetSceneTest, AResetReturnsToTheFlagTheNetworkStartedWith) {
  for (bool initial : {false, true}) {
    engine::Object& root = engine.CreateObject("level");
    auto& scope = root.AddComponent<NetScene>();
    engine::Object& o = engine.CreateObject("door", &root);
    o.AddComponent<NetIdentity>().sceneId = 2;
    auto& s = o.AddComponent<NetSetActive>();
    // The flag has to be set before the frame that starts the scope, because the value held at
    // that start is what a reset restores. A later SetActive does not alter it.
    o.SetActive(initial);
    engine.Frame();  // the scene scope starts at its first frame
    ASSERT_TRUE(scope.isStarted);
    s.SetActive(!initial);
    scope.ResetState(0);
    EXPECT_EQ(o.ActiveSelf(), initial);
  }
}

TEST_F(NetSceneTest, CheckpointAndResetEventsReachTheClientsGame) {
  // The order matters: the manager started last becomes the instance, and the static calls below
  // must go out from the host.
  NetSceneManager& client = Level("client");
  NetSceneManager& host = Level("host");
  ASSERT_EQ(NetSceneManager::instance, &host);
  // Ids follow the order of registration, counting from 1. Both sides must register in the same
  // order, or a checkpoint would arrive as a reset.
  EXPECT_EQ(host.evtCheckpoint, 1u);
  EXPECT_EQ(host.evtResetLevel, 2u);
  std::vector<std::string> calls;
  NetLevelHooks::enterCheckpoint = [&](int n) { calls.push_back("enter " + std::to_string(n)); };
  NetLevelHooks::resetLevel = [&](int n) { calls.push_back("reset " + std::to_string(n)); };

  engine::LogCapture log;
  NetSceneManager::EnterCheckpoint(3);
  // 63 is the largest number six bits can hold, so this checks the upper edge of what is accepted.
  NetSceneManager::ResetLevel(63);
  EXPECT_TRUE(log.Contains("Send Enter Checkpoint Message"));
  EXPECT_TRUE(log.Contains("Send Reset Level Message"));
  NetScope& hostScope = *host.GetObject().Parent()->GetComponent<NetScope>();
  ASSERT_NE(hostScope.eventStream, nullptr);
  // Two events: scene id 1, the event id and six bits each.
  NetStream& events = *hostScope.eventStream;
  // A net id of 0 ends the list of events. It is written by hand because the stream is passed
  // straight to the client here, and the rewind then lets delivery start at the first event.
  events.WriteNetId(0);
  events.Seek(0);
  client.GetObject().Parent()->GetComponent<NetScope>()->DeliverEvents(events);
  // Exactly two calls also shows that raising an event on the host does not run the hooks there;
  // only receiving it does.
  EXPECT_EQ(calls, (std::vector<std::string>{"enter 3", "reset 63"}));
  EXPECT_TRUE(log.Contains("Received Checkpoint Message"));
  EXPECT_TRUE(log.Contains("Received Reset Level Message"));
}

TEST_F(NetSceneTest, CheckpointsThatDoNotFitSixBitsAreRefused) {
  Level("host");
  engine::LogCapture log;
  // 64 needs a seventh bit. Cut to six bits it would arrive as checkpoint 0, and -1 as 63, so such
  // numbers are refused instead of shortened. Three numbers through two calls make the six errors
  // counted below.
  for (int n : {64, 100, -1}) {
    NetSceneManager::EnterCheckpoint(n);
    NetSceneManager::ResetLevel(n);
  }
  NetScope& scope = *NetSceneManager::instance->GetObject().Parent()->GetComponent<NetScope>();
  // Either form of empty will do: the stream may not have been created at all, or may exist with
  // nothing written.
  EXPECT_TRUE(scope.eventStream == nullptr || scope.eventStream->Position() == 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 6u);
  EXPECT_FALSE(log.Contains("Send Enter Checkpoint Message"));
}

TEST_F(NetSceneTest, WithoutAManagerEventsAreDropped) {
  engine::Object& o = engine.CreateObject("no identity");
  auto& m = o.AddComponent<NetSceneManager>();
  engine.Frame();
  // A manager on an object without an identity does not become the instance, since it has nothing
  // to send its events through.
  EXPECT_EQ(NetSceneManager::instance, nullptr);
  NetSceneManager::EnterCheckpoint(1);  // nothing to raise it on, and no crash
  engine.DestroyImmediate(o);
  (void)m;
  Level("level");
  ASSERT_NE(NetSceneManager::instance, nullptr);
  // Destroying the level's root takes the manager below it along. The static pointer must be
  // cleared then, or the next EnterCheckpoint would use a destroyed object.
  engine.DestroyImmediate(*NetSceneManager::instance->GetObject().Parent());
  EXPECT_EQ(NetSceneManager::instance, nullptr);
}

}  // namespace
}  // namespace Multiplayer

// Hints: the remote appears after `delay` seconds of play, the countdown holds while paused and
// ends when the level stops, and a second hint uses the first one up.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/Hint.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"

using namespace FloppetAPI;

namespace {

// Builds hints by hand in a bare engine, drives their countdown in steps of 0.1 s and then reads
// whether the remote is visible. The hints see this variable as the play state, through the lambda
// installed in Hint::gameState, so a plain assignment pauses or ends play from the next step on.
// Both gameState and activeHint are static and outlive a test, so the fixture sets them before and
// after each one.
Hint::Play state = Hint::Play::Playing;

class Hints : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    state = Hint::Play::Playing;
    Hint::gameState = [] { return state; };
    Hint::activeHint = nullptr;
  }
  void TearDown() override {
    Hint::gameState = [] { return Hint::Play::Playing; };
    Hint::activeHint = nullptr;
    engine::Log::SetEcho(true);
  }
  Hint& Make(float delay) {
    engine::Object& o = engine.CreateObject("Hint");
    engine::Object& r = engine.CreateObject("Remote", &o);
    r.AddComponent<Multiplayer::NetBody>();
    Hint& h = o.AddComponent<Hint>();
    h.delay = delay;
    h.OnBuilt();
    return h;
  }
  // Also false for a hint without a remote, which is why the first test asserts h.remote before
  // relying on it.
  static bool Shown(const Hint& h) { return h.remote && h.remote->isVisible; }
  static void Run(Hint& h, float seconds) {
    // The slack of 1e-4 keeps rounding in the float sum from adding a step: 5 s gives 50 steps
    // even if the sum stops just short of 5.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) h.Step(0.1f);
  }
  engine::Engine engine;
};

TEST_F(Hints, CountdownHoldsWhilePausedAndEndsOutsideTheLevel) {
  Hint& h = Make(10);
  ASSERT_TRUE(h.remote);
  EXPECT_FALSE(Shown(h));
  h.TriggerHint();
  EXPECT_TRUE(h.wasActivated);
  Run(h, 5);
  state = Hint::Play::Paused;
  Run(h, 60);
  EXPECT_FALSE(Shown(h));
  state = Hint::Play::Playing;
  // The paused minute adds nothing: 5 + 4.8 = 9.8 s is still under the delay of 10, and 0.3 s more
  // passes it.
  Run(h, 4.8f);
  EXPECT_FALSE(Shown(h));
  Run(h, 0.3f);
  EXPECT_TRUE(Shown(h));
  EXPECT_FALSE(h.IsCounting());

  Hint& ended = Make(2);
  ended.TriggerHint();
  Run(ended, 1);
  // One step in this state drops the countdown for good; the 5 s of play that follow would
  // otherwise cover the remaining second.
  state = Hint::Play::Other;
  Run(ended, 0.1f);
  state = Hint::Play::Playing;
  Run(ended, 5);
  EXPECT_FALSE(Shown(ended));
  ended.TriggerHint();  // used up: triggers at most once
  Run(ended, 5);
  EXPECT_FALSE(Shown(ended));
}

TEST_F(Hints, ASecondHintCancelsTheFirstForGood) {
  Hint& first = Make(3);
  Hint& second = Make(3);
  first.TriggerHint();
  Run(first, 1);
  second.TriggerHint();
  EXPECT_EQ(Hint::activeHint, &second);
  EXPECT_FALSE(first.IsCounting());
  Run(first, 5);
  Run(second, 3.1f);
  EXPECT_FALSE(Shown(first));
  EXPECT_TRUE(Shown(second));
  first.TriggerHint();
  EXPECT_FALSE(first.IsCounting());
}

TEST_F(Hints, ZeroDelayShowsAtOnceAndInvalidHintsNever) {
  Hint& now = Make(0);
  now.TriggerHint();
  EXPECT_TRUE(Shown(now));
  struct Spent : Hint {
    bool StillValid() override { return false; }
  };
  engine::Object& o = engine.CreateObject("Spent");
  engine.CreateObject("Remote", &o).AddComponent<Multiplayer::NetBody>();
  Hint& spent = o.AddComponent<Spent>();
  spent.OnBuilt();
  spent.TriggerHint();
  EXPECT_FALSE(Shown(spent));
  EXPECT_FALSE(spent.IsCounting());
}

TEST_F(Hints, AClientNeverTriggers) {
  Hint& h = Make(0);
  // With a delay of 0 a trigger would show the remote at once, so a hidden remote here means the
  // trigger was refused. The fixture does not touch this flag, so the test puts it back itself.
  Multiplayer::NetGame::isClient = true;
  h.TriggerHint();
  Multiplayer::NetGame::isClient = false;
  EXPECT_FALSE(h.wasActivated);
  EXPECT_FALSE(Shown(h));
}

}  // namespace

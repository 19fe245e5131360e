/*
 * Checks routines, coroutines that the engine resumes from its frames and steps. Starting one runs
 * it at once up to its first wait; from then on each wait decides which frame or step continues
 * it. A routine started on a component ends when its object is deactivated or destroyed, a global
 * one outlives scene loads. The tests read this from logs, tick counts and guards whose
 * destructors count the coroutine frames freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

struct Host : Component {};

// Stands for any resource a routine holds across a wait; its count rises only when the coroutine
// frame is really destroyed.
struct Guard {
  int* released;
  explicit Guard(int* r) : released(r) {}
  ~Guard() { ++*released; }
};

}  // namespace

// Chains every kind of scaled wait in one routine, so each one is measured from the point where
// the last one ended.
TEST(Routines, ResumeOnTheRightFrameAndStep) {
  Engine engine;
  Object& o = engine.CreateObject("o");
  auto& h = o.AddComponent<Host>();
  std::vector<std::string> log;
  auto body = [&]() -> Routine {
    log.push_back("start@" + std::to_string(Engine::Instance().FrameCount()));
    co_await NextFrame();
    log.push_back("frame@" + std::to_string(Engine::Instance().FrameCount()));
    co_await Frames(2);
    log.push_back("frames2@" + std::to_string(Engine::Instance().FrameCount()));
    co_await NextPhysicsStep();
    log.push_back("step@" + std::to_string(Engine::Instance().StepCount()));
    co_await Seconds(0.095);
    log.push_back("seconds@" + std::to_string(Engine::Instance().FrameCount()));
  };
  h.StartRoutine(body());
  EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
  for (int i = 0; i < 12; ++i) engine.Frame(0.02f);
  // Started before the first frame: the next frame is frame 0, two more are frame 2; the next step
  // is the one of frame 3 (the fourth, so the count reads 4 after it); 0.095 s after that step
  // (at 0.08 s) the first frame ending past 0.175 s is frame 8.
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "frame@0", "frames2@2", "step@4", "seconds@8"}));
}

// The parent stays suspended until the awaited child has ended, however many frames that takes.
TEST(Routines, NestedRoutineAndUntil) {
  Engine engine;
  auto& h = engine.CreateObject("o").AddComponent<Host>();
  bool flag = false;
  std::vector<std::string> log;
  auto child = [&]() -> Routine {
    log.push_back("child");
    // The condition is asked again as frames pass, so setting the flag between frames is enough to
    // let the child go on.
    co_await Until([&] { return flag; });
    log.push_back("child done");
  };
  auto parent = [&]() -> Routine {
    co_await child();
    log.push_back("parent resumed");
  };
  h.StartRoutine(parent());
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  flag = true;
  // One frame is enough for both: the end of the child resumes the parent at once, not a frame
  // later.
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent resumed"}));
}

TEST(Routines, StopWithTheirObjectAndReleaseLocals) {
  Engine engine;
  Object& o = engine.CreateObject("o");
  auto& h = o.AddComponent<Host>();
  int released = 0, ticks = 0;
  auto body = [&]() -> Routine {
    Guard g(&released);
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  auto nested = [&]() -> Routine {
    Guard outer(&released);
    co_await body();
  };
  h.StartRoutine(nested());
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(ticks, 3) << "once at start, once in each frame";
  o.SetActive(false);
  EXPECT_EQ(released, 2) << "both frames' locals are destroyed at once";
  // Deactivating ended the routine for good; switching the object on again does not bring it back,
  // so the count stays at 3.
  o.SetActive(true);
  engine.Frame();
  EXPECT_EQ(ticks, 3);

  RoutineHandle r = h.StartRoutine(body());
  EXPECT_TRUE(engine.Routines().IsRunning(r));
  // Stopping by handle frees the local at once: two guards from the nested routine and this one
  // make 3.
  h.StopRoutine(r);
  EXPECT_EQ(released, 3);
  h.StartRoutine(body());
  engine.Destroy(o);
  // Destruction waits for the frame, and the fourth guard is released with the object.
  engine.Frame();
  EXPECT_EQ(released, 4);
}

TEST(Routines, GlobalRoutinesSurviveSceneLoadsAndUnscaledRunsWhilePaused) {
  Engine engine;
  int scaled = 0, unscaled = 0;
  // Named lambdas: a coroutine lambda's captures live in the closure, which must outlive it.
  auto onScaled = [&]() -> Routine {
    co_await Seconds(0.05);
    ++scaled;
  };
  auto onUnscaled = [&]() -> Routine {
    co_await SecondsUnscaled(0.05);
    ++unscaled;
  };
  engine.StartGlobalRoutine(onScaled());
  engine.StartGlobalRoutine(onUnscaled());
  engine.ReplaceScene("Other");
  engine.SetTimeScale(0);
  // Five frames make 0.1 s of real time, past the 0.05 s wait, but 0 s of scaled time, so only the
  // unscaled routine finishes.
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(engine.StepCount(), 0) << "time scale 0 runs no physics steps";
  engine.SetTimeScale(1);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(scaled, 1);
}

TEST(Routines, ExceptionInRoutineIsLoggedNotPropagated) {
  Engine engine;
  auto& h = engine.CreateObject("o").AddComponent<Host>();
  LogCapture cap;
  // The closure is a temporary that is gone after this statement. That works here because the
  // lambda captures nothing; with captures it would need a name that outlives the routine.
  h.StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  }());
  engine.Frame();
  engine.Frame();
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "bad step"));
  // The failed routine is taken off the list, so it is neither resumed nor logged again.
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

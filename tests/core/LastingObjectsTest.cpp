/*
 * Shows two ways to outlive a scene change: a component that keeps its object and that object's
 * children, and a coroutine run on a host object that is created on first use.
 */
#include <gtest/gtest.h>

#include "core/Coroutines.h"
#include "core/DontDestroy.h"
#include "engine/scene/Engine.h"

using namespace engine;

TEST(LastingObjects, DontDestroyKeepsItsObjectAcrossSceneLoads) {
  Engine engine;
  Object& kept = engine.CreateObject("Kept");
  Object& child = engine.CreateObject("Child", &kept);
  kept.AddComponent<DontDestroy>();
  Object& plain = engine.CreateObject("Plain");
  Ref<Object> k(&kept), c(&child), p(&plain);
  engine.ReplaceScene("Next");
  EXPECT_TRUE(k);
  EXPECT_TRUE(c);
  EXPECT_FALSE(p);
}

TEST(LastingObjects, GlobalCoroutinesOutliveTheSceneOfTheirCaller) {
  Engine engine;
  EXPECT_EQ(Coroutines::Instance(), nullptr);
  Coroutines::StopGlobalCoroutine(RoutineHandle{42});  // no host yet: nothing happens
  int frames = 0;
  // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame, so
  // it needs a name that outlasts the routine.
  auto count = [&]() -> Routine {
    for (;;) {
      ++frames;
      co_await NextFrame();
    }
  };
  RoutineHandle h = Coroutines::StartGlobalCoroutine(count());
  ASSERT_NE(Coroutines::Instance(), nullptr);
  EXPECT_EQ(Coroutines::Instance()->GetObject().Name(), "Coroutines");
  engine.ReplaceScene("Other");
  engine.Frame();
  // Only one Frame() has run, so the first pass didn't wait for it.
  EXPECT_EQ(frames, 2);
  Coroutines::StopGlobalCoroutine(h);
  engine.Frame();
  EXPECT_EQ(frames, 2);
}

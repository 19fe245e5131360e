// The frame loop's rules: the physics step cap and the dropped backlog, the game and physics
// clocks at any frame length, scene-load time and the order of the scene events, stopping every
// routine of a component, lookups by tag, packaged data by name, and a throwing hook that does
// not end the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Steps and frames are counted apart because one frame may run no physics step, one, or several up
// to the cap, but ticks its components once.
struct StepCounter : Component {
  int steps = 0;
  int frames = 0;
  void PhysicsTick() override { ++steps; }
  void FrameTick() override { ++frames; }
};

// Counts its own destruction, so a routine holding one as a local shows when its coroutine frame
// is freed. The counter is borrowed and has to outlive the routine.
struct Guard {
  int* released;
  explicit Guard(int* r) : released(r) {}
  ~Guard() { ++*released; }
};

// Adds no hooks of its own; it exists so that routines have a component to belong to.
struct Host : Component {};

// Throws on every frame tick, so each frame run gives one more failure to count.
struct Thrower : Component {
  void FrameTick() override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST(FrameLoop, ALongFrameRunsAtMostMaxStepsAndDropsTheBacklog) {
  struct Case {
    int maxSteps;
  } cases[] = {{8}, {3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSteps);
    Engine engine;
    // Set before the first frame so the cap already holds for the long one. With a cap of 3, the 1
    // s frame runs 3 of its 50 steps and 47 are discarded.
    engine.maxStepsPerFrame = c.maxSteps;
    auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
    engine.Frame(1.0f);  // 50 steps of time
    EXPECT_EQ(counter.steps, c.maxSteps);
    EXPECT_EQ(engine.StepCount(), c.maxSteps);
    EXPECT_EQ(counter.frames, 1);
    // A frame of zero length brings no time of its own, so a step run here could only come from
    // time stored by the long frame.
    engine.Frame(0.0f);
    EXPECT_EQ(counter.steps, c.maxSteps) << "the backlog is dropped, not run in later frames";
    engine.Frame(engine.fixedDeltaTime);
    EXPECT_EQ(counter.steps, c.maxSteps + 1) << "the next ordinary frame runs one step";
    EXPECT_NEAR(engine.Time(), (c.maxSteps + 1) * engine.fixedDeltaTime, 1e-6)
        << "scaled time is what the steps simulated: the dropped backlog never happened";
    // Three frames of 1.0, 0 and 0.02 s give 1.02 s unscaled, while scaled time with a cap of 8 is
    // 9 * 0.02 = 0.18 s.
    EXPECT_NEAR(engine.UnscaledTime(), 1.0 + engine.fixedDeltaTime, 1e-6) << "the wall clock keeps the whole frame";
  }
}

// Whatever the frame length, the physics clock and the scaled clock agree with the steps run: a
// frame under the cap keeps its whole length (the rest of a step waits for the next frame), a
// frame over it is slowed to the capped steps, and what frame code reads as its delta is that.
TEST(FrameLoop, GameTimeFollowsTheStepsAtAnyFrameLength) {
  // Keeps the delta as frame code sees it inside the tick; asking after the frame would not prove
  // what components were given.
  struct FrameProbe : Component {
    std::vector<float> deltas;
    void FrameTick() override { deltas.push_back(Time::DeltaTime()); }
  };
  // The rows sit on both sides of the default cap of 8 steps, which is 8 * 0.02 = 0.16 s. The 0.16
  // row just fits and keeps its length; 0.25 and 1.0 are cut to 0.16.
  struct Case {
    float frame;
    int steps;         // steps each frame runs, the first frames on
    float gameDelta;   // the frame's scaled time
  } cases[] = {
      {0.02f, 1, 0.02f},
      {0.1f, 5, 0.1f},
      {0.16f, 8, 0.16f},
      {0.25f, 8, 0.16f},
      {1.0f, 8, 0.16f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Engine engine;
    auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
    auto& probe = engine.CreateObject("p").AddComponent<FrameProbe>();
    // Four frames in a row show that nothing builds up: if the 0.25 s frame kept its extra 0.09 s,
    // later frames or the totals below would drift.
    for (int i = 0; i < 4; ++i) {
      // The counter runs on over all four frames, so the steps of one frame are the difference
      // around the call.
      const int before = counter.steps;
      engine.Frame(c.frame);
      EXPECT_EQ(counter.steps - before, c.steps) << "frame " << i;
      EXPECT_NEAR(probe.deltas.back(), c.gameDelta, 1e-5f) << "frame " << i;
    }
    // For the 0.25 s row the totals are 4 * 8 * 0.02 = 0.64 s on both game clocks, against 4 *
    // 0.25 = 1.0 s unscaled. Physics and scaled time must match each other, not the wall clock.
    EXPECT_NEAR(Time::FixedTime(), 4 * c.steps * engine.fixedDeltaTime, 1e-5);
    EXPECT_NEAR(Time::TimeSinceStart(), 4 * c.gameDelta, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 4 * c.frame, 1e-5);
  }
}

// Step code sees the physics clock move by exactly one fixed step per step, after the step's
// integration (contact hooks of a step see it moved already), and the clock stops while time does.
TEST(FrameLoop, ThePhysicsClockMovesOneFixedStepPerStep) {
  // Reads the clock from inside the tick, before that step has moved it, so the first value seen
  // is 0 and not 0.02.
  struct StepClock : Component {
    std::vector<double> seen;
    void PhysicsTick() override { seen.push_back(Time::FixedTime()); }
  };
  Engine engine;
  auto& clock = engine.CreateObject("c").AddComponent<StepClock>();
  engine.Frame(0.03f);  // one step, a third of a step left over
  engine.Frame(0.03f);  // two steps
  // A direct step runs without any frame time and has to move the clock by the same 0.02 s as the
  // steps run by frames.
  engine.Step();
  // At scale 0 even a frame of 0.5 s, long enough to reach the step cap otherwise, must add no
  // entry to the list.
  engine.SetTimeScale(0);
  engine.Frame(0.5f);
  // One step from the first frame, two from the second and one run directly make four, seen at 0,
  // 0.02, 0.04 and 0.06. The clock then rests at 0.08, after the last step. The size is asserted
  // first so the loop reads a full list.
  ASSERT_EQ(clock.seen.size(), 4u);
  for (size_t i = 0; i < clock.seen.size(); ++i) EXPECT_NEAR(clock.seen[i], 0.02 * static_cast<double>(i), 1e-6);
  EXPECT_NEAR(Time::FixedTime(), 0.08, 1e-6) << "paused: no step, no physics time";
}

// A request only sets a flag: the frame after it still runs to its end and does not clear it, so a
// loop may test the flag at any point between frames.
TEST(FrameLoop, AQuitRequestIsKeptForTheLoop) {
  Engine engine;
  EXPECT_FALSE(engine.QuitRequested());
  engine.RequestQuit();
  engine.Frame();
  EXPECT_TRUE(engine.QuitRequested()) << "the game's loop reads it after the frame";
}

// Five frames of 0.02 s bring the scene clock to 0.1 before the load, so a reset to 0 can be told
// from a clock that never moved.
TEST(FrameLoop, SceneLoadRestartsTheSceneClockAndUnloadsBeforeLoading) {
  Engine engine;
  engine.ReplaceScene("First");
  Object& old = engine.CreateObject("OldThing");
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.1, 1e-6);

  std::vector<std::string> events;
  bool oldAliveWhenUnloaded = false;
  // The Ref turns false once its object is destroyed, so it can still be asked after the load. The
  // plain reference `old` must not be used from then on.
  Ref<Object> oldRef(&old);
  // The handler stores what it saw and the checks come later, because whether the old objects
  // still exist can only be observed during the event.
  engine.sceneUnloaded.Subscribe([&](Scene& s) {
    events.push_back("unloaded " + s.Name());
    oldAliveWhenUnloaded = static_cast<bool>(oldRef);
  });
  engine.sceneLoaded.Subscribe([&](Scene& s) {
    events.push_back("loaded " + s.Name());
    EXPECT_EQ(Time::TimeSinceSceneLoad(), 0.0) << "the new scene's clock starts at its load";
  });
  // The load is complete when the call returns: both events and the removal of the old objects are
  // checked with no frame in between.
  ASSERT_TRUE(SceneFile::LoadScene(SceneFile::kEmptyScene));
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded First", "loaded Empty"}));
  EXPECT_TRUE(oldAliveWhenUnloaded) << "the old scene's objects are still there when it reports unloading";
  EXPECT_FALSE(oldRef) << "and gone after the load";
  EXPECT_EQ(Time::TimeSinceSceneLoad(), 0.0);
  // Only the scene clock restarts. The time since the start keeps the 0.1 s of the five earlier
  // frames.
  EXPECT_NEAR(Time::TimeSinceStart(), 0.1, 1e-6);
  engine.Frame(0.02f);
  EXPECT_NEAR(Time::TimeSinceSceneLoad(), 0.02, 1e-6);
}

// Covers three shapes of routine on one component: a plain loop, a routine awaiting another, and
// one in a long wait. A second component of the same type shows that stopping goes by owner, not
// by type.
TEST(FrameLoop, StopAllRoutinesStopsEveryRoutineOfTheComponentOnly) {
  Engine engine;
  auto& h = engine.CreateObject("h").AddComponent<Host>();
  auto& other = engine.CreateObject("other").AddComponent<Host>();
  int released = 0, ticks = 0, otherTicks = 0;
  // The counter comes in as a parameter so that one body can serve both components with separate
  // counts.
  auto loop = [&](int* count) -> Routine {
    Guard g(&released);
    for (;;) {
      ++*count;
      co_await NextFrame();
    }
  };
  // Holds a guard of its own besides the one in the awaited loop, so stopping it has to free two
  // coroutine frames, the inner and the outer.
  auto nested = [&]() -> Routine {
    Guard outer(&released);
    co_await loop(&ticks);
  };
  auto waits = [&]() -> Routine {
    Guard g(&released);
    // The wait is far longer than the test, so the increment after it would show only if stopping
    // wrongly resumed the routine.
    co_await Seconds(100);
    ++ticks;
  };
  // Starting a routine runs it at once up to its first wait, so the two loops already bring
  // `ticks` to 2 before any frame.
  h.StartRoutine(loop(&ticks));
  h.StartRoutine(nested());
  h.StartRoutine(waits());
  other.StartRoutine(loop(&otherTicks));
  engine.Frame();
  EXPECT_EQ(ticks, 4) << "two loops, once at start and once in the frame";
  h.StopAllRoutines();
  EXPECT_EQ(released, 4) << "every local of the three routines (the nested one's two frames) is destroyed at once";
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(ticks, 4) << "no stopped routine resumes";
  // One tick at the start and one in each of three frames, the two after the stop included.
  EXPECT_EQ(otherTicks, 4) << "another component's routine goes on";
  h.StartRoutine(loop(&ticks));
  engine.Frame();
  // The restarted loop adds one tick at its start and one in the frame: 4 + 2 = 6.
  EXPECT_EQ(ticks, 6) << "the component can start new routines afterwards";
}

// Each object but A gets a tag of its own, so every lookup has a single possible answer and does
// not depend on the search order.
TEST(FrameLoop, FindObjectWithTag) {
  Engine engine;
  Object& a = engine.CreateObject("A");
  Object& child = engine.CreateObject("Child", &a);
  child.SetTag("Goal");
  Object& hidden = engine.CreateObject("Hidden");
  hidden.SetTag("Secret");
  hidden.SetActive(false);
  Object& kept = engine.CreateObject("Kept");
  kept.SetTag("Manager");
  engine.DontDestroyOnLoad(kept);
  Object& doomed = engine.CreateObject("Doomed");
  doomed.SetTag("Doomed");

  EXPECT_EQ(engine.FindObjectWithTag("Goal"), &child) << "found below the top";
  EXPECT_EQ(engine.FindObjectWithTag("Manager"), &kept) << "found among the objects kept across loads";
  EXPECT_EQ(engine.FindObjectWithTag("Secret"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(engine.FindObjectWithTag("Nobody"), nullptr);
  EXPECT_EQ(engine.FindObjectWithTag("Untagged"), &a) << "every object starts Untagged";
  // Destruction is deferred, so a frame has to run before the lookup is repeated.
  engine.Destroy(doomed);
  engine.Frame();
  EXPECT_EQ(engine.FindObjectWithTag("Doomed"), nullptr) << "destroyed objects are not found";
  // Left to the end because switching A off hides its child too, which would spoil the earlier
  // lookups of Goal.
  a.SetActive(false);
  EXPECT_EQ(engine.FindObjectWithTag("Goal"), nullptr) << "nor are children of an inactive parent";
}

// Names are relative to the assets root, and a name that leads out of it or to no readable file
// gives an empty result. The root is global state, hence saved here and put back at the end.
TEST(FrameLoop, ResourcesLoadTextAndBytesByName) {
  floppet_test::TempFolder dir;
  std::filesystem::create_directories(dir.Path() / "texts");
  std::ofstream(dir.Path() / "texts" / "hello.txt") << "hello\nworld";
  // Holds what careless reading would damage: zeros, which end a C string, and line-end bytes,
  // which text mode may translate on some platforms.
  const std::vector<uint8_t> bytes = {0x00, 0xff, 0x0a, 0x0d, 0x00, 0x7f};
  std::ofstream(dir.Path() / "blob.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This file really exists next to the root, so the two paths leading to it can fail only because
  // they leave the root, not because nothing is there.
  std::ofstream(dir.Path().parent_path() / "outside.txt") << "secret";
  const auto previous = Resources::AssetsRoot();
  Resources::SetAssetsRoot(dir.Path());

  auto text = Resources::LoadText("texts/hello.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "hello\nworld");
  auto blob = Resources::LoadBytes("blob.bin");
  ASSERT_TRUE(blob);
  EXPECT_EQ(*blob, bytes) << "bytes come back exactly, zeros and line ends included";
  auto asText = Resources::LoadText("blob.bin");
  ASSERT_TRUE(asText);
  EXPECT_EQ(asText->size(), bytes.size());
  // Covers a missing file, a folder, climbing out directly and from a subfolder, an absolute path,
  // and a backslash as separator. Both loaders must refuse each one.
  for (const char* bad : {"texts/missing.txt", "texts", "../outside.txt", "texts/../../outside.txt", "/etc/hostname", "texts\\hello.txt"}) {
    EXPECT_FALSE(Resources::LoadText(bad)) << bad;
    EXPECT_FALSE(Resources::LoadBytes(bad)) << bad;
  }
  Resources::SetAssetsRoot(previous);
  // It lies outside the temporary folder, so it is removed by hand.
  std::filesystem::remove(dir.Path().parent_path() / "outside.txt");
}

// An exception is caught around each component's hook, so neither the later components nor the
// later frames are lost.
TEST(FrameLoop, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  // The error names the type as registered, and the exact message checked below depends on this
  // name.
  TypeRegistry::Instance().Register<Thrower>("Test::Thrower");
  Engine engine;
  engine.CreateObject("T").AddComponent<Thrower>();
  auto& after = engine.CreateObject("After").AddComponent<StepCounter>();
  LogCapture log;
  // Echo is off only around the two frames that log on purpose; the capture still receives the
  // messages.
  Log::SetEcho(false);
  EXPECT_NO_THROW(engine.Frame());
  EXPECT_NO_THROW(engine.Frame());
  Log::SetEcho(true);
  EXPECT_EQ(after.frames, 2) << "the components after the throwing one still tick";
  // One error per frame: a component that threw is ticked again in the next frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "FrameTick of Test::Thrower on 'T' threw: boom"));
}

TEST(FrameLoop, WithoutFocusOnlyAnEngineRunningInTheBackgroundKeepsStepping) {
  // Counts frames at the system level, where the call comes even while components are held.
  struct Pump : EngineSystem {
    int before = 0;
    void BeforeFrame() override { ++before; }
  };
  struct Case {
    bool background;
    int stepsWhileUnfocused;
  } cases[] = {{false, 0}, {true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    Engine engine;
    Pump pump;
    // The engine is given a pointer to a local that is destroyed before the engine is, so it is
    // removed again at the end of the loop body.
    engine.AddSystem(&pump);
    auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
    engine.SetRunInBackground(c.background);
    EXPECT_FALSE(engine.IsSuspended()) << "focused at the start";
    engine.SendAppFocus(false);
    EXPECT_EQ(engine.IsSuspended(), !c.background);
    const double time = engine.Time();
    // Each frame is exactly one step long, so three frames give 3 steps when running and 0 when
    // held.
    for (int i = 0; i < 3; ++i) engine.Frame(engine.fixedDeltaTime);
    EXPECT_EQ(counter.steps, c.stepsWhileUnfocused);
    EXPECT_EQ(counter.frames, c.stepsWhileUnfocused);
    EXPECT_EQ(pump.before, 3) << "events are still pumped, so focus can come back";
    if (!c.background) {
      // Compared exactly, as a held engine must not add even a rounding error to its clock.
      EXPECT_EQ(engine.Time(), time) << "no time passes while held";
    }
    engine.SendAppFocus(true);
    engine.Frame(engine.fixedDeltaTime);
    // One step and no more: the three frames spent without focus are not made up for afterwards.
    EXPECT_EQ(counter.steps, c.stepsWhileUnfocused + 1) << "focus back: stepping again";
    engine.RemoveSystem(&pump);
  }
}

// The spark node: bursts on a change of side only, the trickle near a local figure, and rates of
// zero that must not divide by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "character/Floppet.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "power/PowerTypes.h"
#include "power/SparkEmitter.h"
#include "power/SparkPool.h"

namespace {

using FloppetAPI::SparkEmitter;
// Drives a spark emitter directly or through engine frames and reads the result as the number of
// active copies under the pool. SetUp fixes the random seed and replaces the node clock with a
// constant 0.05 s, so drawn delays and burst counts repeat from run to run. Bursts are checked by
// calling Process by hand, the trickle by running frames with figures standing at chosen
// distances. The figure list, node clock, scheduler and log echo are shared beyond one test, so
// TearDown puts them back.
constexpr float kFrame = 0.05f;

class SparkEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RegisterPowerTypes();
    engine::Random::Shared().InitState(11);
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kFrame; }, [] { return kFrame; });
    engine::Object& p = engine.CreateObject("pool");
    p.SetActive(false);
    spark = &engine.CreateObject("spark", &p);
    spark->SetActive(false);
    spark->AddComponent<Spark>();
    pool = &p.AddComponent<SparkPool>();
    pool->SetTemplate(spark);
    p.SetActive(true);
  }
  void TearDown() override {
    Floppet::all.clear();
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    engine::Log::SetEcho(true);
  }

  SparkEmitter& MakeEmitter(float minRate, float maxRate, int on, int off) {
    engine::Object& o = engine.CreateObject("emitter");
    // Rates and burst counts go in while the object is off, so the delay that is ready when this
    // returns was drawn from them.
    o.SetActive(false);
    auto& e = o.AddComponent<SparkEmitter>();
    e.SetMinRate(minRate);
    e.SetMaxRate(maxRate);
    e.SetBurstOn(on);
    e.SetBurstOff(off);
    o.SetActive(true);
    return e;
  }
  // Idle copies are inactive, so only sparks in flight count; the template is left out by its
  // address.
  int Flying() const {
    int n = 0;
    for (engine::Object* o : pool->GetObject().Children()) n += o != spark && o->ActiveSelf() ? 1 : 0;
    return n;
  }
  Floppet& MakeFigure(engine::Vector3 at, bool local) {
    engine::Object& o = engine.CreateObject("figure");
    o.GetTransform().SetPosition(at);
    auto& f = o.AddComponent<Floppet>();
    f.isLocalPlayer = local;
    return f;
  }

  engine::Engine engine;
  SparkPool* pool = nullptr;
  engine::Object* spark = nullptr;
};

TEST_F(SparkEmitterTest, BurstsWhenTheInputChangesSide) {
  SparkEmitter& e = MakeEmitter(1, 2, 5, 3);
  struct Case {
    float input;
    bool on;
    int sparks;
  } cases[] = {
      {0.49f, false, 0}, {-0.7f, true, 5}, {0.9f, true, 0}, {0.5f, true, 0}, {0.2f, false, 3}, {-0.49f, false, 0},
      {-0.5f, true, 5},
  };
  // The rows are one sequence on one emitter, each starting from the side the last one left. The
  // size of the input is compared with 0.5: -0.7 switches on and throws 5, 0.9 and 0.5 change
  // nothing, 0.2 switches off and throws 3.
  for (const Case& c : cases) {
    const int before = Flying();
    e.input.value = c.input;
    e.Process();
    EXPECT_EQ(e.IsOn(), c.on) << c.input;
    EXPECT_EQ(Flying() - before, c.sparks) << c.input;
  }
}

TEST_F(SparkEmitterTest, TricklesOnlyNearALocalFigure) {
  SparkEmitter& e = MakeEmitter(10, 10, 0, 0);  // one spark every 0.1 s
  EXPECT_NEAR(e.Delay(), 0.1f, 1e-6f);
  MakeFigure({0, 0, 31}, true);
  MakeFigure({0, 0, 5}, false);  // a remote player's figure does not count
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_EQ(Flying(), 0);
  EXPECT_GT(e.Delay(), 0.0f) << "a new delay is drawn all the same";
  // Together with the local figure at 31, this one at 29 brackets the reach of the trickle.
  MakeFigure({0, 0, 29}, true);
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_EQ(Flying(), 5) << "every second frame for half a second";
}

TEST_F(SparkEmitterTest, AZeroRateNeverTricklesAndNeverDividesByZero) {
  struct Case {
    float minRate, maxRate;
    float lo, hi;
  } cases[] = {{0, 0, INFINITY, INFINITY}, {0, 4, 0.25f, 0.25f}, {2, 0, 0.5f, 0.5f}, {1, 4, 0.25f, 1.0f}};
  for (const Case& c : cases) {
    SparkEmitter& e = MakeEmitter(c.minRate, c.maxRate, 0, 0);
    for (int i = 0; i < 20; ++i) {
      const float d = e.DrawDelay();
      EXPECT_FALSE(std::isnan(d));
      // For the row with both rates zero the bounds are infinite, so the delay must be exactly
      // infinity; with 0 and 4 the one usable rate gives 1 / 4 = 0.25 s.
      EXPECT_GE(d, c.lo);
      EXPECT_LE(d, c.hi);
    }
    // An emitter left alive with a real rate would trickle in the frames below and spoil the count
    // of zero.
    engine.DestroyImmediate(e.GetObject());
  }
  // A local figure well within reach, so only the zero rate can hold the sparks back.
  MakeFigure({0, 0, 1}, true);
  MakeEmitter(0, 0, 0, 0);
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_EQ(Flying(), 0);
}

}  // namespace

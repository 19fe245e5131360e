// Fire, boilers and coal on a running engine: a flammable object's heat from flames, neighbours
// and extinguishers, its ignition point and reset; the boiler's output, its flames and lumps,
// its fire loop and post-reset; a lump's glow, its common update and its replicated bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Sound2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "power/Boiler.h"
#include "power/Coal.h"
#include "power/Flame.h"
#include "power/Flammable.h"
#include "power/FlammableExtinguisher.h"
#include "power/PowerTypes.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/power/TestElements.h"

using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;

namespace {

// One frame's length in seconds, used for frames and fixed steps alike. Rates in the tests turn
// into steps through it: 0.5 a second is 0.01 a frame, so one second is 50 frames.
constexpr float kStep = 0.02f;

// Touches are mostly staged by calling OnZoneEnter and OnZoneExit by hand, so a test decides which
// side notices which and in what order; only the frames that follow are left to the engine.
class Fire : public power_test::CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    // Both clock readings are pinned to the step that Frames passes to the engine, so code timed
    // by NodeClock advances in line with the frames.
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
  }
  void TearDown() override {
    // The clock source and the scheduler are reached through static calls and outlive the fixture,
    // so both are put back before the base class tears down.
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    CircuitFixture::TearDown();
  }

  /// A flammable object with a trigger volume of its own.
  Flammable& MakeFlammable(const std::string& name, float heat, float maximum = 1.0f, float ignition = 0.8f) {
    engine::Object& o = engine.CreateObject(name);
    // The object stays inactive until heat, limits and trigger are in place. Activation then finds
    // the heat passed in, which is also what a later ResetState returns to.
    o.SetActive(false);
    auto& f = o.AddComponent<Flammable>();
    f.SetHeat(heat);
    f.SetMaximumHeat(maximum);
    f.SetIgnitionPoint(ignition);
    o.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    o.AddComponent<FlammableCollider>();
    o.SetActive(true);
    return f;
  }
  // Dereferences without a check, so the component must share its object with a collider. That
  // holds for planks, flames, water and lumps, but not for a boiler, whose collider sits on its
  // child "firebox".
  engine::Collider& ColliderOf(engine::Component& c) { return *c.GetObject().GetComponent<engine::Collider>(); }
  Flame& MakeFlame(const std::string& name, bool lit = true) {
    engine::Object& o = engine.CreateObject(name);
    o.AddComponent<engine::BoxCollider>();
    auto& f = o.AddComponent<Flame>();
    // A new flame is lit by default, so an unlit one has to be put out after it is added.
    if (!lit) f.Extinguish();
    return f;
  }
  /// Something wet: an extinguisher on a flammable object, as the touch rule wants.
  FlammableExtinguisher& MakeWater(float cooling) {
    Flammable& f = MakeFlammable("water", 0);
    auto& e = f.GetObject().AddComponent<FlammableExtinguisher>();
    e.SetCooling(cooling);
    return e;
  }
  Coal& MakeCoal(const std::string& name) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<engine::BoxCollider>();
    // Each lump gets a material of its own, so the colours read back in a test belong to that lump
    // alone.
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Standard")));
    auto& c = o.AddComponent<Coal>();
    o.SetActive(true);
    return c;
  }
  // Overwrites `collider`, and `sound` when one is asked for, so both refer to the boiler made
  // last. `hot` is set before activation and so counts as the starting state for PostResetState.
  Boiler& MakeBoiler(bool hot, bool withSound = true) {
    engine::Object& o = engine.CreateObject("boiler");
    o.SetActive(false);
    auto& b = o.AddComponent<Boiler>();
    b.SetIsHot(hot);
    if (withSound) {
      sound = &o.AddComponent<Sound2>();
      b.SetSound(sound);
    }
    engine::Object& box = engine.CreateObject("firebox", &o);
    box.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    collider = &box.AddComponent<BoilerCollider>();
    o.SetActive(true);
    return b;
  }
  void Frames(float seconds) {
    // `t` is a running float sum that may end slightly under `seconds`. The 1e-4 slack stops that
    // rounding from adding a frame: Frames(1.0f) gives 50, not 51.
    for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.Frame(kStep);
  }

  engine::Engine engine;
  // Neither pointer owns anything: the components belong to engine objects, and a pointer is stale
  // once its boiler is destroyed.
  Sound2* sound = nullptr;
  BoilerCollider* collider = nullptr;
};

// Burning needs heat strictly above the ignition point, here 0.8. From 0.8 the plank loses 0.5 in
// the second and ends at 0.3, while 0.81 climbs the remaining 0.19 and stops at the maximum.
TEST_F(Fire, HeatAboveTheIgnitionPointBurnsOnItsOwnAndBelowItFollowsItsNeighbours) {
  struct Case {
    float start;
    float after;  // one second later, nothing touching
    const char* what;
  } cases[] = {
      {0.8f, 0.3f, "exactly the ignition point does not burn: cools at 0.5 a second"},
      {0.81f, 1.0f, "just above burns and heads for the maximum"},
      {0.2f, 0.0f, "cools to 0 and stays"},
      {1.0f, 1.0f, "burning at the maximum stays there"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Flammable& f = MakeFlammable("plank", k.start);
    Frames(1.0f);
    EXPECT_NEAR(f.Heat(), k.after, 1e-4f);
    EXPECT_FLOAT_EQ(f.output.value, f.Heat());
    // Removed before the next case so that there is never a second plank about to act as a
    // neighbour.
    engine.DestroyImmediate(f.GetObject());
  }
}

TEST_F(Fire, AFlameWarmsAPlankUntilItBurnsAndTheBurningPlankRelightsIt) {
  Flammable& plank = MakeFlammable("plank", 0);
  Flame& torch = MakeFlame("torch");
  plank.GetObject().GetComponent<FlammableCollider>()->OnZoneEnter(ColliderOf(torch));
  ASSERT_EQ(plank.FlameCount(), 1u);
  Frames(1.0f);
  EXPECT_NEAR(plank.Heat(), 0.5f, 1e-4f) << "0.5 a second";
  EXPECT_FALSE(plank.Burns());
  // 0.62 s is 31 frames of 0.01, taking the heat from 0.5 to 0.81. Thirty would only reach 0.8,
  // the ignition point itself, which does not burn.
  Frames(0.62f);
  EXPECT_TRUE(plank.Burns());
  torch.Extinguish();
  engine.Frame(kStep);
  EXPECT_EQ(torch.isHot.value, 1.0f) << "a burning plank relights the flame it touches the next frame";
  plank.GetObject().GetComponent<FlammableCollider>()->OnZoneExit(ColliderOf(torch));
  EXPECT_EQ(plank.FlameCount(), 0u);
  Frames(1.0f);
  EXPECT_FLOAT_EQ(plank.Heat(), 1.0f) << "burns on without the flame";
  plank.ResetState(0);
  EXPECT_FLOAT_EQ(plank.Heat(), 0.0f) << "the reset restores the starting heat";
  EXPECT_FLOAT_EQ(plank.output.value, 0.0f);
}

TEST_F(Fire, AFlameTouchingTwiceCountsTwiceUntilBothLeave) {
  // A maximum of 5 and an ignition point of 4.9 leave room for the heat to pass 1 without the pile
  // catching fire, which would hide the effect of the flame count.
  Flammable& f = MakeFlammable("pile", 0, 5.0f, 4.9f);
  Flame& torch = MakeFlame("torch");
  f.AddFlame(torch);
  f.AddFlame(torch);
  Frames(4.0f);
  EXPECT_NEAR(f.Heat(), 2.0f, 1e-4f);
  f.RemoveFlame(torch);
  // The count sets the level the heat settles at, not just its speed. Going from 2.0 to 1.0 at 0.5
  // a second takes two seconds, and the other two show it holding there instead of falling on to
  // 0.
  Frames(4.0f);
  EXPECT_NEAR(f.Heat(), 1.0f, 1e-4f) << "one occurrence left";
  f.RemoveFlame(torch);
  EXPECT_EQ(f.FlameCount(), 0u);
  // Put out before it is added, so the pile lists one flame that is not lit. The remaining 1.0 is
  // gone after two of the four seconds.
  torch.Extinguish();
  f.AddFlame(torch);
  Frames(4.0f);
  EXPECT_NEAR(f.Heat(), 0.0f, 1e-4f) << "an unlit flame gives no heat";
}

TEST_F(Fire, TouchingPlanksDriftTowardEachOtherWithoutCatchingFire) {
  Flammable& a = MakeFlammable("a", 0.7f);
  Flammable& b = MakeFlammable("b", 0.1f);
  // One touch passes heat one way only, from the owner of the trigger to what entered it, so an
  // exchange needs both calls.
  a.GetObject().GetComponent<FlammableCollider>()->OnZoneEnter(ColliderOf(b));
  b.GetObject().GetComponent<FlammableCollider>()->OnZoneEnter(ColliderOf(a));
  // The bound is checked in every one of the 200 frames, since two planks feeding each other could
  // overshoot for a while and settle again. Neither may pass 0.7, the warmer one's start, which is
  // below the ignition point.
  for (int i = 0; i < 200; ++i) {
    engine.Frame(kStep);
    ASSERT_LE(a.Heat(), 0.7f + 1e-6f);
    ASSERT_LE(b.Heat(), 0.7f + 1e-6f);
  }
  EXPECT_FALSE(a.Burns());
  EXPECT_FALSE(b.Burns());
  EXPECT_GT(b.Heat(), 0.1f);
}

// Entry subtracts the cooling at once, and what follows depends on whether the plank still burns.
// With 0.1 it is at 0.9, above 0.8, and the lowered maximum 1 - 0.1 holds it there. With 0.3 it
// drops to 0.7, stops burning and needs 1.4 s to reach 0, within the two seconds run.
TEST_F(Fire, AnExtinguisherCoolsAtOnceAndHoldsTheTargetDownUntilItLeaves) {
  struct Case {
    float cooling;
    float atOnce, after;
    bool burns;
  } cases[] = {
      {0.1f, 0.9f, 0.9f, true},   // still burning, heading for 1 - 0.1
      {0.3f, 0.7f, 0.0f, false},  // below the ignition point: no heat left to follow
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cooling);
    Flammable& f = MakeFlammable("plank", 1.0f);
    FlammableExtinguisher& water = MakeWater(k.cooling);
    FlammableCollider& touch = *f.GetObject().GetComponent<FlammableCollider>();
    touch.OnZoneEnter(ColliderOf(water));
    EXPECT_NEAR(f.Heat(), k.atOnce, 1e-5f);
    Frames(2.0f);
    EXPECT_NEAR(f.Heat(), k.after, 1e-4f);
    EXPECT_EQ(f.Burns(), k.burns);
    const float before = f.Heat();
    touch.OnZoneExit(ColliderOf(water));
    EXPECT_EQ(f.ExtinguisherCount(), 0u);
    EXPECT_FLOAT_EQ(f.Heat(), before) << "leaving gives no heat back at once";
    for (int i = 0; i < 3; ++i) {
      touch.OnZoneEnter(ColliderOf(water));
      touch.OnZoneExit(ColliderOf(water));
    }
    EXPECT_EQ(f.ExtinguisherCount(), 0u) << "no trace of repeated visits";
    EXPECT_EQ(f.FlammableCount(), 0u);
    engine.DestroyImmediate(f.GetObject());
    engine.DestroyImmediate(water.GetObject());
  }
}

TEST_F(Fire, ABurningPlankWarmsItsNeighbourThroughTheNeighboursList) {
  Flammable& burning = MakeFlammable("burning", 1.0f);
  Flammable& cold = MakeFlammable("cold", 0.0f);
  // The burning plank's trigger sees the cold one: it heats the cold one.
  burning.GetObject().GetComponent<FlammableCollider>()->OnZoneEnter(ColliderOf(cold));
  // The link is stored with the receiver: the cold plank lists its heat source, and the burning
  // one lists nothing.
  EXPECT_EQ(cold.FlammableCount(), 1u);
  EXPECT_EQ(burning.FlammableCount(), 0u);
  Frames(2.0f);
  EXPECT_TRUE(cold.Burns());
}

TEST_F(Fire, ABoilerPutsOutTheShareOfItsCapacityTheCoalFillsWhileHot) {
  Boiler& b = MakeBoiler(true);
  std::vector<Coal*> lumps;
  struct Case {
    int lumps;
    float output;
    int audio;
    float pitch;
    char16_t choice;
  } cases[] = {{1, 0.2f, 1, 1.0f, u'A'}, {2, 0.4f, 2, 1.1f, u'B'}, {3, 0.6f, 3, 1.2f, u'C'},
               {5, 1.0f, 5, 1.4f, u'E'}, {6, 1.0f, 5, 1.4f, u'E'}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lumps);
    // Lumps are carried over from case to case and only the difference is added, so the cases must
    // be listed in rising order.
    while (static_cast<int>(lumps.size()) < k.lumps) {
      lumps.push_back(&MakeCoal("lump"));
      collider->OnZoneEnter(ColliderOf(*lumps.back()));
    }
    EXPECT_NEAR(b.output.value, k.output, 1e-6f);
    EXPECT_EQ(b.CurrentAudio(), k.audio);
    EXPECT_NEAR(sound->rtPitch, k.pitch, 1e-6f);
    EXPECT_NEAR(sound->rtVolume, 0.6f, 1e-6f);
    EXPECT_EQ(sound->currentChoice, k.choice);
    EXPECT_TRUE(lumps.back()->Lit()) << "a hot boiler lights what comes in";
  }
  collider->OnZoneEnter(ColliderOf(*lumps[0]));
  EXPECT_EQ(b.CoalCount(), 6u) << "a lump is listed once";
  // Six lumps in a capacity of 4 would be 1.5, so the cap still applies after UpdateValue works
  // the share out again.
  b.SetCapacity(4);
  b.UpdateValue();
  EXPECT_FLOAT_EQ(b.output.value, 1.0f);
  b.Extinguish();
  EXPECT_FLOAT_EQ(b.output.value, 0.0f) << "cold: 0 whatever it holds";
  EXPECT_EQ(b.CurrentAudio(), 0);
  for (Coal* c : lumps) {
    EXPECT_FALSE(c->Lit());
    EXPECT_FLOAT_EQ(c->Heat(), Coal::kQuenchedHeat) << "put out at once";
  }
}

TEST_F(Fire, FlamesLightAColdBoilerAndAHotBoilerLightsItsFlames) {
  Boiler& b = MakeBoiler(false);
  Coal& lump = MakeCoal("lump");
  collider->OnZoneEnter(ColliderOf(lump));
  EXPECT_FLOAT_EQ(b.output.value, 0.0f);
  EXPECT_FALSE(lump.Lit());
  // The unlit match stays listed in the cold boiler, which is why it can be lit later, when the
  // torch heats the boiler up.
  Flame& cold = MakeFlame("match", false);
  collider->OnZoneEnter(ColliderOf(cold));
  EXPECT_FALSE(b.IsHot()) << "an unlit flame lights nothing";
  Flame& lit = MakeFlame("torch");
  collider->OnZoneEnter(ColliderOf(lit));
  EXPECT_TRUE(b.IsHot());
  EXPECT_TRUE(lump.Lit());
  EXPECT_EQ(cold.isHot.value, 1.0f) << "the boiler lights every flame inside";
  EXPECT_FLOAT_EQ(b.output.value, 0.2f);
  Flame& late = MakeFlame("late", false);
  collider->OnZoneEnter(ColliderOf(late));
  EXPECT_EQ(late.isHot.value, 1.0f) << "an unlit flame entering a hot boiler is lit";
  EXPECT_EQ(b.FlameCount(), 3u);
  collider->OnZoneEnter(ColliderOf(lit));
  EXPECT_EQ(b.FlameCount(), 3u) << "a flame is listed once";
  Frames(1.0f);
  // The later check that the lump cools slowly means something only if it was fully hot first, so
  // the test stops here otherwise. Lighting takes 0.9 s, so one second is enough.
  ASSERT_NEAR(lump.Heat(), Coal::kLitHeat, 1e-4f);

  // The last lump leaves while flames remain: hot, output 0, the fire loop off.
  collider->OnZoneExit(ColliderOf(lump));
  EXPECT_TRUE(b.IsHot());
  EXPECT_FLOAT_EQ(b.output.value, 0.0f);
  EXPECT_EQ(b.CurrentAudio(), 0);
  EXPECT_FALSE(lump.Lit());
  EXPECT_GT(lump.Heat(), Coal::kQuenchedHeat) << "a lump taken out cools slowly";
  // With the coal gone, a single remaining flame is enough to keep the boiler hot; it turns cold
  // only when the last one leaves.
  collider->OnZoneExit(ColliderOf(cold));
  collider->OnZoneExit(ColliderOf(late));
  EXPECT_TRUE(b.IsHot());
  collider->OnZoneExit(ColliderOf(lit));
  EXPECT_FALSE(b.IsHot()) << "nothing left inside: cold";
  // A second exit of a flame that has already left must change nothing; the count stays at 0.
  collider->OnZoneExit(ColliderOf(lit));
  EXPECT_EQ(b.FlameCount(), 0u);
}

// The boiler is filled, switched to the opposite of its start and then post-reset. The reset has
// to reach the contents too: lump and torch take on the starting state, and the output is 0.2 for
// one lump in five when hot, 0 when cold.
TEST_F(Fire, TheBoilersPostResetPutsBackItsStartingState) {
  for (bool startHot : {false, true}) {
    SCOPED_TRACE(startHot);
    // Made without a sound, so lighting, putting out and resetting are also run on a boiler that
    // has none.
    Boiler& b = MakeBoiler(startHot, false);
    Coal& lump = MakeCoal("lump");
    Flame& torch = MakeFlame("torch", false);
    collider->OnZoneEnter(ColliderOf(lump));
    collider->OnZoneEnter(ColliderOf(torch));
    if (startHot) b.Extinguish(); else b.Ignite();
    EXPECT_NE(b.IsHot(), startHot);
    b.PostResetState(0);
    EXPECT_EQ(b.IsHot(), startHot);
    EXPECT_EQ(lump.Lit(), startHot);
    EXPECT_EQ(torch.isHot.value, startHot ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(b.output.value, startHot ? 0.2f : 0.0f);
    engine.DestroyImmediate(b.GetObject());
  }
}

// Heating runs at 1 a second up to 0.9 and fading at a third of that: 0.9 - 1.5 / 3 = 0.4, and
// another 1.2 s takes off the last 0.4.
TEST_F(Fire, ALumpGlowsUpInAFractionOfASecondAndFadesOverThree) {
  Coal& lump = MakeCoal("lump");
  engine::Material* m = lump.Material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetColor("_Color"), (engine::Color{0, 0, 0, 1})) << "built black";
  lump.Ignite();
  Frames(0.5f);
  EXPECT_NEAR(lump.Heat(), 0.5f, 1e-4f);
  Frames(0.4f);
  EXPECT_NEAR(lump.Heat(), 0.9f, 1e-4f) << "lit in 0.9 s";
  // One more frame lets the heat land exactly on its target despite rounding; the colours are
  // compared for equality afterwards and would otherwise still shift.
  engine.Frame(kStep);
  const engine::Color still = m->GetColor("_Color");
  const engine::Color glow = m->GetColor("_EmissionColor");
  EXPECT_GT(glow.r, 0.0f);
  Frames(1.0f);
  EXPECT_EQ(m->GetColor("_Color"), still) << "no flicker once the target is reached";
  EXPECT_EQ(m->GetColor("_EmissionColor"), glow);
  // With false the lump fades at its own pace instead of dropping straight to kQuenchedHeat.
  lump.Extinguish(false);
  Frames(1.5f);
  EXPECT_NEAR(lump.Heat(), 0.4f, 1e-4f) << "a third of a unit a second";
  Frames(1.2f);
  EXPECT_NEAR(lump.Heat(), 0.0f, 1e-4f) << "out in 2.7 s";
  // Rounding may leave a trace of heat after the 2.7 s, and the exact comparisons with black below
  // need a true 0.
  engine.Frame(kStep);
  ASSERT_EQ(lump.Heat(), 0.0f);
  EXPECT_EQ(m->GetColor("_Color"), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(m->GetColor("_EmissionColor"), (engine::Color{0, 0, 0, 0}));
}

// Both set values divide the time inside a sine, so 4 and 8 are the lengths of one full swing in
// seconds. The three times pick different mixes: at 1 s the glow is at its peak, at 3 s at its
// lowest, and at 6 s it is neutral while the shade is at its lowest.
TEST_F(Fire, ALumpsColourAndGlowFollowItsHeatAndItsTwoFlickers) {
  Coal& lump = MakeCoal("lump");
  lump.SetGlowFrequency(4);
  lump.SetColorFrequency(8);
  lump.Ignite();
  struct Case {
    double time;
    float glow, shade;  // sin(2 pi t / 4), sin(2 pi t / 8)
  } cases[] = {{1.0, 1.0f, 0.7071068f}, {3.0, -1.0f, 0.7071068f}, {6.0, 0.0f, -1.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.time);
    // Set back for each case so that the update always ends at 0.5, short of the target, where the
    // colours are still being recalculated.
    lump.SetHeat(0.4f);
    lump.UpdateInternal(0.1f, k.time);  // heats by 0.1 a tenth of a second
    const float heat = 0.5f;
    ASSERT_NEAR(lump.Heat(), heat, 1e-6f);
    const engine::Color emission = lump.Material()->GetColor("_EmissionColor");
    // The glow flicker is a tenth either way: 0.5 * 2 * 1.1 = 1.1 at 1 s, and 0.9 at 3 s.
    const float strength = heat * 2.0f * (1.0f + 0.1f * k.glow);
    EXPECT_NEAR(emission.r, 1.0f * strength, 1e-5f);
    EXPECT_NEAR(emission.g, 0.92f * strength, 1e-5f);
    // The shade shifts only the blend between the two colours, not the scaling by heat. At 6 s the
    // blend is 0.5 - 0.1 = 0.4, which makes green 0.92 * 0.4 * 0.5 = 0.184.
    const float blend = heat + 0.1f * k.shade;
    const engine::Color base = lump.Material()->GetColor("_Color");
    EXPECT_NEAR(base.r, heat, 1e-5f) << "red in both colours";
    EXPECT_NEAR(base.g, 0.92f * blend * heat, 1e-5f) << "cold red toward hot yellow";
    EXPECT_NEAR(base.a, heat, 1e-5f) << "all four channels scale with the heat";
  }
}

// Lumps share one update that walks the static list `all`. If each lump ran it, two lumps would
// gain 0.04 in a frame instead of 0.02.
TEST_F(Fire, EveryActiveLumpGlowsOnceAFrameAndOnlyActiveOnesAreListed) {
  Coal& a = MakeCoal("a");
  Coal& b = MakeCoal("b");
  ASSERT_EQ(Coal::all.size(), 2u);
  a.Ignite();
  b.Ignite();
  engine.Frame(kStep);
  EXPECT_NEAR(a.Heat(), kStep, 1e-6f) << "one update a frame, not one per lump";
  EXPECT_NEAR(b.Heat(), kStep, 1e-6f);
  // The first lump in the list is the one taken out, because the shared update must not depend on
  // it staying active.
  a.GetObject().SetActive(false);
  EXPECT_EQ(Coal::all.size(), 1u);
  engine.Frame(kStep);
  EXPECT_NEAR(a.Heat(), kStep, 1e-6f) << "an inactive lump stands still";
  EXPECT_NEAR(b.Heat(), 2 * kStep, 1e-6f) << "the rest go on when the first leaves";
  b.GetObject().SetActive(false);
  EXPECT_TRUE(Coal::all.empty());
  // The list was empty, so this also shows the update starting up again. The lump kept its lit
  // state and its 0.02 while inactive and goes on from there.
  a.GetObject().SetActive(true);
  engine.Frame(kStep);
  EXPECT_NEAR(a.Heat(), 2 * kStep, 1e-6f) << "starts again with the next lump";
}

TEST_F(Fire, ALumpsLitStateTravelsAsOneBit) {
  Coal& host = MakeCoal("host");
  Coal& client = MakeCoal("client");
  host.Ignite();
  auto lit = Fresh();
  host.CollectState(*lit);
  EXPECT_EQ(Bits(*lit), "1");
  // Reading and writing move the stream's position, so each stream is rewound before it is read
  // again.
  lit->Seek(0);
  client.ApplyState(*lit);
  EXPECT_TRUE(client.Lit());
  EXPECT_FLOAT_EQ(client.TargetHeat(), Coal::kLitHeat);
  // No frame has run since the state was applied: only the lit flag and the target have changed,
  // and the heat catches up through the normal update.
  EXPECT_LT(client.Heat(), 0.01f) << "the glow follows at its own pace";
  auto off = FromBits("0");
  auto delta = Fresh();
  lit->Seek(0);
  client.CalculateDelta(lit.get(), *off, *delta);
  EXPECT_EQ(Bits(*delta), "1") << "old XOR new";
  EXPECT_EQ(client.CalculateMaxDeltaSizeInBits(), 1);
  auto result = Fresh();
  lit->Seek(0);
  delta->Seek(0);
  // Adding the delta is the same XOR again: old 1 with delta 1 gives 0, the new state.
  client.AddDelta(lit.get(), *delta, *result);
  EXPECT_EQ(Bits(*result), "0");
  off->Seek(0);
  lit->Seek(0);
  // At 0.3 the time is still closer to the older frame, yet a bit cannot be blended, so the newer
  // one is taken whatever the fraction.
  client.ApplyLerpedState(*lit, *off, 0.3f);
  EXPECT_FALSE(client.Lit()) << "the newer frame's bit";
}

}  // namespace

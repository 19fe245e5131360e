// The lightning stroke's shape, width and jumps, on a line renderer of a running engine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "power/LightningRenderer.h"
#include "power/PowerTypes.h"

namespace {

// Builds lightning strokes on line renderers, runs frames of 0.02 s and checks the points, widths
// and jump counts that come out. Make sets the shortest and longest skip to one value, so a jump
// interval is exact and 0 means no jumps at all. The shared random generator is seeded before each
// test, which makes the shapes repeatable. The later tests hang one stroke from another and check
// that its width and position follow the parent.
constexpr float kFrame = 0.02f;

class Lightning : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RegisterPowerTypes();
    engine::Random::Shared().InitState(5);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Ten points at a step of 2 span 18 units. The object stays inactive until everything is set, so
  // activation sees the final settings.
  LightningRenderer& Make(const char* name, float skipMax, bool anchor, engine::Object* parent = nullptr) {
    engine::Object& o = engine.CreateObject(name, parent);
    o.SetActive(false);
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.SetWidthMultiplier(0.5f);
    auto& l = o.AddComponent<LightningRenderer>();
    l.SetPoints(10);
    l.SetStep(2.0f);
    l.SetRandomSkipMin(skipMax);
    l.SetRandomSkipMax(skipMax);
    l.SetAnchorEndPoint(anchor);
    l.SetPerlinScale(0.37f);
    o.SetActive(true);
    return l;
  }

  engine::Engine engine;
};

TEST_F(Lightning, OnlyThePinnedPointsLieOnTheAxis) {
  for (bool anchor : {true, false}) {
    SCOPED_TRACE(anchor ? "anchored" : "free");
    LightningRenderer& l = Make("stroke", 0.0f, anchor);
    engine.Frame(kFrame);
    auto* line = l.GetObject().GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->PositionCount(), 10);
    EXPECT_FALSE(line->UseWorldSpace());
    EXPECT_EQ(line->GetPosition(0), (engine::Vector3{0, 0, 0}));
    const engine::Vector3 end = line->GetPosition(9);
    if (anchor) {
      EXPECT_EQ(end, (engine::Vector3{0, 0, 18})) << "(points - 1) x step along the axis";
    } else {
      EXPECT_GT(std::fabs(end.x) + std::fabs(end.y), 1e-3f);
    }
    int off = 0;
    for (int i = 1; i < 9; ++i) {
      const engine::Vector3 p = line->GetPosition(i);
      // The bound is around i x 2, so point 8 must lie between 15 and 17. Offsets added up from
      // point to point could leave that band.
      EXPECT_NEAR(p.z, i * 2.0f, 1.0f + 1e-4f) << "z wanders by at most one unit and never accumulates";
      if (anchor) {
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
      }
      off += std::fabs(p.x) > 1e-3f ? 1 : 0;
    }
    // More than half of the eight inner points must stray, which leaves room for a few that happen
    // to fall near the axis.
    EXPECT_GT(off, 4);
    engine.DestroyImmediate(l.GetObject());
  }
}

TEST_F(Lightning, FadesBetweenJumpsAndSwitchesOffAtTheThirdJump) {
  LightningRenderer& l = Make("stroke", 0.1f, false);
  l.SetDisableAfterSkips(3);
  auto* line = l.GetObject().GetComponent<engine::LineRenderer>();
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(line->WidthMultiplier(), 0.5f) << "the first frame, before any interval, is full width";
  EXPECT_EQ(l.DisableCounter(), 1) << "and it makes the first jump";
  EXPECT_FLOAT_EQ(l.CurrentSkip(), 0.1f);
  engine.Frame(kFrame);
  // The line shows the width worked out one frame earlier, while GetAlpha already holds the next
  // one: 0.5 x 0.08 / 0.1 = 0.4.
  EXPECT_FLOAT_EQ(line->WidthMultiplier(), 0.5f) << "drawn right after the jump";
  EXPECT_NEAR(l.GetAlpha(), 0.5f * (0.1f - 0.02f) / 0.1f, 1e-4f);
  float last = l.GetAlpha();
  // These frames leave 0.06, 0.04 and 0.02 s of the interval, so no jump restores the width in
  // between.
  for (int i = 0; i < 3; ++i) {
    engine.Frame(kFrame);
    EXPECT_LT(l.GetAlpha(), last) << "thinning out";
    last = l.GetAlpha();
  }
  // Twenty frames are 0.4 s, enough for the two jumps still missing. The bound ends the loop if
  // the stroke never switches off.
  for (int i = 0; i < 20 && l.GetObject().ActiveSelf(); ++i) engine.Frame(kFrame);
  EXPECT_FALSE(l.GetObject().ActiveSelf());
  EXPECT_EQ(l.DisableCounter(), 3);
  // Switched on again, it counts from zero.
  l.GetObject().SetActive(true);
  EXPECT_EQ(l.DisableCounter(), 0);
}

TEST_F(Lightning, WithoutJumpsTheWidthIsOneTimesItsParents) {
  LightningRenderer& root = Make("root", 0.1f, false);
  LightningRenderer& still = Make("still", 0.0f, false);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(still.GetAlpha(), 1.0f) << "not the stored 0.5";
  still.SetDisableAfterSkips(1);
  // One second with a limit of one jump: a single jump would have switched the stroke off.
  for (int i = 0; i < 50; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(still.GetObject().ActiveSelf()) << "it never jumps";
  EXPECT_EQ(still.DisableCounter(), 0);

  // Hung from the root, its width follows the root's.
  root.SetTendrils({engine::Ref<LightningRenderer>(&still)});
  // Called directly, this sets the parent and the width at once, without waiting for a frame. The
  // tendril's own factor is 1, so its width equals the root's.
  root.RandomiseTendrils(false);
  EXPECT_EQ(still.ParentLightning(), &root);
  EXPECT_FLOAT_EQ(still.GetAlpha(), root.GetAlpha());
}

TEST_F(Lightning, TendrilsHangFromPointsOfTheLine) {
  LightningRenderer& root = Make("root", 0.0f, true);
  // Moved off the origin so that a local point taken for a world position would show.
  root.GetObject().GetTransform().SetPosition({5, 0, 0});
  engine::Object& a = engine.CreateObject("a");
  a.SetActive(false);
  a.AddComponent<engine::LineRenderer>();
  auto& t = a.AddComponent<LightningRenderer>();
  t.SetRandomSkipMax(0.0f);
  a.SetActive(true);
  root.SetTendrils({engine::Ref<LightningRenderer>(&t)});
  root.SetTendrilStart(0.5f);
  root.SetTendrilEnd(0.9f);
  root.SetTendrilAngleRange({0, 0, 0});
  engine.Frame(kFrame);  // the root's first frame aims the tendril
  engine.Frame(kFrame);
  ASSERT_EQ(root.TendrilAttachPoints().size(), 1u);
  const int at = root.TendrilAttachPoints()[0];
  EXPECT_GE(at, 4);
  EXPECT_LE(at, 8);
  // LocalPoint is in the root's space and has to pass through its transform before it can be
  // compared with the tendril's world position.
  const engine::Vector3 expected = root.GetObject().GetTransform().TransformPoint(root.LocalPoint(at));
  EXPECT_LT((a.GetTransform().Position() - expected).Magnitude(), 1e-4f);
  EXPECT_EQ(t.ParentLightning(), &root);
}

}  // namespace

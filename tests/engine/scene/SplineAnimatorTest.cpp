// Splines (world point by parameter) and animators (named states played from their start,
// advanced by the scaled frame time and sampled between keys), and their scene fields.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneTypes.h"
#include "engine/scene/Spline.h"
#include "engine/scene/Time.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using floppet_test::ExpectNear;

namespace {

TEST(Spline, PassesThroughItsPointsInWorldSpace) {
  Engine engine;
  Object& o = engine.CreateObject("track");
  o.GetTransform().SetPosition({10, 0, 0});
  Spline& s = o.AddComponent<Spline>();
  ExpectNear(s.GetPoint(0.5f), {10, 0, 0}, 1e-5f);  // without points: the object's origin
  s.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 2, 0}});
  struct Case {
    float t;
    Vector3 world;
  };
  const Case cases[] = {{0, {10, 0, 0}}, {0.5f, {11, 0, 0}}, {1, {12, 2, 0}}, {-1, {10, 0, 0}}, {3, {12, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(s.GetPoint(c.t), c.world, 1e-5f);
  }
  // Between points the curve is smooth, not a straight chord: the first segment bends toward
  // where the path goes next.
  const Vector3 quarter = s.LocalPoint(0.25f);
  EXPECT_GT(quarter.x, 0.4f);
  EXPECT_LT(quarter.x, 0.6f);
  EXPECT_LT(quarter.y, 0.0f);
  // Evenly spaced points on a line: the inner segments run straight and even (each uses its own
  // neighbours as control points).
  s.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  for (float t : {0.375f, 0.5f, 0.625f}) EXPECT_NEAR(s.LocalPoint(t).x, 4 * t, 1e-5f) << t;
  s.SetPoints({{3, 4, 5}});
  ExpectNear(s.LocalPoint(0.7f), {3, 4, 5}, 1e-6f);
}

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    anim = &engine.CreateObject("lid").AddComponent<Animator>();
    anim->keys = {{"Open", 0, {0, 0, 0}, {0, 0, 0}}, {"Open", 1, {0, 2, 0}, {90, 0, 0}}, {"Shut", 0, {5, 0, 0}, {0, 0, 0}}};
  }
  void TearDown() override { Log::SetEcho(true); }
  Vector3 Pos() const { return anim->GetObject().GetTransform().LocalPosition(); }
  Engine engine;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateFromItsStartOverTheScaledFrameTime) {
  EXPECT_FALSE(anim->IsPlaying());
  engine.Frame(0.125f);
  ExpectNear(Pos(), {0, 0, 0}, 1e-6f);  // nothing plays before a state is started
  ASSERT_TRUE(anim->Play("Open"));
  EXPECT_EQ(anim->CurrentState(), "Open");
  EXPECT_FLOAT_EQ(anim->Length("Open"), 1);
  engine.Frame(0.125f);
  EXPECT_NEAR(anim->StateTime(), 0.125f, 1e-5f);
  ExpectNear(Pos(), {0, 0.25f, 0}, 1e-4f);
  EXPECT_NEAR(anim->GetObject().GetTransform().LocalEulerAngles().x, 11.25f, 1e-2f);
  engine.SetTimeScale(0);
  engine.Frame(0.125f);
  EXPECT_NEAR(anim->StateTime(), 0.125f, 1e-5f) << "frozen at time scale 0";
  engine.SetTimeScale(1);
  for (int i = 0; i < 10; ++i) engine.Frame(0.125f);
  EXPECT_FALSE(anim->IsPlaying());
  ExpectNear(Pos(), {0, 2, 0}, 1e-4f);  // the last pose holds
  anim->Play("Open");
  ExpectNear(Pos(), {0, 0, 0}, 1e-6f);  // playing again restarts from the first pose
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, SamplesAtATimeAndRefusesUnknownStates) {
  anim->Sample("Open", 0.75f);
  ExpectNear(Pos(), {0, 1.5f, 0}, 1e-4f);
  anim->Sample("Open", 9);
  ExpectNear(Pos(), {0, 2, 0}, 1e-4f);
  anim->Sample("Shut", 0.5f);
  ExpectNear(Pos(), {5, 0, 0}, 1e-4f);  // a single key holds its pose
  EXPECT_FALSE(anim->Play("Dance"));
  EXPECT_EQ(anim->CurrentState(), "");
  EXPECT_FLOAT_EQ(anim->Length("Dance"), 0);
}

TEST(SceneTypes, SplinePointsAndAnimatorKeysAreSceneFields) {
  RegisterSceneTypes();
  const TypeInfo* spline = TypeRegistry::Instance().Find("engine::Spline");
  const TypeInfo* animator = TypeRegistry::Instance().Find("engine::Animator");
  ASSERT_TRUE(spline && animator);
  EXPECT_TRUE(spline->FindField("points"));
  EXPECT_TRUE(animator->FindField("keys"));
}

}  // namespace

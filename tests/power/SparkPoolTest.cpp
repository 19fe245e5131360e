// The scene's spark pool: what it makes ahead, how it grows, a spark's life and cooling, and which
// pool a scene keeps when a second one wakes up or the registered one is switched off and on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "power/PowerTypes.h"
#include "power/SparkPool.h"

namespace {

// Builds spark pools at run time and checks their stock, the flight and cooling of their sparks,
// and which pool Instance() returns. MakePool puts pool and template together on a switched-off
// object and then activates it; at that moment the pool makes its copies and either registers
// itself or gives way to the one already there. Sparks leave through Emit and return by themselves
// as frames use up their life, so the tests follow them by the pool's counts and the active state
// of its children. The random seed is fixed because throws and lifetimes are drawn.
class SparkPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterPowerTypes();
    engine::Random::Shared().InitState(7);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  /// A pool under its own object with an inactive spark template below it.
  SparkPool& MakePool(int minItems, const char* name = "pool") {
    engine::Object& o = engine.CreateObject(name);
    // Activation makes the copies, so the template and minItems must be set before the object is
    // switched on again.
    o.SetActive(false);
    engine::Object& t = engine.CreateObject("spark", &o);
    t.SetActive(false);
    t.AddComponent<engine::RigidBody>().SetUseGravity(false);
    t.AddComponent<Spark>();
    SparkPool& pool = o.AddComponent<SparkPool>();
    pool.SetTemplate(&t);
    pool.SetMinItems(minItems);
    o.SetActive(true);
    return pool;
  }

  void RunSeconds(float seconds, float dt = 0.05f) {
    // Rounds up to whole frames: the loop runs as long as the summed time is still short of the
    // goal.
    for (float t = 0; t < seconds; t += dt) engine.Frame(dt);
  }

  engine::Engine engine;
};

TEST_F(SparkPoolTest, MakesOneFewerThanMinItemsAhead) {
  struct Case {
    int minItems;
    size_t made;
  };
  // The stock is minItems - 1 and stops at zero: 6 makes 5, while 1, 0 and -3 make none.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{6, 5}, Case{-3, 0}}) {
    SparkPool& pool = MakePool(c.minItems);
    EXPECT_EQ(pool.AvailableCount(), c.made) << "minItems " << c.minItems;
    EXPECT_EQ(pool.MadeCount(), static_cast<int>(c.made));
    EXPECT_EQ(SparkPool::Instance(), &pool);
    // The copies wait under the pool beside the template, not yet flying.
    EXPECT_EQ(pool.GetObject().ChildCount(), 1 + c.made);
    for (engine::Object* child : pool.GetObject().Children()) EXPECT_FALSE(child->ActiveSelf());
    // Each row needs an empty scene, since a pool that wakes beside a registered one removes its
    // own object.
    engine.DestroyImmediate(pool.GetObject());
  }
}

TEST_F(SparkPoolTest, GrowsAsEmissionsNeedAndTakesBackWhatCooled) {
  SparkPool& pool = MakePool(6);
  ASSERT_EQ(pool.AvailableCount(), 5u);
  pool.Emit(100, {1, 2, 3}, 3.0f);
  EXPECT_EQ(pool.AvailableCount(), 0u) << "every idle spark went out first";
  EXPECT_EQ(pool.MadeCount(), 100) << "95 new sparks beside the 5 idle ones (maxItems 50 is not a cap)";
  // A life is 1.2 s at the longest and a spark hides before its last 0.2 s, so all hundred are
  // back whatever life they drew.
  RunSeconds(1.2f);
  EXPECT_EQ(pool.AvailableCount(), 100u) << "all back once their life ran out";
  pool.Emit(100, {0, 0, 0}, 3.0f);
  EXPECT_EQ(pool.MadeCount(), 100) << "a second wave reuses them";
}

TEST_F(SparkPoolTest, ThrowsAroundThePointWithinItsSpeed) {
  // With no stock, every throw below has to make its own spark. No frame runs before the checks,
  // so positions and velocities are still those of the throw.
  SparkPool& pool = MakePool(0);
  const engine::Vector3 at{4, 5, 6};
  for (int i = 0; i < 40; ++i) {
    pool.Emit(at, 3.0f);
  }
  int moving = 0;
  for (engine::Object* child : pool.GetObject().Children()) {
    auto* spark = child->GetComponent<Spark>();
    // The inactive template is a child of the pool too and must not be measured.
    if (!spark || !child->ActiveSelf()) continue;
    EXPECT_LE((child->GetTransform().Position() - at).Magnitude(), 0.1f + 1e-5f);
    EXPECT_GE(spark->Lifetime(), 0.8f);
    EXPECT_LE(spark->Lifetime(), 1.2f);
    const float speed = child->GetComponent<engine::RigidBody>()->Velocity().Magnitude();
    EXPECT_LE(speed, 3.0f + 1e-4f);
    moving += speed > 0.1f ? 1 : 0;
  }
  // Speeds are drawn from the range up to the limit, so a few sparks may hardly move; more than 30
  // of 40 shows that the velocity reaches the bodies.
  EXPECT_GT(moving, 30);
}

TEST_F(SparkPoolTest, ASparkCoolsAndHidesAtTheEndOfItsLife) {
  SparkPool& pool = MakePool(0);
  engine::Object& o = engine.CreateObject("lone spark", &pool.GetObject());
  o.SetActive(false);
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
  o.AddComponent<engine::Light>();
  o.AddComponent<engine::BoxCollider>();
  o.AddComponent<engine::RigidBody>().SetUseGravity(false);
  Spark& spark = o.AddComponent<Spark>();
  // Ignite activates the object, so the renderer, light, collider and body have to be on it
  // already.
  spark.Ignite({0, 0, 0}, {0, 1, 0});
  // Built at its first activation: its own material, its light and collider off.
  ASSERT_NE(spark.SparkMaterial(), nullptr);
  EXPECT_NE(spark.SparkMaterial(), material.get()) << "its own copy, not the shared one";
  EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->SharedMaterial().get(), spark.SparkMaterial());
  EXPECT_FALSE(o.GetComponent<engine::Light>()->Enabled());
  EXPECT_FALSE(o.GetComponent<engine::BoxCollider>()->Enabled());
  // A fixed life replaces the drawn one, so that the number of visible frames can be worked out.
  spark.SetLifetime(0.8f);
  constexpr float dt = 0.07f;  // 0.8 - 9 x 0.07 falls below 0.2: eight visible frames
  int visible = 0;
  // The limit of 20 ends the loop even if the spark never hides; the count check then fails
  // instead of the test hanging.
  while (o.ActiveSelf() && visible < 20) {
    engine.Frame(dt);
    if (o.ActiveSelf()) ++visible;
  }
  EXPECT_EQ(visible, 8);
  // The pool made nothing itself, so the one idle spark it now has can only be this hand-built
  // one.
  EXPECT_EQ(pool.AvailableCount(), 1u) << "handed back to the pool";
  // The last visible frame had 0.8 - 8 x 0.07 = 0.24 s left.
  const float life = 0.8f - 8 * dt;
  const engine::Color main = spark.SparkMaterial()->GetColor("_Color");
  const engine::Color cold = spark.ColdColor(), hot = spark.HotColor();
  // The seconds left serve as the blend factor: at 0.24 the colour lies 24 percent of the way from
  // cold to hot.
  EXPECT_NEAR(main.g, cold.g + (hot.g - cold.g) * life, 1e-3f);
  EXPECT_NEAR(main.b, cold.b + (hot.b - cold.b) * life, 1e-3f);
  const engine::Color emission = spark.SparkMaterial()->GetColor("_EmissionColor");
  // Emission fades with the same factor, doubled: 0.24 x 2 = 0.48 of the emission colour.
  EXPECT_NEAR(emission.g, spark.EmitColor().g * life * 2.0f, 1e-3f);
  EXPECT_NEAR(emission.r, life * 2.0f, 1e-3f);
}

TEST_F(SparkPoolTest, ColourClampsAtFullHeat) {
  SparkPool& pool = MakePool(0);
  engine::Object& o = engine.CreateObject("hot spark", &pool.GetObject());
  o.SetActive(false);
  o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
      std::make_shared<engine::Material>(engine::Shader::Find("Standard")));
  Spark& spark = o.AddComponent<Spark>();
  spark.Ignite({0, 0, 0}, {0, 0, 0});
  // After one frame 1.45 s are left; without the clamp the blend would overshoot the hot colour by
  // 45 percent.
  spark.SetLifetime(1.5f);
  engine.Frame(0.05f);
  const engine::Color main = spark.SparkMaterial()->GetColor("_Color");
  EXPECT_NEAR(main.g, spark.HotColor().g, 1e-5f) << "more than a second left is simply hot";
}

TEST_F(SparkPoolTest, TheSceneKeepsItsFirstLivePool) {
  SparkPool& first = MakePool(2, "first");
  SparkPool& second = MakePool(3, "second");
  // Checked before any frame has run: the second pool gives way during its own activation.
  EXPECT_TRUE(second.GetObject().IsDestroyed()) << "the second pool removes its own object";
  EXPECT_EQ(SparkPool::Instance(), &first);
  engine.Frame(0.02f);
  EXPECT_EQ(engine.FindObjectsOfType<SparkPool>(true).size(), 1u);

  // Switched off and on again, the registered pool is not a second pool: it keeps itself and
  // makes nothing twice.
  first.GetObject().SetActive(false);
  first.GetObject().SetActive(true);
  engine.Frame(0.02f);
  EXPECT_EQ(SparkPool::Instance(), &first);
  EXPECT_FALSE(first.GetObject().IsDestroyed());
  // minItems 2 stands for one copy; a second filling on reactivation would show 2 here.
  EXPECT_EQ(first.AvailableCount(), 1u);

  // Once it is gone, the next pool takes over.
  engine.DestroyImmediate(first.GetObject());
  // The registration is cleared together with the object, without waiting for a frame, so no stale
  // pointer is handed out in between.
  EXPECT_EQ(SparkPool::Instance(), nullptr);
  SparkPool& third = MakePool(0, "third");
  EXPECT_EQ(SparkPool::Instance(), &third);
}

}  // namespace

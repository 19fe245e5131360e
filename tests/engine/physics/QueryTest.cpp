// Ray casts, sphere casts and overlaps: hits, layer masks, the trigger rule, buffers.
#include <array>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

class Queries : public PhysicsTest {
 protected:
  // Ground (layer 0, top at 0), a static crate (layer 3) at x = 3 on the ground and a trigger
  // (layer 5) hovering at y = 2 above the origin.
  void SetUp() override {
    ground = &Ground();
    crate = &engine.CreateObject("crate");
    crate->SetLayer(3);
    crate->GetTransform().SetPosition({3, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    zone = &engine.CreateObject("zone");
    zone->SetLayer(5);
    zone->GetTransform().SetPosition({0, 2, 0});
    auto& t = zone->AddComponent<BoxCollider>();
    t.SetIsTrigger(true);
  }
  Object* ground = nullptr;
  Object* crate = nullptr;
  Object* zone = nullptr;
};

}  // namespace

TEST_F(Queries, RaycastNearestHitTriggerRuleAndMask) {
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(&hit.collider->GetObject(), zone);  // triggers count by default
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

  ASSERT_TRUE(world.Raycast({0, 5, 0}, Vector3::down(), hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->GetObject(), ground);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidBody, nullptr);

  // Masked out: the zone's layer 5 and the ground's layer 0 both off.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::down(), hit, kInfinity, ~((1u << 5) | 1u)));
  // Too short.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::down(), hit, 2.0f));
  // A zero direction hits nothing rather than failing.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, Vector3::zero(), hit));
}

TEST_F(Queries, RaycastAllNearestFirstAndAgainstOneCollider) {
  std::vector<RaycastHit> hits = world.RaycastAll({0, 5, 0}, Vector3::down());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(&hits[0].collider->GetObject(), zone);
  EXPECT_EQ(&hits[1].collider->GetObject(), ground);
  EXPECT_LT(hits[0].distance, hits[1].distance);

  RaycastHit hit;
  Collider& c = *crate->GetComponent<Collider>();
  EXPECT_TRUE(c.Raycast({3, 5, 0}, Vector3::down(), 10.0f, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.collider, &c);
  EXPECT_FALSE(c.Raycast({0, 5, 0}, Vector3::down(), 10.0f, hit));  // the ground is not asked
}

TEST_F(Queries, SphereCastHitsAtTheSphereDistance) {
  RaycastHit hit;
  ASSERT_TRUE(world.SphereCast({3, 5, 0}, 0.5f, Vector3::down(), hit, 10.0f));
  EXPECT_EQ(&hit.collider->GetObject(), crate);
  EXPECT_NEAR(hit.distance, 3.5f, 0.01f);  // the sphere touches the crate's top at y = 1
  EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // The crate's layer masked out: the cast goes on to the ground.
  ASSERT_TRUE(world.SphereCast({3, 5, 0}, 0.5f, Vector3::down(), hit, 10.0f, ~(1u << 3)));
  EXPECT_EQ(&hit.collider->GetObject(), ground);
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(Queries, OverlapsFillTheCallersBuffer) {
  std::array<Collider*, 8> buf{};
  // A sphere at the crate's corner touches the crate and the ground.
  int n = world.OverlapSphere({2.4f, 0.1f, 0}, 0.2f, buf);
  EXPECT_EQ(n, 2);
  n = world.OverlapSphere({2.4f, 0.1f, 0}, 0.2f, buf, 1u << 3);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(&buf[0]->GetObject(), crate);
  // A buffer of one gets one.
  std::array<Collider*, 1> one{};
  EXPECT_EQ(world.OverlapSphere({2.4f, 0.1f, 0}, 0.2f, one), 1);

  // A box around the zone, with and without triggers.
  EXPECT_EQ(world.OverlapBox({0, 2, 0}, {0.2f, 0.2f, 0.2f}, Quaternion::identity(), buf), 1);
  EXPECT_EQ(world.OverlapBox({0, 2, 0}, {0.2f, 0.2f, 0.2f}, Quaternion::identity(), buf, kAllLayers,
                             QueryTriggers::Ignore),
            0);
  // A capsule from the crate to the zone.
  n = world.OverlapCapsule({3, 0.5f, 0}, {0, 2, 0}, 0.1f, buf, kAllLayers, QueryTriggers::Collide);
  EXPECT_EQ(n, 2);
  // Empty space.
  EXPECT_EQ(world.OverlapSphere({0, 10, 0}, 0.5f, buf), 0);
}

TEST_F(Queries, MovedTransformsAreSeenWithAutomaticSimulationOff) {
  world.SetAutoSimulation(false);
  Object& ball = engine.CreateObject("ball");
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  ball.AddComponent<RigidBody>();
  ball.GetTransform().SetPosition({-5, 5, 0});
  engine.Step();
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 5.0f);  // nothing simulates
  ball.GetTransform().SetPosition({-5, 8, 0});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({-5, 20, 0}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, 8.5f, 1e-3f);
  EXPECT_NE(hit.rigidBody, nullptr);
  // A step by hand moves it.
  world.Simulate(0.02f);
  EXPECT_LT(ball.GetTransform().Position().y, 8.0f);
}

TEST_F(Queries, WithoutAutomaticSyncingAQuerySeesTheLastStepsPoses) {
  RaycastHit hit;
  const Vector3 from{3, 5, 0};
  ASSERT_TRUE(world.Raycast(from, Vector3::down(), hit, kInfinity, 1u << 3));
  world.SetAutoSyncTransforms(false);
  crate->GetTransform().SetPosition({30, 0.5f, 0});
  EXPECT_TRUE(world.Raycast(from, Vector3::down(), hit, kInfinity, 1u << 3)) << "still where the last step left it";
  world.SyncTransforms();
  EXPECT_FALSE(world.Raycast(from, Vector3::down(), hit, kInfinity, 1u << 3));
  crate->GetTransform().SetPosition({3, 0.5f, 0});
  world.SetAutoSyncTransforms(true);
  EXPECT_TRUE(world.Raycast(from, Vector3::down(), hit, kInfinity, 1u << 3)) << "an automatic sync picks the move up";
}

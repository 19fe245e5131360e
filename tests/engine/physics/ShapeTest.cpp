// Shapes: meshes (concave static, swapped at run time, convex moving), capsules, compounds,
// triggers on moving bodies; explosion force and kinematic turns.
#include <array>
#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

std::shared_ptr<PhysicsMesh> Quad(float y, float half) {
  auto m = std::make_shared<PhysicsMesh>();
  m->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
  m->triangles = {0, 2, 1, 0, 3, 2};
  return m;
}

}  // namespace

TEST_F(PhysicsTest, ConcaveMeshFloorHoldsABoxAndCanBeSwapped) {
  Object& floor = engine.CreateObject("floor");
  MeshCollider& mc = floor.AddComponent<MeshCollider>();
  mc.SetMesh(Quad(0.0f, 5.0f));
  Object& box = Box({0, 1, 0});
  Steps(80);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
  // A new mesh, one unit higher, takes over before the next query.
  mc.SetMesh(Quad(1.0f, 5.0f));
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({2, 5, 2}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, &mc);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // Out-of-range indices are dropped rather than read.
  auto bad = Quad(0.0f, 5.0f);
  bad->triangles.push_back(99);
  bad->triangles.push_back(0);
  bad->triangles.push_back(1);
  mc.SetMesh(bad);
  ASSERT_TRUE(world.Raycast({2, 5, 2}, Vector3::down(), hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

// Every triangle of a concave mesh is solid, the last as the first: rays into each half of a
// quad hit it.
TEST_F(PhysicsTest, EveryTriangleOfAConcaveMeshIsHit) {
  MeshCollider& mc = engine.CreateObject("floor").AddComponent<MeshCollider>();
  mc.SetMesh(Quad(0.0f, 5.0f));
  const Vector3 over[] = {{2, 5, -2}, {-2, 5, 2}};  // the triangle x > z, then x < z
  for (const Vector3& from : over) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(from, Vector3::down(), hit)) << from.x << "," << from.z;
    EXPECT_EQ(hit.collider, &mc);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
}

TEST_F(PhysicsTest, ConvexMeshBodyFallsAndRests) {
  Ground();
  Object& o = engine.CreateObject("rock");
  o.GetTransform().SetPosition({0, 2, 0});
  MeshCollider& mc = o.AddComponent<MeshCollider>();
  mc.SetConvex(true);
  mc.SetMesh(CubePoints(0.5f));
  o.AddComponent<RigidBody>();
  Steps(100);
  // The hull keeps Bullet's collision margin around it.
  EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.06f);
}

TEST_F(PhysicsTest, CapsuleStandsOnItsAxis) {
  Ground();
  Object& o = engine.CreateObject("pill");
  o.GetTransform().SetPosition({0, 1.5f, 0});
  CapsuleCollider& cap = o.AddComponent<CapsuleCollider>();
  cap.SetRadius(0.25f);
  cap.SetHeight(2.0f);
  RigidBody& rb = o.AddComponent<RigidBody>();
  rb.SetConstraints(kFreezeRotation);
  Steps(80);
  EXPECT_NEAR(o.GetTransform().Position().y, 1.0f, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({5, 1, 0}, Vector3::left(), hit));
  EXPECT_NEAR(hit.point.x, 0.25f, 5e-3f);
  // Laid along X, the same capsule is two units long that way.
  cap.SetDirection(0);
  ASSERT_TRUE(world.Raycast({5, 1, 0}, Vector3::left(), hit));
  EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, CompoundOfChildCollidersAndItsTrigger) {
  world.SetGravity(Vector3::zero());
  Object& body = engine.CreateObject("cart");
  RigidBody& rb = body.AddComponent<RigidBody>();
  rb.SetMass(2.0f);
  for (float x : {-1.0f, 1.0f}) {
    Object& w = engine.CreateObject("wheel", &body);
    w.GetTransform().SetLocalPosition({x, 0, 0});
    w.AddComponent<SphereCollider>().SetRadius(0.5f);
  }
  Object& sensor = engine.CreateObject("sensor", &body);
  auto& t = sensor.AddComponent<BoxCollider>();
  t.SetIsTrigger(true);
  engine.Step();
  // Two equal spheres: the centre of mass between them, inertia of two spheres 1 apart.
  EXPECT_NEAR(rb.CenterOfMass().x, 0.0f, 1e-5f);
  float sphere = 0.4f * 1.0f * 0.25f;  // 2/5 m r^2 for each sphere of mass 1
  EXPECT_NEAR(rb.InertiaTensor().y, 2 * (sphere + 1.0f), 1e-4f);
  EXPECT_NEAR(rb.InertiaTensor().x, 2 * sphere, 1e-4f);
  EXPECT_EQ(t.AttachedRigidBody(), &rb);
  // The trigger moves with the body.
  rb.SetVelocity({5, 0, 0});
  Steps(10);
  RaycastHit hit;
  EXPECT_NEAR(t.WorldBounds().center.x, 1.0f, 1e-4f);
  ASSERT_TRUE(world.Raycast({1, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, &t);
  // Without triggers the ray between the wheels hits nothing; over a wheel it hits the body.
  EXPECT_FALSE(world.Raycast({1, 5, 0}, Vector3::down(), hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
  ASSERT_TRUE(world.Raycast({2, 5, 0}, Vector3::down(), hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.rigidBody, &rb);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, ExplosionFallsOffWithDistance) {
  world.SetGravity(Vector3::zero());
  struct Case {
    Vector3 at;
    float expectedSpeed;
  } cases[] = {{{1, 0, 0}, 10.0f * 0.5f}, {{0, 0, 1.5f}, 10.0f * 0.25f}, {{3, 0, 0}, 0.0f}};
  for (const Case& c : cases) {
    Object& o = Box(c.at, Vector3::one(), "debris");
    engine.Step();
    o.GetComponent<RigidBody>()->AddExplosionForce(10.0f, Vector3::zero(), 2.0f, 0.0f, ForceMode::Impulse);
    Vector3 v = o.GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.Magnitude(), c.expectedSpeed, 1e-4f);
    if (c.expectedSpeed > 0) {
      EXPECT_NEAR(Vector3::Dot(v.Normalized(), c.at.Normalized()), 1.0f, 1e-4f);
    }
    engine.DestroyImmediate(o);
  }
  // The upward modifier tilts the push upward.
  Object& o = Box({1, 0, 0});
  engine.Step();
  o.GetComponent<RigidBody>()->AddExplosionForce(10.0f, Vector3::zero(), 2.0f, 1.0f, ForceMode::Impulse);
  EXPECT_GT(o.GetComponent<RigidBody>()->Velocity().y, 1.0f);
}

TEST_F(PhysicsTest, KinematicMoveRotationTurnsWithAnAngularVelocity) {
  Object& o = engine.CreateObject("turntable");
  o.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
  RigidBody& rb = o.AddComponent<RigidBody>();
  rb.SetIsKinematic(true);
  for (int i = 1; i <= 20; ++i) {
    rb.MoveRotation(Quaternion::AngleAxis(1.0f * i, Vector3::up()));
    engine.Step();
  }
  EXPECT_NEAR(Quaternion::Angle(o.GetTransform().Rotation(), Quaternion::AngleAxis(20.0f, Vector3::up())), 0.0f, 0.01f);
  EXPECT_NEAR(rb.AngularVelocity().y, 1.0f * Mathf::Deg2Rad / 0.02f, 1e-3f);
}

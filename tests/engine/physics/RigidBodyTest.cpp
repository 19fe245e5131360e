// Bodies: resting, sleeping, force modes, kinematic carrying, freezes, drag, determinism.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, BoxDroppedOnPlaneComesToRestAndSleeps) {
  Ground(0.0f);
  Object& box = Box({0, 2, 0});
  RigidBody& rb = *box.GetComponent<RigidBody>();
  Steps(50);
  EXPECT_FALSE(rb.IsSleeping());
  int steps = 0;
  while (!rb.IsSleeping() && steps < 500) {
    engine.Step();
    ++steps;
  }
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 0.01f);
  EXPECT_LT(rb.Velocity().Magnitude(), 0.1f);
  // Falls asleep within a second or two of landing, not forever later.
  EXPECT_LT(steps, 150);
  // Changing a setting leaves it asleep (bodies damped to rest change their drag every step).
  rb.SetDrag(1.0f);
  rb.SetAngularDrag(1.0f);
  engine.Step();
  EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(PhysicsTest, MassChangedInPlace) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  engine.Step();
  rb.SetMass(4.0f);
  EXPECT_NEAR(rb.InertiaTensor().x, 4.0f / 6.0f, 1e-5f);
  rb.AddForce({0, 0, 8}, ForceMode::Impulse);
  EXPECT_NEAR(rb.Velocity().z, 2.0f, 1e-5f);
  rb.SetInertiaTensor({1, 2, 3});
  EXPECT_NEAR(rb.InertiaTensor().y, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, EachForceModeGivesItsVelocityChange) {
  world.SetGravity(Vector3::zero());
  struct Case {
    ForceMode mode;
    float mass;
    Vector3 arg;
    Vector3 expected;  // velocity after one step
  } cases[] = {
      {ForceMode::Force, 2.0f, {10, 0, 0}, {10.0f / 2.0f * 0.02f, 0, 0}},
      {ForceMode::Acceleration, 2.0f, {10, 0, 0}, {10.0f * 0.02f, 0, 0}},
      {ForceMode::Impulse, 2.0f, {0, 4, 0}, {0, 2, 0}},
      {ForceMode::VelocityChange, 2.0f, {0, 0, 3}, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    Object& o = Box({0, 0, 0}, Vector3::one(), "body");
    RigidBody& rb = *o.GetComponent<RigidBody>();
    rb.SetMass(c.mass);
    rb.SetAngularDrag(0);
    engine.Step();
    rb.AddForce(c.arg, c.mode);
    engine.Step();
    Vector3 v = rb.Velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << int(c.mode);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << int(c.mode);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << int(c.mode);
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, TorqueModesAndForceAtPosition) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetAngularDrag(0);
  engine.Step();
  // Unit cube of mass 1: inertia 1/6 about every axis.
  EXPECT_NEAR(rb.InertiaTensor().x, 1.0f / 6.0f, 1e-5f);
  rb.AddTorque({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.AngularVelocity().y, 1.0f, 1e-5f);
  rb.AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.AngularVelocity().y, 1.0f + 0.5f * 6.0f, 1e-4f);
  rb.SetAngularVelocity(Vector3::zero());
  // An impulse at an offset point both moves and turns the body.
  rb.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-5f);
  EXPECT_NEAR(rb.AngularVelocity().y, -6.0f, 1e-4f);
  // Velocity at a point includes the turn.
  Vector3 pv = rb.GetPointVelocity({1, 0, 0});
  EXPECT_NEAR(pv.z, 1.0f + 6.0f, 1e-4f);
}

TEST_F(PhysicsTest, MaxAngularVelocityIsEnforced) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetMaxAngularVelocity(3.0f);
  engine.Step();
  rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  engine.Step();
  EXPECT_LE(rb.AngularVelocity().Magnitude(), 3.0f + 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsAsDocumented) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetDrag(5.0f);
  engine.Step();
  rb.SetVelocity({1, 0, 0});
  engine.Step();
  EXPECT_NEAR(rb.Velocity().x, 1.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
}

TEST_F(PhysicsTest, FreezesHoldTheirAxes) {
  Object& o = Box({0, 5, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetConstraints(kFreezePositionY | kFreezeRotation);
  Steps(20);
  rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
  rb.AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 5.0f);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.6f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(o.GetTransform().Rotation(), Quaternion::identity()), 0.0f, 1e-3f);
  // A velocity set directly keeps to the free axes too.
  rb.SetVelocity({1, 2, 3});
  EXPECT_EQ(rb.Velocity(), Vector3(1, 0, 3));
}

// Each position freeze holds its own axis and only that one, against a push along all three.
TEST_F(PhysicsTest, EachPositionFreezeHoldsItsOwnAxis) {
  world.SetGravity(Vector3::zero());
  const struct {
    uint32_t freeze;
    int axis;
  } cases[] = {{kFreezePositionX, 0}, {kFreezePositionY, 1}, {kFreezePositionZ, 2}};
  float at = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    Object& o = Box({at, 0, 0});
    RigidBody& rb = *o.GetComponent<RigidBody>();
    rb.SetConstraints(c.freeze);
    engine.Step();
    rb.AddForce({1, 1, 1}, ForceMode::VelocityChange);
    Steps(10);
    const Vector3 moved = o.GetTransform().Position() - Vector3(at, 0, 0);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], axis == c.axis ? 0.0f : 0.2f, 1e-3f) << "axis " << axis;
    at += 10;
  }
}

TEST_F(PhysicsTest, GravityOffAndWorldGravity) {
  Object& a = Box({0, 5, 0}, Vector3::one(), "a");
  Object& b = Box({5, 5, 0}, Vector3::one(), "b");
  b.GetComponent<RigidBody>()->SetUseGravity(false);
  world.SetGravity({0, -20, 0});
  b.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
  Steps(10);
  EXPECT_NEAR(a.GetComponent<RigidBody>()->Velocity().y, -4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b.GetTransform().Position().y, 5.0f);
  EXPECT_NEAR(b.GetTransform().Position().x, 5.0f + 0.2f, 1e-4f);  // still free to move
}

TEST_F(PhysicsTest, KinematicPlatformCarriesRestingBox) {
  Object& platform = engine.CreateObject("platform");
  platform.GetTransform().SetPosition({0, 0, 0});
  platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
  RigidBody& prb = platform.AddComponent<RigidBody>();
  prb.SetIsKinematic(true);
  Object& box = Box({0, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
  Steps(30);  // settle
  // Move at 1 unit per second along X for one second; friction brings the box up to speed in
  // the first quarter second, after which it rides along.
  float x25 = 0;
  for (int i = 1; i <= 50; ++i) {
    prb.MovePosition({0.02f * i, 0, 0});
    engine.Step();
    if (i == 25) x25 = box.GetTransform().Position().x;
  }
  EXPECT_NEAR(platform.GetTransform().Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(box.GetTransform().Position().x - x25, 0.5f, 0.01f);
  EXPECT_NEAR(box.GetComponent<RigidBody>()->Velocity().x, 1.0f, 0.02f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(prb.Velocity().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, TransformSetDirectlyIsSeenByTheBody) {
  Object& o = Box({0, 10, 0});
  Steps(5);
  o.GetTransform().SetPosition({3, 20, 0});
  engine.Step();
  EXPECT_NEAR(o.GetTransform().Position().x, 3.0f, 1e-4f);
  EXPECT_GT(o.GetTransform().Position().y, 19.5f);
}

TEST_F(PhysicsTest, CenterOfMassIsAShapeOffset) {
  world.SetGravity(Vector3::zero());
  Object& o = Box({0, 0, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetCenterOfMass({0.5f, 0, 0});
  engine.Step();
  EXPECT_NEAR(rb.WorldCenterOfMass().x, 0.5f, 1e-5f);
  // The object's origin does not move when the centre of mass is set.
  EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 1e-6f);
  // A push through the object's origin now also turns it.
  rb.AddForceAtPosition({0, 0, 1}, {0, 0, 0}, ForceMode::Impulse);
  EXPECT_GT(std::fabs(rb.AngularVelocity().y), 0.1f);
}

TEST_F(PhysicsTest, DepenetrationSpeedIsClampedWhenLimited) {
  // Bullet pushes deep overlaps apart without adding velocity; what velocity contacts do add to
  // an overlapping body stays under its limit, and the body still comes out.
  Ground();
  Object& o = Box({0, 0.1f, 0});  // sunk 0.4 into the ground
  RigidBody& rb = *o.GetComponent<RigidBody>();
  rb.SetMaxDepenetrationVelocity(0.05f);
  float fastest = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    fastest = std::max(fastest, rb.Velocity().y);
  }
  EXPECT_LE(fastest, 0.05f + 1e-4f);
  EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.02f);
}

// A small ball at 100 units/s onto a floor slab 1 thick: a step moves it 2, past the whole slab.
// With continuous collision the step is swept and the ball stays on top; a slab on a layer the
// ball's ignores does not stop it, nor does the sweep run for a step shorter than the threshold.
TEST(PhysicsContinuousCollision, KeepsAFastBallOnAThinSlab) {
  struct Case {
    const char* what;
    float threshold, radius;
    bool ignoredLayer;
    bool staysOnTop;
  } cases[] = {
      {"no continuous collision", 0, 0, false, false},
      {"swept", 0.1f, 0.09f, false, true},
      {"swept, the slab's layer ignored", 0.1f, 0.09f, true, false},
      {"a threshold above the step's move", 3.0f, 0.09f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    PhysicsWorld& w = PhysicsWorld::Get();
    Object& slab = e.CreateObject("slab");
    slab.GetTransform().SetPosition({0, -0.5f, 0});
    slab.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    slab.SetLayer(3);
    w.IgnoreLayerCollision(3, 4, c.ignoredLayer);
    Object& ball = e.CreateObject("ball");
    ball.SetLayer(4);
    ball.GetTransform().SetPosition({0, 2.5f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    RigidBody& rb = ball.AddComponent<RigidBody>();
    rb.SetCcdMotionThreshold(c.threshold);
    rb.SetCcdSweptSphereRadius(c.radius);
    EXPECT_EQ(rb.CcdMotionThreshold(), c.threshold);
    EXPECT_EQ(rb.CcdSweptSphereRadius(), c.radius);
    e.Step();
    rb.SetVelocity({0, -100, 0});
    for (int i = 0; i < 50; ++i) e.Step();
    const float y = ball.GetTransform().Position().y;
    if (c.staysOnTop) EXPECT_NEAR(y, 0.1f, 0.02f) << "resting on the slab's top";
    else EXPECT_LT(y, 0.0f) << "inside or under the slab";
  }
}

// The step that sweeps a fast body leaves Bullet's predictive contacts for it; a body removed
// right after that step (a scene unloaded, a figure destroyed) must leave none behind that still
// point at it when the next step starts.
TEST(PhysicsContinuousCollision, ABodyRemovedAfterASweptStepLeavesNoContactBehind) {
  Engine e;
  Object& slab = e.CreateObject("slab");
  slab.GetTransform().SetPosition({0, -0.5f, 0});
  slab.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  std::vector<Object*> balls;
  for (int i = 0; i < 4; ++i) {
    Object& ball = e.CreateObject("ball");
    ball.GetTransform().SetPosition({static_cast<float>(i), 1.2f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    RigidBody& rb = ball.AddComponent<RigidBody>();
    rb.SetCcdMotionThreshold(0.1f);
    rb.SetCcdSweptSphereRadius(0.09f);
    balls.push_back(&ball);
  }
  e.Step();
  for (Object* b : balls) b->GetComponent<RigidBody>()->SetVelocity({0, -100, 0});
  e.Step();  // each ball's move is swept into the slab
  for (Object* b : balls) e.DestroyImmediate(*b);
  // New bodies take the freed memory; the next steps start without touching the old ones.
  std::vector<Object*> boxes;
  for (int i = 0; i < 8; ++i) {
    Object& box = e.CreateObject("box");
    box.GetTransform().SetPosition({static_cast<float>(i), 3, 2});
    box.AddComponent<BoxCollider>();
    box.AddComponent<RigidBody>();
    boxes.push_back(&box);
  }
  for (int i = 0; i < 3; ++i) e.Step();
  // The world went on stepping: three steps of free fall.
  for (Object* b : boxes) EXPECT_NEAR(b->GetTransform().Position().y, 3 - 9.81f * 0.02f * 0.02f * 6, 1e-3f);
}

// Smaller rules of a body: sleeping stops it, a body not yet in the world answers point
// velocities from what was set on it, an explosion without a radius pushes at any distance, and a
// small depenetration limit is kept as given.
TEST_F(PhysicsTest, SleepStopsOutOfWorldPointVelocityExplosionWithoutRadiusDepenetrationLimit) {
  world.SetGravity(Vector3::zero());
  Object& moving = Box({0, 0, 0});
  RigidBody& a = *moving.GetComponent<RigidBody>();
  engine.Step();
  a.SetVelocity({1, 2, 3});
  a.SetAngularVelocity({1, 0, 0});
  a.Sleep();
  EXPECT_TRUE(a.IsSleeping());
  EXPECT_EQ(a.Velocity(), Vector3::zero());
  EXPECT_EQ(a.AngularVelocity(), Vector3::zero());
  a.SetVelocity({0, 0, 1});
  EXPECT_FALSE(a.IsSleeping()) << "a velocity wakes it";
  a.Sleep();
  a.SetAngularVelocity({0, 1, 0});
  EXPECT_FALSE(a.IsSleeping()) << "a spin wakes it";

  Object& waiting = engine.CreateObject("waiting");
  waiting.SetActive(false);
  waiting.GetTransform().SetPosition({5, 0, 0});
  RigidBody& b = waiting.AddComponent<RigidBody>();
  b.SetVelocity({1, 0, 0});
  b.SetAngularVelocity({0, 0, 1});
  const Vector3 v = b.GetPointVelocity({5, 1, 0});  // 1 above the centre, turning about z
  EXPECT_NEAR(v.x, 0, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);

  Object& far = Box({0, 30, 0});
  RigidBody& c = *far.GetComponent<RigidBody>();
  engine.Step();
  c.AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
  EXPECT_NEAR(c.Velocity().y, 10, 1e-4f) << "no radius: no falloff";

  c.SetMaxDepenetrationVelocity(0.5f);
  EXPECT_FLOAT_EQ(c.MaxDepenetrationVelocity(), 0.5f);
}

TEST_F(PhysicsTest, SleepAndWake) {
  Ground();
  Object& o = Box({0, 0.5f, 0});
  RigidBody& rb = *o.GetComponent<RigidBody>();
  engine.Step();
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(PhysicsTest, BodyAsleepOnAStaticColliderWakesWhenTheColliderChanges) {
  struct Case {
    const char* what;
    void (*change)(Object& floor);
    float restsAt;  // the box's height on the floor's new top; NAN: nothing holds it any more
  } cases[] = {
      {"floor moved down", [](Object& f) { f.GetTransform().SetPosition({0, -3.5f, 0}); }, -2.5f},
      {"floor made thinner", [](Object& f) { f.GetComponent<BoxCollider>()->SetSize({20, 0.2f, 20}); }, 0.1f},
      {"floor collider disabled", [](Object& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, NAN},
      {"floor destroyed", [](Object& f) { Engine::Instance().Destroy(f); }, NAN},
  };
  for (const Case& c : cases) {
    Object& floor = Ground(0.0f, "floor");
    Ref<Object> floorRef(&floor);
    Object& box = Box({0, 0.5f, 0});
    RigidBody& rb = *box.GetComponent<RigidBody>();
    for (int i = 0; i < 200 && !rb.IsSleeping(); ++i) engine.Step();
    ASSERT_TRUE(rb.IsSleeping()) << c.what;
    c.change(floor);
    Steps(3);
    EXPECT_FALSE(rb.IsSleeping()) << c.what;
    Steps(60);
    float y = box.GetTransform().Position().y;
    if (std::isnan(c.restsAt)) EXPECT_LT(y, -1.0f) << c.what;
    else EXPECT_NEAR(y, c.restsAt, 0.05f) << c.what;
    engine.DestroyImmediate(box);
    if (floorRef) engine.DestroyImmediate(floor);
  }
  // A static collider placed into a sleeping body pushes it out.
  Ground(0.0f, "floor");
  Object& box = Box({0, 0.5f, 0});
  RigidBody& rb = *box.GetComponent<RigidBody>();
  for (int i = 0; i < 200 && !rb.IsSleeping(); ++i) engine.Step();
  ASSERT_TRUE(rb.IsSleeping());
  Object& wall = engine.CreateObject("wall");
  wall.GetTransform().SetPosition({0.9f, 0.5f, 0});
  wall.AddComponent<BoxCollider>();
  Steps(30);
  EXPECT_LT(box.GetTransform().Position().x, -0.05f);
}

namespace {
std::vector<float> RunScene() {
  Engine e;
  PhysicsWorld::Get();
  Object& g = e.CreateObject("ground");
  g.GetTransform().SetPosition({0, -0.5f, 0});
  g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  std::vector<Object*> boxes;
  for (int i = 0; i < 12; ++i) {
    Object& b = e.CreateObject("b");
    b.GetTransform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
    b.GetTransform().SetRotation(Quaternion::Euler(7.0f * i, 11.0f * i, 3.0f * i));
    b.AddComponent<BoxCollider>();
    b.AddComponent<RigidBody>();
    boxes.push_back(&b);
  }
  for (int i = 0; i < 200; ++i) e.Step();
  std::vector<float> out;
  for (Object* b : boxes) {
    Vector3 p = b->GetTransform().Position();
    Quaternion q = b->GetTransform().Rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}
}  // namespace

TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalPoses) {
  std::vector<float> a = RunScene();
  std::vector<float> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

// The wind column and the fan: their forces by position, speed, strength and settings (tables
// against numbers worked out by hand), the once-per-step rule, kinematic and ignored bodies,
// and the nodes loaded through the scene loader and pushing a body in their trigger.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "power/PowerTypes.h"
#include "power/Wind2.h"
#include "power/WindEffector.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;
using FloppetAPI::Wind2;
using FloppetAPI::WindEffector;

// Each test gets its own engine and calls the force methods directly where only the numbers
// matter; it steps the engine where trigger contacts, the once-a-step rule or collider bounds are
// under test.
class Wind : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
  }
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  // Gravity is off, so a change of velocity can be put down to the wind. The small sphere has
  // bounds of 0.2 on each side, which the area case of the fan relies on.
  engine::RigidBody& Body(const Vector3& p, const Vector3& v = {}, float mass = 1) {
    engine::Object& o = engine.CreateObject("Body");
    o.GetTransform().SetPosition(p);
    auto& b = o.AddComponent<engine::RigidBody>();
    b.SetUseGravity(false);
    b.SetMass(mass);
    b.SetVelocity(v);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    return b;
  }
  /// A zone trigger at the origin, 20 wide.
  template <class T>
  T& Zone() {
    engine::Object& o = engine.CreateObject("Zone");
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({20, 20, 20});
    return o.AddComponent<T>();
  }
};

TEST_F(Wind, ColumnForceFollowsDragCentringFadesAndLimit) {
  // A radial falloff of 0 turns the column off even on its axis. Negative input also turns the
  // direction in which distance is measured, so a body at z = -2 is then 2 downstream. In the
  // damper case the relative wind is (-1, 0, 10), of length sqrt(101), and x sums drag, spring 25
  // and damper 10.
  struct Case {
    const char* what;
    Vector3 pos, vel;
    float mass = 1, input = 1, radialFalloff = 1, maxAcceleration = 1e6f;
    Vector3 expected;
  };
  // Wind (0, 0, 10) at strength 1, core radius 1, full strength to 5 along, fades to 10.
  const Case cases[] = {
      {"on the axis, still: rel x |rel|", {0, 0, 2}, {}, 1, 1, 1, 1e6f, {0, 0, 100}},
      {"moving with the wind: no drag", {0, 0, 2}, {0, 0, 10}, 1, 1, 1, 1e6f, {0, 0, 0}},
      {"within 0.1 of the axis: no centring", {0.05f, 0, 2}, {}, 1, 1, 1, 1e6f, {0, 0, 100}},
      {"0.5 off the axis: spring toward it", {0.5f, 0, 2}, {}, 1, 1, 1, 1e6f, {-25, 0, 100}},
      {"half-way through the radial fade", {1.5f, 0, 2}, {}, 1, 1, 1, 1e6f, {-37.5f, 0, 50}},
      {"at core + falloff: nothing", {2, 0, 2}, {}, 1, 1, 1, 1e6f, {0, 0, 0}},
      {"half-way through the fade along", {0, 0, 7.5f}, {}, 1, 1, 1, 1e6f, {0, 0, 50}},
      {"beyond dist + falloff: nothing", {0, 0, 10}, {}, 1, 1, 1, 1e6f, {0, 0, 0}},
      {"radial falloff 0: nothing anywhere", {0, 0, 2}, {}, 1, 1, 0, 1e6f, {0, 0, 0}},
      {"input 0: no wind", {0, 0, 2}, {}, 1, 0, 1, 1e6f, {0, 0, 0}},
      {"negative input reverses it", {0, 0, -2}, {}, 1, -1, 1, 1e6f, {0, 0, -100}},
      {"heavier body, drag x m, clamped to m x 20", {0, 0, 2}, {}, 2, 1, 1, 20, {0, 0, 40}},
      {"damper against the motion across", {0.5f, 0, 2}, {1, 0, 0}, 1, 1, 1, 1e6f,
       {-1.0f * std::sqrt(101.0f) - 25 - 10, 0, 10 * std::sqrt(101.0f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wind2& w = Zone<Wind2>();
    w.SetWind({0, 0, 10});
    w.SetRadialFalloff(c.radialFalloff);
    w.SetMaxAcceleration(c.maxAcceleration);
    w.input.value = c.input;
    engine::RigidBody& b = Body(c.pos, c.vel, c.mass);
    // The mass is an argument of its own because a figure's body is driven by a share of the
    // figure's mass and not by its own. For mass 2 the drag is 200, and the limit 2 x 20 brings it
    // down to 40.
    ExpectNear(w.WindForce(b, b.Mass()), c.expected, 1e-3f);
    engine.DestroyImmediate(w.GetObject());
    engine.DestroyImmediate(b.GetObject());
  }
}

// Several colliders of one body may touch the trigger in the same step, yet the body must be
// pushed once.
TEST_F(Wind, ColumnPushesEachBodyOnceAStepAndSkipsKinematicOnes) {
  Wind2& w = Zone<Wind2>();
  w.SetWind({0, 0, 10});
  w.SetMaxAcceleration(1e6f);
  w.input.value = 1;
  engine::RigidBody& b = Body({0, 0, 2});
  // Two more colliders on children of the body: three colliders inside, one body.
  for (int i = 0; i < 2; ++i) {
    engine::Object& part = engine.CreateObject("Part", &b.GetObject());
    part.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
  }
  engine::RigidBody& still = Body({0, 0, 3});
  still.SetIsKinematic(true);
  engine.Step();  // the trigger sees its bodies
  // Taken after the contact step, so the difference below covers a single step. Drag falls as the
  // body gains speed: at 2 m/s the push would be 64 N, or 1.28 m/s a step, which is outside the
  // tolerance. The measured push must therefore meet a body nearly at rest.
  const float vz = b.Velocity().z;
  engine.Step();
  // One push of 100 N on 1 kg for 0.02 s: 2 m/s a step; three pushes would be 6.
  EXPECT_NEAR(b.Velocity().z - vz, 100 * 0.02f, 0.3f);
  EXPECT_GT(b.Velocity().z - vz, 1.5f);
  EXPECT_EQ(still.Velocity(), Vector3::zero());
  EXPECT_EQ(w.bodiesAffected.size(), 1u) << "the kinematic body is not booked";
}

TEST_F(Wind, FanFadeIsSymmetricAboutItsPlaneAndHasNoReachBeforeItProcessed) {
  WindEffector& f = Zone<WindEffector>();
  f.SetWind({0, 0, 10});
  f.SetDistPower(1);
  f.input.value = 1;
  // Not processed yet: the stored strength is 0 and so is the reach (no division by nothing).
  for (float along : {0.0f, 1.0f, -1.0f}) EXPECT_EQ(f.Fall(along), 0.0f) << along;
  // Process turns the input into the stored strength that Fall reads; setting the input alone
  // changes nothing until it runs.
  f.Process();
  struct Case {
    float along, fall;
  } cases[] = {{0, 1}, {2.5f, 0.5f}, {-2.5f, 0.5f}, {5, 0}, {-5, 0}, {7, 0}};
  for (auto c : cases) EXPECT_NEAR(f.Fall(c.along), c.fall, 1e-5f) << c.along;
  // The reach becomes 5 x 2 = 10, so 5 away is half-way. The sign reverses the wind but must not
  // make the reach negative.
  f.input.value = -2;  // reach follows |strength|
  f.Process();
  EXPECT_NEAR(f.Fall(-5), 0.5f, 1e-5f);
  // The power is read when Fall runs, so it needs no new Process: 0.5 to the power 0.5 is
  // sqrt(0.5).
  f.SetDistPower(0.5f);
  EXPECT_NEAR(f.Fall(5), std::sqrt(0.5f), 1e-5f);
  f.SetDistPower(1);
  f.input.value = 0.1f;  // a reach of 0.5
  f.Process();
  EXPECT_NEAR(f.Fall(0.25f), 0.5f, 1e-5f);
}

TEST_F(Wind, FanMeasuresFromItsOwnPlaneWhereverItStands) {
  WindEffector& f = Zone<WindEffector>();
  f.GetTransform().SetPosition({3, 0, 10});
  f.SetWind({0, 0, 4});
  f.SetDistPower(1);
  f.input.value = 1;
  f.Process();
  // D is the fan's position projected on the wind's direction: (3, 0, 10) along z gives 10, and
  // the x of 3 plays no part.
  EXPECT_NEAR(f.D, 10, 1e-5f);
  struct Case {
    Vector3 pos;
    float expectedZ;
  } cases[] = {{{3, 0, 10}, 16}, {{3, 0, 12.5f}, 4}, {{3, 0, 7.5f}, 4}, {{3, 0, 15}, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(c.pos.z);
    engine::RigidBody& b = Body(c.pos);
    ExpectNear(f.FanForce(b, *b.GetObject().GetComponent<engine::Collider>()), {0, 0, c.expectedZ}, 1e-3f);
    engine.DestroyImmediate(b.GetObject());
  }
}

// The factor 25 in the damping is cDamp 0.5 divided by the step of 0.02. In the braking case the
// faded wind is 2 and the body moves at 3, so the drag is -1 and the damping -75, together -76.
// With area respected, the 0.2 cube gives 3 x 0.04 = 0.12 as the factor on the drag.
TEST_F(Wind, FanForceIsDampingPlusSignedDrag) {
  struct Case {
    const char* what;
    Vector3 pos, vel;
    float mass = 1;
    bool applyAcceleration = false, respectArea = false;
    float expectedZ;
  };
  // Wind (0, 0, 4), reach 5, distPower 1, cDamp 0.5, step 0.02: damp = -vn x m x 25.
  const Case cases[] = {
      {"on the plane, still: full drag 16", {0, 0, 0}, {}, 1, false, false, 16},
      {"half-way: faded wind 2, drag 4", {0, 0, 2.5f}, {}, 1, false, false, 4},
      {"faster than the faded wind: braking drag and damping", {0, 0, 2.5f}, {0, 0, 3}, 1, false, false,
       -1 * 1 - 3 * 25.0f},
      {"applyAcceleration multiplies the drag by the mass", {0, 0, 0}, {}, 3, true, false, 48},
      {"respectArea: drag x |size|^2 of the collider (0.2 cube: 0.12)", {0, 0, 0}, {}, 1, false, true, 16 * 0.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindEffector& f = Zone<WindEffector>();
    f.SetWind({0, 0, 4});
    f.SetDistPower(1);
    f.SetApplyAcceleration(c.applyAcceleration);
    f.SetRespectArea(c.respectArea);
    f.input.value = 1;
    f.Process();
    engine::RigidBody& b = Body(c.pos, c.vel, c.mass);
    if (c.respectArea) engine.Step();  // the collider joins the world and has its bounds
    Vector3 force = f.FanForce(b, *b.GetObject().GetComponent<engine::Collider>());
    ExpectNear(force, {0, 0, c.expectedZ}, 1e-3f);
    engine.DestroyImmediate(f.GetObject());
    engine.DestroyImmediate(b.GetObject());
  }
}

// The body stands still on the fan's plane, so there is neither fade nor damping and the force
// shows the bend alone. A larger centerBend bends less, since the offset from the axis is divided
// by it.
TEST_F(Wind, FanBendsTowardItsAxisWhenAsked) {
  WindEffector& f = Zone<WindEffector>();
  f.GetTransform().SetPosition({0, 0, 5});
  f.SetWind({0, 0, 4});
  f.SetDistPower(1);
  f.SetCenterBend(2);
  f.SetCDamp(0);
  f.input.value = 1;
  f.Process();
  engine::RigidBody& b = Body({1, 0, 5});
  Vector3 force = f.FanForce(b, *b.GetObject().GetComponent<engine::Collider>());
  // On the fan's plane, 1 off its axis: normal = ((0, 0, 1) - (1, 0, 0) / 2) normalised; the
  // wind keeps its speed 4.
  const Vector3 n = Vector3(-0.5f, 0, 1).Normalized();
  // The normal depends on where the body is, so these two fields are checked after FanForce and
  // hold the values for that last body.
  ExpectNear(f.normal, n, 1e-5f);
  ExpectNear(f.worldWind, n * 4, 1e-4f);
  ExpectNear(force, n * 16, 1e-3f);
}

// Unlike the column, the fan pushes once for each collider, so a body with two colliders gets
// twice the force.
TEST_F(Wind, FanNeverPushesItsOwnBodyButPushesEveryColliderOfOthers) {
  WindEffector& f = Zone<WindEffector>();
  f.SetWind({0, 0, 4});
  f.SetCDamp(0);
  f.input.value = 1;
  f.Process();
  engine::RigidBody& own = Body({0, 0, 0.5f});
  // This body floats inside the zone, 0.5 from the plane, where it would be pushed if it were not
  // the ignored one.
  f.SetIgnoreFan(&own);
  engine::RigidBody& b = Body({0, 0, 0});
  engine::Object& part = engine.CreateObject("Part", &b.GetObject());
  part.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
  engine.Step();
  const float vz = b.Velocity().z;
  engine.Step();
  // Two colliders: two pushes of about 16 N (the wind barely moved it) on 1 kg for 0.02 s.
  EXPECT_GT(b.Velocity().z - vz, 0.5f);
  EXPECT_EQ(own.Velocity(), Vector3::zero());
  // Zero strength: nothing at all.
  f.input.value = 0;
  f.Process();
  // The tolerance is 0: with no strength the force must be exactly zero, even though the body is
  // moving by now.
  ExpectNear(f.FanForce(b, *b.GetObject().GetComponent<engine::Collider>()), {}, 0);
}

TEST_F(Wind, NodesLoadTheirSettingsThroughTheSceneLoader) {
  const char* scene = R"({"objects": [
    {"name": "Column", "components": [
      {"type": "engine::BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
      {"type": "FloppetAPI::Wind2", "fields": {"wind": [0, 3, 0], "cDrag": 2, "coreRadius": 0.5,
        "radialFalloff": 0.25, "dist": 2, "distFalloff": 1, "maxAcceleration": 7, "centeringSpring": 3,
        "centeringDamper": 4, "floppetFlyForce": 9}}]},
    {"name": "Fan", "components": [
      {"type": "engine::BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
      {"type": "FloppetAPI::WindEffector", "fields": {"wind": [1, 0, 0], "maxDist": 3, "distPower": 2,
        "respectArea": true, "coefDrag": 0.5, "cDamp": 0.25, "centerBend": 2, "applyAcceleration": true,
        "floppetFlyForce": 8}}]}]})";
  auto roots = engine::SceneFile::Load(scene, "wind.json");
  ASSERT_EQ(roots.size(), 2u);
  Wind2* w = roots[0]->GetComponent<Wind2>();
  WindEffector* f = roots[1]->GetComponent<WindEffector>();
  // Stops the test before the getters are called on a null pointer, should a component not have
  // been created.
  ASSERT_TRUE(w && f);
  EXPECT_EQ(w->Wind(), Vector3(0, 3, 0));
  EXPECT_EQ(w->CDrag(), 2);
  EXPECT_EQ(w->CoreRadius(), 0.5f);
  EXPECT_EQ(w->RadialFalloff(), 0.25f);
  EXPECT_EQ(w->Dist(), 2);
  EXPECT_EQ(w->DistFalloff(), 1);
  EXPECT_EQ(w->MaxAcceleration(), 7);
  EXPECT_EQ(w->CenteringSpring(), 3);
  EXPECT_EQ(w->CenteringDamper(), 4);
  EXPECT_EQ(w->FloppetFlyForce(), 9);
  EXPECT_EQ(f->Wind(), Vector3(1, 0, 0));
  EXPECT_EQ(f->MaxDist(), 3);
  EXPECT_EQ(f->DistPower(), 2);
  EXPECT_TRUE(f->RespectArea());
  EXPECT_EQ(f->CoefDrag(), 0.5f);
  EXPECT_EQ(f->CDamp(), 0.25f);
  EXPECT_EQ(f->CenterBend(), 2);
  EXPECT_TRUE(f->ApplyAcceleration());
  EXPECT_EQ(f->FloppetFlyForce(), 8);
  ASSERT_EQ(w->ListAllSockets().size(), 1u) << "one input";
}

}  // namespace

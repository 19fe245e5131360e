// Physics components in scene files: fields load into the components the world then builds.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

// The tests index the loaded roots in this order: Ground 0, Crate 1, Door 2, Slider 3, so a new
// object belongs at the end. Fields left out keep the component's defaults, which the test relies
// on for the slider's angular Y motion.
const char* kScene = R"({
  "objects": [
    {"name": "Ground", "id": 1, "position": [0, -0.5, 0], "components": [
      {"type": "engine::BoxCollider", "id": 2, "fields": {"size": [20, 1, 20]}}]},
    {"name": "Crate", "id": 3, "position": [0, 2, 0], "layer": 4, "components": [
      {"type": "engine::BoxCollider", "id": 4, "fields": {"size": [1, 1, 1], "center": [0, 0, 0]}},
      {"type": "engine::RigidBody", "id": 5, "fields": {"mass": 2, "angularDrag": 0.5, "constraints": 112}}]},
    {"name": "Door", "id": 6, "position": [5.5, 1, 0], "components": [
      {"type": "engine::BoxCollider", "id": 7, "fields": {"size": [1, 2, 0.1]}},
      {"type": "engine::RigidBody", "id": 8, "fields": {"useGravity": false}},
      {"type": "engine::HingeJoint", "id": 9, "fields": {"anchor": [-0.5, 0, 0], "axis": [0, 1, 0],
        "useMotor": true, "motor": {"targetVelocity": 90, "force": 50}, "breakForce": 1000000}}]},
    {"name": "Slider", "id": 10, "position": [-5, 1, 0], "components": [
      {"type": "engine::SphereCollider", "id": 11, "fields": {"radius": 0.25, "isTrigger": false}},
      {"type": "engine::RigidBody", "id": 12, "fields": {"useGravity": false}},
      {"type": "engine::ConfigurableJoint", "id": 13, "fields": {"xMotion": "Limited", "yMotion": "Locked",
        "zMotion": "Locked", "angularXMotion": "Locked", "linearLimit": {"limit": 0.5},
        "xDrive": {"positionSpring": 100, "positionDamper": 10}, "targetPosition": [-0.3, 0, 0],
        "projectionMode": "PositionAndRotation"}}]}
  ]
})";

}  // namespace

// Settings are read back before the first step, so those checks see what loading stored. Stepping
// then shows that the same values drive the simulation, and a save and second load show that they
// survive being written out.
TEST_F(PhysicsTest, PhysicsComponentsLoadFromSceneFiles) {
  RegisterPhysicsTypes();
  // Starts capturing before the first load, so the error count at the end covers both loads and
  // all the steps between them.
  LogCapture log;
  auto roots = SceneFile::Load(kScene, "physics.json");
  // Asserted rather than expected, because the lines below index up to roots[3].
  ASSERT_EQ(roots.size(), 4u);
  Object& crate = *roots[1];
  RigidBody& rb = *crate.GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(rb.Mass(), 2.0f);
  // The scene's 112 is 16 + 32 + 64, three bits that together must equal the rotation freeze mask.
  // Renumbering the constraint flags would change what saved scenes mean.
  EXPECT_EQ(rb.Constraints(), uint32_t(kFreezeRotation));
  auto& hinge = *roots[2]->GetComponent<HingeJoint>();
  EXPECT_TRUE(hinge.UseMotor());
  EXPECT_FLOAT_EQ(hinge.Motor().targetVelocity, 90.0f);
  EXPECT_FLOAT_EQ(hinge.BreakForce(), 1e6f);
  auto& slide = *roots[3]->GetComponent<ConfigurableJoint>();
  EXPECT_EQ(slide.XMotion(), JointMotion::Limited);
  // The scene gives only the angular X motion, so this checks the default.
  EXPECT_EQ(slide.AngularYMotion(), JointMotion::Free);
  EXPECT_FLOAT_EQ(slide.LinearLimit().limit, 0.5f);
  EXPECT_EQ(slide.ProjectionMode(), JointProjection::PositionAndRotation);

  engine.Step();
  EXPECT_TRUE(hinge.IsBuilt());
  EXPECT_TRUE(slide.IsBuilt());
  // Makes 100 steps of 0.02 s, 2 s in all. The crate drops 1.5 in about 0.55 s, which leaves it
  // well over a second to settle at half its height.
  Steps(99);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(hinge.Velocity(), 90.0f, 1.0f);
  // Engine-sense target -0.3 along X: the body slides +0.3.
  EXPECT_NEAR(roots[3]->GetTransform().Position().x, -5.0f + 0.3f, 0.01f);

  // Saved and loaded again, the settings come back.
  std::string saved = SceneFile::Save(roots);
  // From here the crate, hinge and slide references dangle; only the objects in the second list
  // may be used.
  for (Object* o : roots) engine.DestroyImmediate(*o);
  auto again = SceneFile::Load(saved, "saved.json");
  ASSERT_EQ(again.size(), 4u);
  // Angular drag and the drive's spring were not read after the first load, so a wrong value here
  // can come from either load or from the save.
  EXPECT_FLOAT_EQ(again[1]->GetComponent<RigidBody>()->AngularDrag(), 0.5f);
  EXPECT_EQ(again[3]->GetComponent<ConfigurableJoint>()->XMotion(), JointMotion::Limited);
  EXPECT_FLOAT_EQ(again[3]->GetComponent<ConfigurableJoint>()->XDrive().positionSpring, 100.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "every field loads cleanly";
}

// Out-of-range numbers in a scene must be clamped on loading, without an error being logged.
TEST_F(PhysicsTest, SceneFieldsMeetTheSettersClamps) {
  // Values a hand-edited scene may hold; each loads as its setter would store it.
  const char* scene = R"({
    "objects": [
      {"name": "Zero", "id": 1, "position": [0, 5, 0], "components": [
        {"type": "engine::BoxCollider", "id": 2},
        {"type": "engine::RigidBody", "id": 3, "fields": {"mass": 0, "drag": -1}}]},
      {"name": "Negative", "id": 4, "position": [3, 5, 0], "components": [
        {"type": "engine::BoxCollider", "id": 5},
        {"type": "engine::RigidBody", "id": 6, "fields": {"mass": -3, "angularDrag": -2, "sleepThreshold": -1,
          "maxAngularVelocity": -4, "maxDepenetrationVelocity": -5, "ccdMotionThreshold": -6,
          "ccdSweptSphereRadius": -7}}]},
      {"name": "Capsule", "id": 7, "components": [
        {"type": "engine::CapsuleCollider", "id": 8, "fields": {"direction": 7}}]}
    ]
  })";
  RegisterPhysicsTypes();
  LogCapture log;
  auto roots = SceneFile::Load(scene, "clamps.json");
  ASSERT_EQ(roots.size(), 3u);
  RigidBody& zero = *roots[0]->GetComponent<RigidBody>();
  RigidBody& negative = *roots[1]->GetComponent<RigidBody>();
  struct Case {
    const char* what;
    float got, want;
  } cases[] = {
      {"mass 0", zero.Mass(), 1e-7f},
      {"drag -1", zero.Drag(), 0.0f},
      {"mass -3", negative.Mass(), 1e-7f},
      {"angular drag -2", negative.AngularDrag(), 0.0f},
      {"sleep threshold -1", negative.SleepThreshold(), 0.0f},
      {"max angular velocity -4", negative.MaxAngularVelocity(), 0.0f},
      {"max depenetration velocity -5", negative.MaxDepenetrationVelocity(), 0.0f},
      {"CCD motion threshold -6", negative.CcdMotionThreshold(), 0.0f},
      {"CCD swept sphere radius -7", negative.CcdSweptSphereRadius(), 0.0f},
  };
  // Exact equality holds because a clamped field stores the limit itself, with no arithmetic to
  // round it.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The direction is an axis index from 0 to 2, so 7 ends at the upper limit.
  EXPECT_EQ(roots[2]->GetComponent<CapsuleCollider>()->Direction(), 2);
  // Both bodies fall freely: 0.5 g t^2 = 1.96 m in 0.64 s (32 steps), drag or no drag.
  Steps(32);
  // Velocity is updated before position, so 32 steps fall 9.81 * 0.02 * 0.02 * (32 * 33 / 2) =
  // 2.07, to about 2.93. That is within the 0.1 tolerance, but more steps would widen the gap from
  // the formula.
  for (Object* o : {roots[0], roots[1]}) EXPECT_NEAR(o->GetTransform().Position().y, 5.0f - 2.0f, 0.1f) << o->Name();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

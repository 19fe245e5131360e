// The shared part of the one-axis joints: the drive law, the settings' guards, writing the drive
// only on change, replication of the value as a fraction of the range, resets of joined and
// broken joints, and the one-axis helpers on the engine joint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/LinearJoint.h"
#include "multiplayer/NetIdentity.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;
using Multiplayer::TestUtil::Fresh;

namespace {

// Checks the code that AngularJoint and LinearJoint have in common, mostly on a single joint whose
// steps are called by hand. A test fills in the fields while the joint's object is still inactive,
// since Build is what runs the initialisation and settles them, and then calls PhysicsTick,
// SetValue or CollectState directly and reads the engine joint, the body or the stream. The helper
// tests work on a bare engine joint instead. The templates at the end hand both joint types to the
// replication harness, which builds, changes and compares them through the same three functions.
class JointImplementationTest : public JointFixture {};

}  // namespace

TEST_F(JointImplementationTest, DriveLawTable) {
  // With spring and damper both 0 the drive is derived: spring = maxForce / tensionDist and damper
  // = maxForce / maxSpeed. The linear row gives 10 / 0.5 = 20 and 10 / 2 = 5. The angular row
  // first turns its degrees into radians, so 10 / (2 * r) is about 286.5 and 10 / (5 * r) about
  // 114.6. As soon as one of the two is set, both are used as they stand, even the one left at 0.
  struct Case {
    const char* what;
    bool angular;
    float maxForce, tensionDist, maxSpeed, spring, damper;
    float expectSpring, expectDamper;
  };
  constexpr float r = JointImplementation::kDegToRad;
  const Case cases[] = {
      {"angular tension law, degrees to radians", true, 10, 2, 5, 0, 0, 10 / (2 * r), 10 / (5 * r)},
      {"linear tension law", false, 10, 0.5f, 2, 0, 0, 20, 5},
      {"angular explicit spring, damper 0 kept", true, 10, 2, 5, 3, 0, 3, 0},
      {"linear explicit damper, spring 0 kept", false, 10, 0.5f, 2, 0, 4, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& body = Body({0, 0, 0});
    JointImplementation& j = c.angular ? static_cast<JointImplementation&>(Joint<AngularJoint>(body))
                                       : static_cast<JointImplementation&>(Joint<LinearJoint>(body));
    j.maxForce = c.maxForce;
    j.tensionDist = c.tensionDist;
    j.maxSpeed = c.maxSpeed;
    j.spring = c.spring;
    j.damper = c.damper;
    Build(j);
    // Checked before the first tick because the choice between the two laws is already made by the
    // initialisation.
    EXPECT_EQ(j.useTension, c.spring == 0 && c.damper == 0);
    j.PhysicsTick();
    ASSERT_TRUE(j.jointCreated());
    // The same settings land in different engine drives: the one about the X axis for an angular
    // joint, the one along it for a linear joint.
    const engine::JointDrive d = c.angular ? j.joint->AngularXDrive() : j.joint->XDrive();
    EXPECT_FLOAT_EQ(d.positionSpring, c.expectSpring);
    EXPECT_FLOAT_EQ(d.positionDamper, c.expectDamper);
    EXPECT_FLOAT_EQ(d.maximumForce, c.maxForce);
    engine.DestroyImmediate(body);
  }
}

TEST_F(JointImplementationTest, TensionDistIsAtLeastOneStepOfMaxSpeed) {
  // The expected distances below are maxSpeed times this step, so another step length would make
  // the table wrong.
  ASSERT_FLOAT_EQ(engine.fixedDeltaTime, 0.02f);
  struct Case {
    float tensionDist, maxSpeed, expect;
  };
  // One step at speed 1 covers 0.02, which lifts 0.01 to 0.02 and leaves 0.05 alone; at speed 3 it
  // covers 0.06, so 0.01 becomes 0.06.
  for (const Case& c : {Case{0.01f, 1, 0.02f}, Case{0.05f, 1, 0.05f}, Case{0.01f, 3, 0.06f}}) {
    SCOPED_TRACE(c.tensionDist);
    auto& j = Joint<LinearJoint>(Body({0, 0, 0}));
    j.tensionDist = c.tensionDist;
    j.maxSpeed = c.maxSpeed;
    Build(j);
    EXPECT_FLOAT_EQ(j.tensionDist, c.expect);
  }
}

TEST_F(JointImplementationTest, ZeroSpeedOrTensionIsRefusedAtLoad) {
  engine::LogCapture cap;
  // The objects are inactive, so the initialisation has not run and the fields show what loading
  // alone made of them. The scene also uses two other names for the distance, tensionAngle on the
  // angular joint and tensionRange on the linear one.
  const char* kScene = R"({"objects": [
    {"name": "Zero", "active": false, "components": [{"type": "FloppetAPI::LinearJoint",
       "fields": {"maxSpeed": 0, "tensionDist": 0}}]},
    {"name": "OldName", "active": false, "components": [{"type": "FloppetAPI::AngularJoint",
       "fields": {"tensionAngle": 0.3, "maxSpeed": -2}}]},
    {"name": "Range", "active": false, "components": [{"type": "FloppetAPI::LinearJoint", "fields": {"tensionRange": 0.4}}]}
  ]})";
  const std::vector<engine::Object*> roots = engine::SceneFile::Load(kScene, "joints.json");
  ASSERT_EQ(roots.size(), 3u);
  auto* zero = roots[0]->GetComponent<LinearJoint>();
  auto* oldName = roots[1]->GetComponent<AngularJoint>();
  auto* range = roots[2]->GetComponent<LinearJoint>();
  ASSERT_TRUE(zero && oldName && range);
  EXPECT_FLOAT_EQ(zero->maxSpeed, 1) << "the default stays";
  EXPECT_FLOAT_EQ(zero->tensionDist, 0.1f);
  EXPECT_FLOAT_EQ(oldName->tensionDist, 0.3f) << "the older field name loads into tensionDist";
  EXPECT_FLOAT_EQ(oldName->maxSpeed, 1);
  EXPECT_FLOAT_EQ(range->tensionDist, 0.4f);
  // Two come from Zero, whose speed and distance are both 0, and one from the speed of -2 on
  // OldName. The alternative field names load without an error.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 3u) << "each refused value is reported";
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "maxSpeed must be above 0"));
}

TEST_F(JointImplementationTest, TheDriveIsWrittenOnlyOnChangeAndThenWakesTheBody) {
  engine::Object& body = Body({0, 0, 0});
  auto& j = Joint<LinearJoint>(body);
  j.maxForce = 10;
  Build(j);
  // The first tick has a new drive to write. Doing it here lets the tick after Sleep find
  // everything unchanged.
  j.PhysicsTick();
  auto* rb = body.GetComponent<engine::RigidBody>();
  Steps(1);
  // The body is put to sleep by hand with no engine step afterwards, so waking it can be put down
  // to the tick alone.
  rb->Sleep();
  ASSERT_TRUE(rb->IsSleeping());
  j.PhysicsTick();
  EXPECT_TRUE(rb->IsSleeping()) << "nothing changed: nothing written, the body sleeps on";
  j.SetTarget(0.5f);
  EXPECT_EQ(j.joint->TargetPosition().x, 0.0f) << "SetTarget only stores";
  j.PhysicsTick();
  EXPECT_FALSE(rb->IsSleeping());
  // The engine's target has the opposite sign to the joint's value: with the default range centred
  // on 0, a target of 0.5 is written as -0.5.
  EXPECT_FLOAT_EQ(j.joint->TargetPosition().x, -0.5f);
  rb->Sleep();
  j.maxForce = 20;  // a drive change alone also writes
  j.PhysicsTick();
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(j.joint->XDrive().maximumForce, 20);
}

TEST_F(JointImplementationTest, XAngleHelpers) {
  engine::Object& body = Body({0, 0, 0});
  auto& cj = body.AddComponent<engine::ConfigurableJoint>();
  for (const Vector3 axis : {Vector3::right(), Vector3::up()}) {
    cj.SetAxis(axis);
    // The body is turned before its initial rotation is read, so the angles are measured from a
    // rest pose that is not the identity. Reading first would move the zero point.
    body.GetTransform().SetRotation(Quaternion::AngleAxis(20, Vector3::forward()));
    const Quaternion inv = ConfigurableJointExtensions::ReadInitialRotation(cj);
    // The angles near 180 check that the sign survives: -170 has to come back as -170 and not as
    // 190.
    for (float angle : {-30.0f, 30.0f, 170.0f, -170.0f}) {
      SCOPED_TRACE(std::to_string(angle));
      // Undoing inv gives the rest pose, and the turn about the joint's axis is applied on top of
      // it in the body's own frame.
      body.GetTransform().SetLocalRotation(Quaternion::Inverse(inv) * Quaternion::AngleAxis(angle, axis));
      EXPECT_NEAR(ConfigurableJointExtensions::GetXAngle(cj, inv), angle, 1e-3f);
      ConfigurableJointExtensions::ApplyXAngle(cj, inv, angle * 0.5f);
      EXPECT_NEAR(ConfigurableJointExtensions::GetXAngle(cj, inv), angle * 0.5f, 1e-3f);
    }
  }
  ConfigurableJointExtensions::SetXAngleTarget(cj, 20);
  // The target rotation is expressed in the joint's space, where the hinge axis is X. It is
  // therefore a turn about right although the axis was last set to up, and its sign is reversed.
  ExpectNear(cj.TargetRotation(), Quaternion::AngleAxis(-20, Vector3::right()));
}

TEST_F(JointImplementationTest, SlideHelpersPlaceTheConnectedAnchorAndJumpToTheTarget) {
  engine::Object& base = Body({0, 0, 0}, true, false, "base");
  engine::Object& slide = Body({2, 1, 0});
  auto& cj = slide.AddComponent<engine::ConfigurableJoint>();
  cj.SetConnectedBody(base.GetComponent<engine::RigidBody>());
  cj.SetAxis(Vector3::right());
  // The first number is the distance from the body to the middle of its travel, the second the
  // full length of the travel. From x = 2 the middle is 2.5 and the limit is half of 1.0, so the
  // body can slide from 2 to 3. The base sits unturned at the origin, so the anchor in its space
  // reads like a world position.
  ConfigurableJointExtensions::SetXMotionAnchorsAndLimits(cj, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(cj.LinearLimit().limit, 0.5f);
  EXPECT_EQ(cj.XMotion(), engine::JointMotion::Limited);
  ExpectNear(cj.ConnectedAnchor(), {2.5f, 1, 0});
  // Engine sense: X position = connected anchor - anchor along the axis; a target of -3 is
  // clamped to the limit, so the body ends 0.5 beyond the connected anchor.
  cj.SetTargetPosition({-3, 0, 0});
  // Moves the transform at once, without an engine step: the target of -3 is cut to -0.5, and 2.5
  // - (-0.5) = 3.
  ConfigurableJointExtensions::ApplyXMotionTarget(cj);
  ExpectNear(slide.GetTransform().Position(), {3.0f, 1, 0});
}

TEST_F(JointImplementationTest, TheValueReplicatesAsAFractionOfTheRange) {
  engine::Object& body = Body({0, 0, 0});
  auto& j = Joint<LinearJoint>(body);
  j.minValue = -1;
  j.maxValue = 3;
  Build(j);
  struct Case {
    float value, fraction;
  };
  // The fraction is (value - min) / (max - min), so 1 gives 2 / 4 = 0.5, and values outside the
  // range are held to its ends. The top of the range is sent as 2047 / 2048, so a joint at 3
  // arrives at about 2.998.
  for (const Case& c : {Case{3, 2047 / 2048.0f}, Case{5, 2047 / 2048.0f}, Case{-1, 0}, Case{-4, 0}, Case{1, 0.5f}}) {
    SCOPED_TRACE(c.value);
    j.SetValue(c.value);
    auto s = Fresh();
    j.CollectState(*s);
    EXPECT_EQ(s->Position(), 12);
    s->Seek(0);
    EXPECT_FLOAT_EQ(j.encoder->ApplyState(*s), c.fraction);
    // A client puts its body at that point of the range.
    engine::Object& other = Body({0, 5, 0}, false, false, "client");
    auto& cj = Joint<LinearJoint>(other);
    // Only the fraction travels, so the receiver needs the same range as the sender to land on the
    // same value.
    cj.minValue = -1;
    cj.maxValue = 3;
    Build(cj);
    s->Seek(0);
    cj.ApplyState(*s);
    EXPECT_NEAR(cj.GetValue(), -1 + 4 * c.fraction, 1e-5f);
    engine.DestroyImmediate(other);
  }
  EXPECT_EQ(j.CalculateMaxDeltaSizeInBits(), 12 + 2);
}

TEST_F(JointImplementationTest, NothingIsReplicatedWithoutLimitsOrSync) {
  struct Case {
    bool useLimits, syncNetBody;
    int bits;
  };
  for (const Case& c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 12}}) {
    SCOPED_TRACE(std::to_string(c.useLimits) + std::to_string(c.syncNetBody));
    auto& j = Joint<LinearJoint>(Body({0, 0, 0}));
    j.useLimits = c.useLimits;
    j.syncNetBody = c.syncNetBody;
    j.precision = 0;
    Build(j);
    auto s = Fresh();
    j.CollectState(*s);
    EXPECT_EQ(s->Position(), c.bits);
    EXPECT_EQ(j.CalculateMaxDeltaSizeInBits(), c.bits ? 14 : 0);
    s->Seek(0);
    const float before = j.GetValue();
    j.ApplyState(*s);
    // This matters most when nothing was written: a reader that took bits anyway would shift
    // whatever follows in the stream.
    EXPECT_EQ(s->Position(), c.bits) << "reads exactly what was written";
    EXPECT_NEAR(j.GetValue(), before, 1e-3f);
  }
}

TEST_F(JointImplementationTest, PrecisionAddsBitsToEveryForm) {
  auto& j = Joint<LinearJoint>(Body({0, 0, 0}));
  // Has to be set before Build. Two extra bits take the full value from 12 bits to 14.
  j.precision = 2;
  Build(j);
  engine::Object& o = j.GetObject();
  auto& id = o.AddComponent<Multiplayer::NetIdentity>();
  id.StartNetwork();
  ASSERT_TRUE(j.encoder);
  EXPECT_EQ(j.encoder->fullBits, 14);
  EXPECT_EQ(j.encoder->deltaSmall, 5);
  EXPECT_EQ(j.encoder->deltaLarge, 10);
}

TEST_F(JointImplementationTest, AResetOfAJoinedJointSnapsToZeroAndOfABrokenOneRejoinsAtTheRecordedPose) {
  // The anchor sits off the origin and turned, so its frame differs from the world's.
  engine::Object& anchor = Body({1, 0, -2}, true, false, "anchor");
  anchor.GetTransform().SetRotation(Quaternion::AngleAxis(40, Vector3::forward()));
  engine::Object& body = Body({0, 2, 0});
  body.GetTransform().SetRotation(Quaternion::AngleAxis(15, Vector3::up()));
  // The joint sits at the body's centre, so turning about its axis leaves the position alone.
  auto& j = Joint<AngularJoint>(body, {0, 2, 0});
  j.anchor.Reset(&anchor);
  j.minValue = -90;
  j.maxValue = 90;
  j.GetObject().AddComponent<Multiplayer::NetIdentity>();
  Build(j);
  auto* id = j.GetObject().GetComponent<Multiplayer::NetIdentity>();
  id->StartNetwork();
  ASSERT_TRUE(j.jointCreated());
  EXPECT_TRUE(j.anchorRigid == anchor.GetComponent<engine::RigidBody>());

  j.SetTarget(40);
  j.SetValue(30);
  EXPECT_NEAR(j.GetValue(), 30, 1e-3f);
  // The identity shares the joint's object and passes the reset on to it.
  id->ResetState(0);  // the level reset's path
  EXPECT_NEAR(j.GetValue(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(j.GetTarget(), 40) << "the target is its driver's to reset";

  j.DestroyMainJoint();
  EXPECT_FALSE(j.jointCreated());
  EXPECT_EQ(body.GetComponent<engine::ConfigurableJoint>(), nullptr) << "destroyed at once";
  // The body is moved and turned well away, so the reset has to bring it back before joining it
  // again. The joint stood at 0 when it broke, which is why the expected pose is the one the body
  // had at Build.
  body.GetTransform().SetPositionAndRotation({3, -1, 2}, Quaternion::AngleAxis(70, Vector3::right()));
  id->ResetState(0);
  EXPECT_TRUE(j.jointCreated());
  ExpectNear(body.GetTransform().Position(), {0, 2, 0});
  ExpectNear(body.GetTransform().Rotation(), Quaternion::AngleAxis(15, Vector3::up()));
  EXPECT_NEAR(j.GetValue(), 0, 1e-3f);
}

// --- round trips through the shared harness ---

namespace {

// The field naming the body stays empty, so the joint moves the object it is on; it is added last,
// when the rigid body is already there.
template <typename T>
void BuildJoint(engine::Object& o) {
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 9;
  o.AddComponent<engine::BoxCollider>();
  o.AddComponent<engine::RigidBody>().SetUseGravity(false);
  o.AddComponent<T>();  // default range -1..1, the body its own object
}

// Three in ten calls change nothing, three in ten nudge the value by up to 0.01 within the limits,
// and the rest jump anywhere in -1.2..1.2. A nudge of 0.01 on a range of 2 is about 10 steps of 1
// / 2048, and the jumps past 1 exercise the clamping.
template <typename T>
void RandomiseJoint(engine::Object& o, engine::Random& rng) {
  auto* j = o.GetComponent<T>();
  const float pick = rng.Value();
  if (pick < 0.3f) return;
  j->SetValue(pick < 0.6f ? engine::Mathf::Clamp(j->GetValue() + rng.Range(-0.01f, 0.01f), -1.0f, 1.0f) : rng.Range(-1.2f, 1.2f));
}

// The sender may stand beyond its limits while the receiver gets the clamped value, so the
// sender's is clamped before comparing. One step of the fraction is 2 / 2048 of the range, about
// 0.001; a value of 1 arrives that much short. The added 1e-4 covers rounding.
template <typename T>
bool SameJoint(engine::Object& receiver, engine::Object& sender) {
  const float sent = engine::Mathf::Clamp(sender.GetComponent<T>()->GetValue(), -1.0f, 1.0f);
  return std::fabs(receiver.GetComponent<T>()->GetValue() - sent) <= 2.0f / 2048.0f + 1e-4f;
}

// The initialiser does the registering as the program starts, before the tests run; the constant
// just gives the call a place to run from.
const bool registeredLinear = Multiplayer::TestUtil::ReplicationHarness::Register(
    {"LinearJoint", BuildJoint<LinearJoint>, RandomiseJoint<LinearJoint>, SameJoint<LinearJoint>, 100});
const bool registeredAngular = Multiplayer::TestUtil::ReplicationHarness::Register(
    {"AngularJoint", BuildJoint<AngularJoint>, RandomiseJoint<AngularJoint>, SameJoint<AngularJoint>, 100});

}  // namespace

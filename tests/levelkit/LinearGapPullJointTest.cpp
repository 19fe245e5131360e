// Sliding joints, the two-leaf gap joint and the tether of the pull joint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "levelkit/GapJoint.h"
#include "levelkit/JamDoorAchievement.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/PullJoint.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::JointMotion;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

// Shared set-up for the three joint types. Tests place bodies, configure a joint through its
// fields and then build it, because centre, limits and anchors are worked out at that moment.
// Afterwards they either call PhysicsTick() to see what the joint asks of the engine, or Steps()
// to let the physics act on it.
class LinearGapPullJointTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    // The counter is static and outlives a test, so triggers made by an earlier test would
    // otherwise be counted here.
    JamDoorAchievement::added = 0;
  }
};

}  // namespace

// The engine joint is limited symmetrically around its anchor, so a range of -1..3 becomes centre
// (-1 + 3) / 2 = 1 with a limit of 2 to each side. The anchor moves by the centre along the slide
// axis, from x = 1 to x = 2. Targets are then given relative to the centre and with the sign
// turned: 3 becomes -(3 - 1) = -2. Without limits the centre stays 0, so the same target gives -3.
TEST_F(LinearGapPullJointTest, ASliderHasItsZeroInTheMiddleOfItsRange) {
  struct Case {
    const char* what;
    bool useLimits;
    float center, limit;
    JointMotion x;
    Vector3 connectedAnchor;
    float target;
    Vector3 drive;
  };
  // The slide axis is the joint object's forward vector, turned here to world +x.
  const Case cases[] = {
      {"limited -1..3", true, 1, 2, JointMotion::Limited, {2, 1, 0}, 3, {-2, 0, 0}},
      {"free", false, 0, 0, JointMotion::Free, {1, 1, 0}, 3, {-3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& body = Body({1, 1, 0});
    // A quarter turn about up takes the forward vector from +z to +x, so a joint that slid along a
    // fixed world axis would fail here.
    auto& j = Joint<LinearJoint>(body, {}, Quaternion::AngleAxis(90, Vector3::up()));
    j.minValue = -1;
    j.maxValue = 3;
    j.useLimits = c.useLimits;
    j.maxForce = 1;
    Build(j);
    // The checks below go through j.joint, so the test stops here if no engine joint was made.
    ASSERT_TRUE(j.jointCreated());
    EXPECT_FLOAT_EQ(j.centerValue, c.center);
    EXPECT_EQ(j.joint->XMotion(), c.x);
    EXPECT_EQ(j.joint->YMotion(), JointMotion::Locked);
    EXPECT_EQ(j.joint->AngularXMotion(), JointMotion::Locked);
    if (c.useLimits) {
      EXPECT_FLOAT_EQ(j.joint->LinearLimit().limit, c.limit);
    }
    ExpectNear(j.joint->ConnectedAnchor(), c.connectedAnchor);
    ExpectNear(j.connectedAxis, Vector3::right());
    j.SetTarget(c.target);
    // One direct tick is enough to hand the target to the engine joint; no physics step runs, so
    // the body stays where it was.
    j.PhysicsTick();
    ExpectNear(j.joint->TargetPosition(), c.drive);
    // Both cases put their body at the same place, so the first one has to go before the second is
    // built.
    engine.DestroyImmediate(body);
  }
}

// Values count from where the body stood when the joint was built, so the start at z = 2 reads 0
// and SetValue(1.5) puts the body at z = 3.5.
TEST_F(LinearGapPullJointTest, ASliderMeasuresAndSetsAlongItsAxisInTheAnchorsFrame) {
  engine::Object& carrier = Body({0, 5, 0}, true, false, "carrier");
  // The quarter turn makes the carrier's axes differ from the world's. An anchor left in world
  // coordinates would fail the last check.
  carrier.GetTransform().SetRotation(Quaternion::AngleAxis(90, Vector3::up()));
  engine::Object& body = Body({0, 5, 2});
  auto& j = Joint<LinearJoint>(body);
  j.anchor.Reset(&carrier);
  j.minValue = -1;
  j.maxValue = 3;
  Build(j);
  EXPECT_NEAR(j.GetValue(), 0, 1e-5f);
  // A body that is not kinematic is placed at once, without a physics step; lastValue is updated
  // in the same call.
  j.SetValue(1.5f);
  ExpectNear(body.GetTransform().Position(), {0, 5, 3.5f});
  EXPECT_NEAR(j.GetValue(), 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(j.lastValue, 1.5f);
  // The connected anchor is in the carrier's frame: the middle of the range, 1 along world +z.
  ExpectNear(j.joint->ConnectedAnchor(), carrier.GetTransform().InverseTransformPoint({0, 5, 3}));
}

TEST_F(LinearGapPullJointTest, APlainTransformAnchorGivesTheEngineAWorldPoint) {
  // The anchor is a plain object (no rigid body), off the origin and turned: the engine joint has
  // no connected body, so its connected anchor is a world point.
  engine::Object& frame = engine.CreateObject("frame");
  frame.GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternion::AngleAxis(90, Vector3::up()));
  engine::Object& body = Body({5, 1, 0});
  auto& j = Joint<LinearJoint>(body);  // slides along world +z
  j.anchor.Reset(&frame);
  j.useTransformAnchor = true;
  j.minValue = -1;
  j.maxValue = 3;
  Build(j);
  ASSERT_TRUE(j.jointCreated());
  EXPECT_FALSE(j.anchorRigid);
  EXPECT_TRUE(j.anchorTransform == &frame);
  EXPECT_EQ(j.joint->ConnectedBody(), nullptr);
  // The middle of -1..3 is 1, so the world point lies 1 along +z from the body.
  ExpectNear(j.joint->ConnectedAnchor(), {5, 1, 1});
  // connectedCenter is the body's position at set-up, without the shift to the middle of the
  // range, and it is kept in the frame's local space even though the engine gets a world point.
  ExpectNear(j.connectedCenter, frame.GetTransform().InverseTransformPoint({5, 1, 0}));
  // With its target untouched the body must rest at value 0. An anchor given in the wrong space
  // would drag it away during these steps.
  Steps(20);
  ExpectNear(body.GetTransform().Position(), {5, 1, 0}, 1e-3f);
}

// With both bodies kinematic no engine joint is made, and the slider places its body itself during
// the physics steps.
TEST_F(LinearGapPullJointTest, AKinematicSliderFollowsAMovingAnchorAtItsLastValue) {
  engine::Object& carrier = Body({0, 0, 0}, true, false, "carrier");
  engine::Object& body = Body({0, 1, 0}, true);
  auto& j = Joint<LinearJoint>(body);
  j.anchor.Reset(&carrier);
  j.updateValueIfAnchorMoves = true;
  Build(j);
  EXPECT_FALSE(j.jointCreated());
  EXPECT_EQ(body.GetComponent<engine::ConfigurableJoint>(), nullptr);
  j.SetValue(0.5f);
  // a kinematic body only gets the move
  ExpectNear(body.GetTransform().Position(), {0, 1, 0});
  Steps(1);
  ExpectNear(body.GetTransform().Position(), {0, 1, 0.5f});
  carrier.GetTransform().SetPosition({4, 0, 0});
  // The carrier moved 4 along x, so the body takes over that offset and keeps its own 0.5 along z.
  // Its value, measured against the anchor, is unchanged.
  Steps(2);
  ExpectNear(body.GetTransform().Position(), {4, 1, 0.5f});
  EXPECT_NEAR(j.GetValue(), 0.5f, 1e-5f);
}

// The gap is the sum of both leaves, so each leaf gets half of the range, speed, acceleration,
// tension distance and force: a gap of 0..2 gives each leaf 0..1. The useSpring switch is copied
// as it is, and the spring strength stays the leaf's own.
TEST_F(LinearGapPullJointTest, AGapJointSplitsEverythingBetweenItsLeaves) {
  auto& a = Joint<LinearJoint>(Body({-1, 0, 0}, false, false, "leafA"));
  auto& b = Joint<LinearJoint>(Body({1, 0, 0}, false, false, "leafB"));
  engine::Object& door = engine.CreateObject("door");
  auto& gap = door.AddComponent<GapJoint>();
  gap.jointA.Reset(&a);
  gap.jointB.Reset(&b);
  gap.minValue = 0;
  gap.maxValue = 2;
  gap.maxSpeed = 3;
  gap.maxAcceleration = 8;
  gap.tensionDist = 0.4f;
  gap.maxForce = 50;
  gap.spring = 9;
  gap.useSpring = false;
  a.spring = 1;
  // This call must hand out the halved values before it builds the leaves, since a leaf fixes its
  // centre when it is built. The centre of 0.5 checked below is the middle of 0..1.
  gap.EnsureInitialized();
  for (LinearJoint* leaf : {&a, &b}) {
    EXPECT_FLOAT_EQ(leaf->minValue, 0);
    EXPECT_FLOAT_EQ(leaf->maxValue, 1);
    EXPECT_FLOAT_EQ(leaf->maxSpeed, 1.5f);
    EXPECT_FLOAT_EQ(leaf->maxAcceleration, 4);
    EXPECT_FLOAT_EQ(leaf->maxForce, 25);
    EXPECT_FALSE(leaf->useSpring);
    EXPECT_TRUE(leaf->initialized);
    EXPECT_FLOAT_EQ(leaf->centerValue, 0.5f) << "built with the halved range";
  }
  EXPECT_FLOAT_EQ(a.tensionDist, 0.2f);
  EXPECT_FLOAT_EQ(a.spring, 1) << "spring is not copied";
  EXPECT_FLOAT_EQ(b.spring, 0);
  gap.SetTarget(2);
  EXPECT_FLOAT_EQ(a.GetTarget(), 1);
  EXPECT_FLOAT_EQ(b.GetTarget(), 1);
  EXPECT_FLOAT_EQ(gap.GetTarget(), 2);
  // The leaves are set unevenly on purpose: the gap reads 0.3 + 0.5 = 0.8, and setting the gap to
  // 1 afterwards brings both leaves to 0.5 instead of keeping their difference.
  a.SetValue(0.3f);
  b.SetValue(0.5f);
  EXPECT_NEAR(gap.GetValue(), 0.8f, 1e-5f);
  gap.SetValue(1);
  EXPECT_NEAR(a.GetValue(), 0.5f, 1e-5f);
  EXPECT_NEAR(b.GetValue(), 0.5f, 1e-5f);
  EXPECT_FALSE(gap.isKinematic());
  EXPECT_EQ(JamDoorAchievement::added, 0);
}

// The trigger depends on an exact match of maxValue with 1.7f; widths a hundredth to either side
// get no child object and leave the counter at 0.
TEST_F(LinearGapPullJointTest, OnlyAGapOfExactly1Point7CarriesTheJamDoorTrigger) {
  for (float width : {1.7f, 1.69f, 1.71f}) {
    SCOPED_TRACE(width);
    JamDoorAchievement::added = 0;
    auto& a = Joint<LinearJoint>(Body({-1, 0, 0}));
    auto& b = Joint<LinearJoint>(Body({1, 0, 0}));
    engine::Object& door = engine.CreateObject("door");
    // Moving the door off the origin makes the child's local and world positions differ, so the
    // position check below really tests the local one.
    door.GetTransform().SetPosition({10, 0, 0});
    auto& gap = door.AddComponent<GapJoint>();
    gap.jointA.Reset(&a);
    gap.jointB.Reset(&b);
    gap.maxValue = width;
    gap.EnsureInitialized();
    // Doors from earlier passes are still in the scene, so the child is looked up under this
    // pass's own door.
    engine::Object* child = door.Find("JamDoorAchievement");
    if (width != 1.7f) {
      EXPECT_EQ(child, nullptr);
      EXPECT_EQ(JamDoorAchievement::added, 0);
      continue;
    }
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(JamDoorAchievement::added, 1);
    auto* trigger = child->GetComponent<JamDoorAchievement>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->door == &gap);
    auto* box = child->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    ExpectNear(box->Center(), {0.25f, 1, 0});
    ExpectNear(box->Size(), {1, 2, 2});
    EXPECT_EQ(child->Layer(), 15);
    ExpectNear(child->GetTransform().LocalPosition(), {0, 1, -1});
    ExpectNear(child->GetTransform().LocalRotation(), Quaternion::AngleAxis(90, Vector3::right()));
    // With the gap marked as initialized, another call must return without adding a second
    // trigger.
    gap.initialized = true;
    gap.EnsureInitialized();
    EXPECT_EQ(JamDoorAchievement::added, 1) << "made once";
  }
}

TEST_F(LinearGapPullJointTest, AGapWithAMissingLeafIsReportedAndDoesNothing) {
  engine::LogCapture cap;
  auto& a = Joint<LinearJoint>(Body({-1, 0, 0}));
  engine::Object& door = engine.CreateObject("door");
  auto& gap = door.AddComponent<GapJoint>();
  // jointB stays unset, which the gap reports as an error when it is initialized.
  gap.jointA.Reset(&a);
  gap.maxValue = 2;
  gap.EnsureInitialized();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "both leaves"));
  gap.SetValue(1);
  EXPECT_FLOAT_EQ(a.maxValue, 1) << "leaves untouched";
}

// A rope tied off the anchor's centre (its own anchor point) measures from that point.
TEST_F(LinearGapPullJointTest, AKinematicPullMeasuresFromAnAnchorPointOffTheAnchorsCentre) {
  // The point sits 1 above the anchor, at height 6, so the rope to the body at height 3 is 3 long;
  // measured from the anchor's centre it would be 2. A value of 0.5 lengthens it to 3.5 and puts
  // the body at 2.5.
  engine::Object& anchor = Body({0, 5, 0}, true, false, "anchor");
  engine::Object& point = engine.CreateObject("point", &anchor);
  point.GetTransform().SetLocalPosition({0, 1, 0});
  engine::Object& body = Body({0, 3, 0}, true);
  auto& j = Joint<PullJoint>(body);
  j.anchor.Reset(&anchor);
  j.anchorPoint.Reset(&point);
  j.hook.Reset(&body);
  j.useSpring = false;
  Build(j);
  ASSERT_FALSE(j.jointCreated());
  EXPECT_FLOAT_EQ(j.centerValue, 3);
  EXPECT_NEAR(j.GetValue(), 0, 1e-5f);
  j.SetValue(0.5f);
  Steps(1);
  EXPECT_NEAR(j.GetValue(), 0.5f, 1e-5f);
  ExpectNear(body.GetTransform().Position(), {0, 2.5f, 0}, 1e-4f);
}

// The set-up distance of 2 is the zero of the value, and the limit is that distance plus the
// target: -0.5 gives 1.5 and 1 gives 3. The spring error is only a report; the joint is still
// built and still follows its target.
TEST_F(LinearGapPullJointTest, APullJointMovesItsDistanceLimitToTheTarget) {
  engine::LogCapture cap;
  engine::Object& anchor = Body({0, 5, 0}, true, false, "anchor");
  engine::Object& body = Body({0, 3, 0}, false, true);
  auto& j = Joint<PullJoint>(body, {0, 3, 0});
  j.anchor.Reset(&anchor);
  j.hook.Reset(&body);
  Build(j);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Pull joint can't use spring")) << "useSpring is on by default";
  // The message about a missing anchor is spelled "achor" in the code, so the search uses that
  // spelling too.
  EXPECT_FALSE(cap.Contains("achor"));
  ASSERT_TRUE(j.jointCreated());
  EXPECT_FLOAT_EQ(j.centerValue, 2);
  EXPECT_EQ(j.joint->XMotion(), JointMotion::Limited);
  EXPECT_EQ(j.joint->ZMotion(), JointMotion::Limited);
  // The rope holds the distance but leaves the body free to turn.
  EXPECT_EQ(j.joint->AngularXMotion(), JointMotion::Free);
  EXPECT_FLOAT_EQ(j.joint->LinearLimit().limit, 2);
  ExpectNear(j.connectedAxis, Vector3::down());

  struct Step {
    float target, limit;
  };
  for (const Step& s : {Step{-0.5f, 1.5f}, Step{1, 3}}) {
    SCOPED_TRACE(s.target);
    j.SetTarget(s.target);
    j.PhysicsTick();
    EXPECT_FLOAT_EQ(j.joint->LinearLimit().limit, s.limit);
    // The value follows the tether and not the body: no physics step has run yet, so the body is
    // still 2 from the anchor.
    EXPECT_FLOAT_EQ(j.GetValue(), s.target);
  }
  // In the engine the hanging body settles on the sphere of the limit.
  j.SetTarget(-0.5f);
  Steps(150);
  EXPECT_NEAR(Vector3::Distance(body.GetTransform().Position(), {0, 5, 0}), 1.5f, 0.05f);
}

// With useSpring off, a target of 1 leaves the limit at 2 even after a tick. SetValue writes the
// limit directly, 2 + 0.5 = 2.5, with no tick needed.
TEST_F(LinearGapPullJointTest, WithoutSpringOnlySetValueChangesTheTether) {
  engine::Object& anchor = Body({0, 5, 0}, true, false, "anchor");
  engine::Object& body = Body({0, 3, 0});
  auto& j = Joint<PullJoint>(body);
  j.anchor.Reset(&anchor);
  j.hook.Reset(&body);
  j.useSpring = false;
  Build(j);
  j.SetTarget(1);
  j.PhysicsTick();
  EXPECT_FLOAT_EQ(j.joint->LinearLimit().limit, 2);
  j.SetValue(0.5f);
  EXPECT_FLOAT_EQ(j.joint->LinearLimit().limit, 2.5f);
  // the body itself is not moved
  ExpectNear(body.GetTransform().Position(), {0, 3, 0});
}

// The missing anchor is reported, but a joint is still made and tied to the world at the point's
// position, 2 above the body.
TEST_F(LinearGapPullJointTest, WithoutAnAnchorThePullJointHangsFromWhereItsPointWas) {
  engine::LogCapture cap;
  engine::Object& point = engine.CreateObject("point");
  point.GetTransform().SetPosition({1, 4, 0});
  engine::Object& body = Body({1, 2, 0});
  auto& j = Joint<PullJoint>(body);
  j.anchorPoint.Reset(&point);
  j.hook.Reset(&body);
  j.useSpring = false;
  Build(j);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Pull joint needs an achor to function"));
  ASSERT_TRUE(j.jointCreated());
  EXPECT_EQ(j.joint->ConnectedBody(), nullptr);
  ExpectNear(j.joint->ConnectedAnchor(), {1, 4, 0});
  // Moving the point after the build shows that its position was read once and is not followed.
  point.GetTransform().SetPosition({9, 9, 9});
  EXPECT_FLOAT_EQ(j.centerValue, 2);
  // the world point of set-up
  ExpectNear(j.joint->ConnectedAnchor(), {1, 4, 0});
}

// The distance is measured to the hook, not to the body's origin: the hook starts at 3.5, which is
// 1.5 below the anchor. A value of 0.5 makes that 2, so the hook goes to height 3 and the body,
// carried along with it, ends at 2.5.
TEST_F(LinearGapPullJointTest, AKinematicPullJointPlacesItsHookAlongTheSetUpDirection) {
  engine::Object& anchor = Body({0, 5, 0}, true, false, "anchor");
  engine::Object& body = Body({0, 3, 0}, true);
  engine::Object& hook = engine.CreateObject("hook", &body);
  hook.GetTransform().SetLocalPosition({0, 0.5f, 0});  // the hook on top of the box: 1.5 below
  auto& j = Joint<PullJoint>(body);
  j.anchor.Reset(&anchor);
  j.hook.Reset(&hook);
  j.useSpring = false;
  Build(j);
  EXPECT_FALSE(j.jointCreated());
  EXPECT_FLOAT_EQ(j.centerValue, 1.5f);
  j.SetValue(0.5f);
  Steps(1);
  EXPECT_NEAR(j.GetValue(), 0.5f, 1e-5f);
  ExpectNear(hook.GetTransform().Position(), {0, 3, 0});
}

// The extending rope: bone length from the control value, what a change touches (capsules,
// anchors, the end body), the angle control driving it, and the reset of its value.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "mechanisms/RopeExtend.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

class RopeExtendTest : public MechanismsFixture {
 protected:
  /// Ten bones of 1 unit hanging from a pin at the start and an end body at the far end.
  RopeExtend& Winch() {
    // The weight stands exactly on the last handle, so the end pin starts without any pull on the
    // chain.
    engine::Object& weight = engine.CreateObject("weight");
    weight.GetTransform().SetPosition(Vector3(10, 20, 0));
    endBody_ = &weight.AddComponent<engine::RigidBody>();
    RopeExtend& r = MakeRope<RopeExtend>({Vector3(0, 20, 0), Vector3(10, 20, 0)});
    // The pin flags and the end body are set before Build, because the joints made there depend on
    // them.
    r.fixStart = true;
    r.fixEnd = true;
    r.endBody = endBody_;
    Build(r);
    return r;
  }
  engine::RigidBody* endBody_ = nullptr;
};

TEST_F(RopeExtendTest, BoneLengthFollowsTheClampedControlValue) {
  RopeExtend& r = Winch();
  // The limits are half and one and a half times the built bone length of 10 / 10 = 1.
  EXPECT_FLOAT_EQ(r.minBoneLen, 0.5f);
  EXPECT_FLOAT_EQ(r.maxBoneLen, 1.5f);
  // Ten bones give eleven joint slots: slot 0 is the start pin, slots 1 to 9 link a bone to the
  // one before it, and the last slot is the end pin.
  ASSERT_EQ(r.joints.size(), 11u);
  ASSERT_EQ(r.colliders.size(), 10u);
  // The length is 0.5 + value * (1.5 - 0.5), so 0.25 gives 0.75, while -3 and 7 stop at the two
  // limits. No case repeats the length before it, so each tick has a change to apply.
  const std::pair<float, float> cases[] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.5f}, {0.25f, 0.75f}, {-3.0f, 0.5f}, {7.0f, 1.5f}};
  for (const auto& [value, len] : cases) {
    r.SetControlValue(value);
    EXPECT_FLOAT_EQ(r.targetExtend, value) << "no clamping when set";
    r.PhysicsTick();
    EXPECT_FLOAT_EQ(r.boneLen, len) << value;
    for (int i = 0; i < 10; ++i) {
      // The capsule is longer than the bone by the radius of 0.1 at both ends.
      EXPECT_FLOAT_EQ(r.colliders[static_cast<size_t>(i)]->Height(), len + 0.2f);
      engine::ConfigurableJoint& j = *r.joints[static_cast<size_t>(i)].Get();
      // A bone's origin is its middle, so its near end lies half a length back along Z and moves
      // whenever the length does.
      EXPECT_EQ(j.Anchor(), Vector3(0, 0, -len / 2)) << i;
      if (i > 0) {
        EXPECT_EQ(j.ConnectedAnchor(), Vector3(0, 0, len / 2)) << i;
      } else {
        EXPECT_EQ(j.ConnectedAnchor(), Vector3(0, 20, 0)) << "the start pin stays put";
      }
    }
    EXPECT_EQ(r.joints.back()->Anchor(), Vector3(0, 0, len / 2));
    EXPECT_EQ(r.joints.back()->ConnectedBody(), endBody_);
  }
}

TEST_F(RopeExtendTest, AnUnchangedLengthTouchesNothing) {
  RopeExtend& r = Winch();
  r.PhysicsTick();  // 0.5: the built length
  EXPECT_FLOAT_EQ(r.boneLen, 1.0f);
  // These are values no length would produce, so finding them again after the tick proves that
  // nothing was written.
  r.joints[3]->SetAnchor(Vector3(9, 9, 9));
  r.joints.back()->SetAnchor(Vector3(8, 8, 8));
  r.colliders[2]->SetHeight(3.0f);
  r.PhysicsTick();
  EXPECT_EQ(r.joints[3]->Anchor(), Vector3(9, 9, 9));
  EXPECT_EQ(r.joints.back()->Anchor(), Vector3(8, 8, 8));
  EXPECT_FLOAT_EQ(r.colliders[2]->Height(), 3.0f);
  // Full extension gives bones of 1.5, and the anchors of 0.75 replace the values planted above.
  r.SetControlValue(1.0f);
  r.PhysicsTick();
  EXPECT_EQ(r.joints[3]->Anchor(), Vector3(0, 0, -0.75f));
  EXPECT_EQ(r.joints.back()->Anchor(), Vector3(0, 0, 0.75f));
}

TEST_F(RopeExtendTest, WithoutPinsOnlyTheCollidersAndInnerJointsChange) {
  RopeExtend& r = MakeRope<RopeExtend>({Vector3(0, 5, 0), Vector3(10, 5, 0)});
  r.fixEnd = true;  // pinned to the world: no end body
  Build(r);
  // The slots exist but hold null here, so a change of length has to pass over both ends.
  EXPECT_EQ(r.joints[0].Get(), nullptr);
  EXPECT_EQ(r.joints.back().Get(), nullptr);
  // The first joint of bone 9 leads to bone 8; the second is its pin to the world.
  const Vector3 endAnchor = r.bones[9]->GetComponents<engine::ConfigurableJoint>()[1]->Anchor();
  r.SetControlValue(0.0f);
  r.PhysicsTick();
  EXPECT_FLOAT_EQ(r.colliders[0]->Height(), 0.7f);
  EXPECT_EQ(r.joints[1]->Anchor(), Vector3(0, 0, -0.25f));
  EXPECT_EQ(r.bones[9]->GetComponents<engine::ConfigurableJoint>()[1]->Anchor(), endAnchor);
}

TEST_F(RopeExtendTest, ShortenedBonesPullTheRopeTogether) {
  RopeExtend& r = Winch();
  r.SetControlValue(0.0f);
  Steps(60);
  // The middles of the first and last bones are nine lengths apart: 9 units as built, about 4.5
  // when shortened. The bound of 6 leaves room for a chain that is still moving.
  const float span = (r.bones[9]->GetTransform().Position() - r.bones[0]->GetTransform().Position()).Magnitude();
  EXPECT_LT(span, 6.0f);
}

TEST_F(RopeExtendTest, AnAngleControlDrivesItAndAResetRestoresTheBuiltValue) {
  RopeExtend& r = Winch();
  engine::Object& crank = engine.CreateObject("crank");
  crank.AddComponent<engine::RigidBody>();
  auto& control = crank.AddComponent<FloppetAPI::ControlFromAngle>();
  control.target = &r.GetObject();
  control.body = crank.GetComponent<engine::RigidBody>();
  control.PhysicsTick();
  // A quarter turn of a one-turn crank: 0.25, bones of 0.75.
  crank.GetTransform().SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
  control.PhysicsTick();
  EXPECT_NEAR(r.targetExtend, 0.25f, 1e-4f);
  r.PhysicsTick();
  EXPECT_NEAR(r.boneLen, 0.75f, 1e-4f);
  // The reset gives back the value 0.5; the bones follow at the next tick, with 0.5 + 0.5 * 1 = 1.
  static_cast<IReset&>(r).ResetState(0);
  EXPECT_FLOAT_EQ(r.targetExtend, 0.5f);
  r.PhysicsTick();
  EXPECT_FLOAT_EQ(r.boneLen, 1.0f);
}

}  // namespace
}  // namespace mechanisms_test

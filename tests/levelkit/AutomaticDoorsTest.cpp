// Automatic doors: the single door's overshoot, spring and damper for each input, its refused
// settings, the dual doors' lead on the measured gap, their jump during a reset, and both kinds
// actually moving their bodies in the physics world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/AutomaticDoors.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class AutomaticDoorTest : public JointFixture {
 protected:
  /// A door body sliding on X with a linear limit of `l`, and its (inactive) node.
  AutomaticDoor& MakeDoor(float l) {
    engine::Object& body = Body({0, 0, 0});
    slide = &body.AddComponent<engine::ConfigurableJoint>();
    slide->SetXMotion(engine::JointMotion::Limited);
    for (auto m : {&engine::ConfigurableJoint::SetYMotion, &engine::ConfigurableJoint::SetZMotion,
                   &engine::ConfigurableJoint::SetAngularXMotion, &engine::ConfigurableJoint::SetAngularYMotion,
                   &engine::ConfigurableJoint::SetAngularZMotion})
      (slide->*m)(engine::JointMotion::Locked);
    slide->SetLinearLimit({l, 0, 0});
    AutomaticDoor& d = Make<AutomaticDoor>("door");
    d.slideJoint.Reset(slide);
    return d;
  }
  engine::ConfigurableJoint* slide = nullptr;
};

TEST_F(AutomaticDoorTest, AimsBeyondTheChosenEndWithASpringOfDoorForceAtTheFarEnd) {
  struct Case {
    float limit, tension, doorSpeed, input;
    float target, spring, damper;
  };
  const Case cases[] = {
      {1, 0.9f, 1, 0, 19, 50, 1000},     // O = 1 + 2 x 9
      {1, 0.9f, 1, 1, -19, 50, 1000},
      {1, 0.9f, 1, 0.5f, 0, 50, 1000},
      {1, 0.9f, 1, 2, -19, 50, 1000},    // clamped to 0..1
      {1, 0.9f, 1, -1, 19, 50, 1000},
      {1, 0, 4, 0, 1, 500, 250},         // no tension: aims at the end itself
      {0.5f, 0.5f, 2, 1, -1.5f, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.limit << " tension " << c.tension << " input " << c.input);
    AutomaticDoor& d = MakeDoor(c.limit);
    d.SetTension(c.tension);
    d.SetDoorSpeed(c.doorSpeed);
    d.ApplyValue(c.input);
    EXPECT_NEAR(slide->TargetPosition().x, c.target, 1e-4f);
    EXPECT_EQ(slide->TargetPosition().y, 0);
    EXPECT_NEAR(slide->XDrive().positionSpring, c.spring, 1e-3f);
    EXPECT_NEAR(slide->XDrive().positionDamper, c.damper, 1e-3f);
    // The push from the far end (L + O from the target) is doorForce.
    EXPECT_NEAR(slide->XDrive().positionSpring * (c.limit + d.Overshoot()), d.doorForce, 1e-2f);
  }
}

TEST_F(AutomaticDoorTest, TensionOfOneOrMoreAndZeroSpeedAreRefusedAtLoad) {
  engine::LogCapture cap;
  const char* kScene = R"({"objects": [
    {"name": "One", "active": false, "components": [{"type": "FloppetAPI::AutomaticDoor", "fields": {"tension": 1}}]},
    {"name": "More", "active": false, "components": [{"type": "FloppetAPI::AutomaticDoor",
       "fields": {"tension": 1.5, "doorSpeed": 0}}]},
    {"name": "Below", "active": false, "components": [{"type": "FloppetAPI::AutomaticDoor",
       "fields": {"tension": -0.2}}]},
    {"name": "Fine", "active": false, "components": [{"type": "FloppetAPI::AutomaticDoor",
       "fields": {"tension": 0.5, "doorSpeed": 3}}]}
  ]})";
  const auto roots = engine::SceneFile::Load(kScene, "doors.json");
  ASSERT_EQ(roots.size(), 4u);
  const float expected[][2] = {{0.9f, 1}, {0.9f, 1}, {0.9f, 1}, {0.5f, 3}};
  for (size_t i = 0; i < 4; ++i) {
    auto* d = roots[i]->GetComponent<AutomaticDoor>();
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->Tension(), expected[i][0]) << roots[i]->Name();
    EXPECT_FLOAT_EQ(d->DoorSpeed(), expected[i][1]) << roots[i]->Name();
  }
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 4u);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "tension must be at least 0 and below 1"));
}

TEST_F(AutomaticDoorTest, AJointWithoutTravelIsReportedAndLeftAlone) {
  engine::LogCapture cap;
  AutomaticDoor& d = MakeDoor(0);
  d.ApplyValue(1);
  EXPECT_EQ(slide->TargetPosition().x, 0);
  EXPECT_EQ(slide->XDrive().positionSpring, 0);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "linear limit above 0"));
  AutomaticDoor& none = Make<AutomaticDoor>("unlinked");
  none.ApplyValue(1);  // no joint: nothing to do, no crash
}

TEST_F(AutomaticDoorTest, TheDriveOpensAndClosesTheDoor) {
  AutomaticDoor& d = MakeDoor(1);
  d.doorForce = 200;  // gentle enough that the end stop holds the door at the limit
  d.SetDoorSpeed(2);
  Activate(d);
  auto& body = slide->GetObject();
  d.input.value = 1;
  d.Process();
  Steps(250);
  const float open = body.GetTransform().Position().x;
  d.input.value = 0;
  d.Process();
  Steps(250);
  const float closed = body.GetTransform().Position().x;
  EXPECT_NEAR(open, 1, 0.05f) << "pressed against one end";
  EXPECT_NEAR(closed, -1, 0.05f) << "and then against the other";
}

class AutomaticDoorDualTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    // Mirrored leaves meeting at the origin: each slides along its own +X, which points away
    // from the centre.
    left = &Leaf({-0.5f, 0, 0}, engine::Quaternion::Euler(0, 180, 0));
    right = &Leaf({0.5f, 0, 0}, engine::Quaternion::identity());
    dual = &Make<AutomaticDoorDual>("doors");
    dual->leftJoint.Reset(left);
    dual->rightJoint.Reset(right);
  }
  engine::ConfigurableJoint& Leaf(const engine::Vector3& at, const engine::Quaternion& r) {
    engine::Object& o = Body(at);
    o.GetTransform().SetRotation(r);
    auto& j = o.AddComponent<engine::ConfigurableJoint>();
    for (auto m : {&engine::ConfigurableJoint::SetYMotion, &engine::ConfigurableJoint::SetZMotion,
                   &engine::ConfigurableJoint::SetAngularXMotion, &engine::ConfigurableJoint::SetAngularYMotion,
                   &engine::ConfigurableJoint::SetAngularZMotion})
      (j.*m)(engine::JointMotion::Locked);
    return j;
  }
  /// The reset's processing: the doors jump to the gap of `input`.
  void ResetTo(float input) {
    dual->input.value = input;
    SignalManager::skipTransitions = true;
    dual->Process();
    SignalManager::skipTransitions = false;
  }
  engine::ConfigurableJoint* left = nullptr;
  engine::ConfigurableJoint* right = nullptr;
  AutomaticDoorDual* dual = nullptr;
};

TEST_F(AutomaticDoorDualTest, EachStepLeadsTheMeasuredGapByTwiceTheTension) {
  Activate(*dual);
  ASSERT_TRUE(dual->leftDoor && dual->rightDoor);
  EXPECT_NEAR(dual->MeasuredGap(), 0, 1e-4f);
  EXPECT_FLOAT_EQ(left->LinearLimit().limit, 0.5f) << "each leaf slides over half the gap";
  ResetTo(0.5f);
  ASSERT_NEAR(dual->MeasuredGap(), 1, 1e-3f) << "a reset jumps both doors to the gap";
  const float step = NodeClock::StepTime();
  struct Case {
    float input;
    float expected;  // from a measured gap of 1
  };
  const Case cases[] = {
      {1, 1 + step + 0.1f},        // toward 2 within the step, plus the lead
      {0.3f, 1 - step - 0.1f},     // 0.3 counts as off: short of the gap moved toward 0.6
      {0, 1 - step - 0.1f},
      {-1, 1 - step + 0.1f},       // |input| >= 0.5 leads, the wanted gap is clamped to 0
      {0.5f, 1 + 0.1f},            // already at the wanted gap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    dual->input.value = c.input;
    dual->PhysicsTick();
    EXPECT_NEAR(dual->targetGap, c.expected, 1e-4f);
    EXPECT_NEAR(left->TargetPosition().x, 0.5f - dual->targetGap * 0.5f, 1e-5f);
    EXPECT_EQ(right->TargetPosition().x, left->TargetPosition().x);
    EXPECT_NEAR(left->XDrive().positionSpring, 1000 / 0.05f, 1e-1f);
    EXPECT_NEAR(right->XDrive().positionDamper, 1000, 1e-3f);
  }
  ResetTo(1);
  dual->input.value = 1;
  dual->PhysicsTick();
  EXPECT_FLOAT_EQ(dual->targetGap, 2) << "never above the full gap";
}

TEST_F(AutomaticDoorDualTest, OutsideAResetOnlyThePhysicsStepMovesTheDoors) {
  Activate(*dual);
  OutsideReset();
  dual->input.value = 1;
  dual->Process();
  EXPECT_EQ(dual->targetGap, 0);
  EXPECT_NEAR(dual->MeasuredGap(), 0, 1e-4f);
  Steps(200);
  EXPECT_NEAR(dual->MeasuredGap(), 2, 0.05f) << "the doors part to the full gap";
  dual->input.value = 0;
  Steps(200);
  EXPECT_NEAR(dual->MeasuredGap(), 0, 0.05f);
}

TEST_F(AutomaticDoorDualTest, ZeroSpeedOrTensionIsRefused) {
  engine::LogCapture cap;
  dual->SetDoorSpeed(0);
  dual->SetTensionDist(-1);
  EXPECT_FLOAT_EQ(dual->DoorSpeed(), 1);
  EXPECT_FLOAT_EQ(dual->TensionDist(), 0.05f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 2u);
  auto& loose = Make<AutomaticDoorDual>("unlinked");
  Activate(loose);
  EXPECT_EQ(loose.MeasuredGap(), 0) << "without its joints there is no gap";
  loose.input.value = 1;
  loose.PhysicsTick();
  EXPECT_EQ(loose.targetGap, 0);
}

}  // namespace

// Angle controls: the value integrates the turning of its object across Euler wraps, wraps or
// clamps at the ends (a clamped crank is turned back), tells its actuator and its output, starts
// again from zero after a full restart when asked, and refuses the forward-pitch measure on Y or
// Z when a scene loads. The actuators: a body's rotation, a joint's limit, a point on a spline.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Spline.h"
#include "levelkit/AngleControls.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using floppet_test::ExpectNear;

namespace {

class AngleControlsTest : public JointFixture {
 protected:
  /// A crank turning about Y (its Euler component covers the whole circle).
  ControlFromAngle& Crank(bool withBody = false) {
    engine::Object& o = withBody ? Body({0, 0, 0}) : engine.CreateObject("crank");
    o.SetActive(false);
    auto& c = o.AddComponent<ControlFromAngle>();
    c.SetAxis(ControlFromAngle::Axis::Y);
    return c;
  }
  static void TurnTo(ControlFromAngle& c, float degrees) {
    c.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, degrees, 0));
    c.PhysicsTick();
  }
  /// Turns forward by `total` degrees in steps of at most 30.
  static void TurnBy(ControlFromAngle& c, float& at, float total) {
    const float stepSize = total > 0 ? 30.0f : -30.0f;
    for (float left = total; std::fabs(left) > 1e-4f;) {
      const float s = std::fabs(left) < 30 ? left : stepSize;
      at += s;
      left -= s;
      TurnTo(c, at);
    }
  }
};

TEST_F(AngleControlsTest, TheValueIntegratesTheTurningAcrossTheWrap) {
  auto& c = Crank();
  c.clampFullRotation = false;
  c.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 340, 0));
  Activate(c);
  EXPECT_NEAR(c.originalAngle, c.MeasureAngle(), 1e-4f);
  TurnTo(c, 350);
  EXPECT_NEAR(c.currentValue, 1 / 36.0f, 1e-5f) << "10 degrees are 1/36 of a turn";
  EXPECT_NEAR(c.output.value, 1 / 36.0f, 1e-5f);
  TurnTo(c, 10);
  EXPECT_NEAR(c.currentValue, 3 / 36.0f, 1e-5f) << "350 -> 10 counts +20, not -340";
  const float before = c.output.value;
  TurnTo(c, 10);
  EXPECT_EQ(c.output.value, before) << "no turn, nothing sent";
  c.rangeRotations = 2;
  TurnTo(c, 100);
  EXPECT_NEAR(c.currentValue, 3 / 36.0f + 90 / 720.0f, 1e-5f) << "two turns span the range";
}

TEST_F(AngleControlsTest, WrapsAtTheEndsWithoutClamping) {
  struct Case {
    bool allowNegative;
    float turn;  // degrees from the start
    float value;
  };
  const Case cases[] = {
      {false, 396, 0.1f},     // 1.1 wraps to 0.1
      {true, 396, -0.9f},     // 1.1 wraps to -0.9
      {true, -396, 0.9f},     // -1.1 wraps to 0.9
      {false, -36, 0.9f},     // -0.1 wraps to 0.9
      {false, 180, 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "negative " << k.allowNegative << " turn " << k.turn);
    auto& c = Crank();
    c.clampFullRotation = false;
    c.allowNegative = k.allowNegative;
    Activate(c);
    float at = 0;
    TurnBy(c, at, k.turn);
    EXPECT_NEAR(c.currentValue, k.value, 1e-4f);
  }
}

TEST_F(AngleControlsTest, ClampsAtTheEndAndTurnsAMovingCrankBack) {
  auto& c = Crank(true);
  Activate(c);
  float at = 0;
  TurnBy(c, at, 350);
  ASSERT_NEAR(c.currentValue, 350 / 360.0f, 1e-4f);
  auto* body = c.GetObject().GetComponent<engine::RigidBody>();
  body->SetAngularVelocity({0, 2, 0});
  TurnTo(c, 380);  // 20 degrees past the end (a whole turn, at 0) while still spinning
  EXPECT_FLOAT_EQ(c.currentValue, 1);
  ExpectNear(body->AngularVelocity(), {0, 0, 0});
  Steps(1);  // the physics move turns it back by the 20 degrees past the end
  EXPECT_NEAR(engine::Mathf::DeltaAngle(c.GetTransform().LocalEulerAngles().y, 0), 0, 0.5f);
  // A crank at rest past the end keeps its pose; the value stays at the end.
  body->SetAngularVelocity({0, 0, 0});
  TurnTo(c, 30);
  EXPECT_FLOAT_EQ(c.currentValue, 1);
  TurnTo(c, 0);
  EXPECT_NEAR(c.currentValue, 1 - 30 / 360.0f, 1e-4f) << "turning back counts down at once";
  // At the low end of a range without negatives.
  TurnBy(c, at = 0, -400);
  EXPECT_FLOAT_EQ(c.currentValue, 0);
}

TEST_F(AngleControlsTest, TellsTheTargetsActuatorAndRestartsFromZeroWhenAsked) {
  auto& c = Crank();
  engine::Object& slider = Body({0, 0, 0});
  slider.SetActive(false);
  auto& joint = slider.AddComponent<engine::ConfigurableJoint>();
  auto& limit = slider.AddComponent<ControlJointLimit>();
  slider.SetActive(true);
  ASSERT_EQ(limit.joint.Get(), &joint);
  c.target.Reset(&slider);
  c.ResetToZeroOnRestart = true;
  c.currentValue = 0.2f;
  Activate(c);
  TurnTo(c, 18);
  EXPECT_NEAR(joint.LinearLimit().limit, 0.25f, 1e-4f) << "0.2 + 1/20 turn, through Lerp(0, 1)";
  c.ResetState(0);
  EXPECT_FLOAT_EQ(c.currentValue, 0.2f) << "back to the activation value";
  TurnTo(c, 54);
  EXPECT_EQ(c.output.value, 0) << "the first step after a full restart outputs 0";
  EXPECT_NEAR(joint.LinearLimit().limit, 0.25f, 1e-4f) << "and tells the target nothing";
  TurnTo(c, 90);
  EXPECT_NEAR(c.currentValue, 0.3f, 1e-4f) << "later steps go on from the activation value";
  EXPECT_NEAR(joint.LinearLimit().limit, 0.3f, 1e-4f);
  c.ResetState(2);
  TurnTo(c, 108);
  EXPECT_GT(c.output.value, 0) << "a checkpoint reset does not zero the output";

  engine::Object& nothing = engine.CreateObject("plain");
  c.target.Reset(&nothing);
  TurnTo(c, 126);
  EXPECT_NEAR(c.output.value, c.currentValue, 1e-6f) << "a target without an actuator: the output still updates";
}

TEST_F(AngleControlsTest, ForwardPitchMeasuresOnlyTheXAxisAndIsRefusedOtherwiseAtLoad) {
  engine::LogCapture cap;
  const char* kScene = R"({"objects": [
    {"name": "Y", "active": false, "components": [{"type": "FloppetAPI::ControlFromAngle",
       "fields": {"axis": "Y", "CalculateAngleCorrectly": true}}]},
    {"name": "Z", "active": false, "components": [{"type": "FloppetAPI::ControlFromAngle",
       "fields": {"axis": "Z", "CalculateAngleCorrectly": true}}]},
    {"name": "X", "active": false, "components": [{"type": "FloppetAPI::ControlFromAngle",
       "fields": {"axis": "X", "CalculateAngleCorrectly": true}}]}
  ]})";
  const auto roots = engine::SceneFile::Load(kScene, "cranks.json");
  ASSERT_EQ(roots.size(), 3u);
  auto* y = roots[0]->GetComponent<ControlFromAngle>();
  auto* z = roots[1]->GetComponent<ControlFromAngle>();
  auto* x = roots[2]->GetComponent<ControlFromAngle>();
  ASSERT_TRUE(x && y && z);
  EXPECT_FALSE(y->CalculateAngleCorrectly());
  EXPECT_EQ(y->GetAxis(), ControlFromAngle::Axis::Y);
  EXPECT_FALSE(z->CalculateAngleCorrectly());
  EXPECT_TRUE(x->CalculateAngleCorrectly());
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 2u);
  x->SetAxis(ControlFromAngle::Axis::Z);
  EXPECT_EQ(x->GetAxis(), ControlFromAngle::Axis::X) << "the axis cannot leave X under that measure";
  // Pitched down by 30 degrees about X, the forward direction reads atan2(y, z).
  roots[2]->GetTransform().SetRotation(engine::Quaternion::Euler(30, 0, 0));
  const engine::Vector3 f = roots[2]->GetTransform().Forward();
  EXPECT_NEAR(x->MeasureAngle(), std::atan2(f.y, f.z) * 57.29578f, 1e-4f);
  EXPECT_NEAR(std::fabs(x->MeasureAngle()), 30, 1e-3f);
}

TEST_F(AngleControlsTest, ActuatorsTurnAndMoveTheirBodies) {
  engine::Object& wheel = Body({0, 0, 0}, true);
  wheel.SetActive(false);
  auto& rot = wheel.AddComponent<ControlRotation>();
  rot.axis = {0, 1, 0};
  rot.min = -90;
  rot.max = 90;
  wheel.SetActive(true);
  rot.SetControlValue(0.75f);
  Steps(1);
  ExpectNear(wheel.GetTransform().Rotation(), engine::Quaternion::AngleAxis(45, {0, 1, 0}));

  engine::Object& track = engine.CreateObject("track");
  auto& spline = track.AddComponent<engine::Spline>();
  spline.SetPoints({{0, 0, 0}, {0, 4, 0}});
  engine::Object& lift = Body({0, 0, 0}, true);
  lift.SetActive(false);
  auto& ride = lift.AddComponent<ControlPositionSpline>();
  ride.spline.Reset(&spline);
  lift.SetActive(true);
  ride.SetControlValue(0.5f);
  Steps(1);
  ExpectNear(lift.GetTransform().Position(), {0, 2, 0}, 1e-3f);
}

}  // namespace

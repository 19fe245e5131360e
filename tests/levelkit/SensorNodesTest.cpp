// The sensor nodes: the hinge angle over whole turns with its guard hinge near the ends (a crank
// of two turns), an unmoved hinge leaving its output alone, the reset that turns the hinge to
// the output's value; distances moved, unsigned turning speed, relative and directional
// velocity, and the joint sensor's normalised output.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Joint.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/SensorNodes.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Quaternion;
using engine::Vector3;

namespace {

class SensorNodesTest : public JointFixture {
 protected:
  /// A crank on a world hinge about x at the origin, with its angle sensor (0..720 by default).
  SignalAngle& Crank(float from = 0, float to = 720) {
    crank = &Body({0, 0, 0});
    crank->SetActive(false);
    crank->GetComponent<engine::RigidBody>()->SetAngularDrag(0);
    crank->GetComponent<engine::RigidBody>()->SetMaxAngularVelocity(100);
    crank->AddComponent<engine::HingeJoint>();
    auto& s = crank->AddComponent<SignalAngle>();
    s.fromAngle = from;
    s.toAngle = to;
    crank->SetActive(true);
    return s;
  }
  void TurnTo(SignalAngle& s, float degrees) {
    crank->GetTransform().SetRotation(Quaternion::AngleAxis(degrees, Vector3::right()));
    s.PhysicsTick();
  }
  engine::Object* crank = nullptr;
};

}  // namespace

TEST_F(SensorNodesTest, AngleFollowsWholeTurnsAndGuardsTheEnds) {
  SignalAngle& s = Crank();
  struct Step {
    float turnTo;     // the crank's absolute angle, taken in steps of 10 degrees from the last
    float output;     // signed
    bool guard;
  };
  const Step steps[] = {
      {50, 2 * 50 / 720.0f - 1, true},     // within 60 of the lower end
      {200, 2 * 200 / 720.0f - 1, false},  // 90 inside both ends: dropped
      {400, 2 * 400 / 720.0f - 1, false},
      {700, 2 * 700 / 720.0f - 1, true},   // near the top
      {740, 1, true},                      // clamped at the top end
  };
  float at = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.turnTo);
    for (; at < st.turnTo; at = std::fmin(at + 10, st.turnTo)) TurnTo(s, at + 10 > st.turnTo ? st.turnTo : at + 10);
    EXPECT_NEAR(s.output.value, st.output, 1e-3f);
    EXPECT_EQ(bool(s.limitJoint), st.guard);
  }
  EXPECT_FLOAT_EQ(s.currentAngle, 720);
  // Turning back: the guard stays until the angle is 90 inside the range again.
  for (float a = 730; a >= 640; a -= 10) TurnTo(s, a);
  EXPECT_TRUE(s.limitJoint);
  for (float a = 630; a >= 600; a -= 10) TurnTo(s, a);
  EXPECT_FALSE(s.limitJoint);
  for (float a = 590; a >= 500; a -= 10) TurnTo(s, a);  // back across a half turn
  EXPECT_NEAR(s.currentAngle, 500, 1e-2f);
  EXPECT_NEAR(s.output.value, 2 * 500 / 720.0f - 1, 1e-4f);
}

TEST_F(SensorNodesTest, AngleFollowsWholeTurnsBackwardsBelowZero) {
  SignalAngle& s = Crank(-720, 0);
  s.signedOutput = false;
  for (float a = -10; a >= -400; a -= 10) TurnTo(s, a);
  EXPECT_NEAR(s.currentAngle, -400, 1e-2f);
  EXPECT_NEAR(s.output.value, 320 / 720.0f, 1e-4f);
}

TEST_F(SensorNodesTest, TheGuardHingeStopsASpinningCrankAtTheEnd) {
  SignalAngle& s = Crank(0, 720);
  OutsideReset();
  crank->GetComponent<engine::RigidBody>()->SetAngularVelocity({10, 0, 0});  // about 573 degrees/s
  Steps(250);
  EXPECT_FLOAT_EQ(s.currentAngle, 720);
  EXPECT_FLOAT_EQ(s.output.value, 1);
  // The crank itself is held near the end, not turning on past it.
  const float a = engine::Mathf::Repeat(crank->GetTransform().EulerAngles().x + 360, 360);
  const float fromEnd = std::fabs(engine::Mathf::DeltaAngle(a, 0));
  EXPECT_LT(fromEnd, 25.0f);
  EXPECT_LT(crank->GetComponent<engine::RigidBody>()->AngularVelocity().Magnitude(), 1.0f);
}

TEST_F(SensorNodesTest, UnmovedHingeLeavesTheOutputAlone) {
  SignalAngle& s = Crank(-90, 90);
  TurnTo(s, 30);
  EXPECT_NEAR(s.output.value, 2 * (120 / 180.0f) - 1, 1e-4f);
  s.output.SetValue(0.9f);  // changed from elsewhere
  TurnTo(s, 30);
  EXPECT_FLOAT_EQ(s.output.value, 0.9f);
}

TEST_F(SensorNodesTest, ResetTurnsTheHingeToTheOutputsValue) {
  SignalAngle& s = Crank(-90, 90);
  s.output.value = 0.5f;  // as a reset leaves it: its initial value
  s.Process();
  EXPECT_FLOAT_EQ(s.currentAngle, 45);
  EXPECT_NEAR(crank->GetTransform().EulerAngles().x, 45, 1e-3f);
}

TEST_F(SensorNodesTest, TranslationOverDistance) {
  struct Case {
    float moved;
    bool clamp;
    float value;
  };
  for (const Case& c : {Case{1, true, 0.5f}, Case{3, true, 1}, Case{3, false, 1.5f}, Case{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.moved << (c.clamp ? " clamped" : ""));
    engine::Object& o = Body({2, 1, 0});
    o.SetActive(false);
    auto& s = o.AddComponent<SignalTranslation>();
    s.distance = 2;
    s.clampOutput = c.clamp;
    o.SetActive(true);
    o.GetTransform().SetPosition({2, 1 - c.moved, 0});
    s.PhysicsTick();
    EXPECT_FLOAT_EQ(s.value.value, c.value);
    engine.DestroyImmediate(o);
  }
}

TEST_F(SensorNodesTest, AngularVelocityIsUnsigned) {
  struct Case {
    float spin;  // radians per second about x
    float fromDead, toDead, value;
  };
  // fromVelocity 0, toVelocity toDead + 100 (degrees per second).
  const Case cases[] = {
      {1, 0, 10, (57.29578f - 10) / 100},
      {-1, 0, 10, (57.29578f - 10) / 100},         // the other way round reads the same
      {0.16f, 0, 10, 0},                           // 9.2 deg/s: inside the dead zone
      {0.3f, 30, 40, -(17.188734f - 30) / -30},    // below fromDeadVelocity: the negative side
      {0.3f, 30, 10, (17.188734f - 10) / 100},     // both apply: the positive test wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spin << " " << c.fromDead << " " << c.toDead);
    engine::Object& o = Body({0, 0, 0});
    o.SetActive(false);
    auto& s = o.AddComponent<SignalAngularVelocity>();
    s.toDeadVelocity = c.toDead;
    s.toVelocity = c.toDead + 100;
    s.fromDeadVelocity = c.fromDead;
    o.SetActive(true);
    o.GetComponent<engine::RigidBody>()->SetAngularVelocity({c.spin, 0, 0});
    Steps(2);  // the first step's hook runs before the body turned
    EXPECT_NEAR(s.value.value, c.value, 1e-2f);  // the angle between rotations is read through acos
    engine.DestroyImmediate(o);
  }
}

TEST_F(SensorNodesTest, VelocityRelativeAndDirectional) {
  engine::Object& other = Body({0, 5, 0});
  other.GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 1});
  engine::Object& o = Body({0, 0, 0});
  o.SetActive(false);
  auto& s = o.AddComponent<SignalVelocity>();
  s.toVelocity = 4;
  o.SetActive(true);
  o.GetComponent<engine::RigidBody>()->SetVelocity({2, 0, 1});
  s.PhysicsTick();
  EXPECT_NEAR(s.value.value, std::sqrt(5.0f) / 4, 1e-5f);
  s.relativeBody.Reset(other.GetComponent<engine::RigidBody>());
  s.PhysicsTick();
  EXPECT_NEAR(s.value.value, 0.5f, 1e-5f) << "relative speed 2";
  s.directional = s.xDirection = s.zDirection = true;
  s.PhysicsTick();
  EXPECT_NEAR(s.value.value, 0, 1e-5f) << "the last enabled axis (z) wins, relative";
  s.zDirection = false;
  o.GetComponent<engine::RigidBody>()->SetVelocity({-6, 0, 1});
  s.PhysicsTick();
  EXPECT_NEAR(s.value.value, -6, 1e-5f) << "signed and unclamped";
}

TEST_F(SensorNodesTest, JointSensorNormalises) {
  struct Case {
    float minValue, maxValue;
    bool signedOutput;
    float at, normalized;
  };
  const Case cases[] = {{0, 2, false, 0.5f, 0.25f}, {0, 2, true, 0.5f, -0.5f}, {-1, 1, false, 3, 1}, {0, 0, false, 0.5f, -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minValue << ".." << c.maxValue);
    engine::Object& o = Body({0, 0, 0}, true);
    o.SetActive(false);
    auto& j = o.AddComponent<LinearJoint>();
    j.body.Reset(&o);
    j.minValue = c.minValue;
    j.maxValue = c.maxValue;
    auto& s = o.AddComponent<JointSensor>();
    s.signedOutput = c.signedOutput;
    s.valueNormalized.value = -7;  // a joint without a range leaves it alone
    o.SetActive(true);
    o.GetTransform().SetPosition({0, 0, c.at});
    s.PhysicsTick();
    EXPECT_NEAR(s.value.value, c.at, 1e-5f);
    EXPECT_NEAR(s.valueNormalized.value, c.normalized, 1e-5f);
    engine.DestroyImmediate(o);
  }
}

TEST_F(SensorNodesTest, DistanceAndDisplacement) {
  engine::Object& a = engine.CreateObject("a");
  engine::Object& b = engine.CreateObject("b");
  b.GetTransform().SetPosition({3, 4, 0});
  auto& d = LevelKitFixture::Make<SignalDistance>("distance");
  d.transform1.Reset(&a);
  d.transform2.Reset(&b);
  Activate(d);
  d.FrameTick();
  EXPECT_FLOAT_EQ(d.distance.value, 5);

  auto& m = LevelKitFixture::Make<DisplacementSensor>("moving");
  m.GetObject().SetParent(&b);
  m.relativeTo.Reset(&b);
  Activate(m);
  b.GetTransform().SetPosition({10, 4, 0});
  m.PhysicsTick();
  EXPECT_NEAR(m.value.value, 0, 1e-5f) << "carried along by what it is measured against";
  m.GetTransform().SetPosition(m.GetTransform().Position() + Vector3(0, 2, 0));
  m.PhysicsTick();
  EXPECT_NEAR(m.value.value, 2, 1e-5f);
}

// The servo law of both designs (ServoMotor driving a kit joint, ServoBase through a kinematic
// LinearServo): the trajectory toward a goal, the speed kept or dropped at the goal, reversals,
// the servo motor's power factor and its refused voltage, the velocity output, speed-mode ends,
// the servo motor's command held within one tension of a blocked body, and the replicated outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/ServoMotor.h"
#include "levelkit/Servos.h"
#include "multiplayer/NetIdentity.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Runs servos for a counted number of 0.02 s physics steps and compares position, speed and
// outputs with known values. The two builders assemble an inactive object, activate it and finish
// with a reset, so a test using them starts from a servo already at its goal; it then writes input
// or power values directly and steps. Those writes must come after the builder returns, because a
// reset puts the initial values back. The last part stands apart from the fixture: functions that
// build, randomise and compare an object are handed to the replication harness while the program
// starts.
class ServoTest : public JointFixture {
 protected:
  /// A servo motor on a kinematic body with a linear joint of minValue..maxValue, placed by a
  /// level reset at `resetInput`.
  ServoMotor& Motor(float minValue, float maxValue, float resetInput = 0, float maxAcceleration = 10, float maxSpeed = 1) {
    engine::Object& o = Body({0, 0, 0}, true);
    // The object stays inactive until joint and servo have their fields, because activation starts
    // the components; started earlier, they would set themselves up from default values.
    o.SetActive(false);
    auto& j = o.AddComponent<LinearJoint>();
    j.body.Reset(&o);
    j.minValue = minValue;
    j.maxValue = maxValue;
    j.maxAcceleration = maxAcceleration;
    j.maxSpeed = maxSpeed;
    auto& s = o.AddComponent<ServoMotor>();
    // A reset gives unlinked inputs their initial values.
    s.power.initialValue = 1;
    s.input.initialValue = resetInput;
    o.SetActive(true);
    // The reset places the servo as well as filling the inputs: an input of 0.5 on a range of
    // -10..10 puts the position at 0.
    Reset();
    return s;
  }
  /// A ServoBase (a linear servo on a kinematic body) of minValue..maxValue.
  LinearServo& Base(float minValue, float maxValue, float resetInput = 0) {
    // Unlike the servo motor, this design carries axis and range itself and needs no joint
    // component. Its acceleration and speed stay at their defaults, which the trajectory test
    // expects to behave like the 10 and 1 that Motor passes.
    engine::Object& o = Body({0, 0, 0}, true);
    o.SetActive(false);
    auto& s = o.AddComponent<LinearServo>();
    s.axis = {1, 0, 0};
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.input.initialValue = resetInput;
    o.SetActive(true);
    Reset();
    return s;
  }
  // Runs a whole reset in one go. On return the servos have jumped to their goals instead of
  // travelling there.
  static void Reset() {
    SignalManager::BeginReset();
    SignalManager::EndReset();
  }
};

}  // namespace

TEST_F(ServoTest, TrajectoryTowardAGoalForBothDesigns) {
  for (bool motorDesign : {true, false}) {
    SCOPED_TRACE(motorDesign ? "ServoMotor" : "ServoBase");
    // Only the chosen side of the conditional runs, so each pass builds one servo. The references
    // below must cast the node back under the same flag, since a cast to the other design would be
    // undefined behaviour.
    Node* node = motorDesign ? static_cast<Node*>(&Motor(0, 1)) : static_cast<Node*>(&Base(0, 1));
    float& speed = motorDesign ? static_cast<ServoMotor*>(node)->speed : static_cast<LinearServo*>(node)->speed;
    float& position = motorDesign ? static_cast<ServoMotor*>(node)->position : static_cast<LinearServo*>(node)->position;
    NodeInput& input = motorDesign ? static_cast<ServoMotor*>(node)->input : static_cast<LinearServo*>(node)->input;
    ASSERT_EQ(position, 0) << "the reset placed it at the goal of input 0";
    input.value = 1;
    // The speed grows before the position moves: 10 x 0.02 = 0.2, then 0.2 x 0.02 = 0.004. Moving
    // with the old speed would leave the position at 0 after this step.
    Steps(1);
    EXPECT_FLOAT_EQ(speed, 0.2f);
    EXPECT_FLOAT_EQ(position, 0.004f);
    // Four steps give 4 x 0.2 = 0.8, still below the limit of 1, which the fifth step reaches.
    Steps(3);
    EXPECT_LT(speed, 1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(speed, 1.0f) << "full speed after 0.1 s";
    // The first five steps cover 0.06 and full speed adds 0.02 a step, so the goal is about 52
    // steps from the start. The bound of 100 ends the loop if the position never equals 1 exactly.
    for (int i = 0; i < 100 && position != 1; ++i) Steps(1);
    EXPECT_EQ(position, 1.0f) << "stops exactly at the goal";
    Steps(2);
    EXPECT_EQ(position, 1.0f);
    EXPECT_EQ(speed, motorDesign ? 0.0f : 1.0f) << "the servo motor drops its speed at the goal, the base keeps it";
    engine.DestroyImmediate(node->GetObject());
  }
}

TEST_F(ServoTest, ReversingASpeedCommandZeroesTheSpeedAndHoldsTheMotorOff) {
  ServoMotor& s = Motor(-10, 10, 0.5f);  // placed at 0
  s.mode = ServoMode::Speed;
  s.input.value = 1;
  // Ten steps are twice the five needed for full speed, so the reversal below starts from a speed
  // of 1 with the motor engaged.
  Steps(10);
  ASSERT_EQ(s.motor.value, 1) << s.position << " " << s.speed << " " << s.disableMotorTime << " " << s.reachedEnd;
  s.input.value = -1;
  // Had the servo merely slowed down from 1, this step would leave the speed at 0.8. Zeroing it
  // first gives 0 - 0.2 = -0.2.
  Steps(1);
  EXPECT_FLOAT_EQ(s.speed, -0.2f) << "the speed restarts from 0 the other way";
  // The motor is read after steps 1 to 5 of the reversal and must be off each time. Step 6 is run
  // but not read, and step 7 below must have the motor on again, so the exact step of the switch
  // is not fixed here.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.motor.value, 0) << "0.1 s after the reversal, step " << i;
    Steps(1);
  }
  Steps(1);
  EXPECT_EQ(s.motor.value, 1) << s.position << " " << s.speed << " " << s.disableMotorTime << " " << s.reachedEnd << " " << s.direction;
}

TEST_F(ServoTest, SpeedModeEndsSwitchTheMotorOff) {
  ServoMotor& s = Motor(-1, 1, 0.5f);
  s.mode = ServoMode::Speed;
  s.input.value = -1;
  // The lower end is one unit away, about 52 steps with the ramp at the start. 150 steps leave the
  // servo pressed against the end for a good while, so the state read below has settled.
  Steps(150);
  EXPECT_EQ(s.reachedEnd, -1);
  EXPECT_EQ(s.motor.value, 0) << "at the lower end while the command points down";
  s.input.value = 1;
  Steps(1);
  EXPECT_EQ(s.reachedEnd, 0) << "a command away from the end clears it";
}

TEST_F(ServoTest, ServoMotorPowerFactor) {
  struct Case {
    float power, position;
    float motor;
  };
  // Expected state after one step from rest. Full power moves 0.004, and 0.95 of the voltage
  // scales that to 0.0038, while 0.85 falls under the threshold and moves nothing instead of
  // 0.0034.
  const Case cases[] = {
      {0.85f, 0, 0},         // below 0.9 of the needed voltage: none
      {0.95f, 0.0038f, 1},   // 95 % of the step
      {1.0f, 0.004f, 1},
      {-1.0f, -0.004f, 0},   // backwards, never engaging the motor in position mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    // Starting in the middle of the range leaves room on both sides, which the row with negative
    // power needs in order to move below 0.
    ServoMotor& s = Motor(-1, 1, 0.5f);
    ASSERT_EQ(s.position, 0);
    s.power.value = c.power;
    s.input.value = 1;
    Steps(1);
    EXPECT_FLOAT_EQ(s.position, c.position);
    EXPECT_EQ(s.motor.value, c.motor);
    engine.DestroyImmediate(s.GetObject());
  }
}

TEST_F(ServoTest, VelocityOutputIsTheStepOverMaxSpeed) {
  struct Case {
    float maxAcceleration, maxSpeed, velocity;
  };
  // One step from rest: the speed reaches maxAcceleration x 0.02.
  for (const Case& c : {Case{25, 1, 0.5f}, Case{100, 1, 1}, Case{1000, 1, 1}, Case{25, 2, 0.25f}}) {
    SCOPED_TRACE(c.maxAcceleration);
    ServoMotor& s = Motor(-10, 10, 0.5f, c.maxAcceleration, c.maxSpeed);
    s.input.value = 1;
    Steps(1);
    // With an acceleration of 25 the step ends at speed 0.5, giving 0.5 / 1 = 0.5, or 0.5 / 2 =
    // 0.25 under the higher limit. An acceleration of 100 would reach 2, but the speed is capped
    // at 1, so the output is 1.
    EXPECT_FLOAT_EQ(s.velocity.value, c.velocity);
    engine.DestroyImmediate(s.GetObject());
  }
}

TEST_F(ServoTest, NeededVoltageNotAboveZeroIsRefused) {
  engine::LogCapture cap;
  const char* kScene = R"({"objects": [
    {"name": "Zero", "active": false, "components": [{"type": "FloppetAPI::ServoMotor", "fields": {"neededVoltage": 0}}]},
    {"name": "Negative", "active": false, "components": [{"type": "FloppetAPI::ServoMotor", "fields": {"neededVoltage": -2}}]},
    {"name": "Half", "active": false, "components": [{"type": "FloppetAPI::ServoMotor", "fields": {"neededVoltage": 0.5}}]}
  ]})";
  // The log capture above has to exist before this call, because the refusals are logged while the
  // fields are loaded. The accepted 0.5 must add no error, hence the count of two.
  auto roots = engine::SceneFile::Load(kScene, "servos.json");
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_FLOAT_EQ(roots[0]->GetComponent<ServoMotor>()->NeededVoltage(), 1);
  EXPECT_FLOAT_EQ(roots[1]->GetComponent<ServoMotor>()->NeededVoltage(), 1);
  EXPECT_FLOAT_EQ(roots[2]->GetComponent<ServoMotor>()->NeededVoltage(), 0.5f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 2u);
  const ServoMotor& s = *roots[0]->GetComponent<ServoMotor>();
  EXPECT_EQ(s.PowerFactor(0), 0) << "no power, no motion, and no division by zero";
  EXPECT_FLOAT_EQ(roots[2]->GetComponent<ServoMotor>()->PowerFactor(0.5f), 1);
}

TEST_F(ServoTest, UnpoweredMotorGoesLimpWhenAsked) {
  ServoMotor& s = Motor(-1, 1, 0.5f);
  auto* j = s.GetObject().GetComponent<LinearJoint>();
  j->maxForce = 30;
  s.maxForce = 30;
  s.unpoweredWithoutVoltage = true;
  // Half of the needed voltage is below the 0.9 threshold, so the motor counts as unpowered and
  // the joint's force is taken away.
  s.power.value = 0.5f;
  Steps(1);
  EXPECT_EQ(j->maxForce, 0);
  s.power.value = 1;
  Steps(1);
  EXPECT_EQ(j->maxForce, 30) << "the captured force comes back with the power";
}

TEST_F(ServoTest, OutsideAResetProcessDoesNothing) {
  ServoMotor& s = Motor(0, 1, 0);
  s.input.value = 1;
  s.Process();
  EXPECT_EQ(s.position, 0) << "the physics step reads the input itself";
  // The initial value is what counts here, since the reset overwrites the input's current value
  // with it.
  s.input.initialValue = 1;
  Reset();
  EXPECT_EQ(s.position, 1) << "a reset jumps to the goal";
}

TEST_F(ServoTest, ServoMotorCommandStaysWithinTensionOfABlockedBody) {
  // A sprung joint whose drive has no force: the body stays where the reset put it, and the
  // command must not run away from it (or the body would leap when the force comes back).
  struct Case {
    const char* what;
    float resetInput, input;
  };
  // Both directions are run because the command can lead the body from above or from below, and
  // the limit has to hold for either sign of the difference.
  for (const Case& c : {Case{"pushed up from the bottom", 0, 1}, Case{"pulled down from the top", 1, 0}}) {
    SCOPED_TRACE(c.what);
    engine::Object& o = Body({0, 0, 0});
    o.SetActive(false);
    auto& j = o.AddComponent<LinearJoint>();
    j.body.Reset(&o);
    j.minValue = 0;
    j.maxValue = 2;
    j.maxForce = 0;
    auto& s = o.AddComponent<ServoMotor>();
    s.power.initialValue = 1;
    s.input.initialValue = c.resetInput;
    o.SetActive(true);
    Reset();
    // These are preconditions: the hold-back under test concerns a sprung, dynamic body, and a
    // kinematic one would simply be moved along with the command.
    ASSERT_FALSE(j.isKinematic());
    ASSERT_TRUE(j.useSpring);
    const float held = j.GetValue();
    ASSERT_NEAR(held, c.resetInput * 2, 1e-3f) << "the reset placed the body";
    s.input.value = c.input;
    Steps(100);
    EXPECT_NEAR(j.GetValue(), held, 1e-3f) << "the body does not follow";
    // The two bounds work together. The upper one fails if the command runs on to its goal, the
    // lower one if it stays frozen at the body and never builds up tension.
    EXPECT_LE(std::fabs(s.position - j.GetValue()), j.tensionDist + 1e-4f) << "held back by the body";
    EXPECT_GT(std::fabs(s.position - held), 0.05f) << "but up to one tension ahead of it";
    EXPECT_FLOAT_EQ(j.GetTarget(), s.position) << "the joint is driven toward the held-back command";
    engine.DestroyImmediate(o);
  }
}

// --- replicated outputs (and the base's position) through the shared harness ---

namespace {

void BuildMotor(engine::Object& o) {
  RegisterLevelKitTypes();
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 9;
  o.AddComponent<ServoMotor>();
}

// The motor output only takes 0 or 1 and the velocity stays within 0..1, the values the servo
// itself produces.
void RandomiseMotor(engine::Object& o, engine::Random& rng) {
  auto* s = o.GetComponent<ServoMotor>();
  s->motor.SetValue(rng.Value() < 0.5f ? 0.0f : 1.0f);
  s->velocity.SetValue(rng.Range(0.0f, 1.0f));
}

// The on/off output has to arrive exactly. The velocity may differ by 1/128 plus a little for
// float rounding, because it is sent in coarse steps.
bool SameMotor(engine::Object& a, engine::Object& b) {
  auto* x = a.GetComponent<ServoMotor>();
  auto* y = b.GetComponent<ServoMotor>();
  return x->motor.value == y->motor.value && std::fabs(x->velocity.value - y->velocity.value) <= 1.0f / 128 + 1e-6f;
}

// The kinematic body comes before the servo, so SetStatic can place the object directly without a
// joint.
void BuildBase(engine::Object& o) {
  RegisterLevelKitTypes();
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 9;
  o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
  o.AddComponent<LinearServo>().axis = {1, 0, 0};
}

// SetStatic moves the body anywhere in -1..1, the two-unit range that the position tolerance in
// SameBase is worked out from.
void RandomiseBase(engine::Object& o, engine::Random& rng) {
  auto* s = o.GetComponent<LinearServo>();
  s->SetStatic(rng.Range(-1.0f, 1.0f));
  s->motor.SetValue(rng.Value() < 0.5f ? 0.0f : 1.0f);
  s->velocity.SetValue(rng.Range(0.0f, 1.0f));
}

bool SameBase(engine::Object& a, engine::Object& b) {
  auto* x = a.GetComponent<LinearServo>();
  auto* y = b.GetComponent<LinearServo>();
  // A step of the fraction is 1/2048 of the range (2 units here).
  return std::fabs(x->GetActualPosition() - y->GetActualPosition()) <= 2.0f / 2048 + 1e-4f && x->motor.value == y->motor.value &&
         std::fabs(x->velocity.value - y->velocity.value) <= 1.0f / 128 + 1e-6f;
}

// Initialising this constant performs the registration before main runs; the value itself is not
// read. The functions go in the order build, randomise, compare.
const bool registeredMotor =
    Multiplayer::TestUtil::ReplicationHarness::Register({"ServoMotor", BuildMotor, RandomiseMotor, SameMotor, 60});
const bool registeredBase =
    Multiplayer::TestUtil::ReplicationHarness::Register({"LinearServo", BuildBase, RandomiseBase, SameBase, 60});

}  // namespace

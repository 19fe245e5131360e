// Setter nodes on real bodies: the hinge motor table and the forced spin, the kinematic switch,
// absolute and stepped rotations counting whole turns, the scale (recorded as soon as the object
// is built, clamped to the target), the position offset, the trigger-signal form, and the joint
// that takes another spring while held.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/SetterNodes.h"
#include "levelkit/figures/GrabAware.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using floppet_test::ExpectNear;

namespace {

// Puts one setter node at a time on an object, feeds it input values and checks what it did to the
// hinge, body, joint or transform. A test creates the node on an inactive object, adds the joint
// it should find, sets the fields and only then activates it. After that Apply runs the node by
// hand, while effects that belong to physics need PhysicsTick or a simulation step. The last test
// uses no setter node: it grabs and releases a joint and follows its spring settings.
class SetterNodesTest : public JointFixture {
 protected:
  /// A node on a new body's own (inactive) object.
  template <typename T>
  T& OnBody(const engine::Vector3& p = {0, 0, 0}, bool kinematic = false) {
    engine::Object& o = Body(p, kinematic);
    o.SetActive(false);
    return o.AddComponent<T>();
  }
  // Calls Process directly after writing the input, so the effect can be checked on the next line
  // without a reset or a frame.
  template <typename T>
  static void Apply(T& node, float v) {
    node.input.value = v;
    node.Process();
  }
};

TEST_F(SetterNodesTest, AngularVelocityDrivesTheHingeMotor) {
  struct Case {
    bool freeSpin;
    float input;
    bool motorOn;
    float velocity, force;
  };
  // The velocity is the input times 90. Without free spin the force stays at 5 whatever the input;
  // with it the force scales too, so -0.5 gives -45 at 5 x 0.5 = 2.5, and 0 switches the motor
  // off.
  const Case cases[] = {
      {false, 1, true, 90, 5},
      {false, -0.5f, true, -45, 5},
      {false, 0, true, 0, 5},     // holds still with full force
      {true, 0, false, 0, 0},     // free spin at 0: the hinge turns freely
      {true, -0.5f, true, -45, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "freeSpin " << c.freeSpin << " input " << c.input);
    auto& n = OnBody<SignalSetAngularVelocity>();
    // The hinge is never assigned to the node. It has to be on the object before activation, when
    // the node looks it up, as the check on n.joint shows.
    auto& hinge = n.GetObject().AddComponent<engine::HingeJoint>();
    n.maxForce = 5;
    n.maxVelocity = 90;
    n.freeSpin = c.freeSpin;
    Activate(n);
    EXPECT_EQ(n.joint.Get(), &hinge);
    EXPECT_FLOAT_EQ(n.body->MaxAngularVelocity(), 100);
    Apply(n, c.input);
    EXPECT_EQ(hinge.UseMotor(), c.motorOn);
    EXPECT_FLOAT_EQ(hinge.Motor().targetVelocity, c.velocity);
    EXPECT_FLOAT_EQ(hinge.Motor().force, c.force);
    EXPECT_FALSE(hinge.Motor().freeSpin);
  }
}

TEST_F(SetterNodesTest, InfiniteTorqueForcesTheSpinUnlessAlreadyClose) {
  auto& n = OnBody<SignalSetAngularVelocity>();
  auto& hinge = n.GetObject().AddComponent<engine::HingeJoint>();
  // The axis has length 2 on purpose: the expected spin below is w and not 2w, so the node must
  // use the direction alone.
  hinge.SetAxis({0, 2, 0});
  n.maxVelocity = 90;
  n.infiniteTorque = true;
  Activate(n);
  n.input.value = 1;
  // The limit is given in degrees per second while the body's angular velocity is in radians per
  // second: 90 degrees come to about 1.571.
  const float w = 90 * 0.017453292f;
  n.PhysicsTick();
  ExpectNear(n.body->AngularVelocity(), {0, w, 0}, 1e-4f);
  n.body->SetAngularVelocity({0, w - 0.05f, 0});  // within 0.1: left alone
  n.PhysicsTick();
  EXPECT_NEAR(n.body->AngularVelocity().y, w - 0.05f, 1e-4f);
  // A gap of 0.2 exceeds the tolerance of 0.1, so this time the spin is set back to w.
  n.body->SetAngularVelocity({0, w - 0.2f, 0});
  n.PhysicsTick();
  EXPECT_NEAR(n.body->AngularVelocity().y, w, 1e-4f);
  n.freeSpin = true;
  n.input.value = 0;
  n.body->SetAngularVelocity({0, 3, 0});
  n.PhysicsTick();
  EXPECT_NEAR(n.body->AngularVelocity().y, 3, 1e-4f) << "free spin at 0 leaves the body alone";
}

TEST_F(SetterNodesTest, PoweredOrTriggeredAtActivation) {
  auto& powered = OnBody<SignalSetAngularVelocity>();
  auto& h1 = powered.GetObject().AddComponent<engine::HingeJoint>();
  powered.maxVelocity = 30;
  // Powered stands in for an input of 1, so activation alone brings the hinge to the full 30
  // without a call to Apply.
  powered.Powered = true;
  Activate(powered);
  EXPECT_FLOAT_EQ(h1.Motor().targetVelocity, 30);

  auto& signal = engine.CreateObject("signal").AddComponent<SignalBase>();
  // The value is set before the follower exists, so the follower has to read it when it
  // subscribes: 0.5 x 10 = 5. Later changes reach the hinge within SetValue itself, with no step
  // in between.
  signal.SetValue(0.5f);
  auto& follower = OnBody<SignalSetAngularVelocity>();
  auto& h2 = follower.GetObject().AddComponent<engine::HingeJoint>();
  follower.maxVelocity = 10;
  follower.triggerSignal.Reset(&signal);
  Activate(follower);
  EXPECT_FLOAT_EQ(h2.Motor().targetVelocity, 5) << "takes the signal's value on subscribing";
  signal.SetValue(-1.0f);
  EXPECT_FLOAT_EQ(h2.Motor().targetVelocity, -10);
  follower.GetObject().SetActive(false);
  signal.SetValue(1.0f);
  EXPECT_FLOAT_EQ(h2.Motor().targetVelocity, -10) << "unsubscribed on deactivation";
}

TEST_F(SetterNodesTest, KinematicAboveAHalf) {
  auto& n = OnBody<SignalSetKinematic>();
  Activate(n);
  // The order makes the expected state flip with every value, so a node that ignored an input
  // would be caught by the state left from the previous one. Exactly 0.5 counts as off.
  for (float v : {0.6f, 0.5f, 1.0f, -1.0f}) {
    Apply(n, v);
    EXPECT_EQ(n.body->IsKinematic(), v > 0.5f) << v;
  }
}

TEST_F(SetterNodesTest, IncrementalRotationCountsWholeTurns) {
  auto& n = OnBody<SignalSetRotation>();
  auto& joint = n.GetObject().AddComponent<engine::ConfigurableJoint>();
  n.multiplier = 90;
  n.incrementlMovement = true;
  Activate(n);
  const float expectedAngles[] = {90, 180, 270};
  // Every Process call adds the input to storedValue, and the angle is that sum times 90: 1, 2 and
  // 3 give 90, 180 and 270.
  for (float a : expectedAngles) {
    Apply(n, 1);
    ExpectNear(joint.TargetRotation(), engine::Quaternion::AngleAxis(a, {1, 0, 0}));
  }
  Apply(n, 0);
  EXPECT_EQ(n.storedValue, 3) << "a zero input adds no step";
  EXPECT_EQ(n.tickedOver.value, 0);
  Apply(n, 1);
  EXPECT_EQ(n.tickedOver.value, 1) << "four steps of 90 make a turn";
  EXPECT_EQ(n.storedValue, 0);
  // Four steps back reach -360 degrees, which is a whole turn as well. The counter goes up to 2
  // and not down to 0, so it counts turns in either direction.
  for (int i = 0; i < 4; ++i) Apply(n, -1);
  EXPECT_EQ(n.tickedOver.value, 2);
}

TEST_F(SetterNodesTest, AbsoluteRotationTurnsAKinematicBodyAtOnce) {
  auto& n = OnBody<SignalSetRotation>({0, 0, 0}, true);
  n.GetTransform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  n.rotationVector = {0, 1, 0};
  n.multiplier = 45;
  Activate(n);
  // The input is scaled and added to the starting angle: 30 + 2 x 45 = 120. No physics step
  // follows, since a kinematic body is turned inside Process.
  Apply(n, 2);
  EXPECT_NEAR(n.GetTransform().EulerAngles().y, 120, 1e-2f) << "from the start rotation";
}

TEST_F(SetterNodesTest, ScaleFromTheBuiltScaleClampedToTheTarget) {
  auto& n = OnBody<SignalSetScale>();
  n.GetTransform().SetLocalScale({3, 3, 3});
  n.targetScale = {4, 2, 4};
  Activate(n);
  // A reset processed before the first frame scales from the scene's scale.
  Apply(n, 0);
  ExpectNear(n.GetTransform().LocalScale(), {3, 3, 3});
  // Columns are the input, the expected x and z, and the expected y. At 0.5 each axis is halfway
  // to its target, 3 to 4 giving 3.5 and 3 to 2 giving 2.5, so one node can grow and shrink axes
  // together. Inputs of 2 and -1 stop at the target and at the start.
  const float cases[][3] = {{0.5f, 3.5f, 2.5f}, {2, 4, 2}, {-1, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    Apply(n, c[0]);
    ExpectNear(n.GetTransform().LocalScale(), {c[1], c[2], c[1]});
  }
  // The object is left half scaled before the frame. If the frame recorded a new start, the input
  // of 0 would give 3.5, 2.5, 3.5 instead of 3.
  Apply(n, 0.5f);
  engine.Frame();  // the first frame does not take the current scale as a new start
  Apply(n, 0);
  ExpectNear(n.GetTransform().LocalScale(), {3, 3, 3});
}

TEST_F(SetterNodesTest, TranslationInTheParentsSpaceOrByTheBody) {
  engine::Object& parent = engine.CreateObject("parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  engine::Object& o = engine.CreateObject("plate", &parent);
  o.GetTransform().SetLocalPosition({1, 0, 0});
  o.SetActive(false);
  auto& local = o.AddComponent<SignalSetTranslation>();
  local.transformLocal = true;
  local.translationVector = {0, 1, 0};
  local.multiplier = 2;
  Activate(local);
  // The offset is 0.5 x 2 = 1 along y, added to the starting local position (1, 0, 0). The
  // parent's shift of 10 must not show up in it.
  Apply(local, 0.5f);
  ExpectNear(o.GetTransform().LocalPosition(), {1, 1, 0});

  auto& moved = OnBody<SignalSetTranslation>({0, 5, 0});
  moved.translationVector = {1, 0, 0};
  Activate(moved);
  Apply(moved, 3);
  Steps(1);  // the physics move is carried out by the next step
  ExpectNear(moved.GetTransform().Position(), {3, 5, 0}, 1e-3f);
}

TEST_F(SetterNodesTest, AHeldJointTakesItsGrabSpringAndHoldsWhereItWasLetGo) {
  engine::Object& handle = Body({0, 0, 0});
  auto& hinge = Joint<AngularJoint>(handle);
  hinge.minValue = -90;
  hinge.maxValue = 90;
  hinge.maxForce = 10;
  hinge.spring = 40;
  hinge.damper = 4;
  // This component must be in place before Build, which lets it find the hinge and store 40 and 4
  // as the values to restore on release.
  auto& params = hinge.GetObject().AddComponent<JointParamsOnGrab>();
  params.spring = 1;
  params.damper = 0.5f;
  Build(hinge);
  EXPECT_EQ(params.joint.Get(), &hinge);
  EXPECT_EQ(params.originalSpring, 40);
  EXPECT_EQ(params.originalDamper, 4);
  params.OnGrab();
  EXPECT_EQ(hinge.spring, 1);
  EXPECT_EQ(hinge.damper, 0.5f);
  EXPECT_FALSE(hinge.useSpring);
  hinge.SetValue(35);  // turned while held
  // Release restores the spring and also moves the target to the current angle. With the old
  // target kept, the restored spring would pull the handle away from 35 again.
  params.OnRelease();
  EXPECT_EQ(hinge.spring, 40);
  EXPECT_EQ(hinge.damper, 4);
  EXPECT_TRUE(hinge.useSpring);
  EXPECT_NEAR(hinge.target, 35, 1e-2f) << "holds the pose it was let go in";
}

}  // namespace

// The small joint breakers: a value signal, a displacement, a weaker joint while a body
// touches, re-adding and weakening a fixed joint, and a collider growing back to size.
#include <gtest/gtest.h>

#include "destruction/JointBreakers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "levelkit/SignalBase.h"
#include "tests/destruction/ShatterFixture.h"
#include "tests/support/ExpectNear.h"

using namespace shatter_test;
using floppet_test::ExpectNear;

namespace {

// Drives small components that break, weaken or restore joints, and one that restores a collider,
// mostly by calling their callbacks by hand. A test hangs a body, adds the joint and the
// component, then feeds in a signal, a move, a contact or a tick and looks at the joint.
// References to a joint turn false once it is destroyed, which is how a break is seen. Only the
// fixed joint test steps the engine, because there the physics itself has to hold the body and
// then break the joint.
class JointBreakers : public ShatterTest {
 protected:
  // Gives a body but no joint, so each test adds the joint it needs; until then nothing holds the
  // object up.
  engine::Object& Hung(const char* name, const Vector3& at = {0, 3, 0}) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    o.AddComponent<engine::RigidBody>();
    return o;
  }
};

TEST_F(JointBreakers, ASignalAboveTheThresholdBreaksTheJointUntilTheNextReset) {
  engine::Object& o = Hung("Gate");
  engine::Object& lamp = engine.CreateObject("Lamp");
  auto& signal = lamp.AddComponent<SignalBase>();
  engine::Ref<engine::FixedJoint> joint(&o.AddComponent<engine::FixedJoint>());
  engine::Object& holder = engine.CreateObject("Breaker");
  // Inactive until the joint, the source and the threshold are set, so that activation finds them
  // and can note the object carrying the joint.
  holder.SetActive(false);
  auto& b = holder.AddComponent<BreakOnSignal>();
  b.jointToBreak.Reset(joint.Get());
  b.source.Reset(&signal);
  b.treshold = 0.5f;
  holder.SetActive(true);
  EXPECT_EQ(b.jointHolder.Get(), &o);
  // A value equal to the threshold does not break the joint; it has to be above it.
  signal.SetValue(0.5f);
  EXPECT_TRUE(joint);
  signal.SetValue(0.9f);
  EXPECT_FALSE(joint);
  EXPECT_FALSE(b.Enabled());
  // Armed again by the reset, with the joint the holder carries by then (none: nothing to break).
  b.PostResetState(0);
  EXPECT_TRUE(b.Enabled());
  EXPECT_FALSE(b.jointToBreak);
  // A joint added after a reset is not picked up by itself. The next reset looks on the remembered
  // holder and takes what it finds there.
  engine::Ref<engine::FixedJoint> again(&o.AddComponent<engine::FixedJoint>());
  b.PostResetState(0);
  EXPECT_EQ(b.jointToBreak.Get(), again.Get());
  signal.SetValue(0.0f);
  signal.SetValue(1.0f);
  EXPECT_FALSE(again);
}

TEST_F(JointBreakers, ADisplacementBreaksOnlyOnceCheckingIsOn) {
  engine::Object& o = Hung("Crate");
  engine::Ref<engine::FixedJoint> joint(&o.AddComponent<engine::FixedJoint>());
  auto& d = o.AddComponent<BreakOnDisplacement>();
  // Fixes the starting point at (0, 3, 0), from which later distances are measured.
  d.OnFirstFrame();
  o.GetTransform().SetPosition({0, 3.6f, 0});
  d.FrameTick();
  EXPECT_TRUE(joint) << "not checking yet";
  d.startChecking.value = 0.6f;
  d.Process();
  // Despite its name, this flag says that checking is on: the joint is still whole at this point.
  EXPECT_TRUE(d.areWeBroken);
  o.GetTransform().SetPosition({0, 3.4f, 0});
  d.FrameTick();
  EXPECT_TRUE(joint) << "0.4 from the start is within 0.5";
  // The move is sideways this time: 0.6 in x counts just as a vertical move would.
  o.GetTransform().SetPosition({0.6f, 3, 0});
  d.FrameTick();
  EXPECT_FALSE(joint);
  EXPECT_EQ(d.broken.value, 1);
}

TEST_F(JointBreakers, TheJointIsWeakerWhileTheBodyTouches) {
  engine::Object& o = Hung("Ledge");
  auto& joint = o.AddComponent<engine::FixedJoint>();
  joint.SetBreakForce(1000);
  // Five units away, so the two bodies do not touch on their own and the contacts made below are
  // the only ones.
  engine::Object& rock = Hung("Rock", {5, 0, 0});
  auto& bfs = o.AddComponent<BreakForceScale>();
  bfs.joint.Reset(&joint);
  bfs.contactBody.Reset(rock.GetComponent<engine::RigidBody>());
  bfs.OnFirstFrame();
  engine::Contact touch;
  touch.rigidBody = rock.GetComponent<engine::RigidBody>();
  engine::Contact other;  // something else
  bfs.OnContactEnter(other);
  EXPECT_EQ(joint.BreakForce(), 1000);
  bfs.OnContactEnter(touch);
  // Contacts are counted, but the force is scaled once: two touches give 1000 x 0.1 = 100, not 10.
  // The full force returns when the count is back at zero.
  bfs.OnContactEnter(touch);
  EXPECT_FLOAT_EQ(joint.BreakForce(), 100);
  bfs.OnContactExit(touch);
  EXPECT_FLOAT_EQ(joint.BreakForce(), 100) << "still one contact open";
  bfs.OnContactExit(touch);
  EXPECT_EQ(joint.BreakForce(), 1000);
}

TEST_F(JointBreakers, AFixedJointIsAddedBackOrMadeToGive) {
  // The test needs a load: gravity shows first that the joint holds the body and later pulls apart
  // the joint with no strength.
  engine::PhysicsWorld::Get().SetGravity({0, -9.81f, 0});
  engine::Object& o = Hung("Sign");
  auto& fix = o.AddComponent<FixFixedJoint>();
  fix.MakeJointBreakable();  // none yet: nothing
  fix.ReAddJoint();
  auto* j = o.GetComponent<engine::FixedJoint>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->BreakForce(), engine::kInfinity);
  EXPECT_EQ(j->ConnectedBody(), nullptr);
  EXPECT_FALSE(j->EnableCollision());
  EXPECT_EQ(j->MassScale(), 1);
  // Adding again must not stack a second joint on the first, or weakening one would leave the
  // other holding.
  fix.ReAddJoint();
  EXPECT_EQ(o.GetComponents<engine::FixedJoint>().size(), 1u);
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_NEAR(o.GetTransform().Position().y, 3, 0.05f);
  fix.MakeJointBreakable();
  // Zero does not remove the joint at once; the steps that follow do, as soon as it has to carry
  // the body.
  EXPECT_EQ(j->BreakForce(), 0);
  for (int i = 0; i < 20; ++i) engine.Step();
  EXPECT_FALSE(o.GetComponent<engine::FixedJoint>());
  EXPECT_LT(o.GetTransform().Position().y, 2.9f);
}

TEST_F(JointBreakers, AShrunkColliderGrowsBackByAHundredthAStep) {
  engine::Object& o = engine.CreateObject("Bumper");
  auto& box = o.AddComponent<engine::BoxCollider>();
  // Set before the component is added, since that is when the full size is noted, the one the
  // scale is applied to.
  box.SetSize({2, 1, 1});
  auto& s = o.AddComponent<ShrinkColliderOnImpact>();
  ExpectNear(s.size, {2, 1, 1});
  s.PhysicsTick();
  ExpectNear(box.Size(), {2, 1, 1});
  s.scale = 0.5f;
  for (int i = 0; i < 25; ++i) s.PhysicsTick();
  // After 25 steps the scale is 0.5 + 0.25 = 0.75, which makes the box 1.5 x 0.75 x 0.75.
  ExpectNear(box.Size(), {1.5f, 0.75f, 0.75f}, 1e-4f);
  for (int i = 0; i < 25; ++i) s.PhysicsTick();
  EXPECT_NEAR(s.scale, 1, 1e-5f);  // fifty hundredths in single precision
  // One more step lands on exactly 1, so rounding left over from the additions does not remain in
  // the scale.
  s.PhysicsTick();
  EXPECT_EQ(s.scale, 1);
  ExpectNear(box.Size(), {2, 1, 1}, 1e-4f);
}

}  // namespace

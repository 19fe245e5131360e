// Breakable joints: impacts (one step, two steps, the lifetime sum, locks and figures), the
// signal, pulling (relief per hand, the falling break force, release), resets, the replicated
// bit (a client's early break undone by the host's flag), BreakOnImpact's window and the
// breakable lever.
#include <gtest/gtest.h>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "destruction/BreakOnImpact.h"
#include "destruction/Breakable.h"
#include "destruction/DestructionTypes.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/BreakableLever.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/PhysicsHelpers.h"
#include "multiplayer/NetBody.h"
#include "tests/destruction/ShatterFixture.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace shatter_test;
using floppet_test::ExpectNear;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;
using Multiplayer::TestUtil::StreamPtr;

namespace {

class BreakableTest : public ShatterTest {
 protected:
  void SetUp() override {
    ShatterTest::SetUp();
    engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  }
  /// A 1 kg plank held to the world, its joint made by the level's first reset.
  Breakable& Plank(const char* name = "Plank", const Vector3& at = {0, 3, 0}, bool replicated = true) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize({2, 0.2f, 0.5f});
    o.AddComponent<engine::RigidBody>();
    if (replicated) {
      o.AddComponent<Multiplayer::NetIdentity>().sceneId = 2;
      o.AddComponent<Multiplayer::NetBody>();
    }
    Breakable& b = o.AddComponent<Breakable>();
    b.ResetState(0);
    return b;
  }
  void Knock(Breakable& b, const Vector3& impulse, engine::Collider* by = nullptr) {
    if (impulse.SqrMagnitude() > 0) b.OnContactStay(Hit(by ? *by : *hitterCollider, impulse));
    b.PhysicsTick();
  }
};

TEST_F(BreakableTest, TheLevelsFirstResetMakesTheJoint) {
  engine::Object& o = engine.CreateObject("Loose");
  o.AddComponent<engine::RigidBody>();
  Breakable& b = o.AddComponent<Breakable>();
  b.breakForce = 700;
  b.collideWithConnected = true;
  EXPECT_FALSE(b.joint);
  b.ResetState(0);
  ASSERT_TRUE(b.joint);
  EXPECT_EQ(b.joint->BreakForce(), 700);
  EXPECT_TRUE(b.joint->EnableCollision());
  EXPECT_EQ(b.joint->ConnectedBody(), nullptr);
  b.ResetState(0);
  EXPECT_EQ(o.GetComponents<engine::FixedJoint>().size(), 1u) << "a second reset keeps the joint it has";
}

TEST_F(BreakableTest, ImpactsBreakOnOneStepTwoStepsOrTheLifetimeSum) {
  engine::Object& lock = engine.CreateObject("LockBolt");
  auto& lockCollider = lock.AddComponent<engine::BoxCollider>();
  engine::Object& figure = engine.CreateObject("Figure");
  figure.AddComponent<Floppet>();
  auto& figureCollider = figure.AddComponent<engine::BoxCollider>();
  // Rows: the knocks (one per step, in N s along x, 0 a quiet step), who hits, the step of the
  // break (0: none).
  struct Case {
    const char* what;
    std::vector<float> knocks;
    engine::Collider* by;
    int breaksAt;
  } cases[] = {
      {"one step over 100", {101}, nullptr, 1},
      {"one step of exactly 100", {100, 0}, nullptr, 0},
      {"two steps adding past 100", {60, 60}, nullptr, 2},
      {"two steps cancelling", {60, -60, 0}, nullptr, 0},
      {"ten knocks of 31", {31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0}, nullptr, 19},
      {"nine knocks of 31", {31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0, 31, 0}, nullptr, 0},
      {"below the impulse threshold", {9.9f, 9.9f, 9.9f}, nullptr, 0},
      {"a lock never breaks it", {500, 500}, &lockCollider, 0},
      {"a figure weighs nothing by default", {500, 500}, &figureCollider, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Breakable& b = Plank();
    b.breakOnImpact = true;
    int brokeAt = 0;
    for (size_t i = 0; i < c.knocks.size(); ++i) {
      Knock(b, {c.knocks[i], 0, 0}, c.by);
      if (b.shattered && !brokeAt) brokeAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(brokeAt, c.breaksAt);
    EXPECT_EQ(b.broken.value, c.breaksAt ? 1.0f : 0.0f);
    EXPECT_EQ(bool(b.joint), !c.breaksAt);
    engine.DestroyImmediate(b.GetObject());
  }
  // A figure with a weight counts, and so does the threshold itself.
  Breakable& b = Plank();
  b.breakOnImpact = true;
  b.floppetHardness = 0.5f;
  Knock(b, {150, 0, 0}, &figureCollider);
  EXPECT_FALSE(b.shattered);
  EXPECT_NEAR(b.accumulatedImpact, 75, 1e-3f);
  Knock(b, {10, 0, 0});
  EXPECT_NEAR(b.accumulatedImpact, 85, 1e-3f);
  // Impacts do nothing while breakOnImpact is off.
  Breakable& off = Plank("Off");
  Knock(off, {500, 0, 0});
  EXPECT_FALSE(off.shattered);
}

TEST_F(BreakableTest, TheSignalBreaksAboveItsThreshold) {
  Breakable& b = Plank();
  b.breakSignal.value = 0.5f;
  b.Process();
  EXPECT_FALSE(b.shattered);
  b.breakSignal.value = 0.51f;
  b.Process();
  EXPECT_TRUE(b.shattered);
  EXPECT_EQ(b.broken.value, 1);
  EXPECT_FALSE(b.joint);
}

TEST_F(BreakableTest, HandReliefFollowsTheWalkAlongThePullDirection) {
  Breakable& b = Plank();
  b.breakNormal = {1, 0, 0};
  b.GetTransform().SetRotation(engine::Quaternion::AngleAxis(90, Vector3::up()));  // pull along world -z
  const Vector3 pull = b.GetTransform().TransformVector(b.breakNormal).Normalized();
  ExpectNear(pull, {0, 0, -1});
  auto walk = [&](float degrees, float length) {
    return engine::Quaternion::AngleAxis(degrees, Vector3::up()) * pull * length;
  };
  struct Case {
    bool holds;
    Vector3 walk;
    float relief;
  } cases[] = {
      {true, walk(0, 1), 1},
      {true, walk(25, 1), 1},                                  // cos 25 = 0.906
      {true, walk(45, 1), (std::cos(0.785398f) - 0.5f) / 0.4f},  // partial
      {true, walk(60, 1), 0},
      {true, walk(180, 1), 0},
      {true, walk(0, 0.7f), 0.5f},  // a slower walk gives less
      {false, walk(0, 1), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(b.HandRelief(c.holds, c.walk), c.relief, 1e-4f);
}

TEST_F(BreakableTest, PullingLowersTheBreakForceUntilTheJointGives) {
  engine::PhysicsWorld::Get().SetGravity({0, -9.81f, 0});
  Breakable& b = Plank("Plank", {0, 3, 0}, false);  // a simulated body that hangs on its joint
  b.breakOnPull = true;
  b.ResetState(0);
  EXPECT_EQ(b.joint->BreakForce(), engine::kInfinity);
  // A figure whose left hand holds the plank and which walks along the pull direction (+z).
  engine::Object& f = engine.CreateObject("Figure");
  auto& figure = f.AddComponent<Floppet>();
  auto& ragdoll = f.AddComponent<Ragdoll>();
  auto& controls = f.AddComponent<FloppetControls>();
  figure.ragdoll.Reset(&ragdoll);
  figure.controls.Reset(&controls);
  auto& hand = engine.CreateObject("LeftHand", &f).AddComponent<CollisionSensor>();
  ragdoll.partLeftHand.sensor.Reset(&hand);
  hand.grabObject.Reset(&b.GetObject());
  controls.walkDirection = {0, 0, 1};

  b.OnGrab();
  EXPECT_TRUE(b.grabbed);
  EXPECT_EQ(b.joint->BreakForce(), 1500);
  EXPECT_EQ(b.joint->BreakTorque(), 1500);
  // The relief grows by 0.02 a step: the break force falls by 30 a step.
  for (int i = 1; i <= 25; ++i) b.PhysicsTick();
  EXPECT_NEAR(b.usedForceRelief, 0.5f, 1e-4f);
  EXPECT_NEAR(b.joint->BreakForce(), 750, 0.2f);
  EXPECT_EQ(b.joint->BreakTorque(), 1500);
  // Letting the stick go puts the force back at once.
  controls.walkDirection = Vector3::zero();
  b.PhysicsTick();
  EXPECT_EQ(b.usedForceRelief, 0);
  EXPECT_EQ(b.joint->BreakForce(), 1500);
  // Walking the other way keeps the held force.
  controls.walkDirection = {0, 0, -1};
  b.PhysicsTick();
  EXPECT_EQ(b.joint->BreakForce(), 1500);
  // Releasing puts the free force back at once.
  b.OnRelease();
  EXPECT_EQ(b.joint->BreakForce(), engine::kInfinity);
  // Held again and pulled for a second: the force reaches 0 and the engine breaks the joint
  // under the plank's weight; the joint-break hook breaks the plank.
  b.OnGrab();
  controls.walkDirection = {0, 0, 1};
  for (int i = 0; i < 50; ++i) b.PhysicsTick();
  EXPECT_NEAR(b.joint->BreakForce(), 0, 0.5f);
  // The figure's own parts stay as set while the world steps (no input, no grab joint here).
  controls.SetEnabled(false);
  hand.SetEnabled(false);
  for (int i = 0; i < 3 && !b.shattered; ++i) engine.Step();
  EXPECT_TRUE(b.shattered);
  EXPECT_EQ(b.broken.value, 1);
  // A reset clears the relief and makes a joint with the free force; grabbed stays as it was.
  b.ResetState(0);
  EXPECT_EQ(b.usedForceRelief, 0);
  ASSERT_TRUE(b.joint);
  EXPECT_EQ(b.joint->BreakForce(), engine::kInfinity);
  EXPECT_TRUE(b.grabbed);
}

TEST_F(BreakableTest, AResetRespawnsBothBodiesAndMakesTheJointAgain) {
  engine::Object& post = engine.CreateObject("Post");
  post.GetTransform().SetPosition({0, 5, 0});
  post.AddComponent<engine::BoxCollider>();
  auto& postBody = post.AddComponent<engine::RigidBody>();
  post.AddComponent<Multiplayer::NetIdentity>().sceneId = 3;
  post.AddComponent<Multiplayer::NetBody>();
  Breakable& b = Plank();
  b.connectedBody.Reset(&postBody);
  b.breakOnImpact = true;
  b.Shatter();  // the plank's first joint held it to the world
  engine.Step();  // the bodies record where they start
  b.ResetState(0);
  ASSERT_TRUE(b.joint);
  EXPECT_EQ(b.joint->ConnectedBody(), &postBody);
  Knock(b, {200, 0, 0});
  ASSERT_TRUE(b.shattered);
  b.GetTransform().SetPosition({7, -4, 0});
  post.GetTransform().SetPosition({-7, 9, 0});
  engine.Step();
  b.ResetState(0);
  engine.Step();
  EXPECT_FALSE(b.shattered);
  EXPECT_EQ(b.broken.value, 0);
  EXPECT_EQ(b.accumulatedImpact, 0);
  ExpectNear(b.GetTransform().Position(), {0, 3, 0}, 0.05f);
  ExpectNear(post.GetTransform().Position(), {0, 5, 0}, 0.05f);
  ASSERT_TRUE(b.joint);
  EXPECT_EQ(b.joint->ConnectedBody(), &postBody);
}

TEST_F(BreakableTest, TheHostsBitWinsOnAClient) {
  Breakable& b = Plank();
  b.breakOnImpact = true;
  Multiplayer::NetGame::isClient = true;
  // The client sees a hard knock first and breaks the plank itself.
  Knock(b, {200, 0, 0});
  ASSERT_TRUE(b.shattered);
  // The host's frames say intact: the client's plank is whole again, with a joint.
  StreamPtr intact = FromBits("0"), alsoIntact = FromBits("0");
  b.ApplyLerpedState(*intact, *alsoIntact, 0.5f);
  EXPECT_FALSE(b.shattered);
  EXPECT_EQ(b.broken.value, 0);
  ASSERT_TRUE(b.joint);
  // Later the host breaks it: the newer frame's bit breaks the client's too.
  StreamPtr older = FromBits("0"), newer = FromBits("1");
  b.ApplyLerpedState(*older, *newer, 0.2f);
  EXPECT_TRUE(b.shattered);
  EXPECT_FALSE(b.joint);
  EXPECT_EQ(b.CalculateMaxDeltaSizeInBits(), 1);
}

// ---------------------------------------------------------------- BreakOnImpact

TEST_F(BreakableTest, BreakOnImpactCountsImpactsLastingTwoStepsInItsWindow) {
  engine::Object& o = engine.CreateObject("Crate");
  o.AddComponent<engine::RigidBody>();
  engine::Ref<engine::FixedJoint> fixed(&o.AddComponent<engine::FixedJoint>());
  auto& bi = o.AddComponent<BreakOnImpact>();
  ASSERT_EQ(bi.jointToBreak.Get(), fixed.Get());
  auto hitWith = [&](float m) {
    if (m > 0) bi.OnContactStay(Hit(*hitterCollider, {m, 0, 0}));
    bi.PhysicsTick();
  };
  // A single-step spike of any size adds nothing; two steps add the smaller, at most 130.
  hitWith(1e6f);
  hitWith(0);
  EXPECT_EQ(bi.total, 0);
  hitWith(50);
  hitWith(80);
  EXPECT_FLOAT_EQ(bi.total, 50);
  hitWith(500);
  EXPECT_FLOAT_EQ(bi.total, 130);  // 50, then the smaller of 80 and 500
  hitWith(500);
  EXPECT_FLOAT_EQ(bi.total, 260);  // 500 held for two steps counts 130
  // The window: 21 steps. Quiet steps wash the counts out.
  for (int i = 0; i < 21; ++i) hitWith(0);
  EXPECT_FLOAT_EQ(bi.total, 0);
  EXPECT_EQ(bi.impacts.size(), 20u);
  // 12 steps of 130 after the first step of a long push: 1560 > 1500 breaks; 11 do not.
  hitWith(130);
  for (int i = 0; i < 11; ++i) hitWith(130);
  EXPECT_FALSE(bi.broken);
  EXPECT_FLOAT_EQ(bi.total, 1430);
  hitWith(130);
  EXPECT_TRUE(bi.broken);
  EXPECT_FLOAT_EQ(bi.maxTotal, 1560);
  engine.Step();
  EXPECT_FALSE(fixed);
  // Broken for good: nothing more is counted.
  hitWith(130);
  EXPECT_FLOAT_EQ(bi.total, 1560);
}

TEST_F(BreakableTest, BreakOnImpactBreaksOnlyAboveItsThresholdOf1500) {
  struct Case {
    float last;  // the impulse of the final step, after 16 steps of 100 counted 1500
    bool broken;
  };
  for (const Case& c : {Case{0, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.last);
    engine::Object& o = engine.CreateObject("Crate");
    o.AddComponent<engine::RigidBody>();
    o.AddComponent<engine::FixedJoint>();
    auto& bi = o.AddComponent<BreakOnImpact>();
    for (int i = 0; i < 16; ++i) {
      bi.OnContactStay(Hit(*hitterCollider, {100, 0, 0}));
      bi.PhysicsTick();
    }
    ASSERT_FLOAT_EQ(bi.total, 1500);
    ASSERT_FALSE(bi.broken);
    if (c.last > 0) bi.OnContactStay(Hit(*hitterCollider, {c.last, 0, 0}));
    bi.PhysicsTick();
    EXPECT_EQ(bi.broken, c.broken);
    engine.DestroyImmediate(o);
  }
}

// ---------------------------------------------------------------- BreakableLever

class BreakableLeverTest : public levelkit_test::JointFixture {
 protected:
  FloppetAPI::BreakableLever& Make() {
    handle = &Body({0, 0, 0});
    hinge = &Joint<FloppetAPI::AngularJoint>(*handle);
    hinge->minValue = -45;
    hinge->maxValue = 45;
    hinge->maxForce = 10;
    Build(*hinge);
    auto& l = LevelKitFixture::Make<FloppetAPI::BreakableLever>("lever");
    l.fromAngle = -40;
    l.fromDeadAngle = -10;
    l.toDeadAngle = 10;
    l.toAngle = 40;
    l.angularJoint.Reset(hinge);
    l.OnBuilt();
    Activate(l);
    return l;
  }
  engine::Object* handle = nullptr;
  FloppetAPI::AngularJoint* hinge = nullptr;
};

TEST_F(BreakableLeverTest, BreaksOnlyBeyondAnEnabledEnd) {
  int played = 0;
  FloppetAPI::BreakableLever::playSoundOnce = [&](engine::Component&) { ++played; };
  struct Case {
    bool negative, positive;
    float value;
    bool breaks;
    float output;
  } cases[] = {
      {true, false, -0.75f, false, 0}, {true, false, -0.76f, true, -1}, {false, true, 0.75f, false, 0},
      {false, true, 0.76f, true, 1},   {false, true, -0.9f, false, 0},  {false, false, 0.9f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto& l = Make();
    auto& sound = engine.CreateObject("click").AddComponent<FloppetAPI::CGShift>();  // any component stands for the emitter
    l.breakSound.Reset(&sound);
    l.breakNegative = c.negative;
    l.breakPositive = c.positive;
    played = 0;
    l.CheckSnap(c.value, false);
    EXPECT_EQ(!l.Intact(), c.breaks);
    EXPECT_EQ(played, c.breaks ? 1 : 0);
    if (c.breaks) {
      EXPECT_EQ(l.output.value, c.output);
      // Broken: the lever reads no angle any more and breaking again does nothing.
      l.PhysicsTick();
      EXPECT_EQ(l.output.value, c.output);
      l.Break();
      EXPECT_EQ(played, 1);
    }
  }
  FloppetAPI::BreakableLever::playSoundOnce = nullptr;
}

TEST_F(BreakableLeverTest, TheReplicatedBitRemakesOrBreaksTheJoint) {
  auto& l = Make();
  l.breakNegative = true;
  Multiplayer::NetIdentity& id = handle->AddComponent<Multiplayer::NetIdentity>();
  l.StartNetwork(id);
  EXPECT_FALSE(hinge->syncNetBody);
  StreamPtr s = Fresh();
  l.CollectState(*s);
  EXPECT_EQ(Multiplayer::TestUtil::Bits(*s), "1");
  l.CheckSnap(-0.9f, false);
  ASSERT_FALSE(l.Intact());
  StreamPtr broken = Fresh();
  l.CollectState(*broken);
  EXPECT_EQ(Multiplayer::TestUtil::Bits(*broken), "0");
  // The host says intact: the joint comes back.
  StreamPtr one = FromBits("1");
  l.ApplyState(*one);
  EXPECT_TRUE(l.Intact());
  // The host says broken: it breaks.
  StreamPtr zero = FromBits("0");
  l.ApplyState(*zero);
  EXPECT_FALSE(l.Intact());
  EXPECT_EQ(l.CalculateMaxDeltaSizeInBits(), 1);
}

// ---------------------------------------------------------------- the round-trip harness

void BuildBreakable(engine::Object& o) {
  o.AddComponent<engine::RigidBody>();
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 4;
  o.AddComponent<Breakable>();
}
void RandomiseBreakable(engine::Object& o, engine::Random& rng) {
  o.GetComponent<Breakable>()->ApplyShatter(rng.Value() < 0.5f);
}
bool SameBreakable(engine::Object& a, engine::Object& b) {
  return a.GetComponent<Breakable>()->shattered == b.GetComponent<Breakable>()->shattered;
}
const bool registeredBreakable = Multiplayer::TestUtil::ReplicationHarness::Register(
    {"Breakable", BuildBreakable, RandomiseBreakable, SameBreakable, 60});

}  // namespace

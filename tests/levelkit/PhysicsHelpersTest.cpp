// The physics helpers: the centre-of-mass shifter on a turned body, its undo and re-apply; the
// forced sleep of a quiet pile; the pendulum's swing; and the small one-shot settings.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTypes.h"
#include "levelkit/PhysicsHelpers.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

class PhysicsHelpersTest : public JointFixture {};

}  // namespace

TEST_F(PhysicsHelpersTest, CGShiftOfAnUpsideDownBodyMovesTheCentreUpInTheWorld) {
  engine::Object& o = Body({0, 2, 0});
  o.SetActive(false);
  o.GetTransform().SetRotation(Quaternion::AngleAxis(180, Vector3::forward()));
  auto* rb = o.GetComponent<engine::RigidBody>();
  const Vector3 before = rb->WorldCenterOfMass();
  const Vector3 inertia = rb->InertiaTensor();
  auto& cg = o.AddComponent<CGShift>();
  cg.offset = {0, 1, 0};
  cg.inertiaMultiplier = {2, 1, 0.5f};
  o.SetActive(true);
  ExpectNear(cg.localOffset, cg.originalCG + Vector3(0, -1, 0));
  ExpectNear(rb->WorldCenterOfMass(), before + Vector3(0, 1, 0));
  ExpectNear(rb->InertiaTensor(), Vector3::Scale(inertia, {2, 1, 0.5f}));
  cg.ResetCG();
  ExpectNear(rb->WorldCenterOfMass(), before);
  ExpectNear(rb->InertiaTensor(), inertia);
  cg.ResetState(0);
  ExpectNear(rb->WorldCenterOfMass(), before + Vector3(0, 1, 0));  // a reset shifts it again
}

TEST_F(PhysicsHelpersTest, CGShiftWithoutOffsetsMovesTheCentreToThePivot) {
  engine::Object& o = Body({0, 0, 0});
  o.SetActive(false);
  engine::Object& part = engine.CreateObject("part", &o);
  part.GetTransform().SetLocalPosition({0, 3, 0});
  part.AddComponent<engine::BoxCollider>();
  o.AddComponent<CGShift>();
  o.SetActive(true);
  ExpectNear(o.GetComponent<engine::RigidBody>()->CenterOfMass(), {0, 0, 0});
}

TEST_F(PhysicsHelpersTest, CGShiftWithoutABodyIsReported) {
  engine::LogCapture cap;
  engine::Object& o = engine.CreateObject("bare");
  o.AddComponent<CGShift>().ResetCG();
  EXPECT_TRUE(cap.Contains("bare Body is not set "));
}

TEST_F(PhysicsHelpersTest, ForceSleepPutsAQuietPileToSleepOnTheThirtiethQuietStep) {
  engine::Object& base = Body({1, 1, 1});
  engine::Object& top = Body({1, 2, 1});
  top.SetParent(&base);
  Steps(1);  // the bodies join the world
  auto& fs = base.AddComponent<ForceSleep>();
  ASSERT_EQ(fs.bodies.size(), 2u);
  auto* a = base.GetComponent<engine::RigidBody>();
  auto* b = top.GetComponent<engine::RigidBody>();
  fs.PhysicsTick();  // the first step always counts as moved (from the origin)
  EXPECT_EQ(fs.frames, 0);
  for (int i = 0; i < 29; ++i) fs.PhysicsTick();
  EXPECT_EQ(fs.frames, 29);
  EXPECT_FALSE(a->IsSleeping() || b->IsSleeping());
  fs.PhysicsTick();
  EXPECT_TRUE(a->IsSleeping() && b->IsSleeping()) << "the 30th quiet step";
  a->WakeUp();
  top.GetTransform().SetPosition({1, 2.01f, 1});  // 0.01 in a step of 0.02 s: 0.5 units/s
  fs.PhysicsTick();
  EXPECT_EQ(fs.frames, 0) << "anything moving restarts the count";
  top.GetTransform().SetPosition({1, 2.0105f, 1});  // 0.0005 in a step: 0.025 units/s, quiet
  fs.PhysicsTick();
  EXPECT_EQ(fs.frames, 1);
}

TEST_F(PhysicsHelpersTest, PendulumSwing) {
  Pendulum p;
  p.amplitude = 30;
  p.period = 2;
  struct Case {
    float offset, t, angle;
  };
  for (const Case& c : {Case{0, 0.5f, 30}, Case{0, 1.5f, -30}, Case{0, 0, 0}, Case{0, 1, 0}, Case{0.5f, 0, 30}}) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.t);
    p.timeOffset = c.offset;
    EXPECT_NEAR(p.AngleAt(c.t), c.angle, 1e-4f);
  }
  p.period = 0;
  EXPECT_EQ(p.AngleAt(0.5f), 0) << "no period: held at the start";
}

TEST_F(PhysicsHelpersTest, PendulumDrivesItsBody) {
  engine::Object& o = Body({0, 3, 0}, true);
  o.SetActive(false);
  auto& p = o.AddComponent<Pendulum>();
  p.amplitude = 30;
  p.period = 2;
  o.SetActive(true);
  Steps(26);  // the 26th step aims at t = 0.5 s
  ExpectNear(o.GetTransform().Rotation(), Quaternion::AngleAxis(30, Vector3::forward()), 1e-3f);
  Steps(50);
  ExpectNear(o.GetTransform().Rotation(), Quaternion::AngleAxis(-30, Vector3::forward()), 1e-3f);
}

// A pendulum whose body replicates is the host's to move: on a client and in a replay the frames
// put it where the host had it; a pendulum without a NetBody swings wherever it runs.
TEST_F(PhysicsHelpersTest, APendulumWithANetBodyLeavesItToTheHostOnAClientAndInAReplay) {
  struct Case {
    const char* name;
    bool netBody, client, replay, swings;
  };
  const Case cases[] = {{"host", true, false, false, true},
                        {"client", true, true, false, false},
                        {"replay", true, false, true, false},
                        {"unreplicated on a client", false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& o = Body({0, 3, 0}, true);
    o.SetActive(false);
    if (c.netBody) o.AddComponent<Multiplayer::NetBody>();
    auto& p = o.AddComponent<Pendulum>();
    p.amplitude = 30;
    p.period = 2;
    o.SetActive(true);
    Multiplayer::NetGame::isClient = c.client;
    Multiplayer::NetReplaySeam::isPlaying = c.replay;
    Steps(26);
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    ExpectNear(o.GetTransform().Rotation(), c.swings ? Quaternion::AngleAxis(30, Vector3::forward()) : Quaternion::identity(), 1e-3f);
    EXPECT_NEAR(p.time, 26 * 0.02f, 1e-4f) << "its clock runs either way";
    engine.DestroyImmediate(o);
  }
}

TEST_F(PhysicsHelpersTest, FreezePositionOnSleepActsOnce) {
  engine::Object& o = Body({0, 0, 0});
  o.SetActive(false);
  auto& f = o.AddComponent<FreezePositionOnSleep>();
  f.freezeY = true;
  f.SetEnabled(false);  // ticked by hand below
  o.SetActive(true);
  Steps(1);
  f.SetEnabled(true);
  auto* rb = o.GetComponent<engine::RigidBody>();
  f.PhysicsTick();
  EXPECT_EQ(rb->Constraints(), engine::kFreezeNone) << "awake: nothing yet";
  rb->Sleep();
  f.PhysicsTick();
  EXPECT_EQ(rb->Constraints(), uint32_t(engine::kFreezePositionY));
  EXPECT_FALSE(f.Enabled());
}

TEST_F(PhysicsHelpersTest, CenterOfMassMarker) {
  engine::Object& o = Body({1, 0, 0});
  engine::Object& marker = engine.CreateObject("marker", &o);
  marker.GetTransform().SetPosition({1, -0.5f, 0.25f});
  marker.AddComponent<CenterOfMass>();
  engine.Frame();
  ExpectNear(o.GetComponent<engine::RigidBody>()->CenterOfMass(), {0, -0.5f, 0.25f});
}

// The turn waits one frame after the first (so the level's own set-up goes first), then the
// physics step carries the body there; it does not keep turning it back afterwards.
TEST_F(PhysicsHelpersTest, SetRigidRotationTurnsTheBodyAFrameLate) {
  engine::Object& o = Body({0, 0, 0});
  auto& turn = o.AddComponent<SetRigidRotation>();
  turn.euler = {0, 90, 0};
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  engine.Frame();
  ExpectNear(o.GetTransform().Rotation(), Quaternion::identity(), 1e-4f);
  for (int i = 0; i < 3; ++i) engine.Frame();
  ExpectNear(o.GetTransform().Rotation(), target, 1e-4f);
  o.GetTransform().SetRotation(Quaternion::identity());
  for (int i = 0; i < 3; ++i) engine.Frame();
  ExpectNear(o.GetTransform().Rotation(), Quaternion::identity(), 1e-4f);  // once only
}

// A constant force placed on a child pushes the body it sits on when none is named, and only the
// named one when one is.
TEST_F(PhysicsHelpersTest, AConstantForceFindsItsBodyAboveOrPushesTheNamedOne) {
  engine::Object& carrier = Body({0, 2, 0});
  engine::Object& other = Body({5, 2, 0});
  for (engine::Object* named : {static_cast<engine::Object*>(nullptr), &other}) {
    SCOPED_TRACE(named ? "a named body" : "the body above");
    for (engine::Object* o : {&carrier, &other}) o->GetComponent<engine::RigidBody>()->SetVelocity(Vector3::zero());
    engine::Object& point = engine.CreateObject("thruster", &carrier);
    auto& push = point.AddComponent<ConstantForceAtPoint>();
    push.force = {10, 0, 0};
    if (named) push.body.Reset(named->GetComponent<engine::RigidBody>());
    Steps(3);
    engine::Object& pushed = named ? other : carrier;
    engine::Object& still = named ? carrier : other;
    EXPECT_GT(pushed.GetComponent<engine::RigidBody>()->Velocity().x, 0.01f);
    EXPECT_NEAR(still.GetComponent<engine::RigidBody>()->Velocity().x, 0, 1e-6f);
    engine.DestroyImmediate(point);
  }
}

// A 2 x 0.2 x 1 slab hung on two joints, worn by stand-in figures (a figure object with its
// ground and grab managers and a ball part placed by hand), broken by joint-break events, and
// mirrored on a client from the two replicated bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "destruction/CrumblingFloor.h"
#include "destruction/ScriptCrumblingFloorWS1.h"
#include "levelkit/Node.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;

namespace {

// Checks how a slab on two joints wears, sags and falls, by calling its methods directly and
// reading its fields afterwards. A figure gets the slab entered in its ground or grab manager by
// hand, and PhysicsTick then lowers one of two strengths: below half a joint loosens, and once it
// is used up both joints go. Joint breaks and replicated state are fed in the same way, through
// OnJointBroken, CollectState and ApplyState. These tests do not step the engine, so slab and ball
// stay where they are put. Two static hooks, for the sound and for the random choice of a joint,
// are replaced during a test to make both predictable.
struct Figure {
  Floppet* floppet;
  engine::Object* ball;
};

// gtest builds a new fixture for each test, so the engine, the sound list and the chosen side
// start fresh. The static hooks and flags outlive the fixture, which is why TearDown has to put
// them back.
class CrumblingFloorTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::PhysicsWorld::Get();
    // The hook is static and the lambda holds this fixture's address, so it must not outlive the
    // test. Recording the two numbers lets a test tell the sag's crack (0.5, 1.2) from the fall's
    // (1, 1).
    CrumblingFloor::playSound = [this](Sound2&, float v, float p) { sounds.emplace_back(v, p); };
    CrumblingFloor::pickLeft = [this] { return pickLeftNext; };
  }
  void TearDown() override {
    CrumblingFloor::playSound = [](Sound2& s, float v, float p) { s.PlayOneShot(v, p, 0); };
    CrumblingFloor::pickLeft = [] { return engine::Random::Shared().Range(0, 2) == 0; };
    // TearDown also runs after a failed ASSERT has ended a test early, so a flag set by a client
    // or replay case cannot leak into the next test.
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    engine::Log::SetEcho(true);
  }

  /// The level scripts' slab, 2 x 0.2 x 1 at (0, 1, 0).
  ScriptCrumblingFloorWS1& ScriptSlab() {
    engine::Object& o = engine.CreateObject("ScriptSlab");
    // Kept inactive until the collider, the body and the child with the sound are in place,
    // because the slab lays out its joints from the collider's size when it starts.
    o.SetActive(false);
    o.GetTransform().SetPosition({0, 1, 0});
    o.AddComponent<engine::BoxCollider>().SetSize({2, 0.2f, 1});
    o.AddComponent<engine::RigidBody>().SetMass(20);
    engine.CreateObject("Crack", &o).AddComponent<Sound2>();  // a script slab never plays it
    auto& f = o.AddComponent<ScriptCrumblingFloorWS1>();
    o.SetActive(true);
    return f;
  }
  // With the defaults the slab's centre is at height 1 and its top at 1.1. The ball heights used
  // in the tests are to be read against that centre.
  CrumblingFloor& Slab(const Vector3& size = {2, 0.2f, 1}, const Vector3& at = {0, 1, 0}) {
    engine::Object& o = engine.CreateObject("Slab");
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    o.AddComponent<engine::RigidBody>().SetMass(20);
    engine.CreateObject("Crack", &o).AddComponent<Sound2>();
    CrumblingFloor& f = o.AddComponent<CrumblingFloor>();
    o.SetActive(true);
    return f;
  }
  // The height is a world height. The rig and the ball are objects of their own, tied to the
  // figure only through its ragdoll reference, so the ball has to be positioned separately from
  // the figure.
  Figure MakeFigure(float ballHeight) {
    engine::Object& o = engine.CreateObject("Figure");
    o.SetActive(false);
    o.AddComponent<GroundManager>();
    o.AddComponent<GrabManager>();
    Floppet& f = o.AddComponent<Floppet>();
    o.SetActive(true);
    engine::Object& rig = engine.CreateObject("Rig");
    Ragdoll& r = rig.AddComponent<Ragdoll>();
    engine::Object& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, ballHeight, 0});
    r.partBall.transform.Reset(&ball);
    f.ragdoll.Reset(&r);
    return {&f, &ball};
  }
  // Tells the ground manager about the slab without any physical contact. Nothing here takes the
  // entry out again, so one call keeps the figure standing for as many ticks as the test runs.
  void Stand(Figure& f, engine::Component& slab) { f.floppet->groundManager->ObjectEnter(slab.GetObject()); }
  void Hang(Figure& f, engine::Component& slab) { f.floppet->grabManager->ObjectGrabbed(slab.GetObject()); }
  /// Steps until the predicate holds; the step count (or -1 after `limit`).
  template <typename S, typename P>
  int StepsUntil(S& s, P done, int limit = 400) {
    // The tick comes before the check, so the smallest result is 1, even when the condition held
    // from the start. A result of -1 fails the callers that demand a count above 0.
    for (int i = 1; i <= limit; ++i) {
      s.PhysicsTick();
      if (done()) return i;
    }
    return -1;
  }

  engine::Engine engine;
  std::vector<std::pair<float, float>> sounds;
  // Read when the hook is called, not when the slab is built, so a test may set it at any point
  // before the break.
  bool pickLeftNext = true;
};

}  // namespace

TEST_F(CrumblingFloorTest, JointsSitAThirdAlongTheLongestAxis) {
  // The result keeps the length on the longest axis and zero on the others. The cube shows the
  // tie: with three equal sides, z is chosen.
  struct Case {
    Vector3 size, axis;
  } cases[] = {{{2, 0.2f, 1}, {2, 0, 0}}, {{1, 1, 1}, {0, 0, 1}}, {{0.5f, 3, 1}, {0, 3, 0}}, {{1, 1, 2}, {0, 0, 2}}};
  for (const Case& c : cases) EXPECT_EQ(CrumblingFloor::LongestAxis(c.size), c.axis) << c.size.x << c.size.y << c.size.z;

  CrumblingFloor& s = Slab();
  EXPECT_EQ(s.axis, Vector3(2, 0, 0));
  ASSERT_TRUE(s.leftJoint && s.rightJoint);
  // The anchors lie a third of the length to either side of the centre: 2 / 3 = 0.667, with left
  // on the negative side.
  EXPECT_NEAR(s.leftJoint->Anchor().x, -0.667f, 1e-3f);
  EXPECT_NEAR(s.rightJoint->Anchor().x, 0.667f, 1e-3f);
  const engine::ConfigurableJoint& j = *s.leftJoint;
  EXPECT_EQ(j.XMotion(), engine::JointMotion::Locked);
  // Vertical travel is the one linear motion left open, and only up to the limit of 0.03.
  // Loosening a joint later means widening this limit and taking away the drive's force.
  EXPECT_EQ(j.YMotion(), engine::JointMotion::Limited);
  EXPECT_EQ(j.ZMotion(), engine::JointMotion::Locked);
  EXPECT_EQ(j.AngularXMotion(), engine::JointMotion::Free);
  EXPECT_EQ(j.AngularYMotion(), engine::JointMotion::Locked);
  EXPECT_FLOAT_EQ(j.LinearLimit().limit, 0.03f);
  EXPECT_FLOAT_EQ(j.YDrive().positionSpring, 2000);
  EXPECT_FLOAT_EQ(j.YDrive().maximumForce, 5000);
  EXPECT_EQ(j.TargetPosition(), Vector3(0, -0.5f, 0));
  EXPECT_FLOAT_EQ(j.BreakForce(), 10000);
  EXPECT_EQ(j.ConnectedBody(), nullptr);
}

TEST_F(CrumblingFloorTest, AStandingFigureSagsTheSlabAtATenthAndDropsItAtAFifth) {
  CrumblingFloor& s = Slab();
  Figure f = MakeFigure(1.6f);  // ball 0.6 above the slab: standing on top
  Stand(f, s);
  const float dt = engine.fixedDeltaTime;
  const int sag = StepsUntil(s, [&] { return s.moved; });
  // A step of 0.02 s takes 0.02 / 0.2 = 0.1 off the standing strength, so half is reached after
  // about five steps. The tolerance is one step, since rounding can leave the strength just short
  // of the mark.
  EXPECT_NEAR(sag * dt, 0.1f, dt + 1e-4f);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], std::make_pair(0.5f, 1.2f));
  // Both anchors are level: the right joint loosens.
  EXPECT_FLOAT_EQ(s.rightJoint->LinearLimit().limit, 0.1f);
  // Without force the drive no longer holds this end up, while the left joint keeps its narrow
  // limit, so the slab tips instead of dropping.
  EXPECT_FLOAT_EQ(s.rightJoint->YDrive().maximumForce, 0);
  EXPECT_FLOAT_EQ(s.rightJoint->YDrive().positionSpring, 1000);
  EXPECT_FLOAT_EQ(s.leftJoint->LinearLimit().limit, 0.03f);
  const int fall = StepsUntil(s, [&] { return !s.leftJoint && !s.rightJoint; });
  EXPECT_NEAR((sag + fall) * dt, 0.2f, dt + 1e-4f);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1], std::make_pair(1.0f, 1.0f));
  // Empty references alone would not prove the fall; the joint components must be gone from the
  // object too.
  EXPECT_TRUE(s.GetObject().GetComponents<engine::ConfigurableJoint>().empty());
  // Nothing more once fallen.
  s.PhysicsTick();
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(CrumblingFloorTest, TheLowerJointLoosensAndLeftGetsTheLongerLimit) {
  struct Case {
    float tiltDegrees;
    bool leftLower;
  } cases[] = {{10, true}, {-10, false}};
  for (const Case& c : cases) {
    CrumblingFloor& s = Slab();
    // Turned after the joints were made; the anchors are local, so they turn with the slab. At 10
    // degrees the left one sinks by 0.667 x sin 10 = 0.116 and the right one rises by as much.
    s.GetTransform().SetRotation(engine::Quaternion::Euler({0, 0, c.tiltDegrees}));
    Figure f = MakeFigure(1.6f);
    Stand(f, s);
    ASSERT_GT(StepsUntil(s, [&] { return s.moved; }), 0);
    // Confirms that the tilt really put the expected anchor lower, so that a wrong sign in the
    // table is not mistaken for a wrong choice by the slab.
    ASSERT_EQ(s.GetTransform().TransformPoint(s.leftJoint->Anchor()).y <
                  s.GetTransform().TransformPoint(s.rightJoint->Anchor()).y,
              c.leftLower);
    engine::ConfigurableJoint& lower = c.leftLower ? *s.leftJoint : *s.rightJoint;
    engine::ConfigurableJoint& upper = c.leftLower ? *s.rightJoint : *s.leftJoint;
    // The limit depends on the side, not on the tilt: 0.2 when the left joint gives way, 0.1 when
    // the right one does.
    EXPECT_FLOAT_EQ(lower.LinearLimit().limit, c.leftLower ? 0.2f : 0.1f);
    EXPECT_FLOAT_EQ(lower.YDrive().maximumForce, 0);
    EXPECT_FLOAT_EQ(upper.LinearLimit().limit, 0.03f);
    EXPECT_FLOAT_EQ(upper.YDrive().maximumForce, 5000);
    engine.DestroyImmediate(s.GetObject());
    engine.DestroyImmediate(f.floppet->GetObject());
  }
}

// The rise is the ball's height over the slab's centre. From the cases, wear stops between about
// 0.3 below and 0.2 above it, and the pairs -0.29 / -0.31 and 0.19 / 0.2 pin down the two edges.
TEST_F(CrumblingFloorTest, ABallLevelWithTheSlabFreezesTheWear) {
  struct Case {
    float rise;
    bool wears;
  } cases[] = {{0.1f, false}, {-0.29f, false}, {0.19f, false}, {0.5f, true}, {-0.31f, true}, {0.2f, true}};
  for (const Case& c : cases) {
    CrumblingFloor& s = Slab();
    Figure f = MakeFigure(1 + c.rise);
    Stand(f, s);
    // Three steps bring a worn slab to about 0.7, clearly below 1 but still above the half at
    // which it would sag.
    for (int i = 0; i < 3; ++i) s.PhysicsTick();
    if (c.wears)
      EXPECT_LT(s.standHealth, 1.0f) << c.rise;
    else
      EXPECT_EQ(s.standHealth, 1.0f) << c.rise;
    engine.DestroyImmediate(s.GetObject());
    engine.DestroyImmediate(f.floppet->GetObject());
  }
}

TEST_F(CrumblingFloorTest, HangingAndStandingWearTheirOwnStrengths) {
  CrumblingFloor& s = Slab();
  // The hanger's ball is 1 below the slab's centre and the stander's 0.6 above it, both outside
  // the band that stops the wear.
  Figure hanger = MakeFigure(0.0f), stander = MakeFigure(1.6f);
  Hang(hanger, s);
  s.PhysicsTick();
  EXPECT_NEAR(s.hangHealth, 1 - 0.02f / 3, 1e-5f);
  EXPECT_EQ(s.standHealth, 1.0f);  // recovery is clamped at 1
  Stand(stander, s);
  s.PhysicsTick();
  // The hanger has now pulled for two steps of 0.02 / 3 each. The stander's single step costs 0.1
  // and comes off the other strength only.
  EXPECT_NEAR(s.hangHealth, 1 - 0.04f / 3, 1e-5f);
  EXPECT_NEAR(s.standHealth, 0.9f, 1e-5f);
  // The hanger alone sags it after 1.5 s and drops it after 3 s.
  CrumblingFloor& t = Slab();
  // A new slab with its own hanger, because the first two figures are entered on the other slab.
  // Here 75 steps make 1.5 s and 150 make 3 s, well within the limit of 400.
  Figure h2 = MakeFigure(0.0f);
  Hang(h2, t);
  const int sag = StepsUntil(t, [&] { return t.moved; });
  EXPECT_NEAR(sag * 0.02f, 1.5f, 0.021f);
  const int fall = StepsUntil(t, [&] { return !t.leftJoint; });
  EXPECT_NEAR((sag + fall) * 0.02f, 3.0f, 0.021f);
}

TEST_F(CrumblingFloorTest, RecoveryAboveHalfDoesNotUndoTheSag) {
  CrumblingFloor& s = Slab();
  s.standHealth = 0.45f;
  s.hangHealth = 1;
  s.PhysicsTick();  // nobody on it: recovers to 0.46, still below half: sags
  EXPECT_TRUE(s.moved);
  // Recovery adds 0.01 a step, so the missing 0.54 is back after some 54 steps; the remaining ones
  // show that it stops at 1 and that the loosened joint stays loose.
  for (int i = 0; i < 200; ++i) s.PhysicsTick();
  EXPECT_EQ(s.standHealth, 1.0f);
  EXPECT_TRUE(s.moved);
  EXPECT_FLOAT_EQ(s.rightJoint->LinearLimit().limit, 0.1f);
}

TEST_F(CrumblingFloorTest, ClientsAndReplaysNeverWearTheSlab) {
  for (int mode = 0; mode < 2; ++mode) {
    // Set before the slab is built, so its start-up runs in this mode as well; the joints must
    // exist on a client and in a replay too.
    Multiplayer::NetGame::isClient = mode == 0;
    Multiplayer::NetReplaySeam::isPlaying = mode == 1;
    CrumblingFloor& s = Slab();
    Figure f = MakeFigure(1.6f);
    Stand(f, s);
    // Twice the ten steps that would bring the slab down on the host.
    for (int i = 0; i < 20; ++i) s.PhysicsTick();
    EXPECT_EQ(s.standHealth, 1.0f);
    EXPECT_TRUE(s.leftJoint && s.rightJoint);
  }
}

TEST_F(CrumblingFloorTest, TheFirstBreakDropsARandomJointAndTheSecondAll) {
  // The joint chosen by the hook is removed in addition to the one the engine broke. If both are
  // the same, the other survives the first break; if they differ, none is left.
  struct Case {
    bool pickLeft;
    bool brokeLeft;  // which joint the engine broke
    bool leftRemains, rightRemains;
  } cases[] = {{true, true, false, true}, {true, false, false, false}, {false, false, true, false},
               {false, true, false, false}};
  for (const Case& c : cases) {
    sounds.clear();
    CrumblingFloor& s = Slab();
    pickLeftNext = c.pickLeft;
    engine::Ref<engine::ConfigurableJoint>& broken = c.brokeLeft ? s.leftJoint : s.rightJoint;
    // Imitates the engine's order: the joint is already gone when the slab is told, and the call
    // does not say which one it was.
    engine.DestroyImmediate(*broken.Get());
    s.OnJointBroken(10000);
    EXPECT_EQ(static_cast<bool>(s.leftJoint), c.leftRemains);
    EXPECT_EQ(static_cast<bool>(s.rightJoint), c.rightRemains);
    EXPECT_EQ(s.brokenCount, 1);
    EXPECT_EQ(sounds.size(), 1u);
    s.OnJointBroken(10000);
    EXPECT_FALSE(s.leftJoint || s.rightJoint);
    s.OnJointBroken(10000);
    // The count follows the calls, not the joints: it reaches 3 with only two joints to lose. Only
    // the first call makes a sound.
    EXPECT_EQ(s.brokenCount, 3);
    EXPECT_EQ(sounds.size(), 1u);
    engine.DestroyImmediate(s.GetObject());
  }
}

TEST_F(CrumblingFloorTest, ARestartBringsTheWholeSlabBack) {
  CrumblingFloor& s = Slab();
  Figure f = MakeFigure(1.6f);
  Stand(f, s);
  ASSERT_GT(StepsUntil(s, [&] { return !s.leftJoint; }), 0);
  // Raises the break count after the fall, so the reset has a count to clear as well as a
  // position, a velocity, two strengths and two joints.
  s.OnJointBroken(1);
  s.GetTransform().SetPosition({3, -5, 0});
  s.GetObject().GetComponent<engine::RigidBody>()->SetVelocity({0, -9, 0});
  s.ResetState(0);
  EXPECT_EQ(s.GetTransform().Position(), Vector3(0, 1, 0));
  EXPECT_EQ(s.GetObject().GetComponent<engine::RigidBody>()->Velocity(), Vector3::zero());
  EXPECT_EQ(s.standHealth, 1.0f);
  EXPECT_EQ(s.hangHealth, 1.0f);
  ASSERT_TRUE(s.leftJoint && s.rightJoint);
  // Exactly two: the reset must not leave surplus joints on the object.
  EXPECT_EQ(s.GetObject().GetComponents<engine::ConfigurableJoint>().size(), 2u);
  // A restarted slab sags again before it falls, and its first break is a first break again.
  EXPECT_FALSE(s.moved);
  EXPECT_EQ(s.brokenCount, 0);
  sounds.clear();
  // The figure is still entered on the slab and its ball is again 0.6 above the centre, so wear
  // sets in without another Stand.
  const int sag = StepsUntil(s, [&] { return s.moved; });
  EXPECT_GT(sag, 0);
  EXPECT_TRUE(s.leftJoint && s.rightJoint);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(CrumblingFloorTest, AClientFollowsTheReplicatedJoints) {
  CrumblingFloor& host = Slab();
  CrumblingFloor& client = Slab({2, 0.2f, 1}, {0, 3, 0});
  // Carries the host's state to the client through one stream: one bit for each joint, then back
  // to the start so the client reads what was just written.
  const auto send = [&] {
    Multiplayer::TestUtil::StreamPtr st = Multiplayer::TestUtil::Fresh();
    host.CollectState(*st);
    EXPECT_EQ(st->Position(), 2);
    st->Seek(0);
    client.ApplyState(*st);
  };
  engine.DestroyImmediate(*host.leftJoint.Get());
  host.leftJoint.Reset();
  send();
  EXPECT_FALSE(client.leftJoint);
  EXPECT_TRUE(client.rightJoint);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], std::make_pair(0.5f, 1.2f));
  send();  // the same state again: no second crack
  EXPECT_EQ(sounds.size(), 1u);
  host.ResetState(0);
  send();
  ASSERT_TRUE(client.leftJoint);
  EXPECT_NEAR(client.leftJoint->Anchor().x, -0.667f, 1e-3f);
  // Only the missing joint is made anew. A client that rebuilt both without removing the survivor
  // would end up with three.
  EXPECT_EQ(client.GetObject().GetComponents<engine::ConfigurableJoint>().size(), 2u);
}

namespace {
void BuildFloor(engine::Object& o) {
  o.AddComponent<engine::BoxCollider>().SetSize({2, 0.2f, 1});
  o.AddComponent<engine::RigidBody>();
  o.AddComponent<Multiplayer::NetIdentity>().sceneId = 5;
  o.AddComponent<CrumblingFloor>();
}
void RandomiseFloor(engine::Object& o, engine::Random& rng) {
  // Two independent draws reach all four combinations of present and missing joints.
  o.GetComponent<CrumblingFloor>()->ApplyState(rng.Value() < 0.5f, rng.Value() < 0.5f);
}
// Compares just what the two bits carry, the presence of each joint; position and strengths are
// left out.
bool SameFloor(engine::Object& a, engine::Object& b) {
  auto* x = a.GetComponent<CrumblingFloor>();
  auto* y = b.GetComponent<CrumblingFloor>();
  return static_cast<bool>(x->leftJoint) == static_cast<bool>(y->leftJoint) &&
         static_cast<bool>(x->rightJoint) == static_cast<bool>(y->rightJoint);
}
// The initialiser of this constant does the registering during static initialisation, so no test
// has to call it.
const bool registeredFloor = Multiplayer::TestUtil::ReplicationHarness::Register(
    {"CrumblingFloor", BuildFloor, RandomiseFloor, SameFloor, 60});
}  // namespace

// The level scripts' slab: slower wear, quicker recovery, a harder joint, no sound, and outputs
// that tell which joint a break took.
TEST_F(CrumblingFloorTest, TheScriptSlabWearsSlowerAndStaysSilent) {
  ScriptCrumblingFloorWS1& s = ScriptSlab();
  EXPECT_EQ(s.standTime, 2.0f);
  EXPECT_EQ(s.standRecovery, 4.0f);
  EXPECT_EQ(s.hangTime, 3.0f);
  EXPECT_EQ(s.hangRecovery, 6.0f);
  ASSERT_TRUE(s.leftJoint && s.rightJoint);
  EXPECT_EQ(s.leftJoint->BreakForce(), 50000.0f);
  EXPECT_EQ(std::find(FloppetAPI::Node::all.begin(), FloppetAPI::Node::all.end(), &s), FloppetAPI::Node::all.end())
      << "its activation is the slab's, not the graph's";
  Figure f = MakeFigure(1.6f);
  Stand(f, s);
  const float step = engine.fixedDeltaTime;
  const int sag = StepsUntil(s, [&] { return s.moved; });
  const int fall = StepsUntil(s, [&] { return !s.leftJoint; });
  // Standing costs 0.02 / 2 = 0.01 a step, so the sag is due after about 50 steps and the fall
  // after about 100. Two steps of tolerance cover the rounding of that many subtractions.
  EXPECT_NEAR(sag * step, 1.0f, 2 * step) << "half of its two seconds";
  EXPECT_NEAR((sag + fall) * step, 2.0f, 2 * step);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(s.leftJointBroken.value, 0) << "a fall from wear sets no output";
  EXPECT_EQ(s.rightJointBroken.value, 0);
}

TEST_F(CrumblingFloorTest, TheScriptSlabsOutputsNameTheJointsABreakTookUntilARestart) {
  // An output names the joint the slab itself removed, not the one the engine broke. In the second
  // case the engine takes the right joint and the hook chooses left: only the left output rises,
  // and the second break finds no joint left to report, so the right output stays 0.
  struct Case {
    bool pickLeft, brokeLeft;
    float leftAfterFirst, rightAfterFirst, leftAfterSecond, rightAfterSecond;
  } cases[] = {{true, true, 1, 0, 1, 1}, {true, false, 1, 0, 1, 0}, {false, false, 0, 1, 1, 1},
               {false, true, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pick left " << c.pickLeft << ", engine broke left " << c.brokeLeft);
    ScriptCrumblingFloorWS1& s = ScriptSlab();
    pickLeftNext = c.pickLeft;
    engine.DestroyImmediate(*(c.brokeLeft ? s.leftJoint : s.rightJoint).Get());
    s.OnJointBroken(50000);
    EXPECT_EQ(s.leftJointBroken.value, c.leftAfterFirst);
    EXPECT_EQ(s.rightJointBroken.value, c.rightAfterFirst);
    s.OnJointBroken(50000);
    EXPECT_FALSE(s.leftJoint || s.rightJoint);
    EXPECT_EQ(s.leftJointBroken.value, c.leftAfterSecond);
    EXPECT_EQ(s.rightJointBroken.value, c.rightAfterSecond);
    EXPECT_TRUE(sounds.empty());
    s.ResetState(0);
    EXPECT_TRUE(s.leftJoint && s.rightJoint);
    EXPECT_EQ(s.leftJointBroken.value, 0) << "a restarted slab reports whole joints";
    EXPECT_EQ(s.rightJointBroken.value, 0);
    engine.DestroyImmediate(s.GetObject());
  }
}

// Left alone, each strength comes back at its own rate, one step at a time: the component's and
// the level scripts' slabs alike, by their own times.
TEST_F(CrumblingFloorTest, EachStrengthRecoversAtItsOwnRate) {
  const float step = engine.fixedDeltaTime;
  CrumblingFloor& floor = Slab();
  ScriptCrumblingFloorWS1& script = ScriptSlab();
  // One tick from the same 0.8 separates the four rates. A recovery time is the time from 0 to 1,
  // so with 0.02 s the standing strength reaches 0.81 on the component and 0.805 on the script
  // slab.
  floor.standHealth = floor.hangHealth = script.standHealth = script.hangHealth = 0.8f;
  floor.moved = script.moved = true;  // no sag to start
  floor.PhysicsTick();
  script.PhysicsTick();
  EXPECT_NEAR(floor.standHealth, 0.8f + step / 2, 1e-6f);
  EXPECT_NEAR(floor.hangHealth, 0.8f + step / 3, 1e-6f);
  EXPECT_NEAR(script.standHealth, 0.8f + step / 4, 1e-6f);
  EXPECT_NEAR(script.hangHealth, 0.8f + step / 6, 1e-6f);
}

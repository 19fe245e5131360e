// The figure's step: spawning, knock-outs, jumps, slides, falls, the velocity limiter; its list
// of live figures; the whole-body operations, drag and the scroll with its network payload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "character/CollisionSensor.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/LegMuscles.h"
#include "character/GrabManager.h"
#include "engine/physics/Joint.h"
#include "engine/math/Random.h"
#include "multiplayer/NetStream.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {

constexpr float kStep = 0.02f;

/// A figure in a world without gravity whose standing, grabbing and ground angles the case sets.
class FigureStates : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
    f = &Make();
    controls = &f->GetObject().AddComponent<FloppetControls>();
    f->controls = controls;
    // The figure's own step alone: the hand muscles would take over the grab flags the cases
    // set on the sensors.
    f->motionControl2->SetEnabled(false);
    ground = &engine.CreateObject("ground");
    engine.Step();
  }
  /// One step with the ground manager reporting `onGround` and every ground sensor `angle`.
  void Tick(bool onGround, float angle = 0) {
    if (onGround) f->groundManager->ObjectEnter(*ground);
    for (auto* s : {f->ragdoll->partBall.sensor.Get(), f->ragdoll->partLeftFoot.sensor.Get(),
                    f->ragdoll->partRightFoot.sensor.Get()})
      s->groundAngle = angle;
    engine.Step();
  }
  /// A static ledge at the hand, for grabs that leave the figure where it is.
  engine::Collider& LedgeAt(const CollisionSensor& hand) {
    engine::Object& ledge = engine.CreateObject("ledge");
    ledge.GetTransform().SetPosition(hand.GetTransform().Position());
    return ledge.AddComponent<engine::SphereCollider>();
  }
  Floppet* f = nullptr;
  FloppetControls* controls = nullptr;
  engine::Object* ground = nullptr;
};

}  // namespace

TEST_F(FigureTest, SpawnAtFallsFromAboveSpinsAndLandsLimpForThreeSeconds) {
  Floor();
  Floppet& f = Make();
  engine.Step();
  for (const auto& b : f.rigidbodies) b->SetVelocity(Vector3::zero());  // at rest
  engine::Random::Shared().InitState(1234);
  engine::Random same(1234);
  const Vector3 spin = same.OnUnitSphere();
  const Vector3 head = f.ragdoll->partHead.transform->GetTransform().Position();
  const Vector3 root = f.GetTransform().Position();

  f.SpawnAt(Vector3{0, 0, 0});
  EXPECT_EQ(f.state, FloppetState::Spawning);
  ExpectNear(f.GetTransform().Position(), {0, 19.62f, 0}, 1e-4f);
  ExpectNear(f.ragdoll->partHead.transform->GetTransform().Position(), head + (Vector3{0, 19.62f, 0} - root), 1e-4f);
  // The spin: the seeded direction x 100 as a change of angular velocity on every body.
  const Vector3 w = f.rigidbodies[0]->AngularVelocity();
  ExpectNear(w.Normalized(), spin, 1e-3f);
  EXPECT_NEAR(w.Magnitude(), 100.0f, 0.1f);
  Step();
  for (const auto& b : f.rigidbodies) EXPECT_LE(b->AngularVelocity().Magnitude(), 10.0f + 1e-3f);

  int falling = 0;
  while (f.state == FloppetState::Spawning && falling < 400) {
    Step();
    ++falling;
  }
  EXPECT_EQ(f.state, FloppetState::Unconscious);
  EXPECT_NEAR(falling, 100, 12) << "2 s of fall to the point";
  int limp = 0;
  while (f.state == FloppetState::Unconscious && limp < 400) {
    Step();
    ++limp;
  }
  EXPECT_NEAR(limp, 150, 1) << "3 s unconscious";
  EXPECT_TRUE(f.state == FloppetState::Fall || f.state == FloppetState::Idle);
  Steps(10);
  EXPECT_EQ(f.state, FloppetState::Idle) << "standing, no walk input";
}

TEST_F(FigureStates, UnconsciousThenFallThenIdle) {
  f->SpawnAt(Vector3{0, 0, 0});
  for (int i = 0; i < 5; ++i) Tick(false);
  EXPECT_EQ(f->state, FloppetState::Spawning) << "in the air";
  Tick(true);
  EXPECT_EQ(f->state, FloppetState::Unconscious);
  for (int i = 0; i < 149; ++i) Tick(false);
  EXPECT_EQ(f->state, FloppetState::Unconscious);
  Tick(false);
  EXPECT_EQ(f->state, FloppetState::Fall);
  Tick(true);
  EXPECT_EQ(f->state, FloppetState::Idle);
  controls->walkSpeed = 1;
  Tick(true);
  EXPECT_EQ(f->state, FloppetState::Walk);
}

TEST_F(FigureStates, KnockOutNeedsMoreThanThirtyOverTwoSteps) {
  struct Case {
    const char* name;
    std::vector<float> hits;  // largest hit of each step
    bool out;
  };
  const Case cases[] = {
      {"20 then 15", {20, 15}, true},
      {"15 then 15", {15, 15}, false},
      {"31 alone", {31}, true},
      {"30 alone", {30}, false},
      {"20, a quiet step, 15", {20, 0, 15}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->state = FloppetState::Idle;
    f->lastFrameHit = f->thisFrameHit = 0;
    CollisionSensor& left = *f->ragdoll->partLeftHand.sensor;
    CollisionSensor& right = *f->ragdoll->partRightHand.sensor;
    left.ReleaseGrab(0);
    left.blockGrab = right.blockGrab = 0;
    Hold(left, LedgeAt(left));
    Tick(true);
    ASSERT_TRUE(left.grabJoint);
    for (float h : c.hits) {
      f->ReceiveHit({0, h, 0});
      f->ReceiveHit({0, h / 2, 0});  // only the largest of a step counts
      Tick(true);
    }
    EXPECT_EQ(f->state == FloppetState::Unconscious, c.out);
    EXPECT_EQ(!left.grabJoint, c.out) << "a knock-out lets go";
    if (c.out) {
      EXPECT_GT(right.blockGrab, 3.0f - 2 * kStep) << "no grabbing for 3 s";
      controls->leftGrab = controls->rightGrab = true;
      Tick(true);
      EXPECT_FALSE(controls->leftGrab || controls->rightGrab) << "a limp figure grabs nothing";
      int limp = 2;  // the knock-out step and the one above
      while (f->state == FloppetState::Unconscious && limp < 300) {
        Tick(false);
        ++limp;
      }
      // 3 s after the last step whose two hits summed over 30 (a single 31 counts in two steps).
      EXPECT_GE(limp, 150);
      EXPECT_LE(limp, 152);
      EXPECT_EQ(f->state, FloppetState::Fall);
    }
  }
}

TEST_F(FigureStates, JumpsAtMostEveryHalfSecondAndLeavesTheGroundForAFifth) {
  controls->jump = true;
  std::vector<int> jumps;
  std::vector<int> offGround;
  for (int i = 0; i < 100; ++i) {
    Tick(true);
    if (f->jump) {
      jumps.push_back(i);
      f->jump = false;  // the legs take the jump
    }
    if (!f->onGround) offGround.push_back(i);
  }
  ASSERT_GE(jumps.size(), 3u);
  EXPECT_EQ(jumps[0], 0);
  for (size_t k = 1; k < jumps.size(); ++k) EXPECT_GE(jumps[k] - jumps[k - 1], 25) << "0.5 s apart";
  EXPECT_LE(jumps.size(), 4u);
  // After each jump the ground counts only once 0.2 s have passed.
  for (int j : jumps) {
    for (int i = j + 1; i < j + 10; ++i) EXPECT_NE(std::find(offGround.begin(), offGround.end(), i), offGround.end()) << i;
    EXPECT_EQ(std::find(offGround.begin(), offGround.end(), j + 11), offGround.end()) << j + 11;
  }
}

// Whether a jump lets go of what the hands hold is the player's choice in the action set; the
// other choice keeps the hold (a figure may jump up a ledge it holds).
TEST_F(FigureStates, AJumpWhileHoldingLetsGoOnlyWhenTheActionSetSaysSo) {
  for (bool releases : {true, false}) {
    SCOPED_TRACE(releases ? "a jump releases the arms" : "a jump keeps the arms");
    CollisionSensor& left = *f->ragdoll->partLeftHand.sensor;
    Hold(left, LedgeAt(left));
    Tick(true);
    ASSERT_TRUE(left.grabJoint);
    left.grabFilter = nullptr;  // no targeted grab again after a release
    controls->jumpToReleaseArms = releases;
    controls->jump = true;
    f->jumpDelay = 0;
    Tick(true);
    EXPECT_TRUE(f->jump) << "the figure jumped";
    EXPECT_EQ(left.grabJoint.Get() == nullptr, releases);
    EXPECT_EQ(f->grabManager->hasGrabbed(), !releases);
    controls->jump = f->jump = false;
    left.ReleaseGrab(0);
    left.blockGrab = 0;
    for (int i = 0; i < 15; ++i) Tick(true);  // back on the ground after the jump's 0.2 s
  }
}

TEST_F(FigureStates, SlidesOnlyWhenTheRingOfSixtyAveragesOverFortyFive) {
  struct Case {
    const char* name;
    int flat, steep;
    bool slide;
  };
  const Case cases[] = {
      {"54 steps on 50 degrees: average 45", 0, 54, false},
      {"55 steps on 50 degrees", 0, 55, true},
      {"60 steps on 50 degrees", 0, 60, true},
      {"59 flat, then one on 50", 59, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->Reset();
    f->state = FloppetState::Idle;
    f->lastGroundAngle = 0;
    for (int i = 0; i < c.flat; ++i) Tick(true, 0);
    for (int i = 0; i < c.steep; ++i) Tick(true, 50);
    EXPECT_EQ(f->state == FloppetState::Slide, c.slide);
  }
}

TEST_F(FigureStates, WalkingOffAnEdgeFallsAfterOneSecondAndFreeFallsAfterThree) {
  controls->walkSpeed = 1;
  Tick(true);
  EXPECT_EQ(f->state, FloppetState::Walk);
  for (int i = 0; i < 50; ++i) Tick(false);
  EXPECT_EQ(f->state, FloppetState::Walk) << "the first second in the air";
  Tick(false);
  EXPECT_EQ(f->state, FloppetState::Fall);
  for (int i = 0; i < 100; ++i) Tick(false);
  EXPECT_EQ(f->state, FloppetState::FreeFall);
  // Holding on in the air is climbing, and the fall clock stops.
  Hold(*f->ragdoll->partLeftHand.sensor, LedgeAt(*f->ragdoll->partLeftHand.sensor));
  Tick(false);  // the grab joint is made in this step
  Tick(false);
  EXPECT_EQ(f->state, FloppetState::Climb);
  Tick(false);
  EXPECT_EQ(f->fallTimer, 0.0f);
}

TEST_F(FigureStates, ClimbingCountsOnlyAboveHalfAUnitOverTheLowestPointOfTheGrab) {
  f->grabManager->ObjectGrabbed(engine.CreateObject("ledge"));
  Tick(false);
  const float start = f->GetTransform().Position().y;
  f->GetTransform().SetPosition({0, start - 1.0f, 0});  // sags first
  Tick(false);
  f->GetTransform().SetPosition({0, start - 0.55f, 0});
  Tick(false);
  EXPECT_FALSE(f->isClimbing) << "0.45 above the lowest point";
  f->GetTransform().SetPosition({0, start - 0.45f, 0});
  Tick(false);
  EXPECT_TRUE(f->isClimbing) << "0.55 above the lowest point";
}

TEST_F(FigureStates, LimiterClipsVelocityJumpsButLetsABodyStop) {
  struct Case {
    const char* name;
    Vector3 last, now, expected;
  };
  const float limit = 1000.0f * kStep;  // 20
  const Case cases[] = {
      {"from rest to 100: clipped to 20", {0, 0, 0}, {100, 0, 0}, {limit, 0, 0}},
      {"within the limit", {0, 0, 0}, {15, 0, 0}, {15, 0, 0}},
      {"stopping dead from 100", {100, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"reversing 100 to -100: the stop is free, the rest clipped", {100, 0, 0}, {-100, 0, 0}, {-limit, 0, 0}},
      {"sideways kick while moving", {10, 0, 0}, {10, 50, 0}, {10, limit, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RigidBody& b = *f->rigidbodies[3];
    std::fill(f->velocities.begin(), f->velocities.end(), Vector3::zero());
    for (const auto& body : f->rigidbodies) body->SetVelocity(Vector3::zero());
    f->velocities[3] = c.last;
    b.SetVelocity(c.now);
    f->PhysicsTick();
    ExpectNear(b.Velocity(), c.expected, 1e-3f);
    ExpectNear(f->velocities[3], c.expected, 1e-3f);
  }
  // The step after a jump impulse is left alone.
  f->velocities[3] = Vector3::zero();
  f->rigidbodies[3]->SetVelocity({100, 0, 0});
  f->skipLimiting = true;
  f->PhysicsTick();
  EXPECT_FALSE(f->skipLimiting);
  ExpectNear(f->rigidbodies[3]->Velocity(), {100, 0, 0}, 1e-3f);
}

TEST_F(FigureStates, BodiesAreCappedAndWeighed) {
  float sum = 0;
  for (const auto& b : f->rigidbodies) {
    EXPECT_EQ(b->MaxAngularVelocity(), 10.0f);
    sum += b->Mass();
  }
  // Continuous collision sized to each part: the ball's sphere, a capsule's radius.
  struct Part {
    const char* name;
    const FloppetSegment& segment;
    float radius;
  } parts[] = {{"ball", f->ragdoll->partBall, 0.2f},     {"head", f->ragdoll->partHead, 0.17f},
               {"chest", f->ragdoll->partChest, 0.14f},  {"left hand", f->ragdoll->partLeftHand, 0.07f},
               {"right foot", f->ragdoll->partRightFoot, 0.08f}};
  for (const Part& p : parts) {
    EXPECT_FLOAT_EQ(p.segment.rigidbody->CcdMotionThreshold(), p.radius * Floppet::kCcdThresholdShare) << p.name;
    EXPECT_FLOAT_EQ(p.segment.rigidbody->CcdSweptSphereRadius(), p.radius * Floppet::kCcdRadiusShare) << p.name;
  }
  for (const auto& b : f->rigidbodies) EXPECT_GT(b->CcdSweptSphereRadius(), 0.0f) << b->GetObject().Name();
  EXPECT_FLOAT_EQ(f->mass, sum);
  EXPECT_FLOAT_EQ(f->weight, sum * 9.81f);
  ASSERT_TRUE(f->motionControl2->torso && f->motionControl2->legs && f->motionControl2->hands);
  EXPECT_EQ(f->motionControl2->floppet.Get(), f);
}

// Each part's sweep fits its own shape, whatever the template gives it: a box part sweeps half its
// shortest side, a scaled part its scaled size, and a part of two shapes the thinner.
TEST_F(FigureTest, ContinuousCollisionFitsEachPartsShape) {
  Floppet& f = Make();
  engine::Object& head = f.ragdoll->partHead.rigidbody->GetObject();
  engine.DestroyImmediate(*head.GetComponent<engine::CapsuleCollider>());
  head.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.24f, 0.5f});
  engine::Object& chest = f.ragdoll->partChest.rigidbody->GetObject();
  chest.GetTransform().SetLocalScale({2, 0.5f, 2});
  chest.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
  chest.AddComponent<engine::BoxCollider>().SetIsTrigger(true);  // a trigger is not a shape it hits with
  f.InitializeBodies();
  struct Case {
    const char* what;
    const FloppetSegment& part;
    float radius;
  } cases[] = {{"a box: half its shortest side", f.ragdoll->partHead, 0.12f},
               {"a capsule and a sphere at half scale: the thinner", f.ragdoll->partChest, 0.05f},
               {"the template's capsule", f.ragdoll->partWaist, 0.12f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.part.rigidbody->CcdSweptSphereRadius(), c.radius * Floppet::kCcdRadiusShare) << c.what;
    EXPECT_FLOAT_EQ(c.part.rigidbody->CcdMotionThreshold(), c.radius * Floppet::kCcdThresholdShare) << c.what;
  }
}

// A respawn keeps the figure's vertical speed only up to 5 either way and none of its horizontal
// speed; from where it is put, that speed passes the spawn point 2 s later (no gravity here), and
// only a slow figure gets the random spin.
TEST_F(FigureStates, ARespawnKeepsAtMostACappedVerticalSpeed) {
  struct Case {
    float fallSpeed, kept;
    bool spins;
  } cases[] = {{-25, -5, false}, {-5, -5, false}, {-3, -3, true}, {0, 0, true}, {12, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fallSpeed);
    for (const auto& b : f->rigidbodies) {
      b->SetVelocity({4, c.fallSpeed, -2});
      b->SetAngularVelocity(Vector3::zero());
    }
    f->SpawnAt(Vector3{1, 2, 3});
    EXPECT_EQ(f->state, FloppetState::Spawning);
    for (const auto& b : f->rigidbodies) ExpectNear(b->Velocity(), {0, c.kept, 0}, 1e-3f);
    ExpectNear(f->GetTransform().Position(), Vector3{1, 2, 3} - Vector3{0, c.kept, 0} * 2.0f, 1e-3f);
    EXPECT_EQ(f->rigidbodies[3]->AngularVelocity().Magnitude() > 50.0f, c.spins);
    engine.Step();
  }
}

TEST_F(FigureStates, LimitVerticalVelocityMovesEveryBodyAlike) {
  for (size_t i = 0; i < f->rigidbodies.size(); ++i) f->rigidbodies[i]->SetVelocity({1, -10.0f - static_cast<float>(i % 2), 0});
  const Vector3 before = f->Velocity();
  const Vector3 after = f->LimitVerticalVelocity(4);
  EXPECT_NEAR(after.y, -4, 1e-4f);
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  ExpectNear(f->Velocity(), after, 1e-3f);
  // The parts keep their speeds relative to each other.
  EXPECT_NEAR(f->rigidbodies[1]->Velocity().y - f->rigidbodies[0]->Velocity().y, -1, 1e-3f);
  ExpectNear(f->LimitVerticalVelocity(10), after, 1e-3f);  // under the cap: unchanged
}

TEST_F(FigureStates, WholeBodyVelocityOperations) {
  for (const auto& b : f->rigidbodies) b->SetVelocity({3, 4, 0});
  ExpectNear(f->Velocity(), {3, 4, 0}, 1e-4f);
  ExpectNear(f->LimitHorizontalVelocity(5), {3, 4, 0}, 1e-4f);  // under the cap: unchanged
  ExpectNear(f->LimitHorizontalVelocity(1), {1, 4, 0}, 1e-4f);
  ExpectNear(f->rigidbodies[5]->Velocity(), {1, 4, 0}, 1e-4f);
  ExpectNear(f->ControlVelocity(2, false), {1, 4, 0}, 1e-4f);  // returns the velocity before
  EXPECT_NEAR(f->Velocity().Magnitude(), 2.0f, 1e-4f);
  ExpectNear(f->KillHorizontalVelocity(), {0, f->Velocity().y, 0}, 1e-4f);
  EXPECT_NEAR(f->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(FigureStates, AnExternalDragHoldsUntilReset) {
  bool playing = true;
  FloppetHooks::isPlayingLevel = [&] { return playing; };
  Tick(true);
  EXPECT_FLOAT_EQ(f->rigidbodies[2]->Drag(), 0.05f);
  f->SetDrag(2, true);
  playing = false;
  Tick(true);
  EXPECT_FLOAT_EQ(f->rigidbodies[2]->Drag(), 2.0f) << "the outside caller owns the drag";
  f->ResetDrag();
  EXPECT_FLOAT_EQ(f->rigidbodies[2]->Drag(), 0.1f);
  playing = true;
  Tick(true);
  EXPECT_FLOAT_EQ(f->rigidbodies[2]->Drag(), 0.05f);
}

TEST_F(FigureStates, TargetDirectionsFollowPitchAndYaw) {
  controls->targetYawAngle = 90;
  controls->targetPitchAngle = 89;
  Tick(true);
  ExpectNear(f->targetDirection, Floppet::Direction(89, 90), 1e-5f);
  ExpectNear(f->targetLiftDirection, Floppet::Direction(80, 90), 1e-5f);  // lift pitch capped at 80
  ExpectNear(Floppet::Direction(0, 90), {1, 0, 0}, 1e-5f);
  ExpectNear(Floppet::Direction(90, 0), {0, -1, 0}, 1e-5f);  // positive pitch looks down
}

// A limp, spinning figure let fall from 70 units up at 25 units/s lands at about 45 (as a respawn
// that kept a long fall's speed did): a step carries a part most of the way through the floor slab
// (1 thick), and without continuous collision parts end in or under it. Whatever the spin, once
// it has lain a few seconds every part is on the slab's top.
TEST_F(FigureTest, AFigureLandingAtFallSpeedStaysOnTheFloorSlab) {
  Floor();
  for (uint32_t seed = 100; seed < 106; ++seed) {
    SCOPED_TRACE(seed);
    Floppet& f = Make();
    engine.Step();
    engine::Random::Shared().InitState(seed);
    f.GetTransform().SetPosition({0, 70.6f, 0});
    for (const auto& b : f.rigidbodies) b->SetVelocity({0, -25, 0});
    f.AddRandomTorque(1.0f);
    f.state = FloppetState::Spawning;
    Steps(300);
    for (const auto& b : f.rigidbodies) EXPECT_GT(b->Position().y, 0.0f) << b->GetObject().Name();
    engine.DestroyImmediate(f.GetObject());
  }
}

TEST_F(FigureTest, AllAndInstanceAreHandlesThatReadNullAfterDestruction) {
  Floppet& a = Make();
  Floppet& b = Make();
  ASSERT_EQ(Floppet::all.size(), 2u);
  EXPECT_EQ(Floppet::all[0].Get(), &a);
  EXPECT_EQ(Floppet::instance.Get(), &b);
  engine::Ref<Floppet> held = Floppet::all[1];
  EXPECT_EQ(Floppet::GetLocalFloppet(), nullptr) << "only remote figures";
  a.isLocalPlayer = true;
  EXPECT_EQ(Floppet::GetLocalFloppet(), &a);
  engine.DestroyImmediate(b.GetObject());
  EXPECT_FALSE(held) << "a kept handle reads null";
  EXPECT_FALSE(Floppet::instance) << "instance is not cleared, but no longer points at the dead figure";
  ASSERT_EQ(Floppet::all.size(), 1u);
  EXPECT_EQ(Floppet::all[0].Get(), &a);
  engine.DestroyImmediate(a.GetObject());
  EXPECT_TRUE(Floppet::all.empty());
}

TEST_F(FigureStates, ScrollRaisesA36BitEventOnTheHost) {
  std::vector<Vector3> raised;
  std::vector<int> bits;
  FloppetHooks::registerScrollEvent = [](Floppet&, uint32_t& id) {
    id = 7;
    return true;
  };
  FloppetHooks::raiseScrollEvent = [&](Floppet&, uint32_t id, Multiplayer::NetStream& payload) {
    EXPECT_EQ(id, 7u);
    bits.push_back(payload.Position());
    payload.Seek(0);
    raised.push_back(Floppet::ReadScroll(payload));
  };
  std::vector<std::string> local;
  FloppetHooks::scrollClouds = [&](const Vector3&) { local.push_back("clouds"); };
  FloppetHooks::scrollCamera = [&](Floppet&, const Vector3&) { local.push_back("camera"); };
  FloppetHooks::fadeInCloudBoxes = [&] { local.push_back("boxes"); };
  f = &Make();  // made with the hooks in place: its first frame registers the event
  engine.Step();
  ASSERT_TRUE(f->identity);

  const Vector3 before = f->GetTransform().Position();
  f->Scroll({100, -100, 0});
  EXPECT_TRUE(raised.empty()) << "offline, not recording: no event";
  ExpectNear(f->GetTransform().Position(), before + Vector3{100, -100, 0}, 1e-3f);
  EXPECT_TRUE(local.empty()) << "not the local player";

  Multiplayer::NetGame::isServer = true;
  f->isLocalPlayer = true;
  f->Scroll({100, -100, 600});
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(bits[0], 36);
  // 12 bits per axis over +-500: 100 -> 409 steps, 600 clamps to 2047.
  ExpectNear(raised[0], Vector3{409, -409, 2047} * (500.0f / 2048.0f), 1e-4f);
  EXPECT_EQ(local, (std::vector<std::string>{"clouds", "camera", "boxes"}));
}

TEST_F(FigureStates, AClientsFigureIsMovedOnlyByTheHost) {
  Multiplayer::NetGame::isClient = true;
  f->isLocalPlayer = true;
  int cameraShifts = 0;
  FloppetHooks::scrollCamera = [&](Floppet&, const Vector3&) { ++cameraShifts; };
  const Vector3 before = f->GetTransform().Position();
  f->SetPosition({50, 50, 50});
  ExpectNear(f->GetTransform().Position(), before, 1e-5f);
  EXPECT_EQ(cameraShifts, 0);
  // The host's scroll event shifts the owner's camera but moves no body here.
  Multiplayer::NetStream* s = Multiplayer::NetStream::AllocStream(0);
  Floppet::WriteScroll(*s, {10, 0, 0});
  s->Seek(0);
  f->OnScroll(*s);
  s->Release();
  ExpectNear(f->GetTransform().Position(), before, 1e-5f);
  EXPECT_EQ(cameraShifts, 1);
}

TEST_F(FigureStates, ScrollPayloadQuantisation) {
  struct Case {
    float in;
    int steps;
  };
  const Case cases[] = {{0, 0}, {100, 409}, {-100, -409}, {499.9f, 2047}, {-500, -2048}, {-900, -2048},
                        {0.2f, 0}, {-0.3f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Multiplayer::NetStream* s = Multiplayer::NetStream::AllocStream(0);
    Floppet::WriteScroll(*s, {c.in, 0, 0});
    s->Seek(0);
    EXPECT_EQ(s->ReadInt32(12), c.steps);
    s->Release();
  }
}

TEST_F(FigureStates, PlayDeadAndDisabledInput) {
  f->motionControl2->SetEnabled(true);
  // The legs' turn timer falls by one step each time the muscles run.
  const float* timer = &f->motionControl2->legs->stepToAlignOverride;
  const float start = *timer;
  Tick(true);
  EXPECT_FLOAT_EQ(*timer, start - kStep) << "the muscles run every authoritative step";
  controls->unconscious = true;
  for (int i = 0; i < 200; ++i) Tick(true);
  EXPECT_EQ(f->state, FloppetState::Unconscious) << "held play dead stays limp";
  controls->unconscious = false;
  f->disableInput = true;
  const float before = *timer;
  Tick(true);
  EXPECT_EQ(*timer, before);
  Multiplayer::NetGame::isClient = true;
  f->disableInput = false;
  f->state = FloppetState::Idle;
  f->MakeUnconscious(0.5f);
  for (int i = 0; i < 40; ++i) Tick(true);
  EXPECT_EQ(f->state, FloppetState::Unconscious) << "a client's figure changes no state";
  EXPECT_EQ(*timer, before) << "and runs no muscles";
}

TEST_F(FigureStates, ResetReleaseAndHide) {
  engine::Object& held = engine.CreateObject("held");
  f->grabManager->ObjectGrabbed(held);
  for (int i = 0; i < 5; ++i) Tick(true, 30);
  f->groundManager->ObjectEnter(*ground);
  const int idx = f->groundAnglesIdx;
  f->Reset();
  EXPECT_EQ(f->groundAnglesSum, 0.0f);
  for (float a : f->groundAngles) EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(f->groundAnglesIdx, idx) << "the ring position is kept";
  EXPECT_FALSE(f->groundManager->onGround()) << "the ground is forgotten";
  EXPECT_FALSE(f->grabManager->hasGrabbed()) << "and what the hands held";

  CollisionSensor& left = *f->ragdoll->partLeftHand.sensor;
  CollisionSensor& right = *f->ragdoll->partRightHand.sensor;
  engine::Collider& crate = LedgeAt(right);
  Hold(left, LedgeAt(left));
  Hold(right, crate);
  Tick(true);
  ASSERT_TRUE(left.grabJoint && right.grabJoint);
  f->ReleaseGrab(&crate.GetObject(), 1.5f);
  EXPECT_TRUE(left.grabJoint) << "the left hand holds nothing of it";
  EXPECT_LE(left.blockGrab, 0.0f) << "and is not blocked";
  EXPECT_FALSE(right.grabJoint);
  EXPECT_EQ(right.blockGrab, 1.5f);
  EXPECT_FALSE(right.grabObject);

  f->Hide();
  ExpectNear(f->GetTransform().Position(), {0, 500, 0}, 1e-3f);
  ASSERT_TRUE(f->hook);
  EXPECT_EQ(&f->hook->GetObject(), f->ragdoll->partHead.transform.Get());
  f->Show();
  ExpectNear(f->GetTransform().Position(), {0, 50, 0}, 1e-3f);
  EXPECT_FALSE(f->hook);
}

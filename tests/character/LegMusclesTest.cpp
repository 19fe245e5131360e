// The leg muscles: the step cycle's five bands and the half-cycle offset of the right leg, the
// ball's spin by state and the turn on the spot, slide friction, the jump impulse and its
// reactions, air steering, limp legs, and walking on the real floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "character/HipBall.h"
#include "character/GrabManager.h"
#include "character/LegMuscles.h"
#include "core/save/Options.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "tests/character/MuscleFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {

class LegTest : public MuscleTest {
 protected:
  void TearDown() override {
    Options::CheatsEnabled = 0;
    MuscleTest::TearDown();
  }
  LegMuscles& Legs() { return *fig->motionControl2->legs; }
  Vector3 BallSpin() const { return fig->ragdoll->partBall.rigidbody->AngularVelocity(); }
  /// Torque about x that made a part's spin change over one step from rest.
  static float TorqueX(const FloppetSegment& s) { return SpinOf(s).x * s.rigidbody->InertiaTensor().x; }
  /// A static box, for the figure to stand on or hold.
  engine::Object& Box(float mass) {
    engine::Object& o = engine.CreateObject("box");
    o.GetTransform().SetPosition({5, 0, 0});
    o.AddComponent<engine::BoxCollider>();
    auto& b = o.AddComponent<engine::RigidBody>();
    b.SetMass(mass);
    b.SetUseGravity(false);
    return o;
  }
};

constexpr float kPi = 3.14159265f;
// AlignToVector's torque for an angle of 45 degrees and 90 degrees (clamped to the spring).
float Tilted(float spring) { return std::min(spring, kPi / 4 * spring); }
float Square(float spring) { return std::min(spring, kPi / 2 * spring); }

}  // namespace

TEST_F(LegTest, StepCycleBands) {
  // Walking along +z with the thigh and leg hanging straight down (their up axis runs down the
  // bone, -y); the feedback pushes down with 100. Torques about x: - swings the part forward,
  // + back.
  struct Case {
    const char* band;
    float phase;
    float thighTorque, legTorque;
    Vector3 foot;      // force on the foot
    Vector3 returned;  // reaction added to the feedback
  };
  const float k = 10;  // tonus 0.5 (full tonus would spin the leg past its 10 rad/s cap in a step)
  const Vector3 fb{0, -100, 0};
  const Case cases[] = {
      {"lift", 0.1f, -Tilted(3 * k), Tilted(k), {0, 20, 0}, {0, -20, 0}},
      {"swing", 0.3f, -Square(2 * k), -Square(3 * k), {}, {}},
      {"plant", 0.6f, -Tilted(k), 0, fb * 0.2f, -fb * 0.2f},
      {"push", 0.8f, Tilted(k), Tilted(k), fb * 0.2f, -fb * 0.2f},
      {"recover", 0.95f, Tilted(k), Square(k), {}, {}},
      {"lift of the next cycle", 3.1f, -Tilted(3 * k), Tilted(k), {0, 20, 0}, {0, -20, 0}},
  };
  Floppet& f = Loose();
  controls->walkDirection = {0, 0, 1};
  Ragdoll& r = *f.ragdoll;
  const engine::Quaternion thighPose = r.partLeftThigh.transform->GetTransform().Rotation();
  const engine::Quaternion legPose = r.partLeftLeg.transform->GetTransform().Rotation();
  ExpectNear(r.partLeftThigh.transform->GetTransform().Up(), {0, -1, 0}, 1e-5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    const Vector3 back = Legs().AnimateLeg(r.partLeftThigh, r.partLeftLeg, r.partLeftFoot, c.phase, fb, 0.5f);
    engine.Step();
    ExpectNear(back, c.returned, 1e-4f);
    ExpectNear(ForceOn(r.partLeftFoot), c.foot, 0.02f);
    EXPECT_NEAR(TorqueX(r.partLeftThigh), c.thighTorque, 0.02f * std::abs(c.thighTorque) + 0.05f);
    EXPECT_NEAR(TorqueX(r.partLeftLeg), c.legTorque, 0.02f * std::abs(c.legTorque) + 0.05f);
    ExpectNear(ForceOn(r.partRightFoot), {}, 1e-4f);
    Rest();
    f.GetTransform().SetPosition({0, 0, 0});
    r.partLeftThigh.transform->GetTransform().SetRotation(thighPose);
    r.partLeftLeg.transform->GetTransform().SetRotation(legPose);
  }
}

TEST_F(LegTest, TheRightLegRunsHalfACycleBehind) {
  // The cycle runs on the physics clock at 1.5 cycles a second.
  struct Case {
    int steps;       // physics steps since start
    bool leftLifts;  // else the right lifts (and the left plants)
  };
  const Case cases[] = {{20, false}, {37, true}};  // phases 0.6 and 1.11
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Floppet& f = Loose();
    while (engine.StepCount() < c.steps) engine.Step();
    Rest();
    controls->walkDirection = {0, 0, 1};
    const Vector3 fb{0, -100, 0};
    const double clock = engine::Time::FixedTime();
    Legs().RunAnimation(fb, 1);
    engine.Step();
    EXPECT_NEAR(Legs().legPhase, clock * 1.5, 1e-4);
    const Vector3 lift{0, 20, 0};
    // The later leg is handed the feedback already changed by the earlier one's return.
    const Vector3 plant = c.leftLifts ? (fb - lift) * 0.2f : fb * 0.2f;
    ExpectNear(ForceOn(f.ragdoll->partLeftFoot), c.leftLifts ? lift : plant, 0.02f);
    ExpectNear(ForceOn(f.ragdoll->partRightFoot), c.leftLifts ? plant : lift, 0.02f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

// A slow frame runs several physics steps; the cycle moves on in each of them as it does at one
// step a frame, so a frame's steps together move it 1.5 cycles per second of simulated time (a
// clock read once a frame would hold the legs in one band for all of a slow frame's steps, then
// jump them on by the wall clock).
TEST_F(LegTest, TheStepCycleMovesOnWithEveryStepWhateverTheFrameLength) {
  Floppet& f = Stand();
  Walk(0);
  // Standing, then walking: the muscles of a step run before it picks its state.
  while (f.state != FloppetState::Walk && engine.StepCount() < 10) engine.Step();
  ASSERT_EQ(f.state, FloppetState::Walk);
  engine.Step();
  for (const float frame : {0.02f, 0.1f, 0.25f}) {
    SCOPED_TRACE(frame);
    float phase = Legs().legPhase;
    long long steps = engine.StepCount();
    for (int i = 0; i < 10; ++i) {
      engine.Frame(frame);
      const long long ran = engine.StepCount() - steps;
      ASSERT_GT(ran, 0);
      EXPECT_NEAR(Legs().legPhase - phase, 1.5 * kStep * static_cast<double>(ran), 1e-3) << "frame " << i;
      phase = Legs().legPhase;
      steps = engine.StepCount();
    }
    EXPECT_EQ(f.state, FloppetState::Walk);
    EXPECT_NEAR(Legs().legPhase, (engine::Time::FixedTime() - kStep) * 1.5, 1e-3) << "as of the last step";
  }
}

TEST_F(LegTest, BallSpinByStateAndTheTurnOnTheSpot) {
  struct Case {
    const char* name;
    FloppetState state;
    float lookYaw;   // degrees; the hips face yaw 0
    bool grabHeld;
    float spin;      // rad/s about x while walking along +z; 0: held still
  };
  const float r = 0.2f;
  const Case cases[] = {
      {"walk", FloppetState::Walk, 0, false, 2.5f / r},
      {"idle looking ahead", FloppetState::Idle, 0, false, 0},
      {"idle looking 100 away: steps round", FloppetState::Idle, 100, false, 1.2f / r},
      {"idle looking 80 away", FloppetState::Idle, 80, false, 0},
      {"idle looking 80 away with a grab held", FloppetState::Idle, 80, true, 1.2f / r},
      {"slide", FloppetState::Slide, 0, false, 0},
      {"climb without walking", FloppetState::Climb, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    f.state = c.state;
    controls->walkDirection = {0, 0, 1};
    controls->targetYawAngle = c.lookYaw;
    controls->leftGrab = c.grabHeld;
    f.ragdoll->partBall.rigidbody->SetAngularVelocity({0, 3, 0});
    Legs().OnFixedUpdate({});
    ExpectNear(BallSpin(), {c.spin, 0, 0}, 1e-3f);
    EXPECT_EQ(Legs().ballRadius, r);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(LegTest, ATurnOnTheSpotStepsForHalfASecond) {
  Floppet& f = Loose();
  f.state = FloppetState::Idle;
  controls->walkDirection = {0, 0, 1};
  controls->targetYawAngle = 120;
  Legs().OnFixedUpdate({});
  controls->targetYawAngle = 0;  // looking ahead again at once
  int stepping = 1;
  for (int i = 0; i < 40 && BallSpin().x > 0; ++i, ++stepping) {
    Legs().OnFixedUpdate({});
    engine.Step();
  }
  EXPECT_GE(stepping, 25) << "0.5 s of steps";
  EXPECT_LE(stepping, 26);
}

TEST_F(LegTest, AFullWalkAfterASlowOneRollsAtFullSpeed) {
  // The ball's spin cap follows the drive: a slow step must not hold back a later fast one.
  Floppet& f = Loose();
  f.state = FloppetState::Walk;
  controls->walkDirection = {0, 0, 0.1f};
  Legs().RotateBall();
  controls->walkDirection = {0, 0, 1};
  Legs().RotateBall();
  ExpectNear(BallSpin(), {2.5f / 0.2f, 0, 0}, 1e-3f);
}

TEST_F(LegTest, SlidingTakesTheFrictionOfBallAndFeet) {
  Floppet& f = Loose();
  Ragdoll& r = *f.ragdoll;
  const float ball = r.partBall.collider->EffectiveMaterial().staticFriction;
  const float foot = r.partLeftFoot.collider->EffectiveMaterial().staticFriction;
  EXPECT_EQ(Legs().ballFriction, ball);
  EXPECT_EQ(Legs().footFriction, foot);
  struct Case {
    FloppetState state;
    float ball, foot;
  };
  const Case cases[] = {
      {FloppetState::Idle, ball, foot},
      {FloppetState::Slide, 0, 0},
      {FloppetState::Slide, 0, 0},
      {FloppetState::Walk, ball, foot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    f.state = c.state;
    Legs().OnFixedUpdate({});
    for (const FloppetSegment* s : {&r.partLeftFoot, &r.partRightFoot}) {
      EXPECT_EQ(s->collider->EffectiveMaterial().staticFriction, c.foot);
      EXPECT_EQ(s->collider->EffectiveMaterial().dynamicFriction, c.foot);
    }
    EXPECT_EQ(r.partBall.collider->EffectiveMaterial().staticFriction, c.ball);
    EXPECT_EQ(r.partBall.collider->EffectiveMaterial().dynamicFriction, c.ball);
  }
}

TEST_F(LegTest, JumpImpulse) {
  struct Case {
    const char* name;
    bool onGround;
    bool freshBallContact;  // the ball touched ground 0.1 s ago
    bool standsOnHeld;      // stands on a body it holds
    bool cheats;
    float riseAlready;      // upward momentum before, in weight x s
    float groundRise;       // upward speed of the ground
    float share;            // expected share of the impulse applied in this step
  };
  const Case cases[] = {
      {"standing still", true, false, false, false, 0, 0, 1},
      {"on a body it holds", true, false, true, false, 0, 0, 0.75f},
      {"with the developer cheats", true, false, false, true, 0, 0, 1},
      {"already rising", true, false, false, false, 0.1f, 0, 1},
      {"on a rising lift", true, false, false, false, 0, 2, 1},
      {"just off the ground", false, true, false, false, 0, 0, 1},
      {"in the air: a step later", false, false, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    engine::PhysicsWorld::Get().SetGravity({0, -9.81f, 0});
    Options::CheatsEnabled = c.cheats ? 1 : 0;
    f.state = FloppetState::Jump;
    f.jump = true;
    f.onGround = c.onGround;
    controls->walkDirection = {0, 0, 1};
    controls->unsmoothedWalkSpeed = 0.5f;
    f.GetObject().GetComponent<Ball>()->timeSinceLastNonzeroImpulse =
        static_cast<float>(engine::Time::FixedTime()) - (c.freshBallContact ? 0.1f : 1.0f);
    engine::Object& box = Box(100);
    engine.Step();  // the box joins the world
    Rest();
    // It stands on the box (rising with the lift's speed) and may hold it.
    engine::RigidBody& ground = *box.GetComponent<engine::RigidBody>();
    ground.SetVelocity({0, c.groundRise, 0});
    f.groundManager->ObjectEnter(box);
    if (c.standsOnHeld) f.grabManager->ObjectGrabbed(box);
    const Vector3 before{0, c.riseAlready * f.weight, 0};
    for (const auto& b : f.rigidbodies) b->SetVelocity(before / f.mass);

    Legs().JumpAnimation({});
    const float g = 9.81f;
    const float gs = std::pow(c.groundRise, 1.2f);
    const float up = (std::sqrt((c.cheats ? 21.5f : 1.5f) / g) + gs / g) * f.weight - before.y;
    const float forward = (gs * 0.5f + 2) * 0.5f * f.mass;
    const Vector3 impulse = Vector3{0, up, forward} * c.share;
    ExpectNear(f.Momentum() - before, impulse, 1e-3f * f.weight);
    EXPECT_TRUE(f.skipLimiting) << "the limiter lets the jump through";
    EXPECT_FALSE(f.jump);
    for (const FloppetSegment* h : {&f.ragdoll->partLeftHand, &f.ragdoll->partRightHand})
      ExpectNear(h->rigidbody->Velocity(), before / f.mass, 1e-4f);
    EXPECT_NEAR(f.ragdoll->partHead.rigidbody->Velocity().y - before.y / f.mass,
                0.1f * impulse.y / f.ragdoll->partHead.rigidbody->Mass(), 1e-3f);
    engine.Step();
    // The ground takes the reaction of the upward part (each body's share at most its mass /
    // step x 10, a change of 10 in one step: the cheat's jump reaches it).
    EXPECT_NEAR(ground.Velocity().y - c.groundRise, -std::min(up * c.share / 100, 10.0f), 0.01f);

    if (c.share == 0) {
      // Not applied without a fresh contact: it goes out in the next step.
      const Vector3 next = f.Momentum();
      Legs().JumpAnimation({});
      EXPECT_NEAR((f.Momentum() - next).y, up, 1e-3f * f.weight);
      EXPECT_EQ(Legs().framesToApplyJumpImpulse, 0);
    }
    engine.Destroy(f.GetObject());
    engine.Destroy(box);
    engine.Step();
  }
}

// The walking push of 300 along the walk has its reaction on what carries the figure: the ground
// under its feet, or in the air half of it on what it holds (a figure hanging from a swing pushes
// the swing back).
TEST_F(LegTest, TheWalkingForceReactsOnTheGroundOrInTheAirOnWhatIsHeld) {
  struct Case {
    const char* name;
    bool onGround, holding;
    float groundPush, heldPush;  // along the walk, in newtons
  };
  const Case cases[] = {
      {"standing, holding", true, true, -300, 0},
      {"in the air, holding", false, true, 0, -150},
      {"in the air, empty-handed", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    engine::Object& ground = Box(100);
    engine::Object& held = Box(100);
    held.GetTransform().SetPosition({-5, 0, 0});
    engine.Step();  // the boxes join the world
    f.onGround = c.onGround;
    f.groundManager->ObjectEnter(ground);
    f.hasGrabbed = c.holding;
    if (c.holding) f.grabManager->ObjectGrabbed(held);
    controls->walkDirection = {0, 0, 1};
    Legs().AddWalkForce();
    engine.Step();
    const float perSecond = 100 / kStep;  // mass over the step: newtons per unit of speed
    EXPECT_NEAR(ground.GetComponent<engine::RigidBody>()->Velocity().z * perSecond, c.groundPush, 0.5f);
    EXPECT_NEAR(held.GetComponent<engine::RigidBody>()->Velocity().z * perSecond, c.heldPush, 0.5f);
    f.grabManager->Reset();
    engine.Destroy(f.GetObject());
    engine.Destroy(ground);
    engine.Destroy(held);
    engine.Step();
  }
}

TEST_F(LegTest, AirSteeringIsCappedAt500) {
  struct Case {
    const char* name;
    float walk;       // unsmoothedWalkSpeed
    float speedAhead; // forward speed of every body already
    float push;       // force on the chest along the walk
  };
  const float mass = 103;  // the template's total, checked below
  const Case cases[] = {
      {"from rest", 1, 0, 500},
      {"nearly at the target speed", 1, 3 - 100 * kStep / mass, 100},
      {"at the target speed", 1, 3, 0},
      {"faster than the target", 0.5f, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    ASSERT_NEAR(f.mass, mass, 1e-3f);
    f.state = FloppetState::Jump;
    controls->walkDirection = {1, 0, 0};
    controls->unsmoothedWalkSpeed = c.walk;
    for (const auto& b : f.rigidbodies) b->SetVelocity({c.speedAhead, 0, 0});
    Legs().JumpAnimation({});
    engine.Step();
    const auto& chest = *f.ragdoll->partChest.rigidbody;
    EXPECT_NEAR((chest.Velocity().x - c.speedAhead) * chest.Mass() / kStep, c.push, 0.5f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(LegTest, LimpLegsPassTheFeedbackToTheHips) {
  struct Case {
    const char* name;
    FloppetState state;
    bool throwCheat;
    bool held;
    bool hipsPushed;
  };
  const Case cases[] = {
      {"falling", FloppetState::Fall, false, false, true},
      {"unconscious", FloppetState::Unconscious, false, false, true},
      {"held and falling with the throw cheat", FloppetState::Fall, true, true, false},
      {"falling alone with the throw cheat", FloppetState::Fall, true, false, true},
      {"held, free falling, with the throw cheat", FloppetState::FreeFall, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    Floppet& other = Make();
    other.GetTransform().SetPosition({20, 0, 0});
    engine.Step();
    Rest();
    FloppetHooks::throwCheat = [&] { return c.throwCheat; };
    f.state = c.state;
    f.grabbedByFloppet = c.held ? &other : nullptr;
    Legs().OnFixedUpdate({0, -50, 0});
    engine.Step();
    ExpectNear(ForceOn(f.ragdoll->partHips), c.hipsPushed ? Vector3{0, -50, 0} : Vector3{}, 0.05f);
    engine.Destroy(f.GetObject());
    engine.Destroy(other.GetObject());
    engine.Step();
  }
}

TEST_F(LegTest, WalkingFiveSecondsOnTheFloor) {
  struct Case {
    float yaw;
  };
  const Case cases[] = {{0}, {90}, {-135}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    Floppet& f = Stand(first);
    first = false;
    f.motionControl2->torso->timeSinceUnconsious = 3;
    f.motionControl2->torso->timeSinceOffGround = 1;
    Frames(50);
    const Vector3 start = f.GetTransform().Position();
    Walk(c.yaw);
    float lowest = Head();
    for (int i = 0; i < 250; ++i) {
      Frame();
      lowest = std::min(lowest, Head());
    }
    const Vector3 moved = f.GetTransform().Position() - start;
    const Vector3 along = controls->walkDirection;
    // Measured: 16.3 to 16.6 in 5 s (3.3 a second), a few centimetres of drift to the side.
    EXPECT_GT(Vector3::Dot(moved, along), 5.0f);
    EXPECT_NEAR(Vector3::Dot(moved, along), 16.5f, 1.0f);
    EXPECT_LT(Vector3::Cross(moved, along).Magnitude(), 1.0f) << "straight along the walk";
    EXPECT_GT(lowest, 1.6f) << "upright all the way";
    EXPECT_EQ(f.state, FloppetState::Walk);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(LegTest, StandingPressesTheFeedbackIntoBallAndFeetAndHoldsTheLegsUnderTheJoints) {
  struct Case {
    const char* name;
    float tilt;    // the left thigh's bone, degrees forward (toward +z) from straight down
    int turn;      // sign of its spin about x: + brings a forward tilt back
  };
  const Case cases[] = {{"straight", 0, 0}, {"tilted forward", 20, 1}, {"tilted back", -20, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    Ragdoll& r = *f.ragdoll;
    engine::Transform& thigh = r.partLeftThigh.transform->GetTransform();
    thigh.SetRotation(engine::Quaternion::AngleAxis(-c.tilt, Vector3::right()) * thigh.Rotation());
    engine::PhysicsWorld::Get().SyncTransforms();
    r.partBall.rigidbody->SetAngularVelocity({2, 0, 0});
    Legs().StandAnimation({0, -100, 0}, 1);
    ExpectNear(BallSpin(), {}, 1e-6f);  // a standing figure does not roll
    engine.Step();
    ExpectNear(ForceOn(r.partBall), {0, -20, 0}, 0.05f);
    ExpectNear(ForceOn(r.partLeftFoot), {0, -40, 0}, 0.05f);
    ExpectNear(ForceOn(r.partRightFoot), {0, -40, 0}, 0.05f);
    const float spin = SpinOf(r.partLeftThigh).x;
    if (c.turn == 0) {
      EXPECT_NEAR(spin, 0, 1e-3f);
    } else {
      EXPECT_GT(spin * c.turn, 1.0f);
    }
    EXPECT_NEAR(SpinOf(r.partRightThigh).Magnitude(), 0, 1e-3f) << "the right one hangs straight";
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

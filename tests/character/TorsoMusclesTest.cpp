// The torso muscles: lift forces by look direction and strength, which states pose, where the
// orientation torques act, freeing an arm caught behind the head, and the figure holding itself
// up on the real floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "character/LegMuscles.h"
#include "tests/character/MuscleFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {

class TorsoTest : public MuscleTest {
 protected:
  TorsoMuscles& Torso() { return *fig->motionControl2->torso; }
  /// The lift share of a fully awake, grounded figure: W = 0.8 x weight.
  float W() const { return 0.8f * fig->weight; }
  /// The torso's step alone, then one integration.
  void TorsoStep() {
    Torso().OnFixedUpdate();
    engine.Step();
  }
  /// The figure's template head height over the ball's bottom.
  float TemplateHead() {
    return fig->ragdoll->partHead.transform->GetTransform().Position().y - fig->GetTransform().Position().y + 0.2f;
  }
};

}  // namespace

TEST_F(TorsoTest, LiftFollowsTheLookAndTheStrength) {
  struct Case {
    const char* name;
    float lookY;          // targetDirection.y: + up, - down
    float awake;          // timeSinceUnconsious before the step
    float grounded;       // timeSinceOffGround before the step
    float head, chest, waist, hips;  // in W
    int carrying = 0;     // hands holding a body: looking up counts 1.5 times per hand
  };
  const Case cases[] = {
      {"ahead", 0, 3, 1, 0.4f, 1.2f, 0.4f, 0},
      {"down", -1, 3, 1, 0, 0, 1.0f, 1.0f},
      {"up", 1, 3, 1, 0.3f, 0.9f, 0.55f, 0.25f},
      {"just woken", 0, -kStep, 1, 0, 0, 0, 0},
      {"half awake", 0, 1.5f - kStep, 1, 0.2f, 0.6f, 0.2f, 0},  // lift x 0.5, torso strength full
      {"just landed", 0, 3, 0.5f - kStep, 0.36f, 1.08f, 0.36f, 0},  // 90 % after half a second
      {"up, carrying with one hand", 1, 3, 1, 0.25f, 0.75f, 0.625f, 0.375f, 1},
      {"up, carrying with both hands", 1, 3, 1, 0.175f, 0.525f, 0.7375f, 0.5625f, 2},
      {"ahead, carrying with both hands", 0, 3, 1, 0.4f, 1.2f, 0.4f, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    f.state = FloppetState::Walk;
    f.onGround = true;
    f.targetDirection = Vector3{0, c.lookY, 1 - std::abs(c.lookY)}.Normalized();
    Torso().timeSinceUnconsious = c.awake;
    Torso().timeSinceOffGround = c.grounded;
    engine::RigidBody& load = engine.CreateObject("load").AddComponent<engine::RigidBody>();
    if (c.carrying > 0) f.ragdoll->partLeftHand.sensor->grabBody = &load;
    if (c.carrying > 1) f.ragdoll->partRightHand.sensor->grabBody = &load;
    TorsoStep();
    const float w = W();
    EXPECT_NEAR(ForceOn(f.ragdoll->partHead).y, c.head * w, 0.01f * w);
    EXPECT_NEAR(ForceOn(f.ragdoll->partChest).y, c.chest * w, 0.01f * w);
    EXPECT_NEAR(ForceOn(f.ragdoll->partWaist).y, c.waist * w, 0.01f * w);
    EXPECT_NEAR(ForceOn(f.ragdoll->partHips).y, c.hips * w, 0.01f * w);
    const float total = c.head + c.chest + c.waist + c.hips;
    ExpectNear(Torso().feedbackForce, Vector3{0, -total * w, 0}, 1e-3f * w);
    engine.Destroy(load.GetObject());
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(TorsoTest, EachStateHasItsPose) {
  struct Case {
    FloppetState state;
    int hands;        // climbing: grab inputs held (left first)
    bool held;        // another figure holds this one
    float feedback;   // |feedback| in W
  };
  const Case cases[] = {
      {FloppetState::Idle, 0, false, 2.0f},
      {FloppetState::Slide, 0, false, 2.0f},
      {FloppetState::Walk, 0, false, 2.0f},
      {FloppetState::Jump, 0, false, 2.0f},
      {FloppetState::Climb, 0, false, 0.08f},  // one hand or none: the head alone, at lift 0.2
      {FloppetState::Climb, 1, false, 0.08f},
      {FloppetState::Climb, 2, false, 0.4f},
      {FloppetState::Fall, 0, false, 0.36f},  // torso tonus 0.5, lift 0.3
      {FloppetState::Fall, 0, true, 2.0f},    // held: sways as if idle
      {FloppetState::FreeFall, 0, false, 0},
      {FloppetState::Unconscious, 0, false, 0},
      {FloppetState::Dead, 0, false, 0},
      {FloppetState::Spawning, 0, false, 0},
  };
  Floppet& f = Loose();
  Floppet& other = Make();
  other.GetTransform().SetPosition({20, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " hands " + std::to_string(c.hands) +
                 (c.held ? " held" : ""));
    f.state = c.state;
    f.onGround = true;
    f.grabbedByFloppet = c.held ? &other : nullptr;
    controls->leftGrab = c.hands > 0;
    controls->rightGrab = c.hands > 1;
    Torso().timeSinceUnconsious = 3;
    Torso().timeSinceOffGround = 1;
    const float phase = Torso().idleAnimationPhase;
    Torso().OnFixedUpdate();
    EXPECT_NEAR(Torso().feedbackForce.Magnitude(), c.feedback * W(), 1e-3f * W());
    const bool idle = c.state == FloppetState::Idle || c.state == FloppetState::Slide || c.held;
    EXPECT_EQ(Torso().idleAnimationPhase != phase, idle) << "only the idle pose sways";
    if (c.state == FloppetState::Unconscious) {
      EXPECT_EQ(Torso().timeSinceUnconsious, 0) << "strength starts over";
    }
    engine.Step();
    Rest();
  }
}

TEST_F(TorsoTest, ChestWaistAndHipsTurnOnlyOnTheGroundOrClimbing) {
  struct Case {
    const char* name;
    bool onGround;
    FloppetState state;
    float awake;
    bool torsoTurns;
  };
  const Case cases[] = {
      {"standing", true, FloppetState::Walk, 3, true},
      {"in the air", false, FloppetState::Jump, 3, false},
      {"climbing in the air", false, FloppetState::Climb, 3, true},
      {"just woken", true, FloppetState::Walk, -kStep, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    f.state = c.state;
    f.onGround = c.onGround;
    controls->leftGrab = controls->rightGrab = true;  // climbing with both hands: full torso tonus
    controls->targetPitchAngle = 30;  // every part is off its pose
    Torso().timeSinceUnconsious = c.awake;
    TorsoStep();
    EXPECT_GT(SpinOf(f.ragdoll->partHead).Magnitude(), 1.0f) << "the head always turns";
    for (const FloppetSegment* s : {&f.ragdoll->partChest, &f.ragdoll->partWaist, &f.ragdoll->partHips})
      EXPECT_EQ(SpinOf(*s).Magnitude() > 1.0f, c.torsoTurns) << s->transform->Name();
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(TorsoTest, AHandBehindTheHeadIsPushedBackToItsSide) {
  struct Case {
    const char* name;
    Vector3 offset;  // left hand from the head, in the chest's frame (x right, z forward)
    float push;      // toward the left, on the hand; the head gets the same to the right
  };
  const Case cases[] = {
      // (clear of the head's collider, so only the push moves them)
      {"behind and across", {0.2f, 0, -0.2f}, 200},
      {"behind, on the centre line", {0, 0, -0.3f}, 100},
      {"in front", {0.2f, 0, 0.2f}, 0},
      {"behind, on its own side", {-0.2f, 0, -0.2f}, 0},
      {"far below", {0.2f, -0.5f, -0.2f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    Ragdoll& r = *f.ragdoll;
    r.partLeftHand.transform->GetTransform().SetPosition(r.partHead.transform->GetTransform().Position() + c.offset);
    engine::PhysicsWorld::Get().SyncTransforms();
    Torso().UnblockArmBehindTheBack(r.partLeftHand, -1);
    engine.Step();
    ExpectNear(ForceOn(r.partLeftHand), {-c.push, 0, 0}, 0.01f * 200);
    ExpectNear(ForceOn(r.partHead), {c.push, 0, 0}, 0.01f * 200);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(TorsoTest, AnAwakeIdleFigureStaysUprightForTenSeconds) {
  Floppet& f = Stand();
  const float threshold = 0.8f * TemplateHead();
  Torso().timeSinceUnconsious = 3;
  Torso().timeSinceOffGround = 1;
  float lowest = Head();
  for (int i = 0; i < 500; ++i) {
    Frame();
    lowest = std::min(lowest, Head());
    ASSERT_EQ(f.state, FloppetState::Idle) << "at " << i * kStep << " s";
  }
  // Measured: the head sways by a few centimetres around its template height of 2.0.
  EXPECT_GT(lowest, threshold);
  EXPECT_GT(lowest, 1.9f);
  EXPECT_NEAR(f.GetTransform().Position().x, 0, 0.5f) << "it stays where it stood";
  EXPECT_NEAR(f.GetTransform().Position().z, 0, 0.5f);
}

TEST_F(TorsoTest, ANewFigureStartsLimpAndRisesByItself) {
  Floppet& f = Stand();
  const float start = Head();
  Frames(50);
  EXPECT_LT(Head(), 0.8f * start) << "no lift in the first second: it sags";
  Frames(150);
  // Measured: back at full height about 2.5 s in, as the lift returns over 3 s.
  EXPECT_GT(Head(), 0.95f * start);
  EXPECT_EQ(f.state, FloppetState::Idle);
}

TEST_F(TorsoTest, TheUpperBodyIsSteeredOverThePredictedBall) {
  // Hips (10 kg) 0.1 to the right of the ball unless moved; F = d x mass / step x multiplier
  // with d the horizontal gap to the ball a step ahead, the hips' own motion counted thrice.
  struct Case {
    const char* name;
    Vector3 offset;            // hips from the ball, besides their height
    Vector3 hipsV, ballV;
    float multiplier;
    float force;               // along x on the hips; the ball gets the opposite
  };
  const Case cases[] = {
      {"to the right, at rest", {0.1f, 0, 0}, {}, {}, 1, -50},
      {"to the right, moving on right", {0.1f, 0, 0}, {1, 0, 0}, {}, 1, -80},
      {"to the right, the ball following", {0.1f, 0, 0}, {}, {1, 0, 0}, 1, -40},
      {"half strength", {0.1f, 0, 0}, {}, {}, 0.5f, -25},
      {"straight above", {0, 0, 0}, {}, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    engine::RigidBody& hips = *f.ragdoll->partHips.rigidbody;
    engine::RigidBody& ball = *f.ragdoll->partBall.rigidbody;
    hips.GetTransform().SetPosition(hips.GetTransform().Position() + c.offset);
    engine::PhysicsWorld::Get().SyncTransforms();
    hips.SetVelocity(c.hipsV);
    ball.SetVelocity(c.ballV);
    TorsoMuscles::StabilizeHorizontal(hips, ball, c.multiplier);
    engine.Step();
    EXPECT_NEAR((hips.Velocity() - c.hipsV).x * hips.Mass() / kStep, c.force, 0.5f);
    EXPECT_NEAR((ball.Velocity() - c.ballV).x * ball.Mass() / kStep, -c.force, 0.5f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
  // The standing pose does it at full strength: hips 0.1 off are pushed back with 50.
  Floppet& f = Loose();
  f.state = FloppetState::Walk;
  f.onGround = true;
  Torso().timeSinceUnconsious = 3;
  Torso().timeSinceOffGround = 1;
  engine::RigidBody& hips = *f.ragdoll->partHips.rigidbody;
  hips.GetTransform().SetPosition(hips.GetTransform().Position() + Vector3{0.1f, 0, 0});
  engine::PhysicsWorld::Get().SyncTransforms();
  TorsoStep();
  EXPECT_NEAR(ForceOn(f.ragdoll->partHips).x, -50, 0.5f);
}

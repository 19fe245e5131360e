// The hand muscles: the search for a grab target (helpers, preferred surfaces, plain surfaces),
// the grab timing after a let-go, the reach threshold, the hand force and its limits, and
// carrying what a hand holds (including a prop set up with a bad half distance).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/Carryable.h"
#include "character/CollisionSensor.h"
#include "character/GroundManager.h"
#include "character/HandMuscles.h"
#include "character/LegMuscles.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Object.h"
#include "tests/character/MuscleFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {

class HandTest : public MuscleTest {
 protected:
  HandMuscles& Hands() { return *fig->motionControl2->hands; }
  /// A static box of `size` centred at `centre`, tagged `tag` ("" for none).
  engine::Object& Block(const Vector3& centre, const Vector3& size, const char* tag = "") {
    engine::Object& o = engine.CreateObject("block");
    o.GetTransform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    if (*tag) o.SetTag(tag);
    return o;
  }
  /// A free body (no gravity) of `mass` at `centre`.
  engine::RigidBody& Crate(const Vector3& centre, float mass) {
    engine::Object& o = Block(centre, {0.4f, 0.4f, 0.4f});
    auto& b = o.AddComponent<engine::RigidBody>();
    b.SetMass(mass);
    b.SetUseGravity(false);
    return b;
  }
  /// Lets new colliders join the world, then puts the figure back at rest.
  void Settle() {
    engine.Step();
    Rest();
  }
};

// The search scenes sit away from the figure: the sweep runs from P along +z to the aim 0.3
// ahead, the shoulder 0.5 behind P.
const Vector3 P{10, 1, 0};

}  // namespace

TEST_F(HandTest, FindTargetPrefersTaggedSurfacesAndSnapsOnlyClose) {
  struct Plate {
    Vector3 centre, size;
    const char* tag;
  };
  struct Case {
    const char* name;
    Plate plates[2];
    int count;
    Vector3 result;   // relative to P
    int snapped;      // index of the plate the hand snaps to, -1 for none
  };
  const Vector3 thin{0.1f, 0.1f, 0.04f};
  const Case cases[] = {
      {"nothing near: the wanted point unchanged", {}, 0, {0, 0, 0.6f}, -1},
      {"a plain surface 0.01 beyond the aim: snap", {{{0, 0, 0.33f}, thin, ""}}, 1, {0, 0, 0.31f}, 0},
      {"a Target surface 0.01 beyond the aim: snap", {{{0, 0, 0.33f}, thin, "Target"}}, 1, {0, 0, 0.31f}, 0},
      // The Target surface 0.3 beyond is found by the wide sweeps (which start inside the plain
      // plate and so pass it); its 1/100 factor makes it win, and it is too far to snap: the
      // aim is pulled two thirds of the way (InverseLerp(0.5, 0.2, 0.3)).
      {"a Target surface 0.3 beyond beats a plain one 0.01 beyond",
       {{{0, 0, 0.33f}, thin, ""}, {{0, 0, 0.62f}, thin, "Target"}}, 2, {0, 0, 0.5f}, -1},
      // 0.27 to the side: only the 0.3 sweep reaches it (the wider ones start inside it). A
      // plain surface is searched only by the sweeps up to 0.2; a Target surface pulls the aim
      // toward its edge at (0.27, 0, 0.2) by InverseLerp(0.5, 0.2, 0.27).
      {"a plain surface 0.27 to the side is not found", {{{0.32f, 0, 0.35f}, {0.1f, 0.1f, 0.3f}, ""}}, 1,
       {0, 0, 0.6f}, -1},
      {"a Target surface 0.27 to the side pulls the aim",
       {{{0.32f, 0, 0.35f}, {0.1f, 0.1f, 0.3f}, "Target"}}, 1, {0.207f, 0, 0.223f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loose();
    engine::Object* plates[2] = {};
    for (int i = 0; i < c.count; ++i) plates[i] = &Block(P + c.plates[i].centre, c.plates[i].size, c.plates[i].tag);
    Settle();
    HandMuscles::ScanMem mem;
    mem.pos = mem.hand = P;
    mem.shoulder = P - Vector3{0, 0, 0.5f};
    engine::Collider* target = nullptr;
    const Vector3 result = Hands().FindTarget(mem, P + Vector3{0, 0, 0.6f}, target);
    ExpectNear(result - P, c.result, 0.03f);
    EXPECT_EQ(target, c.snapped < 0 ? nullptr : plates[c.snapped]->GetComponent<engine::Collider>());
    ExpectNear(mem.pos, P + Vector3{0, 0, 0.3f}, 1e-5f);  // the next sweep starts at this aim
    for (int i = 0; i < c.count; ++i) engine.Destroy(*plates[i]);
    engine.Destroy(fig->GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, TargetHelpersDrawTheHand) {
  struct Case {
    const char* name;
    Vector3 helper;  // relative to P; the aim is P + (0, 0, 0.6), the hand at P
    Vector3 result;
    bool snapped;
  };
  const Case cases[] = {
      {"on the line and near the hand: snap", {0, 0, 0.2f}, {0, 0, 0.2f}, true},
      {"on the line, far from the hand: pulled fully", {0, 0, 0.45f}, {0, 0, 0.45f}, false},
      {"0.4 off the line: pulled halfway", {0.4f, 0, 0.3f}, {0.2f, 0, 0.45f}, false},
      {"0.6 off the line: out of the query", {0.6f, 0, 0.3f}, {0, 0, 0.6f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loose();
    // A small grabbable box around the helper (inside the query capsule whenever the helper
    // is near enough to count).
    engine::Object& box = Block(P + c.helper, {0.1f, 0.1f, 0.1f});
    engine::Object& helper = engine.CreateObject("helper", &box);
    helper.AddComponent<TargetHelper>();
    Settle();
    HandMuscles::ScanMem mem;
    mem.pos = mem.hand = P;
    mem.shoulder = P - Vector3{0, 0, 0.3f};
    engine::Collider* target = nullptr;
    const Vector3 result = Hands().FindTarget(mem, P + Vector3{0, 0, 0.6f}, target);
    // Out of the helper's reach the sweep takes over (nothing on its line here: the wanted
    // point stands).
    ExpectNear(result - P, c.result, 1e-3f);
    EXPECT_EQ(target != nullptr, c.snapped);
    engine.Destroy(box);
    engine.Destroy(fig->GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, GrabArmsAfterTheWaitSinceTheLastLetGo) {
  struct Case {
    const char* name;
    float letGoPitch, pitch;
    bool climbCheat;
    float wait;  // seconds from pressing again to the grab flag
  };
  // The hand arms once the time since the let-go, before the step, is past t1 = a, and grabs
  // once it is past t2 = 2a after the step; with the climb cheat both are a / 4, so the arming
  // step decides (two steps past it).
  const Case cases[] = {
      {"pitch unchanged", 0, 0, false, 0.2f},
      {"pitch turned from 0 to 80", 0, 80, false, 0.48f},
      {"pitch turned, with the climb cheat", 0, 80, true, 0.06f + kStep},
      {"pitch unchanged at 80", 80, 80, false, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    CollisionSensor& sensor = *f.ragdoll->partLeftHand.sensor;
    FloppetHooks::climbCheat = [&] { return c.climbCheat; };
    controls->targetPitchAngle = c.letGoPitch;
    controls->leftGrab = true;
    for (int i = 0; i < 40; ++i) Hands().OnFixedUpdate();
    ASSERT_TRUE(sensor.grab);
    controls->leftGrab = false;
    Hands().OnFixedUpdate();
    EXPECT_FALSE(sensor.grab) << "let go";
    controls->targetPitchAngle = c.pitch;
    controls->leftGrab = true;
    int steps = 0;
    while (!sensor.grab && steps < 100) {
      Hands().OnFixedUpdate();
      ++steps;
    }
    // The time since the let-go is counted in whole steps: the flag comes in the first step
    // past the wait.
    EXPECT_GT(steps * kStep, c.wait - 1e-4f);
    EXPECT_LE(steps * kStep, c.wait + kStep + 1e-4f);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, AHandFarFromTheChestNeverArms) {
  Floppet& f = Loose();
  Ragdoll& r = *f.ragdoll;
  const Vector3 chest = r.partChest.transform->GetTransform().Position();
  struct Case {
    float distance;
    bool arms;
  };
  for (const Case& c : {Case{2.4f, true}, Case{2.5f, false}, Case{4, false}}) {
    SCOPED_TRACE(c.distance);
    r.partLeftHand.transform->GetTransform().SetPosition(chest + Vector3{-c.distance, 0, 0});
    r.partLeftHand.sensor->grab = false;
    Hands().leftMem = {};
    controls->leftGrab = true;
    for (int i = 0; i < 40; ++i) Hands().OnFixedUpdate();
    EXPECT_EQ(r.partLeftHand.sensor->grab, c.arms);
  }
}

TEST_F(HandTest, AShortReachSearchesNothingAndPushesNothing) {
  struct Case {
    float extend;
    bool reaches;
  };
  for (const Case& c : {Case{0.2f, false}, Case{0.25f, true}, Case{1, true}}) {
    SCOPED_TRACE(c.extend);
    Floppet& f = Loose();
    Ragdoll& r = *f.ragdoll;
    CollisionSensor& sensor = *r.partLeftHand.sensor;
    // A plate right where the hand is: a reaching hand's search snaps onto it.
    engine::Object& plate = Block(r.partLeftHand.transform->GetTransform().Position() + Vector3{0, 0, 0.1f},
                                  {0.3f, 0.3f, 0.04f});
    Settle();
    sensor.grabFilter = plate.GetComponent<engine::Collider>();
    controls->leftExtend = c.extend;
    Hands().leftMem.pos = Hands().leftMem.hand = r.partLeftHand.transform->GetTransform().Position();
    Hands().OnFixedUpdate();
    engine.Step();
    EXPECT_EQ(ForceOn(r.partLeftHand).Magnitude() > 1, c.reaches);
    if (!c.reaches) {
      EXPECT_FALSE(sensor.grabFilter) << "a relaxed arm clears the filter";
    }
    EXPECT_EQ(sensor.targetPosition.SqrMagnitude() > 0, c.reaches) << "only a reaching hand sets its aim";
    engine.Destroy(plate);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, HandForceAndItsLimits) {
  // The target 10 ahead (or above): the hand solver asks for its whole budget. A grabbing hand
  // pushes the chest and ball toward itself and takes the reaction; the hand's own push shows
  // the limit.
  struct Case {
    const char* name;
    bool grabbed;
    float pitch;
    bool heldByClimber;
    Vector3 target;       // from the hand
    Vector3 handForce;
    FloppetState state = FloppetState::Walk;
  };
  auto ahead = [](float limit) { return Vector3{0, 122.5f, 0.875f * limit}; };  // see below
  const Case cases[] = {
      {"free hand", false, 0, false, {0, 0, 10}, {0, 100, 300}},
      {"free hand, looking down", false, 80, false, {0, 0, 10}, {0, 100, 300}},
      {"grabbing, pitch 0", true, 0, false, {0, 0, 10}, ahead(450)},
      {"grabbing, pitch 50", true, 50, false, {0, 0, 10}, ahead(450)},
      {"grabbing, pitch 65", true, 65, false, {0, 0, 10}, ahead(625)},
      {"grabbing, pitch 80", true, 80, false, {0, 0, 10}, ahead(800)},
      {"grabbing, pitch 90", true, 90, false, {0, 0, 10}, ahead(800)},
      {"grabbing, held by a climber", true, 0, true, {0, 0, 10}, ahead(450) * 1.7f},
      // Straight up: the body share (chest 0.25, ball 0.75 of 900) is cut to 600 vertically.
      {"grabbing upward, capped", true, 80, false, {0, 10, 0}, {0, 600, 0}},
      {"grabbing upward, held by a climber", true, 80, true, {0, 10, 0}, {0, 1200, 0}},
      // Climbing, the pull grows with the look down: none at 10 or less, full from 70.
      {"climbing, pitch 40: half the pull", true, 40, false, {0, 0, 10}, ahead(450) * 0.5f, FloppetState::Climb},
      {"climbing, pitch 5: no pull", true, 5, false, {0, 0, 10}, {}, FloppetState::Climb},
  };
  // Ahead at limit F: force (0, 100, F); the body gets lerp(chest0, chest1, 0.5) +
  // lerp(ball0, ball1, 0.5) = -(0, 122.5, 0.875 F), the hand the opposite.
  Floppet& other = Make();
  other.GetTransform().SetPosition({-20, 0, 0});
  other.state = FloppetState::Climb;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    f.state = c.state;
    f.grabbedByFloppet = c.heldByClimber ? &other : nullptr;
    controls->targetPitchAngle = c.pitch;
    Hands().OnFixedUpdate();  // reads the pitch
    Rest();
    const FloppetSegment& hand = f.ragdoll->partLeftHand;
    const Vector3 at = hand.rigidbody->WorldCenterOfMass() + c.target;
    Hands().PlaceHand(hand, at, true, c.grabbed, nullptr);
    engine.Step();
    ExpectNear(ForceOn(hand), c.handForce, 0.01f * c.handForce.Magnitude() + 0.01f);
    if (!c.grabbed) ExpectNear(ForceOn(f.ragdoll->partHips), -c.handForce, 0.01f * c.handForce.Magnitude());
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, CarryingAHeldBody) {
  struct Case {
    const char* name;
    float mass;
    Vector3 look;        // targetLiftDirection
    bool carryable;      // liftForceMultiplier 2, forceHalfDistance 0.5
    bool standsOnIt;
    const char* tag;
    float aimTorque;     // about y, with ForwardAxis aiming
  };
  const Case cases[] = {
      {"2 kg, looking ahead", 2, {0, 0, 1}, false, false, "", 0},
      {"2 kg, looking up", 2, {0, 1, 0}, false, false, "", 0},
      {"2 kg, looking down: no push down", 2, {0, -1, 0}, false, false, "", 0},
      {"heavy", 100, {0, 1, 0}, false, false, "", 0},
      {"tuned prop", 2, {0, 1, 0}, true, false, "", 0},
      {"stood on", 2, {0, 1, 0}, false, true, "", 0},
      {"tagged NoLift", 2, {0, 1, 0}, false, false, "NoLift", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    const FloppetSegment& hand = f.ragdoll->partLeftHand;
    engine::RigidBody& body = Crate(hand.transform->GetTransform().Position() + Vector3{0, 0, 0.5f}, c.mass);
    if (*c.tag) body.GetObject().SetTag(c.tag);
    if (c.carryable) {
      auto& k = body.GetObject().AddComponent<Carryable>();
      k.liftForceMultiplier = 2;
      k.forceHalfDistance = 0.5f;
    }
    Settle();
    if (c.standsOnIt) f.groundManager->ObjectEnter(body.GetObject());
    f.targetLiftDirection = c.look;
    Hands().LiftBody(hand, body);
    const float dist = Vector3::Distance(hand.transform->GetTransform().Position(), body.WorldCenterOfMass());
    engine.Step();
    const bool lifted = !c.standsOnIt && !*c.tag;
    const float g = (0.5f + 0.5f * std::min(c.mass, 100.0f) / 100) * (c.carryable ? 2.0f : 1.0f);
    const float half = c.carryable ? 0.5f : 1.0f;
    const Vector3 base{c.look.x * 200, std::max(0.0f, c.look.y) * 500, c.look.z * 200};
    const Vector3 expected = lifted ? base * g * half / (dist + half) : Vector3{};
    ExpectNear(body.Velocity() * c.mass / kStep, expected, 0.01f * expected.Magnitude() + 1e-3f);
    ExpectNear(ForceOn(hand), -0.5f * expected, 0.01f * expected.Magnitude() + 1e-3f);
    ExpectNear(ForceOn(f.ragdoll->partChest), -0.5f * expected, 0.01f * expected.Magnitude() + 1e-3f);
    engine.Destroy(body.GetObject());
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, AimingTurnsTheCarriedBodysAxisTowardTheLook) {
  struct Case {
    const char* name;
    Vector3 look;
    bool alwaysForward;
    float torqueY;  // sign of the turn about y; 0: none
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"45 to the right", {s, 0, s}, false, 1},
      {"45 to the left", {-s, 0, s}, false, -1},
      {"behind and right: the reverse axis is aimed", {s, 0, -s}, false, -1},
      {"behind and right, always forward", {s, 0, -s}, true, 1},
      {"straight ahead", {0, 0, 1}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    const FloppetSegment& hand = f.ragdoll->partLeftHand;
    engine::RigidBody& body = Crate(hand.transform->GetTransform().Position() + Vector3{0, 0, 0.5f}, 2);
    auto& k = body.GetObject().AddComponent<Carryable>();
    k.aiming = CarryableAiming::ForwardAxis;
    k.alwaysForward = c.alwaysForward;
    k.aimSpring = 10;
    Settle();
    f.targetLiftDirection = c.look;
    Hands().LiftBody(hand, body);
    engine.Step();
    const float turn = body.AngularVelocity().y;
    if (c.torqueY == 0) {
      EXPECT_NEAR(turn, 0, 1e-4f);
    } else {
      EXPECT_GT(turn * c.torqueY, 0.01f);
    }
    engine.Destroy(body.GetObject());
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

TEST_F(HandTest, ABadHalfDistanceIsReportedOnceAndOnlyThatBodyGoesUncarried) {
  Floppet& f = Loose();
  Ragdoll& r = *f.ragdoll;
  engine::RigidBody& body = Crate(r.partLeftHand.transform->GetTransform().Position() + Vector3{0, 0, 0.5f}, 2);
  body.GetObject().AddComponent<Carryable>().forceHalfDistance = 0;
  Settle();
  // The left hand holds it and reaches; the figure walks.
  r.partLeftHand.sensor->grabBody = &body;
  controls->leftExtend = 1;
  controls->walkDirection = {0, 0, 1};
  controls->walkSpeed = 1;
  f.state = FloppetState::Walk;
  f.onGround = true;
  f.targetLiftDirection = {0, 1, 0};
  f.motionControl2->torso->timeSinceUnconsious = 3;
  f.motionControl2->torso->timeSinceOffGround = 1;
  engine::LogCapture log;
  for (int i = 0; i < 5; ++i) {
    Rest();
    body.SetVelocity({});
    ASSERT_NO_THROW(f.motionControl2->OnFixedUpdate());
    engine.Step();
    EXPECT_NEAR(body.Velocity().Magnitude(), 0, 1e-4f) << "not carried";
    // The torso and legs ran after the hands: the ball was spun and the torso lifted.
    EXPECT_GT(r.partBall.rigidbody->AngularVelocity().x, 1.0f);
    EXPECT_GT(ForceOn(r.partChest).y, 1.0f);
  }
  size_t reports = 0;
  for (const auto& e : log.Entries())
    if (e.text == "halfdistance cant be 0 or less!") {
      ++reports;
      EXPECT_EQ(e.level, engine::LogLevel::Error);
    }
  EXPECT_EQ(reports, 1u) << "once, not every step";
  // Mended, it is carried.
  body.GetObject().GetComponent<Carryable>()->SetForceHalfDistance(1);
  Rest();
  f.motionControl2->OnFixedUpdate();
  engine.Step();
  EXPECT_GT(body.Velocity().y, 0.1f);
}

TEST_F(HandTest, WhereEachTargetingModeAims) {
  // The left hand (side -1), yaw 0, arm pitch = look pitch, full reach (handLength 0.6 along
  // the arm pitch). Offsets from the mode's base part.
  using Mode = HandMuscles::TargetingMode;
  struct Case {
    const char* name;
    Mode mode;
    bool joined;     // the hand has a grab joint (then the grab mode counts)
    bool climbing;
    float pitch;
    Vector3 offset;  // from the base part, before the reach
  };
  const Case cases[] = {
      {"shoulder", Mode::Shoulder, false, false, 0, {}},
      {"chest", Mode::Chest, false, false, 0, {-0.2f, 0.15f, 0}},
      {"hips, looking ahead", Mode::Hips, false, false, 0, {-0.2f, 0.65f, 0}},
      {"hips, looking 45 down", Mode::Hips, false, false, 45, {-0.2f, 0.5f, 0.2f}},
      {"ball, looking 45 down", Mode::Ball, false, false, 45, {-0.2f, 0.6f, 0.2f}},
      {"ball, holding", Mode::Ball, true, false, 45, {-0.2f, 0.6f, 0}},
      {"ball, holding and climbing", Mode::Ball, true, true, 45, {-0.2f, 0.6f, -0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floppet& f = Loose();
    Ragdoll& r = *f.ragdoll;
    engine::Object& anchor = engine.CreateObject("anchor");
    anchor.AddComponent<engine::RigidBody>().SetUseGravity(false);
    auto& joint = anchor.AddComponent<engine::ConfigurableJoint>();
    Settle();
    (c.joined ? Hands().grabTargetingMode : Hands().targetingMode) = c.mode;
    r.partLeftHand.sensor->grabJoint = c.joined ? &joint : nullptr;
    f.onGround = true;
    f.isClimbing = c.climbing;
    controls->targetPitchAngle = controls->targetLeftArmPitch = c.pitch;
    controls->leftExtend = 1;
    const FloppetSegment* base[] = {&r.partLeftArm, &r.partChest, &r.partHips, &r.partBall};
    const Vector3 from = base[static_cast<int>(c.mode)]->transform->GetTransform().Position();
    Hands().OnFixedUpdate();
    const float p = c.pitch * 3.14159265f / 180;
    const Vector3 reach{0, -std::sin(p) * 0.6f, std::cos(p) * 0.6f};
    EXPECT_NEAR(r.handLength, 0.6f, 1e-4f);
    ExpectNear(r.partLeftHand.sensor->targetPosition, from + c.offset + reach, 1e-4f);
    engine.Destroy(anchor);
    engine.Destroy(f.GetObject());
    engine.Step();
  }
}

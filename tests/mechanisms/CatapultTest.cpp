// The siege catapult: the drum's unwrapping and the arm's gear, the state table (Idle, Wind,
// Trigger, Fire) with its locks, clicks and timers, the riders' achievement, and the host-only
// simulation whose drum angle and state a client follows.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GroundManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/FigureQueries.h"
#include "mechanisms/Catapult.h"
#include "mechanisms/CatapultRope.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStream.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;
using FloppetAPI::FigureQueries;
using State = Catapult::CatapultState;

/// A pooled stream given back at the end of the scope.
struct Stream {
  Multiplayer::NetStream* s = Multiplayer::NetStream::AllocStream(32);
  ~Stream() { s->Release(); }
  Multiplayer::NetStream& operator*() { return *s; }
  Multiplayer::NetStream* operator->() { return s; }
};

TEST(CatapultDrum, UnwrapsEveryStepIntoAHalfTurn) {
  struct Case {
    float previous, z, angle;
  };
  const Case cases[] = {
      {0, 10, 10},          // a small step
      {0, 190, -170},       // a 190-degree jump is read as -170
      {170, -170, 190},     // across the seam upward
      {-350, 0, -360},      // a full turn down, drum reads 0
      {-700, -350, -710},   // three quarters of the way through a second turn
      {0, 180, 180},        // exactly half a turn stays positive
      {0, -180, 180},       // and so does its mirror
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Catapult::Unwrap(c.previous, c.z), c.angle) << c.previous << " " << c.z;
}

TEST(CatapultDrum, GearRopeTurnsAndClickPitch) {
  Catapult c;
  // The arm runs from -55 (drum at its top, where a throw ends) to 23 (armed): 936 degrees of drum.
  EXPECT_FLOAT_EQ(c.ArmAngle(c.topWindlassAngle), -55);
  EXPECT_FLOAT_EQ(c.ArmAngle(c.bottomWindlassAngle), 23);
  EXPECT_FLOAT_EQ(c.topWindlassAngle - c.bottomWindlassAngle, 936);
  EXPECT_FLOAT_EQ(Catapult::WindCount(0), 1.5f);
  EXPECT_FLOAT_EQ(Catapult::WindCount(-720), 3.5f);
  EXPECT_FLOAT_EQ(Catapult::WindCount(660), 1.5f - 660.0f / 360);
  EXPECT_FLOAT_EQ(c.ClickPitch(660), 0.5f);
  EXPECT_FLOAT_EQ(c.ClickPitch(-276), 1);
  EXPECT_FLOAT_EQ(c.ClickPitch(192), 0.75f);
  c.SetGearRatio(0);
  EXPECT_FLOAT_EQ(c.GearRatio(), 1) << "a zero gear would divide by zero";
  c.SetToothStep(0);
  EXPECT_FLOAT_EQ(c.ToothStep(), 1);
}

class CatapultTest : public MechanismsFixture {
 protected:
  void SetUp() override {
    MechanismsFixture::SetUp();
    Multiplayer::NetGame::ResetStatics();
    savedGrab_ = FigureQueries::isGrabbedAny;
    savedUnlock_ = FloppetHooks::unlockAchievement;
    FigureQueries::isGrabbedAny = [this](const engine::Object& o) { return held.count(&o) > 0; };
    FloppetHooks::unlockAchievement = [this](const std::string& id) { unlocked.push_back(id); };
    frame = &Point({0, 0, 0}, "catapult");
    frame->SetActive(false);
    frameBody = &frame->AddComponent<RigidBody>();
    frameBody->SetUseGravity(false);
    frame->AddComponent<engine::BoxCollider>().SetSize({2, 0.2f, 4});
    armBody = &Part("arm", {0, 1, 0});
    drumBody = &Part("windlass", {1.5f, 0.5f, -1.5f});
    drumBody->SetIsKinematic(true);  // the test turns the drum itself
    RigidBody& lever = Part("release", {-1.5f, 0.5f, -1.5f});
    hinge = &lever.GetObject().AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(frameBody);
    cat = &frame->AddComponent<Catapult>();
    cat->arm.Reset(armBody);
    cat->body.Reset(frameBody);
    cat->windlass.Reset(drumBody);
    cat->release.Reset(hinge);
    frame->SetActive(true);
    engine.Frame();
  }
  void TearDown() override {
    Floppet::all.clear();
    FigureQueries::isGrabbedAny = savedGrab_;
    FloppetHooks::unlockAchievement = savedUnlock_;
    Multiplayer::NetGame::ResetStatics();
    MechanismsFixture::TearDown();
  }
  RigidBody& Part(const char* name, const Vector3& at) {
    engine::Object& o = engine.CreateObject(name, frame);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    RigidBody& b = o.AddComponent<RigidBody>();
    b.SetUseGravity(false);
    return b;
  }
  static bool Locked(const RigidBody* b) { return b->GetObject().GetComponent<engine::FixedJoint>() != nullptr; }
  /// Turns the drum to `z` degrees (its local Euler z) and steps once.
  void Turn(float z) {
    drumBody->GetTransform().SetLocalRotation(Quaternion::Euler(0, -90, z));
    engine.Step();
  }
  /// Winds from the rest angle down to `to` in steps of 10 degrees, holding the drum.
  void WindTo(float to) {
    held.insert(&drumBody->GetObject());
    for (float a = cat->windlassAngle - 10; a >= to; a -= 10) Turn(a);
  }
  /// A figure whose ground is `ground` (no body: only its ground manager counts here).
  Floppet& Figure(bool local, engine::Object* ground) {
    engine::Object& o = engine.CreateObject("figure");
    o.SetActive(false);
    Floppet& f = o.AddComponent<Floppet>();
    GroundManager& g = o.AddComponent<GroundManager>();
    if (ground) g.groundObjects.emplace_back(ground);
    f.groundManager.Reset(&g);
    f.isLocalPlayer = local;
    Floppet::all.emplace_back(&f);
    return f;
  }
  /// Pulls the lever down past -5 degrees while holding it; returns the steps taken.
  int PullLever() {
    held.insert(&hinge->GetObject());
    int steps = 0;
    while (cat->state != State::Fire && steps < 100) {
      if (cat->state == State::Trigger) hinge->GetObject().GetComponent<RigidBody>()->SetAngularVelocity({-3, 0, 0});
      engine.Step();
      ++steps;
    }
    return steps;
  }

  std::set<const engine::Object*> held;
  std::vector<std::string> unlocked;
  engine::Object* frame = nullptr;
  RigidBody* frameBody = nullptr;
  RigidBody* armBody = nullptr;
  RigidBody* drumBody = nullptr;
  engine::HingeJoint* hinge = nullptr;
  Catapult* cat = nullptr;

 private:
  std::function<bool(const engine::Object&)> savedGrab_;
  std::function<void(const std::string&)> savedUnlock_;
};

TEST_F(CatapultTest, StartsIdleWithTheArmHeldAndThePartsLocked) {
  EXPECT_EQ(cat->state, State::Idle);
  EXPECT_FALSE(frameBody->IsKinematic());
  EXPECT_FALSE(armBody->IsKinematic());
  EXPECT_TRUE(Locked(armBody));
  EXPECT_TRUE(Locked(drumBody));
  EXPECT_TRUE(Locked(hinge->GetObject().GetComponent<RigidBody>()));
  EXPECT_EQ(drumBody->GetObject().GetComponents<engine::FixedJoint>().size(), 1u) << "the start locks only once";
}

TEST_F(CatapultTest, WindingClicksEveryThirtyDegreesAndArmsBelowTheBottom) {
  held.insert(&drumBody->GetObject());
  engine.Step();
  ASSERT_EQ(cat->state, State::Wind);
  EXPECT_FALSE(Locked(drumBody));
  EXPECT_FALSE(Locked(armBody));
  EXPECT_TRUE(frameBody->IsKinematic());
  EXPECT_TRUE(armBody->IsKinematic());
  WindTo(-270);
  EXPECT_NEAR(cat->windlassAngle, -270, 1e-3f);
  // From the rest angle 0 a click below -30, -60, ... -240: eight, one per step at most.
  EXPECT_EQ(cat->clicks, 8);
  EXPECT_FLOAT_EQ(cat->currentTooth, -240);
  EXPECT_FALSE(cat->armed);
  // The arm follows the gear: 270 / 12 degrees.
  EXPECT_NEAR(armBody->GetTransform().LocalEulerAngles().x, 22.5f, 0.05f);
  Turn(-277);
  EXPECT_TRUE(cat->armed);
  EXPECT_EQ(cat->clicks, 9);
  // Armed, the drum is held where it is: turning it further reads nothing.
  Turn(-300);
  EXPECT_NEAR(cat->windlassAngle, -277, 1e-3f);
  EXPECT_EQ(cat->clicks, 9);
  engine.Step();
  EXPECT_NEAR(drumBody->GetTransform().LocalEulerAngles().z, 360 - 277, 0.05f);
}

TEST_F(CatapultTest, LettingGoOfTheDrumForASecondOrLessKeepsWinding) {
  held.insert(&drumBody->GetObject());
  engine.Step();
  ASSERT_EQ(cat->state, State::Wind);
  held.clear();
  for (int i = 0; i < 50; ++i) engine.Step();  // 1 s: the timer reaches 1, not above it
  EXPECT_EQ(cat->state, State::Wind);
  held.insert(&drumBody->GetObject());
  engine.Step();
  EXPECT_FLOAT_EQ(cat->timeReleased, 0) << "grabbing again restarts the timer";
  held.clear();
  for (int i = 0; i < 51; ++i) engine.Step();
  EXPECT_EQ(cat->state, State::Wind);
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle);
  EXPECT_TRUE(Locked(drumBody));
  EXPECT_TRUE(Locked(armBody));
  EXPECT_FALSE(frameBody->IsKinematic());
}

TEST_F(CatapultTest, TheReleaseOfAnUnwoundMachineDoesNothing) {
  cat->windlassAngle = cat->topWindlassAngle;
  held.insert(&hinge->GetObject());
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle);
  cat->windlassAngle = cat->topWindlassAngle - 1;
  engine.Step();
  EXPECT_EQ(cat->state, State::Trigger);
  EXPECT_FALSE(Locked(hinge->GetObject().GetComponent<RigidBody>()));
  EXPECT_TRUE(Locked(drumBody));
  held.clear();
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle);
  EXPECT_TRUE(Locked(hinge->GetObject().GetComponent<RigidBody>()));
}

TEST_F(CatapultTest, APulledReleaseFiresPastMinusFiveAndTheArmStopsAtTheTop) {
  WindTo(-280);
  ASSERT_TRUE(cat->armed);
  held.clear();
  for (int i = 0; i < 60; ++i) engine.Step();
  ASSERT_EQ(cat->state, State::Idle);
  PullLever();
  ASSERT_EQ(cat->state, State::Fire);
  EXPECT_LT(hinge->Angle(), -5);
  EXPECT_TRUE(cat->shoot);
  EXPECT_FALSE(cat->armed);
  EXPECT_EQ(cat->releases, 1);
  EXPECT_FALSE(Locked(drumBody));
  int steps = 0;
  float last = cat->windlassAngle;
  while (!cat->fired && steps < 200) {
    engine.Step();
    EXPECT_GE(cat->windlassAngle, last) << "the drum unwinds";
    last = cat->windlassAngle;
    ++steps;
  }
  ASSERT_TRUE(cat->fired);
  EXPECT_FLOAT_EQ(cat->windlassAngle, 660);
  EXPECT_FLOAT_EQ(cat->currentTooth, 660);
  // 940 degrees at -3600 deg/s^2: about 0.72 s of 0.02 s steps.
  EXPECT_NEAR(steps * 0.02f, 0.72f, 0.05f);
  engine.Step();
  EXPECT_NEAR(armBody->GetTransform().LocalEulerAngles().x, 360 - 55, 0.05f);
  // Held, the lever keeps the machine in Fire; let go for more than a second, it goes Idle.
  for (int i = 0; i < 100; ++i) engine.Step();
  EXPECT_EQ(cat->state, State::Fire);
  held.clear();
  for (int i = 0; i < 51; ++i) engine.Step();
  EXPECT_EQ(cat->state, State::Fire);
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle);
  EXPECT_EQ(cat->releases, 1);
}

TEST_F(CatapultTest, RidersOfThisDeviceEarnTheCannonAchievementOnTheHost) {
  struct Case {
    bool local, onArm;
    size_t awards;
  };
  const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  for (const Case& c : cases) {
    Floppet::all.clear();
    unlocked.clear();
    cat->PostResetState(0);
    held.clear();
    Figure(c.local, c.onArm ? &armBody->GetObject() : frame);
    WindTo(-280);
    held.clear();
    for (int i = 0; i < 60; ++i) engine.Step();  // back to Idle
    PullLever();
    ASSERT_EQ(cat->state, State::Fire);
    ASSERT_EQ(unlocked.size(), c.awards) << c.local << c.onArm;
    if (c.awards) {
      EXPECT_EQ(unlocked[0], "ACH_SIEGE_FLOPPET_CANNON");
    }
  }
}

TEST_F(CatapultTest, ResetReturnsTheMachineToItsStart) {
  WindTo(-120);
  frame->GetTransform().SetPosition({3, 0, 0});
  cat->PostResetState(0);
  EXPECT_EQ(cat->state, State::Idle);
  EXPECT_FLOAT_EQ(cat->windlassAngle, 0);
  EXPECT_FLOAT_EQ(cat->currentTooth, 0);
  EXPECT_FALSE(cat->armed);
  EXPECT_NEAR(frame->GetTransform().Position().x, 0, 1e-5f);
  EXPECT_EQ(drumBody->GetObject().GetComponents<engine::FixedJoint>().size(), 1u);
  EXPECT_EQ(armBody->GetObject().GetComponents<engine::FixedJoint>().size(), 1u);
}

TEST_F(CatapultTest, TheRopeGetsTheTurnsOnTheDrum) {
  engine::Object& r = engine.CreateObject("rope");
  r.SetActive(false);
  CatapultRope& rope = r.AddComponent<CatapultRope>();
  cat->rope.Reset(&rope);
  WindTo(-180);
  EXPECT_NEAR(rope.catapultWindCount, 2.0f, 1e-4f);
}

TEST_F(CatapultTest, AClientFollowsTheHostsDrumAndStateAndNeverRunsTheMachine) {
  WindTo(-150);
  Stream full;
  cat->CollectState(*full);
  const float hostAngle = cat->windlassAngle;
  const int hostClicks = cat->clicks;

  // A fresh machine on a client: grabbing its drum does nothing there.
  cat->PostResetState(0);
  cat->clicks = 0;
  Multiplayer::NetGame::isClient = true;
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle) << "the client's own grab does not wind";
  full->Seek(0);
  cat->ApplyState(*full);
  EXPECT_EQ(cat->state, State::Wind);
  EXPECT_NEAR(cat->windlassAngle, hostAngle, 0.1f);
  EXPECT_TRUE(armBody->IsKinematic());
  EXPECT_TRUE(drumBody->IsKinematic());
  EXPECT_EQ(cat->clicks, 1) << "one click per applied state at most";
  for (int i = 0; i < 8; ++i) {
    full->Seek(0);
    cat->ApplyState(*full);
  }
  EXPECT_EQ(cat->clicks, hostClicks) << "the client catches up with the host's clicks";
  engine.Step();
  EXPECT_NEAR(armBody->GetTransform().LocalEulerAngles().x, 150.0f / 12, 0.05f);

  // The step into Fire plays the release once.
  Stream fire;
  cat->angleEncoder.CollectState(*fire, 600);
  fire->Write(static_cast<uint32_t>(State::Fire), 2);
  for (int i = 0; i < 2; ++i) {
    fire->Seek(0);
    cat->ApplyState(*fire);
  }
  EXPECT_EQ(cat->state, State::Fire);
  EXPECT_EQ(cat->releases, 1);
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(CatapultTest, DeltasRebuildTheFullState) {
  struct Case {
    float before, after;
    State from, to;
  };
  const Case cases[] = {{0, 0, State::Idle, State::Idle},
                        {-100, -130, State::Wind, State::Wind},
                        {-280, 640, State::Wind, State::Fire},
                        {660, 660, State::Fire, State::Idle}};
  for (const Case& c : cases) {
    Stream s0, s1, delta, result, expected;
    cat->windlassAngle = c.before;
    cat->state = c.from;
    cat->CollectState(*s0);
    cat->windlassAngle = c.after;
    cat->state = c.to;
    cat->CollectState(*s1);
    cat->CollectState(*expected);
    s0->Seek(0);
    s1->Seek(0);
    cat->CalculateDelta(s0.s, *s1, *delta);
    EXPECT_LE(delta->Position(), cat->CalculateMaxDeltaSizeInBits());
    s0->Seek(0);
    delta->Seek(0);
    cat->AddDelta(s0.s, *delta, *result);
    result->Seek(0);
    expected->Seek(0);
    EXPECT_EQ(result->ReadUInt32(16), expected->ReadUInt32(16)) << c.before << " " << c.after;
    EXPECT_EQ(result->ReadUInt32(2), static_cast<uint32_t>(c.to));
  }
}

TEST_F(CatapultTest, LettingGoOfTheReleaseAtOnceGoesIdleASecondAfterTheArmStops) {
  WindTo(-280);
  held.clear();
  for (int i = 0; i < 60; ++i) engine.Step();
  PullLever();
  ASSERT_EQ(cat->state, State::Fire);
  held.clear();
  for (int i = 0; i < 200 && !cat->fired; ++i) engine.Step();
  ASSERT_TRUE(cat->fired);
  // The second counts from the arm's stop, not from the pull.
  for (int i = 0; i < 51; ++i) engine.Step();
  EXPECT_EQ(cat->state, State::Fire);
  engine.Step();
  EXPECT_EQ(cat->state, State::Idle);
}

TEST_F(CatapultTest, TheSpringsPullTheDrumBackWithThirtyAndOnceWithTwoThousandWhenArmed) {
  struct Case {
    State state;
    bool armed;
    float drum, lever;
  };
  const Case pulls[] = {{State::Idle, false, 30, 3000}, {State::Wind, false, 30, 50}, {State::Trigger, false, 30, 50},
                        {State::Fire, true, 2000, 3000}};
  for (const Case& c : pulls) {
    Catapult k;
    k.state = c.state;
    k.armed = c.armed;
    EXPECT_FLOAT_EQ(k.WindlassPull(), c.drum);
    EXPECT_FLOAT_EQ(k.TriggerPull(), c.lever);
  }
  // A free drum of mass 1 shows the pull in its speed: 30 x 0.02 s per step back along the
  // frame's forward, 2000 x 0.02 on the step it arms, nothing once it is held armed.
  drumBody->SetIsKinematic(false);
  drumBody->SetMass(1);
  held.insert(&drumBody->GetObject());
  engine.Step();
  ASSERT_EQ(cat->state, State::Wind);
  auto speedChange = [&] {
    const float before = drumBody->Velocity().z;
    engine.Step();
    return drumBody->Velocity().z - before;
  };
  EXPECT_NEAR(speedChange(), -0.6f, 0.01f);
  cat->windlassAngle = -270;  // the drum reads about 0: the next read is -360, past the bottom
  EXPECT_NEAR(speedChange(), -40, 0.5f);
  ASSERT_TRUE(cat->armed);
  EXPECT_NEAR(speedChange(), 0, 0.01f);
}

}  // namespace
}  // namespace mechanisms_test

// The water jet and the boat motor: launches by frame time, the pool's wrap-around, retiring
// and the line through the live bodies, the guarded delay and pool; the motor's speed-dependent
// thrust through the body, its sound switch in and out of the water, its servo sound and reset,
// and a motor with no hull or body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/SignalBase.h"
#include "power/FloatingMesh.h"
#include "power/PowerTypes.h"
#include "power/WaterHose.h"
#include "power/WaterMotor.h"
#include "power/WaterPlane.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;
using FloppetAPI::WaterHose;
using FloppetAPI::WaterMotor;

class WaterJet : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
  }
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  /// A hose at (0, 1, 0) facing +z with a pool of `n` jet bodies.
  WaterHose& Hose(int n, bool particles = true) {
    engine::Object& group = engine.CreateObject("Jet");
    for (int i = 0; i < n; ++i) {
      engine::Object& drop = engine.CreateObject("Drop" + std::to_string(i), &group);
      auto& b = drop.AddComponent<engine::RigidBody>();
      b.SetUseGravity(false);
      drop.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
      if (particles) drop.AddComponent<WaterJetParticle>();
    }
    engine::Object& o = engine.CreateObject("Hose");
    o.GetTransform().SetPosition({0, 1, 0});
    WaterHose& h = o.AddComponent<WaterHose>();
    h.SetWaterBodyGroup(&group);
    h.SetLine(&o.AddComponent<engine::LineRenderer>());
    h.OnFirstFrame();
    return h;
  }
  static int Active(const WaterHose& h) {
    int n = 0;
    for (const auto& b : h.waterBodies) n += b->GetObject().ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(WaterJet, HoseLaunchesByFrameTimeAndKeepsWhatItOwes) {
  struct Case {
    float input, frame;
    int launched;
    float owed;
  } cases[] = {{0.49f, 1.2f, 0, 0}, {0.5f, 0.4f, 0, 0.4f}, {0.5f, 0.5f, 1, 0}, {0.5f, 1.2f, 2, 0.2f}, {1, 1.6f, 3, 0.1f}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << " " << c.frame);
    WaterHose& h = Hose(8);
    EXPECT_EQ(Active(h), 0) << "the pool starts retired";
    ASSERT_EQ(h.Line()->PositionCount(), 9);
    h.activate.value = c.input;
    h.Emit(c.frame);
    EXPECT_EQ(Active(h), c.launched);
    EXPECT_EQ(h.nextEmitIndex, c.launched);
    EXPECT_NEAR(h.emitTimer, c.owed, 1e-5f);
    EXPECT_EQ(h.isEmitting, c.input >= 0.5f);
    engine.DestroyImmediate(*h.WaterBodyGroup());
    engine.DestroyImmediate(h.GetObject());
  }
}

TEST_F(WaterJet, HoseLaunchesAtTheNozzleWithThePushAndCyclesThePool) {
  WaterHose& h = Hose(3);
  engine.Step();  // the pool's bodies join the world
  h.activate.value = 1;
  h.Emit(0.5f);
  engine::RigidBody& first = *h.waterBodies[0];
  ExpectNear(first.GetTransform().Position(), {0, 1, 0.5f}, 1e-5f);
  engine.Step();
  EXPECT_NEAR(first.Velocity().z, 5 * 0.02f, 1e-4f) << "a push of 5 N on 1 kg for one step";
  h.waterJetParticles[0]->particleAge = 0.7f;
  h.Emit(1.5f);  // three more: 1, 2, then 0 again, its age restarted
  EXPECT_EQ(h.nextEmitIndex, 1);
  EXPECT_EQ(h.waterJetParticles[0]->particleAge, 0);
  EXPECT_EQ(Active(h), 3);
}

TEST_F(WaterJet, RetiredBodiesCollapseTheLineOntoTheLastLiveOne) {
  WaterHose& h = Hose(4);
  h.activate.value = 1;
  h.Emit(1.5f);  // bodies 0, 1, 2; the newest is 2
  for (int i = 0; i < 3; ++i) h.waterBodies[i]->GetTransform().SetPosition({0, 1, 1.0f + i});
  h.waterJetParticles[0]->particleAge = 2;  // older than its lifespan of 1
  h.UpdateLine();
  EXPECT_FALSE(h.waterBodies[0]->GetObject().ActiveSelf()) << "retired";
  engine::LineRenderer& line = *h.Line();
  ExpectNear(line.GetPosition(0), h.NozzlePoint(), 1e-5f);
  ExpectNear(line.GetPosition(1), {0, 1, 3}, 1e-5f);  // the newest
  ExpectNear(line.GetPosition(2), {0, 1, 2}, 1e-5f);
  ExpectNear(line.GetPosition(3), {0, 1, 2}, 1e-5f);  // behind the retired one
  ExpectNear(line.GetPosition(4), {0, 1, 2}, 1e-5f);
  // Stopped: the line's start leaves the nozzle with the water.
  h.activate.value = 0;
  h.Emit(0.1f);
  h.UpdateLine();
  ExpectNear(line.GetPosition(0), line.GetPosition(1), 1e-5f);
}

TEST_F(WaterJet, HoseGuardsItsDelayAndPool) {
  // A delay of 0 launches one body a frame instead of looping for ever.
  WaterHose& h = Hose(4);
  h.SetEmitDelay(0);
  h.activate.value = 1;
  h.Emit(0.1f);
  EXPECT_EQ(Active(h), 1);
  h.SetEmitDelay(-1);
  h.Emit(0.1f);
  EXPECT_EQ(Active(h), 2);
  // An empty pool launches nothing and draws a line of one point at the nozzle.
  engine::Object& empty = engine.CreateObject("Empty");
  WaterHose& e = engine.CreateObject("Dry").AddComponent<WaterHose>();
  e.SetWaterBodyGroup(&empty);
  e.SetLine(&e.GetObject().AddComponent<engine::LineRenderer>());
  e.OnFirstFrame();
  e.activate.value = 1;
  e.Emit(2);
  e.UpdateLine();
  EXPECT_EQ(e.Line()->PositionCount(), 1);
  EXPECT_EQ(e.nextEmitIndex, 0);
  // A pool body without its age counter is reported.
  engine::LogCapture log;
  Hose(2, false);
  int errors = 0;
  for (const auto& entry : log.Entries()) errors += entry.text == "Water body missing WaterJetParticle component";
  EXPECT_EQ(errors, 2);
}

TEST_F(WaterJet, ParticleAgesOnlyWhileActive) {
  WaterHose& h = Hose(1);
  h.activate.value = 1;
  h.Emit(0.5f);
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_NEAR(h.waterJetParticles[0]->particleAge, 5 * 0.02f, 1e-4f);
}

class Motor : public WaterJet {
 protected:
  /// A boat body with a motor whose force point faces +z; hull or not.
  WaterMotor& Make(bool hull) {
    engine::Object& boat = engine.CreateObject("Boat");
    body = &boat.AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    boat.AddComponent<engine::BoxCollider>().SetSize({1, 0.5f, 2});
    if (hull) floater = &boat.AddComponent<FloatingMesh>();
    engine::Object& motorObject = engine.CreateObject("Motor", &boat);
    engine::Object& point = engine.CreateObject("Prop", &motorObject);
    point.GetTransform().SetLocalPosition({0, 0, -1});
    WaterMotor& m = motorObject.AddComponent<WaterMotor>();
    m.SetForcePoint(&point);
    m.SetForce(10);
    m.SetForceLinear(2);
    m.SetForceSquare(1);
    return m;
  }
  engine::RigidBody* body = nullptr;
  FloatingMesh* floater = nullptr;
};

TEST_F(Motor, ThrustGrowsWithSpeedAndFollowsTheThrottle) {
  WaterMotor& m = Make(true);
  EXPECT_EQ(m.Rigidbody().Get(), body) << "found among the parents";
  EXPECT_EQ(m.Floatingmesh().Get(), floater);
  struct Case {
    float speed, a, thrust;
  } cases[] = {{0, 1, 10}, {3, 1, 25}, {3, -1, -25}, {3, 0.5f, 12.5f}, {2, 0, 0}};
  for (auto c : cases) EXPECT_NEAR(m.Thrust(c.speed, c.a), c.thrust, 1e-5f) << c.speed << " " << c.a;
  // Through the body: moving at 3 along +z, throttle -1 pushes back with 25 N.
  engine.Step();  // the boat joins the world
  body->SetVelocity({0, 0, 3});
  m.input.value = -1;
  engine.Step();  // the motor pushes in the step
  EXPECT_NEAR(body->Velocity().z, 3 - 25 * 0.02f, 0.02f);
  // Throttle 0: no force.
  const Vector3 v = body->Velocity();
  m.input.value = 0;
  engine.Step();
  ExpectNear(body->Velocity(), v, 1e-3f);
}

TEST_F(Motor, AnOlderSignalTakesOverTheThrottle) {
  WaterMotor& m = Make(true);
  SignalBase& s = m.GetObject().AddComponent<SignalBase>();
  m.SetTriggerSignal(&s);
  m.input.value = 1;
  s.value = -0.5f;
  EXPECT_EQ(m.Throttle(), -0.5f);
}

TEST_F(Motor, SwitchSampleChoosesAInTheWaterAndBOut) {
  WaterMotor& m = Make(true);
  Sound2& sound = m.GetObject().AddComponent<Sound2>();
  m.SetMotorSound(&sound);
  m.SetPitchLow(0.5f);
  m.SetPitchHigh(1.5f);
  m.input.value = -0.25f;
  m.PhysicsTick();  // out of the water: the hull's sensor has no water body
  EXPECT_TRUE(m.motorSoundActive);
  EXPECT_EQ(sound.currentChoice, u'B');
  EXPECT_NEAR(sound.rtPitch, 0.75f, 1e-5f) << "pitch by |throttle|";
  // Into a pond.
  engine::Object& pond = engine.CreateObject("Pond");
  WaterPlane& water = pond.AddComponent<WaterPlane>();
  ASSERT_TRUE(floater->sensor || (floater->Prepare(), floater->sensor));
  floater->sensor->waterBody = &water;
  m.PhysicsTick();
  EXPECT_EQ(sound.currentChoice, u'A');
  m.input.value = 0;
  m.PhysicsTick();
  EXPECT_FALSE(m.motorSoundActive);
}

TEST_F(Motor, ServoSoundTakesTheSecondSetOutOfTheWaterAndStopsOnReset) {
  WaterMotor& m = Make(true);
  ServoSound& servo = m.GetObject().AddComponent<ServoSound>();
  servo.loopClips2.push_back(nullptr);
  m.SetServoSound(&servo);
  m.input.value = 1;
  m.PhysicsTick();
  EXPECT_TRUE(servo.isPlaying);
  EXPECT_TRUE(servo.secondMedium) << "out of the water, with a second set of loops";
  // Into the water while running: back to the first set.
  engine::Object& pond = engine.CreateObject("Pond");
  WaterPlane& water = pond.AddComponent<WaterPlane>();
  ASSERT_TRUE(floater->sensor || (floater->Prepare(), floater->sensor));
  floater->sensor->waterBody = &water;
  m.PhysicsTick();
  EXPECT_FALSE(servo.secondMedium) << "the boat is back in the water";
  floater->sensor->waterBody = nullptr;
  m.PhysicsTick();
  EXPECT_TRUE(servo.secondMedium) << "and out again";
  m.ResetState(0);
  EXPECT_FALSE(servo.isPlaying);
  // Without a second set the first stays.
  servo.loopClips2.clear();
  m.PhysicsTick();
  EXPECT_TRUE(servo.isPlaying);
  EXPECT_FALSE(servo.secondMedium);
  m.input.value = 0;
  m.PhysicsTick();
  EXPECT_FALSE(servo.isPlaying);
}

TEST_F(Motor, WithoutAHullItRunsAsInTheWaterAndSaysSoOnce) {
  WaterMotor& m = Make(false);
  Sound2& sound = m.GetObject().AddComponent<Sound2>();
  m.SetMotorSound(&sound);
  engine::LogCapture log;
  engine.Step();
  m.input.value = 1;
  for (int i = 0; i < 5; ++i) m.PhysicsTick();
  EXPECT_TRUE(m.InWater());
  EXPECT_EQ(sound.currentChoice, u'A');
  int warnings = 0;
  for (const auto& e : log.Entries()) warnings += e.text.find("no FloatingMesh") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  engine.Step();
  EXPECT_GT(body->Velocity().z, 0) << "it still pushes";
}

TEST_F(Motor, WithoutABodyItPushesNothingAndSaysSoOnce) {
  engine::Object& o = engine.CreateObject("LooseMotor");
  WaterMotor& m = o.AddComponent<WaterMotor>();
  engine::LogCapture log;
  m.input.value = 1;
  for (int i = 0; i < 3; ++i) m.PhysicsTick();
  int errors = 0;
  for (const auto& e : log.Entries()) errors += e.text.find("no rigid body") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(WaterJet, HoseAndMotorLoadThroughTheSceneLoader) {
  const char* scene = R"({"objects": [
    {"name": "Hose", "components": [{"type": "FloppetAPI::WaterHose", "fields": {"emitDelay": 0.25,
      "particleLifespan": 2, "forceVector": [0, 1, 2], "emitOffset": [0, 0, 1]}}]},
    {"name": "Motor", "components": [{"type": "FloppetAPI::WaterMotor", "fields": {"force": 5,
      "forceLinear": 6, "forceSquare": 7, "pitchHigh": 2, "pitchLow": 0.5}}]}]})";
  auto roots = engine::SceneFile::Load(scene, "water.json");
  ASSERT_EQ(roots.size(), 2u);
  WaterHose* h = roots[0]->GetComponent<WaterHose>();
  WaterMotor* m = roots[1]->GetComponent<WaterMotor>();
  ASSERT_TRUE(h && m);
  EXPECT_EQ(h->EmitDelay(), 0.25f);
  EXPECT_EQ(h->ParticleLifespan(), 2);
  EXPECT_EQ(h->ForceVector(), Vector3(0, 1, 2));
  EXPECT_EQ(h->EmitOffset(), Vector3(0, 0, 1));
  EXPECT_EQ(m->Force(), 5);
  EXPECT_EQ(m->ForceLinear(), 6);
  EXPECT_EQ(m->ForceSquare(), 7);
  EXPECT_EQ(m->PitchHigh(), 2);
  EXPECT_EQ(m->PitchLow(), 0.5f);
}

}  // namespace

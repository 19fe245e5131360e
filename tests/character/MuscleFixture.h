#pragma once
// A figure standing on the flat floor with its controls on the figure object, standing on the
// real contacts of its ball and feet, and stepped through whole frames of one physics step each.
#include <cmath>
#include <string>

#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/TorsoMuscles.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "tests/character/FigureFixture.h"

namespace figure_test {

class MuscleTest : public FigureTest {
 protected:
  void TearDown() override {
    GrabManager::grabStartPositions.clear();
    GroundManager::ResetOnSceneUnload();
    FigureTest::TearDown();
  }
  static constexpr float kStep = 0.02f;

  /// The test scene `name` (under scenes/test/).
  void Scene(const std::string& name) {
    auto text = engine::Resources::LoadText("scenes/test/" + name);
    ASSERT_TRUE(text.has_value()) << name;
    engine::SceneFile::Load(*text, name);
  }
  /// The figure on the floor (loaded unless `floor` is false: it is there already), ball
  /// resting on it, state Idle; the torso starts limp as every new figure's does.
  Floppet& Stand(bool floor = true) {
    if (floor) Floor();
    Floppet& f = Make();
    controls = &f.GetObject().AddComponent<FloppetControls>();
    f.controls = controls;
    // The ball's bottom on the floor (its centre one radius up).
    f.GetTransform().SetPosition({0, 0.2f, 0});
    f.state = FloppetState::Idle;
    fig = &f;
    return f;
  }
  /// One frame of exactly one physics step.
  void Frame() { engine.Frame(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Head height above the floor.
  float Head() const { return fig->ragdoll->partHead.transform->GetTransform().Position().y; }
  /// Walk input straight along `yaw` degrees at full speed.
  void Walk(float yaw) {
    const float y = yaw * 3.14159265f / 180.0f;
    controls->targetYawAngle = yaw;
    controls->walkDirection = {std::sin(y), 0, std::cos(y)};
    controls->walkSpeed = controls->unsmoothedWalkSpeed = 1;
  }

  /// The figure in a world without gravity, its joints removed and its own step off, so each
  /// part's change of speed over one step shows what a muscle call pushed it with (ForceOn).
  /// The case sets the figure's state fields itself.
  Floppet& Loose() {
    engine::PhysicsWorld::Get().SetGravity(engine::Vector3::zero());
    Floppet& f = Make();
    controls = &f.GetObject().AddComponent<FloppetControls>();
    f.controls = controls;
    for (engine::Joint* j : f.GetObject().GetComponentsInChildren<engine::Joint>(true)) engine.DestroyImmediate(*j);
    f.SetEnabled(false);
    f.targetDirection = f.targetLiftDirection = {0, 0, 1};
    fig = &f;
    engine.Step();
    Rest();
    return f;
  }
  /// Every body of the figure at rest.
  void Rest() {
    for (const auto& b : fig->rigidbodies) {
      b->SetVelocity(engine::Vector3::zero());
      b->SetAngularVelocity(engine::Vector3::zero());
    }
  }
  /// After one step from rest: the force that moved the part (mass x change of speed / step).
  static engine::Vector3 ForceOn(const FloppetSegment& s) { return s.rigidbody->Velocity() * s.rigidbody->Mass() / kStep; }
  /// After one step from rest: the part's change of spin per second (rad/s^2).
  static engine::Vector3 SpinOf(const FloppetSegment& s) { return s.rigidbody->AngularVelocity() / kStep; }

  /// Wakes the torso fully, as after 3 s awake and 1 s on the ground.
  void Awake() {
    fig->motionControl2->torso->timeSinceUnconsious = 3;
    fig->motionControl2->torso->timeSinceOffGround = 1;
  }

  Floppet* fig = nullptr;
  FloppetControls* controls = nullptr;
};

}  // namespace figure_test

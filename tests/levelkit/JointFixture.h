#pragma once
// The kit's fixture with a physics world on the engine's own clock (steps of 0.02 s): bodies
// without gravity unless asked, and joints on their own inactive objects so a case sets them up
// before Build runs their initialisation.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/JointImplementation.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetGame.h"
#include "tests/levelkit/LevelKitFixture.h"

namespace levelkit_test {

class JointFixture : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    FloppetAPI::NodeClock::UseEngineClock();
    Multiplayer::NetGame::ResetStatics();
  }
  void TearDown() override {
    Multiplayer::NetGame::ResetStatics();
    LevelKitFixture::TearDown();
  }

  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  /// A unit box of mass 1 at `p`.
  engine::Object& Body(const engine::Vector3& p, bool kinematic = false, bool gravity = false, const char* name = "body") {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    o.AddComponent<engine::BoxCollider>();
    auto& rb = o.AddComponent<engine::RigidBody>();
    rb.SetUseGravity(gravity);
    rb.SetIsKinematic(kinematic);
    return o;
  }
  /// A joint of `body` on a new inactive object at `at` (its axis when the type has one).
  template <typename T>
  T& Joint(engine::Object& body, const engine::Vector3& at = engine::Vector3::zero(),
           const engine::Quaternion& rotation = engine::Quaternion::identity()) {
    engine::Object& o = engine.CreateObject("joint");
    o.SetActive(false);
    o.GetTransform().SetPositionAndRotation(at, rotation);
    T& j = o.AddComponent<T>();
    j.body.Reset(&body);
    return j;
  }
  /// Activates the joint's object: its initialisation runs.
  static void Build(engine::Component& j) { j.GetObject().SetActive(true); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
};

}  // namespace levelkit_test

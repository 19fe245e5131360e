#pragma once
// A fresh engine on its own clock (physics steps of 0.02 s) with a physics world, the kit's and the
// mechanisms' types registered, the session flags off and no figures.
#include <gtest/gtest.h>

#include <string>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "mechanisms/MechanismTypes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace mechanisms_test {

class MechanismFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    FloppetAPI::RegisterLevelKitTypes();
    RegisterMechanismTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::UseEngineClock();
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
  }
  void TearDown() override {
    Floppet::all.clear();
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
    FloppetAPI::SignalManager::ResetScheduler();
    engine::Log::SetEcho(true);
  }

  /// An inactive object holding a unit cube mesh with a renderer: a belt item template.
  engine::Object& Item(float size = 1.0f) {
    engine::Object& o = engine.CreateObject("item");
    o.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::CreateCube(size));
    o.AddComponent<engine::MeshRenderer>();
    return o;
  }
  /// A box body at `p`.
  engine::Object& Box(const engine::Vector3& p, float size, bool gravity, const char* name = "box") {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    o.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3::one() * size);
    auto& rb = o.AddComponent<engine::RigidBody>();
    rb.SetUseGravity(gravity);
    return o;
  }
  /// A figure whose left hand (a free body at `handAt`) holds `held` with a locked joint at the
  /// hand's position; the ragdoll is not built, only its left hand is wired.
  engine::ConfigurableJoint& FigureHolding(engine::RigidBody& held, const engine::Vector3& handAt) {
    engine::Object& root = engine.CreateObject("figure");
    root.SetActive(false);
    root.AddComponent<Floppet>();
    auto& ragdoll = root.AddComponent<Ragdoll>();
    ragdoll.initialized = true;
    root.GetComponent<Floppet>()->ragdoll = &ragdoll;
    engine::Object& hand = Box(handAt, 0.2f, false, "hand");
    // The sensor only names the joint here: switched off, it does not let go of a grab its
    // (absent) muscles do not ask for.
    auto& sensor = hand.AddComponent<CollisionSensor>();
    sensor.SetEnabled(false);
    ragdoll.partLeftHand.sensor = &sensor;
    ragdoll.partLeftHand.rigidbody = hand.GetComponent<engine::RigidBody>();
    auto& j = hand.AddComponent<engine::ConfigurableJoint>();
    j.SetConnectedBody(&held);
    for (auto set : {&engine::ConfigurableJoint::SetXMotion, &engine::ConfigurableJoint::SetYMotion,
                     &engine::ConfigurableJoint::SetZMotion, &engine::ConfigurableJoint::SetAngularXMotion,
                     &engine::ConfigurableJoint::SetAngularYMotion, &engine::ConfigurableJoint::SetAngularZMotion})
      (j.*set)(engine::JointMotion::Locked);
    sensor.grabJoint = &j;
    root.SetActive(true);
    return j;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
};

}  // namespace mechanisms_test

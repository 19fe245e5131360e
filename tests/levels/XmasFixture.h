#pragma once
// A fresh engine with the gift event's types registered, session flags set per case (offline by
// default) and, on demand, the fireworks pool with its template rocket.
#include <gtest/gtest.h>

#include "audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneTypes.h"
#include "levels/Fireworks.h"
#include "levels/FireworksProjectile.h"
#include "levels/GiftService.h"
#include "levels/XmasTypes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetTypes.h"

namespace xmas_test {

class XmasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterSceneTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    Multiplayer::RegisterReplicationTypes();
    RegisterXmasTypes();
    engine::PhysicsWorld::Get();
    Offline();
    GiftService::ResetStatics();
  }
  void TearDown() override {
    Offline();
    GiftService::ResetStatics();
    engine::Log::SetEcho(true);
  }
  static void Offline() { SetPeer(false, false); }
  static void SetPeer(bool server, bool client) {
    Multiplayer::NetGame::isServer = server;
    Multiplayer::NetGame::isClient = client;
  }

  /// The lobby's fireworks at `at`: a template rocket (body without gravity, light, burst
  /// particles) and its 19 copies, made on the first step.
  Fireworks& MakeFireworks(const engine::Vector3& at = {0, 0, 0}) {
    engine::Object& root = engine.CreateObject("Fireworks");
    root.GetTransform().SetPosition(at);
    root.SetActive(false);
    engine::Object& rocket = engine.CreateObject("Rocket", &root);
    rocket.AddComponent<Multiplayer::NetIdentity>();
    auto& body = rocket.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    rocket.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    rocket.AddComponent<engine::Light>();
    rocket.AddComponent<engine::ParticleSystem>();
    auto& p = rocket.AddComponent<FireworksProjectile>();
    p.body = &body;
    p.light = rocket.GetComponent<engine::Light>();
    p.explodeParticles = rocket.GetComponent<engine::ParticleSystem>();
    rocket.GetTransform().SetPosition(FireworksProjectile::kParked);
    Fireworks& f = root.AddComponent<Fireworks>();
    f.prefab = &p;
    root.SetActive(true);
    return f;
  }

  engine::Engine engine;
};

}  // namespace xmas_test

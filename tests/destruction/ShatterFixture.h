#pragma once
// A pane to hit: a 0.1 x 2 x 2 box (thin along x) with a network identity, under a scope of its
// own, carrying a stand-in for a shard-building plate (TestShards) that records each shatter and,
// like the Voronoi shards will, makes a shard scope holding the drawn id. Contacts are made by
// hand, so every impulse is exact.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "destruction/ShatterBase.h"
#include "destruction/ShatterHardness.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

namespace shatter_test {

using engine::Vector3;

class TestShards : public ShatterBase {
 public:
  struct Call {
    Vector3 point, impulse;
    float magnitude;
    uint32_t seed, netId;
  };
  std::vector<Call> calls;
  engine::Ref<engine::Object> shardScope;

  void ResetState(int checkpoint) override {
    ShatterBase::ResetState(checkpoint);
    if (engine::Object* o = shardScope.Get()) engine::Engine::Instance().DestroyImmediate(*o);
  }

 protected:
  void Shatter(const Vector3& point, const Vector3& impulse, float magnitude, uint32_t seed, uint32_t netId) override {
    ShatterBase::Shatter(point, impulse, magnitude, seed, netId);
    calls.push_back({point, impulse, magnitude, seed, netId});
    if (netId == 0) return;
    engine::Object& o = engine::Engine::Instance().CreateObject(GetObject().Name() + "shards", &GetObject());
    o.AddComponent<Multiplayer::NetScope>().AssignNetId(netId);
    shardScope.Reset(&o);
  }
};

/// Every id the pool would hand out now, taken out of it.
inline std::vector<uint32_t> DrainPool() {
  std::vector<uint32_t> ids;
  try {
    for (;;) ids.push_back(Multiplayer::NetStream::GetDynamicScopeId());
  } catch (const std::runtime_error&) {
  }
  return ids;
}
inline void Refill(const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) Multiplayer::NetStream::ReturnDynamicScopeId(id);
}
/// How many ids the pool holds (it is left holding them).
inline size_t PoolSize() {
  auto ids = DrainPool();
  Refill(ids);
  return ids.size();
}

class ShatterTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::PhysicsWorld::Get();
    root = &engine.CreateObject("Level");
    root->AddComponent<Multiplayer::NetScope>().SetNetId(1);
    pane = &MakePane<TestShards>("Pane");
    hitter = &engine.CreateObject("Rock");
    hitter->GetTransform().SetPosition({100, 0, 0});  // out of the way of anything simulated
    hitterCollider = &hitter->AddComponent<engine::BoxCollider>();
  }
  void TearDown() override {
    Multiplayer::NetGame::isClient = Multiplayer::NetGame::isServer = false;
    Multiplayer::NetReplaySeam::isPlaying = Multiplayer::NetReplaySeam::isRecording = false;
    engine::Log::SetEcho(true);
  }

  template <typename T>
  T& MakePane(const std::string& name) {
    engine::Object& o = engine.CreateObject(name, root);
    o.SetActive(false);
    o.AddComponent<engine::BoxCollider>().SetSize({0.1f, 2, 2});
    o.AddComponent<engine::MeshFilter>();
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
    T& t = o.AddComponent<T>();
    o.SetActive(true);
    return t;
  }

  /// A contact from `by` with the impulse `impulse` at `point` (normal along the impulse).
  static engine::Contact Hit(engine::Collider& by, const Vector3& impulse, const Vector3& point = {0, 0.5f, 0.5f}) {
    engine::Contact c;
    c.collider = &by;
    c.object = &by.GetObject();
    engine::ContactPoint p;
    p.point = point;
    p.normal = impulse.SqrMagnitude() > 0 ? impulse.Normalized() : Vector3(1, 0, 0);
    c.contacts.push_back(p);
    c.impulse = impulse;
    return c;
  }
  /// One physics step in which `by` hits the pane with `impulse`.
  void Step(ShatterBase& s, const Vector3& impulse) {
    if (impulse.SqrMagnitude() > 0) s.OnContactStay(Hit(*hitterCollider, impulse));
    s.PhysicsTick();
  }

  engine::Engine engine;
  engine::Object* root = nullptr;
  TestShards* pane = nullptr;
  engine::Object* hitter = nullptr;
  engine::BoxCollider* hitterCollider = nullptr;
};

}  // namespace shatter_test

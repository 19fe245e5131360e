#pragma once
// A fresh engine with its physics world (steps of the engine's clock), logs kept for inspection
// and no local figures unless a case gives some.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mechanisms/Rope.h"
#include "multiplayer/NetIdentity.h"

namespace mechanisms_test {

class MechanismsFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    savedFigures_ = RopeRender::localFigurePositions;
    RopeRender::localFigurePositions = [this] { return figures; };
  }
  void TearDown() override {
    RopeRender::localFigurePositions = savedFigures_;
    engine::Log::SetEcho(true);
  }

  engine::Object& Point(const engine::Vector3& p, const char* name = "handle") {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    return o;
  }

  /// A rope of type T along `path` on an inactive object with a NetIdentity: set its fields,
  /// then Build.
  template <typename T = Rope>
  T& MakeRope(const std::vector<engine::Vector3>& path, const char* name = "rope") {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
    T& r = o.AddComponent<T>();
    for (const engine::Vector3& p : path) r.handles.emplace_back(&Point(p));
    return r;
  }
  static void Build(engine::Component& c) { c.GetObject().SetActive(true); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  engine::Engine engine;
  std::vector<engine::Vector3> figures;

 private:
  std::function<std::vector<engine::Vector3>()> savedFigures_;
};

}  // namespace mechanisms_test

#pragma once
// A fresh engine and physics world per case, with helpers that make common bodies.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace physics_test {

using namespace engine;

/// The eight corners of a cube of half size `half` about the origin (a convex hull's points).
inline std::shared_ptr<PhysicsMesh> CubePoints(float half) {
  auto m = std::make_shared<PhysicsMesh>();
  for (int i = 0; i < 8; ++i)
    m->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  return m;
}

class PhysicsTest : public testing::Test {
 protected:
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Get();

  /// A static box, top face at `top`, 20 x 1 x 20.
  Object& Ground(float top = 0.0f, const char* name = "ground") {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition({0, top - 0.5f, 0});
    o.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    return o;
  }
  /// A dynamic unit box (or other size) of mass 1 at `p`.
  Object& Box(const Vector3& p, const Vector3& size = Vector3::one(), const char* name = "box") {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<RigidBody>();
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
};

}  // namespace physics_test

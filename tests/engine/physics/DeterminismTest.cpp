// Physics results pinned as a golden hash of every body's pose after 500 steps of a scene with
// boxes, a driven joint chain and a ragdoll-like chain of capsules. Host and clients (and replays)
// agree only while the same build gives the same bits. The engine is built, like the Voronoi
// shattering, without fused multiply-add contraction and without fast-math (cmake/Floppet.cmake,
// repeated for this library in engine/physics/CMakeLists.txt): a fused a * b + c rounds once
// instead of twice, and fast-math lets the compiler reorder sums, so either changes the last bits
// of our joint rows and pose conversions and, over 500 steps, every pose. A change of compiler
// flags, compiler or Bullet build that alters results fails here; then check the game still
// agrees across peers and check the new hash in.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

uint64_t HashPoses(const std::vector<RigidBody*>& bodies) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the float bits
  for (RigidBody* b : bodies) {
    Vector3 p = b->GetTransform().Position();
    Quaternion q = b->GetTransform().Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
      uint32_t w;
      std::memcpy(&w, &f, sizeof w);
      for (int i = 0; i < 4; ++i) h = (h ^ ((w >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
  }
  return h;
}

uint64_t RunGoldenScene() {
  Engine e;
  PhysicsWorld::Get();
  Object& ground = e.CreateObject("ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 12; ++i) {
    Object& b = e.CreateObject("box");
    b.GetTransform().SetPosition({-4.0f + 0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
    b.GetTransform().SetRotation(Quaternion::Euler(7.0f * float(i), 11.0f * float(i), 3.0f * float(i)));
    b.AddComponent<BoxCollider>();
    bodies.push_back(&b.AddComponent<RigidBody>());
  }
  // A driven chain hanging from the world: each link driven toward a bend about X and Y.
  RigidBody* prev = nullptr;
  for (int i = 0; i < 6; ++i) {
    Object& o = e.CreateObject("driven");
    o.GetTransform().SetPosition({3, 6.0f - 0.5f * float(i), 0});
    o.AddComponent<BoxCollider>().SetSize({0.2f, 0.5f, 0.2f});
    RigidBody& rb = o.AddComponent<RigidBody>();
    auto& j = o.AddComponent<ConfigurableJoint>();
    j.SetAnchor({0, 0.25f, 0});
    j.SetConnectedBody(prev);
    j.SetXMotion(JointMotion::Locked);
    j.SetYMotion(JointMotion::Locked);
    j.SetZMotion(JointMotion::Locked);
    j.SetAngularXDrive({300.0f, 10.0f, 100.0f});
    j.SetAngularYZDrive({200.0f, 10.0f, 100.0f});
    j.SetTargetRotation(Quaternion::Euler(20.0f, 10.0f * float(i % 3), 0));
    bodies.push_back(&rb);
    prev = &rb;
  }
  // A ragdoll-like chain of 10 capsules, limited and lightly driven, dropped onto the ground.
  prev = nullptr;
  for (int i = 0; i < 10; ++i) {
    Object& o = e.CreateObject("limb");
    o.GetTransform().SetPosition({0, 2.0f + 0.4f * float(i), 2});
    o.GetTransform().SetRotation(Quaternion::Euler(0, 0, 5.0f * float(i)));
    auto& cap = o.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.1f);
    cap.SetHeight(0.4f);
    RigidBody& rb = o.AddComponent<RigidBody>();
    if (prev) {
      auto& j = o.AddComponent<ConfigurableJoint>();
      j.SetAnchor({0, -0.2f, 0});
      j.SetConnectedBody(prev);
      j.SetXMotion(JointMotion::Locked);
      j.SetYMotion(JointMotion::Locked);
      j.SetZMotion(JointMotion::Locked);
      j.SetAngularXMotion(JointMotion::Limited);
      j.SetAngularYMotion(JointMotion::Limited);
      j.SetAngularZMotion(JointMotion::Limited);
      j.SetLowAngularXLimit({-40.0f});
      j.SetHighAngularXLimit({20.0f});
      j.SetAngularYLimit({25.0f});
      j.SetAngularZLimit({15.0f});
      j.SetAngularXDrive({40.0f, 2.0f, kInfinity});
      j.SetAngularYZDrive({40.0f, 2.0f, kInfinity});
    }
    bodies.push_back(&rb);
    prev = &rb;
  }
  for (int i = 0; i < 500; ++i) e.Step();
  return HashPoses(bodies);
}

}  // namespace

TEST(PhysicsDeterminism, GoldenSceneHashesToItsCheckedInValue) {
  const uint64_t kGolden = 0xe89fb913966f03cbull;
  uint64_t h = RunGoldenScene();
  EXPECT_EQ(h, kGolden) << "0x" << std::hex << h;
  EXPECT_EQ(RunGoldenScene(), h);  // and again, in the same process
}

// Cost of our physics layer against a bare Bullet loop of the same bodies and constraints:
// 8 ragdoll-like chains (15 bodies, 14 configurable joints each, limited and driven) falling on
// a ground box, plus 200 boxes. Both run in this process, one after the other, several times;
// the best time of each is compared. Goal: ours at most 1.25x the bare loop.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

constexpr int kChains = 8, kLinks = 15, kBoxes = 200, kSteps = 500, kRuns = 9;
constexpr float kDt = 0.02f;
const Vector3 kLinkSize{0.2f, 0.3f, 0.2f};
constexpr float kSwing = 30.0f, kTwist = 20.0f, kDriveSpring = 40.0f, kDriveDamper = 2.0f;

Vector3 LinkPos(int c, int l) { return {float(c % 4) * 2.0f - 3.0f, 1.0f + 0.3f * float(l), float(c / 4) * 2.0f - 1.0f}; }
Vector3 BoxPos(int i) { return {float(i % 10) * 1.1f - 5.0f, 3.0f + 1.1f * float(i / 50), float((i / 10) % 5) * 1.1f + 3.0f}; }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- through our layer

double RunOurs(float& checksum) {
  Engine e;
  PhysicsWorld::Get();
  Object& g = e.CreateObject("ground");
  g.GetTransform().SetPosition({0, -0.5f, 0});
  g.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  std::vector<Object*> all;
  for (int c = 0; c < kChains; ++c) {
    Object& root = e.CreateObject("chain");
    RigidBody* prev = nullptr;
    for (int l = 0; l < kLinks; ++l) {
      Object& o = e.CreateObject("link", &root);
      o.GetTransform().SetPosition(LinkPos(c, l));
      o.AddComponent<BoxCollider>().SetSize(kLinkSize);
      RigidBody& rb = o.AddComponent<RigidBody>();
      all.push_back(&o);
      if (prev) {
        auto& j = o.AddComponent<ConfigurableJoint>();
        j.SetAnchor({0, -0.15f, 0});
        j.SetAxis(Vector3::right());
        j.SetSecondaryAxis(Vector3::up());
        j.SetConnectedBody(prev);
        j.SetXMotion(JointMotion::Locked);
        j.SetYMotion(JointMotion::Locked);
        j.SetZMotion(JointMotion::Locked);
        j.SetAngularXMotion(JointMotion::Limited);
        j.SetAngularYMotion(JointMotion::Limited);
        j.SetAngularZMotion(JointMotion::Limited);
        j.SetLowAngularXLimit({-kSwing});
        j.SetHighAngularXLimit({kSwing});
        j.SetAngularYLimit({kTwist});
        j.SetAngularZLimit({kTwist});
        j.SetAngularXDrive({kDriveSpring, kDriveDamper, kInfinity});
        j.SetAngularYZDrive({kDriveSpring, kDriveDamper, kInfinity});
      }
      prev = &rb;
    }
  }
  for (int i = 0; i < kBoxes; ++i) {
    Object& o = e.CreateObject("box");
    o.GetTransform().SetPosition(BoxPos(i));
    o.AddComponent<BoxCollider>();
    o.AddComponent<RigidBody>();
    all.push_back(&o);
  }
  e.Step();  // builds everything
  auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) e.Step();
  auto t1 = std::chrono::steady_clock::now();
  checksum = 0;
  for (Object* o : all) checksum += o->GetTransform().Position().y;
  return Seconds(t1 - t0);
}

// ---------------------------------------------------------------- bare Bullet

double RunBare(float& checksum) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  gDeactivationTime = 0.5f;  // what our layer uses
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  auto box = [&](const btVector3& half) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    shapes.back()->setMargin(std::min(0.04f, std::max(0.001f, std::min(half.x(), std::min(half.y(), half.z())) * 0.2f)));
    return shapes.back().get();
  };
  auto body = [&](btCollisionShape* s, float mass, const btVector3& p) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform.setOrigin(p);
    // The same body settings our layer gives a default body: angular drag 0.05 as a per-second
    // damping, and its sleep threshold of 0.005 (energy per mass) as a speed.
    info.m_angularDamping = 1.0f - std::pow(1.0f + 0.05f * kDt, -1.0f / kDt);
    info.m_linearSleepingThreshold = std::sqrt(2.0f * 0.005f);
    info.m_angularSleepingThreshold = std::sqrt(2.0f * 0.005f);
    auto rb = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = rb.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(rb));
    return raw;
  };
  body(box(btVector3(20, 0.5f, 20)), 0, btVector3(0, -0.5f, 0));
  std::vector<btRigidBody*> all;
  btCollisionShape* link = box(btVector3(kLinkSize.x, kLinkSize.y, kLinkSize.z) * 0.5f);
  btCollisionShape* unit = box(btVector3(0.5f, 0.5f, 0.5f));
  const float d2r = SIMD_PI / 180.0f;
  for (int c = 0; c < kChains; ++c) {
    btRigidBody* prev = nullptr;
    for (int l = 0; l < kLinks; ++l) {
      Vector3 p = LinkPos(c, l);
      btRigidBody* rb = body(link, 1.0f, btVector3(p.x, p.y, p.z));
      all.push_back(rb);
      if (prev) {
        btTransform fa(btQuaternion::getIdentity(), btVector3(0, -0.15f, 0));
        btTransform fb(btQuaternion::getIdentity(), btVector3(0, 0.15f, 0));
        auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*rb, *prev, fa, fb);
        for (int i = 0; i < 3; ++i) j->setLimit(i, 0, 0);
        j->setLimit(3, -kSwing * d2r, kSwing * d2r);
        j->setLimit(4, -kTwist * d2r, kTwist * d2r);
        j->setLimit(5, -kTwist * d2r, kTwist * d2r);
        for (int i = 3; i < 6; ++i) {
          j->enableSpring(i, true);
          j->setStiffness(i, kDriveSpring);
          j->setDamping(i, kDriveDamper);
          j->setEquilibriumPoint(i, 0);
        }
        world.addConstraint(j.get(), true);
        constraints.push_back(std::move(j));
      }
      prev = rb;
    }
  }
  for (int i = 0; i < kBoxes; ++i) {
    Vector3 p = BoxPos(i);
    all.push_back(body(unit, 1.0f, btVector3(p.x, p.y, p.z)));
  }
  world.stepSimulation(kDt, 0, kDt);
  auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) world.stepSimulation(kDt, 0, kDt);
  auto t1 = std::chrono::steady_clock::now();
  checksum = 0;
  for (btRigidBody* rb : all) checksum += rb->getWorldTransform().getOrigin().y();
  for (auto& j : constraints) world.removeConstraint(j.get());
  for (auto& o : objects) world.removeRigidBody(static_cast<btRigidBody*>(o.get()));
  return Seconds(t1 - t0);
}

}  // namespace

int main() {
  double ours = 1e30, bare = 1e30;
  float sumOurs = 0, sumBare = 0;
  for (int r = 0; r < kRuns; ++r) {
    bare = std::min(bare, RunBare(sumBare));
    ours = std::min(ours, RunOurs(sumOurs));
  }
  std::printf("physics step, %d chains x %d bodies + %d boxes, %d steps (best of %d)\n", kChains, kLinks, kBoxes,
              kSteps, kRuns);
  std::printf("  bare Bullet: %8.3f ms per step   (height sum %.2f)\n", bare * 1000.0 / kSteps, sumBare);
  std::printf("  our layer:   %8.3f ms per step   (height sum %.2f)\n", ours * 1000.0 / kSteps, sumOurs);
  std::printf("  ratio:       %8.3fx  (goal <= 1.25x)\n", ours / bare);
  return 0;
}

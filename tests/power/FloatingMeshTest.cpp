// Floating meshes: the pressure of single faces (level, cut at the surface, split at the middle
// depth), the velocity terms, the pass's corrections and clamps, who runs it, set-up failures,
// and whole bodies floating in the buoyancy test scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "character/FloppetHooks.h"
#include "character/WaterBody.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/Current.h"
#include "power/FloatingMesh.h"
#include "power/WaterPlane.h"
#include "power/WaterTypes.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;
using V = FloatingMesh::FloatingVertex;
constexpr float kRhoG = 1000 * 9.81f;

std::shared_ptr<engine::PhysicsMesh> BoxPoints(Vector3 size) {
  auto m = std::make_shared<engine::PhysicsMesh>();
  for (int i = 0; i < 8; ++i)
    m->vertices.push_back({(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z});
  return m;
}

class Floating : public testing::Test {
 protected:
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  void TearDown() override {
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    Current::all.clear();
    FloppetHooks::Clear();
  }

  /// A floater with its sums zeroed about `centre`, for calling the face operations directly.
  FloatingMesh& Bare(const Vector3& centre = Vector3::zero()) {
    engine::Object& o = engine.CreateObject("Hull");
    o.AddComponent<engine::RigidBody>().SetUseGravity(false);
    FloatingMesh& f = o.AddComponent<FloatingMesh>();
    f.body = o.GetComponent<engine::RigidBody>();
    f.center = centre;
    f.bendWind = 0;
    return f;
  }
  /// Still water with its surface at y = 0, 10 deep, 40 wide.
  WaterPlane& Pond() {
    engine::Object& o = engine.CreateObject("Pond");
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({40, 10, 40});
    box.SetCenter({0, -5, 0});
    return o.AddComponent<WaterPlane>();
  }
  /// A box-shaped floating body of `mass` at `p`.
  FloatingMesh& Box(const Vector3& p, Vector3 size, float mass) {
    engine::Object& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(p);
    auto& mc = o.AddComponent<engine::MeshCollider>();
    mc.SetMesh(BoxPoints(size));
    mc.SetConvex(true);
    o.AddComponent<engine::RigidBody>().SetMass(mass);
    return o.AddComponent<FloatingMesh>();
  }
};

// ---------------------------------------------------------------- faces

TEST_F(Floating, ALevelFaceGetsItsDepthsWeightOfWaterAtItsCentroid) {
  struct Case {
    float depth, density;
    Vector3 a, b, c;  // facing down
  };
  const std::vector<Case> cases = {
      {0.5f, 1000, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}},
      {2.0f, 1000, {1, 0, 1}, {4, 0, 1}, {1, 0, 3}},
      {2.0f, 500, {-1, 0, -1}, {1, 0, -1}, {-1, 0, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth << " density " << k.density);
    FloatingMesh& f = Bare({0.3f, 0, -0.2f});
    f.density = k.density;
    const Vector3 down(0, -k.depth, 0);
    f.ApplyTriangleForces({k.a + down, {}, k.depth}, {k.b + down, {}, k.depth}, {k.c + down, {}, k.depth});
    const float area = Vector3::Cross(k.b - k.a, k.c - k.a).Magnitude() / 2;
    const float F = k.density * 9.81f * area * k.depth;
    ExpectNear(f.resultantForce, Vector3(0, F, 0), F * 1e-5f);
    ExpectNear(f.resultantStaticForce, f.resultantForce, 1e-3f);
    // Where it pushes, from its moment about the centre: r x (0, F, 0) = (-r.z F, 0, r.x F).
    const Vector3 centroid = (k.a + k.b + k.c) / 3;
    EXPECT_NEAR(f.resultantMoment.z / F + f.center.x, centroid.x, 1e-4f);
    EXPECT_NEAR(-f.resultantMoment.x / F + f.center.z, centroid.z, 1e-4f);
    f.GetObject().SetActive(false);
  }
}

TEST_F(Floating, FacesAreCutAtTheSurfaceAndSplitAtTheMiddleDepth) {
  // Upright faces in the x-y plane with the surface at y = 0, wound so their normal is -z: the
  // water pushes them along +z with rho g times the integral of depth over the wet part.
  struct Case {
    const char* name;
    V a, b, c;
    float force;
  };
  const std::vector<Case> cases = {
      {"one vertex under: the small triangle below only",
       {{0, -1, 0}, {}, 1}, {{-1, 1, 0}, {}, -1}, {{1, 1, 0}, {}, -1}, kRhoG / 6},
      {"one vertex above: the two pieces under it",
       {{0, 1, 0}, {}, -1}, {{-1, -1, 0}, {}, 1}, {{1, -1, 0}, {}, 1}, kRhoG * 5 / 6},
      {"under with three depths: split in two",
       {{0, -1, 0}, {}, 1}, {{-1, -4, 0}, {}, 4}, {{1, -2, 0}, {}, 2}, kRhoG * 2 * 7 / 3},
      {"all above: nothing", {{0, 1, 0}, {}, -1}, {{-1, 2, 0}, {}, -2}, {{1, 0, 0}, {}, 0}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FloatingMesh& f = Bare();
    // Whichever order the case lists them in, wind them so the normal is -z.
    V a = k.a, b = k.b, c = k.c;
    if (Vector3::Cross(b.pos - a.pos, c.pos - a.pos).z > 0) std::swap(b, c);
    f.ApplyTriangleForces(a, b, c);
    ExpectNear(f.resultantForce, Vector3(0, 0, k.force), std::max(1.0f, k.force * 1e-4f));
    f.GetObject().SetActive(false);
  }
}

TEST_F(Floating, ACutFacePushesAtItsCentreOfPressure) {
  // The wet triangle has its edge on the surface and its apex 1 under: it pushes at half depth.
  FloatingMesh& f = Bare();
  f.ApplyTriangleForces({{0, -1, 0}, {}, 1}, {{1, 1, 0}, {}, -1}, {{-1, 1, 0}, {}, -1});
  ASSERT_GT(std::fabs(f.resultantForce.z), 0.0f);
  // r x (0, 0, F) = (r.y F, -r.x F, 0).
  EXPECT_NEAR(f.resultantMoment.x / f.resultantForce.z, -0.5f, 1e-4f);
  EXPECT_NEAR(f.resultantMoment.y, 0.0f, 1e-2f);
}

TEST_F(Floating, ACutFaceMovesAtTheSpeedBetweenItsCorners) {
  // The face of area 2 (normal -z) with only its apex under; the corners above the surface move
  // along the normal at 2 m/s, the apex is at rest. The edges cross the surface half way, so the
  // two cut points move at 1 m/s along the normal and the water pushes them back (+z).
  FloatingMesh& f = Bare();
  const Vector3 along(0, 0, -2);
  f.ApplyTriangleForces({{0, -1, 0}, {}, 1}, {{-1, 1, 0}, along, -1}, {{1, 1, 0}, along, -1});
  const float perPoint = 2.0f / 3 * (1 * f.pressureLinear + 1 * f.pressureSquare);
  ExpectNear(f.resultantForce - f.resultantStaticForce, Vector3(0, 0, 2 * perPoint), 1e-2f);
}

TEST_F(Floating, TheBendTiltsTheVelocityPushOfAMovingFace) {
  // Every corner moves at (1, 0, -1) against the face's normal -z. Unbent, the push is along the
  // normal; bent by b it points along n - b d (d the unit motion).
  const float r = 1 / std::sqrt(2.0f);
  for (float bend : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(bend);
    FloatingMesh& f = Bare();
    f.bendWind = bend;
    const Vector3 v(1, 0, -1);
    f.ApplyTriangleForces({{0, 0, 0}, v, 1}, {{0, 2, 0}, v, 1}, {{2, 0, 0}, v, 1});
    const Vector3 dynamic = f.resultantForce - f.resultantStaticForce;
    ASSERT_GT(std::fabs(dynamic.z), 1.0f);
    EXPECT_NEAR(dynamic.x / dynamic.z, (-bend * r) / (-1 + bend * r), 1e-3f);
    EXPECT_NEAR(dynamic.y, 0.0f, 1e-3f);
    f.GetObject().SetActive(false);
  }
}

TEST_F(Floating, MovingFacesArePushedOrPulledAgainstTheirMotion) {
  // A face with its outward normal -z and area 2 (per piece, all three vertices moving alike).
  const Vector3 n(0, 0, -1);
  struct Case {
    const char* name;
    float d0, d1, d2;  // depths of the three corners
    Vector3 velocity;  // of every corner, relative to the water
    Vector3 dynamic;   // the summed velocity forces
  };
  const float s1 = 2 * (1 * 20 + 1 * 10);  // area x (s x linear + s^2 x square) at 1 m/s
  const std::vector<Case> cases = {
      {"at rest: nothing", 1, 1, 2, {}, {}},
      {"moving out into the water: pushed back", 1, 1, 2, n, -n * s1},
      {"moving away from the water: sucked after it", 1, 1, 2, -n, n * s1},
      {"split in two pieces: each for the whole area", 1, 3, 2, n, -n * (2 * s1)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FloatingMesh& f = Bare();
    // Corners at x-y positions spanning area 2, normal -z: (0,0), (0,2), (2,0).
    f.ApplyTriangleForces({{0, 0, 0}, k.velocity, k.d0}, {{0, 2, 0}, k.velocity, k.d1}, {{2, 0, 0}, k.velocity, k.d2});
    ExpectNear(f.resultantForce - f.resultantStaticForce, k.dynamic, 1e-2f);
    f.GetObject().SetActive(false);
  }
}

TEST_F(Floating, AMomentThatTurnsNaNIsDroppedAndTheStaticSumKeepsOnlyStaticForces) {
  FloatingMesh& f = Bare();
  f.AddForceAtPosition({0, 5, 0}, {1, 0, 0}, false);
  f.AddForceAtPosition({0, 0, 2}, {1, 0, 0}, true);
  ExpectNear(f.resultantStaticForce, Vector3(0, 5, 0));
  ExpectNear(f.resultantForce, Vector3(0, 5, 2));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  f.AddForceAtPosition({nan, 0, 0}, {0, 1, 0}, false);
  ExpectNear(f.resultantMoment, Vector3::zero());
  ExpectNear(f.resultantStaticForce, Vector3(0, 5, 0));
}

// ---------------------------------------------------------------- the pass

TEST_F(Floating, ThePassClampsRemovesBackwardPushesAndSkipsNaN) {
  Pond();
  struct Case {
    const char* name;
    float mass;
    Vector3 velocity;
    Vector3 ignore;  // local
    float horizontalThreshold;
  };
  const std::vector<Case> cases = {
      {"a light body: force and torque clamped to mass x 100", 1, {}, {}, 0},
      {"backward push along the ignored axis is removed", 500, {0, 0, 2}, {0, 0, 1}, 0},
      {"forward push along the ignored axis is kept", 500, {0, 0, -2}, {0, 0, 1}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FloatingMesh& f = Box({0, 0, 0}, {1, 1, 1}, k.mass);
    f.ignoreHydrodynamicForce = k.ignore;
    f.horizontalHydrostaticTreshold = k.horizontalThreshold;
    engine.Frame();  // prepared, and in the water
    auto* rb = f.GetObject().GetComponent<engine::RigidBody>();
    rb->SetVelocity(k.velocity);
    rb->SetAngularVelocity({3, 0, 0});
    f.ApplyForces();
    EXPECT_LE(f.resultantForce.Magnitude(), k.mass * 100 * (1 + 1e-5f));
    EXPECT_LE(f.resultantMoment.Magnitude(), k.mass * 100 * (1 + 1e-5f));
    if (k.mass == 1) {
      EXPECT_NEAR(f.resultantForce.Magnitude(), 100, 1e-3f);
    } else if (k.velocity.z > 0) {
      EXPECT_GE(f.resultantForce.z, -1e-3f) << "the drag against a forward-moving boat is gone";
    } else {
      EXPECT_GT(f.resultantForce.z, 10.0f) << "the drag pushing it forward stays";
    }
    f.GetObject().SetActive(false);
    engine.Frame();
  }
}

TEST_F(Floating, ASmallHorizontalHydrostaticRemainderIsDropped) {
  // An open hull of one sloping face under water: its pressure has a sideways part, which is
  // taken out of the force only while it is under the threshold (a threshold under a newton too).
  struct Case {
    const char* name;
    float side;  // the face's width; its far edge lies a fifth of it lower
    float minSideways, maxSideways;
  };
  Pond();
  for (const Case& k : {Case{"a metre wide", 1, 1.0f, 1e9f}, Case{"a centimetre wide", 0.01f, 0.01f, 1.0f}}) {
    SCOPED_TRACE(k.name);
    engine::Object& o = engine.CreateObject("Skid");
    o.AddComponent<engine::BoxCollider>();
    auto& rb = o.AddComponent<engine::RigidBody>();
    rb.SetUseGravity(false);
    rb.SetMass(1000);  // far from the clamp
    FloatingMesh& f = o.AddComponent<FloatingMesh>();
    auto mesh = std::make_shared<engine::PhysicsMesh>();
    const float h = k.side / 2, drop = k.side / 5;
    mesh->vertices = {{-h, -1, -h}, {h, -1 - drop, -h}, {h, -1 - drop, h}};
    mesh->triangles = {0, 1, 2};
    f.mesh = mesh;
    engine.Frame();
    engine.Step();
    ASSERT_TRUE(f.sensor && f.sensor->waterBody);
    f.ApplyForces();
    const Vector3 sideways(f.resultantStaticForce.x, 0, f.resultantStaticForce.z);
    ASSERT_GT(sideways.Magnitude(), k.minSideways);
    ASSERT_LT(sideways.Magnitude(), k.maxSideways);
    const Vector3 before = f.resultantForce;
    f.horizontalHydrostaticTreshold = sideways.Magnitude() * 0.5f;  // above it: kept
    f.ApplyForces();
    ExpectNear(f.resultantForce, before, 1e-2f);
    f.horizontalHydrostaticTreshold = sideways.Magnitude() * 2;  // under it: dropped
    f.ApplyForces();
    ExpectNear(f.resultantForce, Vector3(before.x - sideways.x, before.y, before.z - sideways.z), 1e-2f);
    engine.DestroyImmediate(o);
  }
}

/// Water that answers not-a-number: nothing reaches the body.
class BrokenWater : public WaterBody {
 public:
  float SampleDepth(const Vector3&, Vector3& velocity) override {
    velocity = {};
    return std::numeric_limits<float>::quiet_NaN();
  }
};

TEST_F(Floating, NaNSumsAreNotApplied) {
  engine::Object& w = engine.CreateObject("Broken");
  auto& box = w.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({10, 10, 10});
  w.AddComponent<BrokenWater>();
  FloatingMesh& f = Box({0, 0, 0}, {1, 1, 1}, 10);
  f.GetObject().GetComponent<engine::RigidBody>()->SetUseGravity(false);
  f.showDebug = true;
  engine::LogCapture log;
  for (int i = 0; i < 5; ++i) engine.Step();
  ASSERT_TRUE(f.sensor && f.sensor->waterBody);
  auto* rb = f.GetObject().GetComponent<engine::RigidBody>();
  ExpectNear(rb->Velocity(), Vector3::zero(), 1e-6f);
  EXPECT_TRUE(std::isfinite(f.GetTransform().Position().y));
  EXPECT_TRUE(log.Contains(" Force NaN "));
}

TEST_F(Floating, OnlyTheAuthoritativePeerFloatsAnAwakeBody) {
  struct Case {
    const char* name;
    bool client, replay, asleep;
  };
  const std::vector<Case> cases = {
      {"a joined client", true, false, false},
      {"a replay playing", false, true, false},
      {"a sleeping body", false, false, true},
  };
  Pond();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FloatingMesh& f = Box({0, 0, 0}, {1, 1, 1}, 100);
    auto* rb = f.GetObject().GetComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    engine.Frame();
    Multiplayer::NetGame::isClient = k.client;
    Multiplayer::NetReplaySeam::isPlaying = k.replay;
    if (k.asleep) rb->Sleep();
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-5f) << "no buoyancy pushed it";
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    rb->WakeUp();
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_GT(rb->Velocity().y, 0.1f) << "the host floats it";
    f.GetObject().SetActive(false);
  }
}

TEST_F(Floating, AFloaterThatCannotBeSetUpSaysSoOnceAndStops) {
  struct Case {
    const char* name;
    bool body, collider, meshCollider;
  };
  const std::vector<Case> cases = {
      {"no rigid body", false, true, true},
      {"no collider", true, false, false},
      {"a box hull without a mesh", true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Object& o = engine.CreateObject(k.name);
    if (k.collider && k.meshCollider) o.AddComponent<engine::MeshCollider>().SetMesh(BoxPoints({1, 1, 1}));
    if (k.collider && !k.meshCollider) o.AddComponent<engine::BoxCollider>();
    if (k.body) o.AddComponent<engine::RigidBody>().SetUseGravity(false);
    FloatingMesh& f = o.AddComponent<FloatingMesh>();
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) engine.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(f.Enabled());
    o.SetActive(false);
  }
}

TEST_F(Floating, AHullGivenAsAMeshFloatsABoxCollider) {
  Pond();
  engine::Object& o = engine.CreateObject("Crate");
  o.GetTransform().SetPosition({0, 0, 0});
  o.AddComponent<engine::BoxCollider>();
  o.AddComponent<engine::RigidBody>().SetMass(100);
  FloatingMesh& f = o.AddComponent<FloatingMesh>();
  auto mesh = std::make_shared<engine::PhysicsMesh>();
  // The bottom face only (facing down), at the box's bottom; two copies of a shared corner.
  mesh->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                    {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
  mesh->triangles = {0, 1, 2, 3, 4, 5};
  f.mesh = mesh;
  engine.Frame();
  EXPECT_TRUE(f.Enabled());
  EXPECT_EQ(f.meshVertices.size(), 4u) << "shared corners merged";
  f.ApplyForces();
  EXPECT_NEAR(f.resultantStaticForce.y, kRhoG * 0.5f, 150.0f);
}

TEST_F(Floating, AHullOnAChildObjectIsReadWhereItSits) {
  // The body at the surface, its hull a unit cube hung 1 below it: fully under water.
  Pond();
  engine::Object& boat = engine.CreateObject("Boat");
  boat.AddComponent<engine::RigidBody>().SetMass(2000);
  engine::Object& keel = engine.CreateObject("Keel", &boat);
  keel.GetTransform().SetLocalPosition({0, -1, 0});
  auto& mc = keel.AddComponent<engine::MeshCollider>();
  mc.SetMesh(BoxPoints({1, 1, 1}));
  mc.SetConvex(true);
  FloatingMesh& f = boat.AddComponent<FloatingMesh>();
  engine.Frame();
  engine.Step();
  ASSERT_EQ(f.hull.Get(), &mc);
  ASSERT_TRUE(f.sensor && f.sensor.Get() == keel.GetComponent<WaterSensor>() && f.sensor->waterBody);
  f.ApplyForces();
  EXPECT_NEAR(f.resultantStaticForce.y, kRhoG, kRhoG * 0.02f) << "a whole cubic metre of water";
}

TEST_F(Floating, ACurrentDragsAFloaterAlong) {
  Pond();
  engine::Object& c = engine.CreateObject("Current");
  c.SetActive(false);
  Current& cur = c.AddComponent<Current>();
  cur.flow = {2, 0, 0};
  cur.radius = 20;
  c.SetActive(true);
  FloatingMesh& f = Box({0, 0, 0}, {1, 1, 1}, 500);
  engine.Frame();
  for (int i = 0; i < 100; ++i) engine.Step();
  EXPECT_GT(f.GetObject().GetComponent<engine::RigidBody>()->Velocity().x, 0.3f);
}

// ---------------------------------------------------------------- the test scene

TEST_F(Floating, TheBuoyancySceneFloatsItsCubeHalfUnderAndItsRaft) {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();  // the scene's meshes
  RegisterWaterTypes();
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneFile::LoadScene("test/Buoyancy"));
  for (const engine::LogEntry& e : log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
  engine::Object* cube = engine.FindObject("Cube");
  ASSERT_NE(cube, nullptr);
  // Boats are how the figures' ship rides find what they stand on.
  ASSERT_TRUE(FloppetHooks::findFloatingBody);
  engine::Object& deck = engine.CreateObject("Deck", cube);
  EXPECT_EQ(FloppetHooks::findFloatingBody(deck), cube->GetComponent<FloatingMesh>());
  engine.DestroyImmediate(deck);
  for (int i = 0; i < 20 * 50; ++i) engine.Frame();
  // 1 m of 500 kg/m^3 in water of 1000: half under, its centre on the surface (half depth
  // within 5 %, 0.025 m).
  EXPECT_NEAR(cube->GetTransform().Position().y, 0.0f, 0.025f);
  EXPECT_LT(cube->GetComponent<engine::RigidBody>()->Velocity().Magnitude(), 0.05f);
  for (const char* plank : {"PlankA", "PlankB", "PlankC"}) {
    engine::Object* p = engine.FindObject(plank);
    ASSERT_NE(p, nullptr);
    // 60 kg in 0.24 m^3: 25 % under, so its centre rides 0.05 above the surface.
    EXPECT_NEAR(p->GetTransform().Position().y, 0.05f, 0.02f) << plank;
  }
}

}  // namespace

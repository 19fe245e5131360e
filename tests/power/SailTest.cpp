// The boat sail and the sail cloth: the sail's force by wind direction, its strength, sound and
// blend shapes; the cloth's nodes, weights, springs and joints, its render vertices written in
// place every step, its coefficient tables, its wind bending and its pressure on the boat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "levelkit/LevelKitTypes.h"
#include "power/ClothMesh.h"
#include "power/PowerTypes.h"
#include "power/Sail.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;

class Sailing : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
  }
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  engine::RigidBody& Body(const char* name, const Vector3& p) {
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    auto& b = o.AddComponent<engine::RigidBody>();
    b.SetUseGravity(false);
    o.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    return b;
  }
};

TEST(SailForce, AcrossTheBoomToTheLeeSideAndNothingAlongIt) {
  const Vector3 right{1, 0, 0}, up{0, 1, 0};
  const Vector3 lee = Vector3(1, 0.25f, 0).Normalized();
  struct Case {
    const char* what;
    Vector3 apparent;
    Vector3 expected;
  } cases[] = {
      {"straight across: area x |apparent|^2", {4, 0, 0}, lee * (2 * 16)},
      {"from the other side: flipped, still away from the wind", {-4, 0, 0}, Vector3(-1, 0.25f, 0).Normalized() * 32},
      {"along the boom: nothing", {0, 0, 4}, {0, 0, 0}},
      {"at 60 degrees: d = 0.5", {2, 0, 2 * std::sqrt(3.0f)}, lee * (2 * 0.5f * 16)},
      {"no wind", {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(Sail::WindForce(c.apparent, right, up, 2), c.expected, 1e-3f);
  }
}

TEST(SailForce, StrengthPitchAndVolumeFromTheForce) {
  struct Case {
    float force, a, pitch, volume;
  } cases[] = {{0, 0, 0.4f, 0.2f}, {500, 0.5f, 0.8f, 0.6f}, {2000, 1, 1.2f, 1}, {5000, 1, 1.2f, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.force);
    const float a = Sail::Strength(c.force);
    EXPECT_NEAR(a, c.a, 1e-5f);
    EXPECT_NEAR(Sail::SoundPitch(a), c.pitch, 1e-5f);
    EXPECT_NEAR(Sail::SoundVolume(a), c.volume, 1e-5f);
  }
}

TEST_F(Sailing, SailPushesItsBoomAndShapesItsSkin) {
  engine::RigidBody& boom = Body("Boom", {0, 0, 0});
  boom.SetMass(1000);  // slow enough to stay well below the wind
  engine::Object& point = engine.CreateObject("ForcePoint", &boom.GetObject());
  engine::Object& skinObject = engine.CreateObject("SailSkin");
  auto mesh = engine::Mesh::Make("SailSkin");
  std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->SetVertices(v);
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  for (const char* name : {"fillPlus", "fillMinus", "openPlus", "openMinus"}) mesh->AddBlendShape(name, v);
  auto& skin = skinObject.AddComponent<engine::SkinnedMeshRenderer>();
  skin.SetSharedMesh(mesh);
  Sail& sail = boom.GetObject().AddComponent<Sail>();
  sail.SetBoom(&boom);
  sail.SetForcePoint(&point);
  sail.SetSkin(&skin);
  sail.SetArea(2);
  sail.SetWind({30, 0, 0});  // across the boom: 2 x 900 = 1800 N
  engine.Step();  // the boom joins the world

  sail.PhysicsTick();
  ExpectNear(sail.force, Vector3(1, 0.25f, 0).Normalized() * 1800, 0.05f);
  engine.Step();
  EXPECT_GT(boom.Velocity().x, 0) << "the boom was pushed";

  sail.SetSignedShape(0, 130);
  EXPECT_EQ(skin.GetBlendShapeWeight(0), 100);
  EXPECT_EQ(skin.GetBlendShapeWeight(1), 0);
  sail.SetSignedShape(2, -40);
  EXPECT_EQ(skin.GetBlendShapeWeight(2), 0);
  EXPECT_EQ(skin.GetBlendShapeWeight(3), 40);

  // Frames: a strong force fills the lee-side (plus) shapes and leaves the others empty.
  for (int i = 0; i < 10; ++i) {
    sail.PhysicsTick();
    sail.FrameTick();
  }
  EXPECT_GT(skin.GetBlendShapeWeight(0), 50) << "filled to the lee side";
  EXPECT_EQ(skin.GetBlendShapeWeight(1), 0);
  // A wind square across the boom fills the sail without opening it: only the flutter shows.
  EXPECT_LE(skin.GetBlendShapeWeight(2) + skin.GetBlendShapeWeight(3), 5.01f);

  // A sleeping boom is left alone.
  boom.Sleep();
  sail.force = {};
  sail.PhysicsTick();
  EXPECT_EQ(sail.force, Vector3::zero());
}

TEST_F(Sailing, FlutterFadesAsTheSailFillsAndItsPhasesRunWithTheFrameTime) {
  // No boom: the frame alone shapes the skin from a force set by hand.
  engine::Object& skinObject = engine.CreateObject("SailSkin");
  auto mesh = engine::Mesh::Make("SailSkin");
  std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->SetVertices(v);
  mesh->SetTriangles(std::vector<int>{0, 1, 2});
  for (const char* name : {"fillPlus", "fillMinus", "openPlus", "openMinus"}) mesh->AddBlendShape(name, v);
  auto& skin = skinObject.AddComponent<engine::SkinnedMeshRenderer>();
  skin.SetSharedMesh(mesh);
  Sail& sail = skinObject.AddComponent<Sail>();
  sail.SetSkin(&skin);
  struct Case {
    float force, fillFlutter, openFlutter;
  } cases[] = {{0, 5, 10}, {2000, 0, 5}};
  for (auto c : cases) {
    SCOPED_TRACE(c.force);
    sail.force = {0, 0, c.force};  // along the wind-free forward: no fill, no open, only flutter
    sail.lastFrameTime = static_cast<float>(engine::Time::TimeSinceStart());
    sail.phaseFill = sail.phaseOpen = 1.5707963f;  // sin = 1
    sail.smoothFill.clear();
    sail.smoothOpen.clear();
    sail.FrameTick();
    EXPECT_NEAR(skin.GetBlendShapeWeight(0), c.fillFlutter, 1e-3f);
    EXPECT_NEAR(skin.GetBlendShapeWeight(2), c.openFlutter, 1e-3f);
  }
  // The phases move by 5 x a and 100 x a^2 times the time between frames (here a = 1).
  sail.phaseFill = sail.phaseOpen = 0;
  const float before = static_cast<float>(engine::Time::TimeSinceStart());
  sail.lastFrameTime = before;
  for (int i = 0; i < 3; ++i) engine.Frame();
  const float elapsed = static_cast<float>(engine::Time::TimeSinceStart()) - before;
  ASSERT_GT(elapsed, 0);
  EXPECT_NEAR(sail.phaseFill, -5 * elapsed, 1e-4f);
  EXPECT_NEAR(sail.phaseOpen, -100 * elapsed, 1e-3f);
}

TEST(ClothTables, SampleInterpolatesAndHoldsTheLastEntry) {
  struct Case {
    bool lift;
    float deg, expected;
  } cases[] = {{true, 25, 1.45f}, {true, 150, 0}, {false, 95, 1.3f}, {true, 0, 0}, {true, 30, 1.6f},
               {false, 5, 0.055f}, {true, 99, 0.03f}, {true, -10, 0}, {false, -1, 0.01f}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lift ? "lift " : "drag ") << c.deg);
    EXPECT_NEAR(c.lift ? ClothMesh::Sample(ClothMesh::lift, c.deg) : ClothMesh::Sample(ClothMesh::drag, c.deg),
                c.expected, 1e-5f);
  }
}

class Cloth : public Sailing {
 protected:
  /// A cloth in the x-y plane: c1 at the origin, c2 up the mast (0, 2, 0), c3 out along the
  /// boom (2, 0, 0); held by a boat body.
  ClothMesh& Make(int subdiv, const Vector3& wind) {
    boat = &Body("Boat", {0, -1, 0});
    boat->SetMass(100);
    engine::Object& cloth = engine.CreateObject("Cloth");
    engine::Object& c1 = engine.CreateObject("C1");
    engine::Object& c2 = engine.CreateObject("C2");
    engine::Object& c3 = engine.CreateObject("C3");
    c2.GetTransform().SetPosition({0, 2, 0});
    c3.GetTransform().SetPosition({2, 0, 0});
    ClothMesh& m = cloth.AddComponent<ClothMesh>();
    m.SetC1(&c1);
    m.SetC2(&c2);
    m.SetC3(&c3);
    m.SetSubdiv(subdiv);
    m.SetC1fix(boat);
    m.SetWind(wind);
    m.OnFirstFrame();
    return m;
  }
  engine::RigidBody* boat = nullptr;
};

TEST_F(Cloth, SubdivisionThreeMakesSixNodesTwentyFourVerticesAndItsWeights) {
  ClothMesh& m = Make(3, {0, 0, 5});
  int nodes = 0;
  for (const auto& b : m.bodies) nodes += b ? 1 : 0;
  EXPECT_EQ(nodes, 6);
  EXPECT_EQ(m.vertices.size(), 24u);
  ASSERT_TRUE(m.mesh);
  EXPECT_EQ(m.mesh->Name(), "Sail");
  EXPECT_EQ(m.mesh->VertexCount(), 24u);
  EXPECT_EQ(m.mesh->Triangles().size(), 24u);
  EXPECT_EQ(m.mesh->Triangles()[23], 23);
  EXPECT_NEAR(m.weights[m.Index(2, 0)], 1.25f, 1e-6f);
  EXPECT_NEAR(m.weights[m.Index(2, 2)], 0.25f, 1e-6f);
  EXPECT_NEAR(m.weights[m.Index(1, 0)], 0.75f, 1e-6f);
  EXPECT_NEAR(m.weights[m.Index(0, 0)], 0.25f, 1e-6f);
  EXPECT_NEAR(m.weights[m.Index(2, 1)], 0.75f, 1e-6f);
  // Node positions: rows run up the mast, columns out toward the boom's end.
  ExpectNear(m.bodies[m.Index(1, 0)]->GetTransform().Position(), {0, 1, 0}, 1e-5f);
  ExpectNear(m.bodies[m.Index(1, 1)]->GetTransform().Position(), {1, 0, 0}, 1e-5f);
  ExpectNear(m.bodies[m.Index(2, 1)]->GetTransform().Position(), {1, 1, 0}, 1e-5f);
  engine::Object& n11 = m.bodies[m.Index(1, 1)]->GetObject();
  EXPECT_EQ(n11.Name(), std::to_string(m.Index(1, 1)));
  EXPECT_TRUE(n11.CompareTag("Target"));
  // Column 0 is held to the boat; with no c2fix the rest is free.
  int fixed = 0;
  for (const auto& b : m.bodies)
    if (b && b->GetObject().GetComponent<engine::FixedJoint>()) ++fixed;
  EXPECT_EQ(fixed, 3);
  // Springs: 9 structural (every neighbour pair) and 3 bending (every second node in line).
  int springs = 0;
  for (const auto& b : m.bodies)
    if (b) springs += static_cast<int>(b->GetObject().GetComponents<engine::SpringJoint>().size());
  EXPECT_EQ(springs, 9 + 3);
}

TEST_F(Cloth, EveryStepRewritesTheSameVerticesFromTheNodes) {
  ClothMesh& m = Make(3, {});
  const Vector3* storage = m.vertices.data();
  const Vector3* meshStorage = m.mesh->Vertices().data();
  engine::RigidBody* top = m.bodies[m.Index(2, 2)].Get();
  for (int i = 0; i < 5; ++i) m.PhysicsTick();
  EXPECT_EQ(m.vertices.size(), 24u);
  EXPECT_EQ(m.mesh->VertexCount(), 24u) << "nothing appended";
  EXPECT_EQ(m.vertices.data(), storage);
  EXPECT_EQ(m.mesh->Vertices().data(), meshStorage);
  top->GetTransform().SetPosition({2, 2, 1});
  m.PhysicsTick();
  bool found = false;
  for (const Vector3& v : m.mesh->Vertices()) found = found || (v - Vector3(2, 2, 1)).SqrMagnitude() < 1e-8f;
  EXPECT_TRUE(found) << "the moved node shows in the mesh";
}

TEST_F(Cloth, BendFollowsTheWindAgainstTheBoatsForward) {
  struct Case {
    Vector3 wind;
    float bend;
  } cases[] = {{{0, 0, 5}, 0}, {{0, 0, -5}, 0.5f}, {{5, 0, 0}, 0.4f}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.wind.x << " " << c.wind.z);
    ClothMesh& m = Make(3, c.wind);
    m.ApplyAeroDynamic(false);
    EXPECT_NEAR(m.bendWind, c.bend, 1e-5f);
  }
}

TEST_F(Cloth, PressureOfAWindStraightAtTheClothGoesMostlyToTheBoat) {
  // Wind along +z meets the cloth in the x-y plane head on: each of the three pressure triangles
  // (area 0.5, |n| = 1) gets (20 x 2 + 10 x 4) = 80 along +z; bendRun 0 keeps it straight.
  ClothMesh& m = Make(3, {0, 0, 2});
  const Vector3 total = m.ApplyAeroDynamic(false);
  ExpectNear(total, {0, 0, 3 * 80}, 1e-2f);
  engine.Step();  // the nodes join the world
  for (int i = 0; i < 3; ++i) m.PhysicsTick();
  engine.Step();
  EXPECT_GT(boat->Velocity().z, 0);
  EXPECT_GT(m.bodies[m.Index(2, 2)]->Velocity().z, 0);
}

TEST_F(Cloth, TheSmallestClothOfOneTriangleFeelsTheWind) {
  // Subdivision 2: the corners themselves, one pressure triangle of |n| = 4 head on.
  ClothMesh& m = Make(2, {0, 0, 2});
  EXPECT_EQ(m.vertices.size(), 6u);
  ExpectNear(m.ApplyAeroDynamic(false), {0, 0, 4 * 80}, 1e-2f);
}

TEST_F(Cloth, AnObliqueWindBendsThePressureAgainstItself) {
  // Wind at 45 degrees to the cloth (x-y plane) from behind: bendWind = lerp(0.4, 0, 0.707); each
  // triangle's force leans from the normal away from the wind's sideways part.
  ClothMesh& m = Make(3, {2, 0, 2});
  const Vector3 total = m.ApplyAeroDynamic(false);
  const float c = std::sqrt(0.5f), sp = std::sqrt(8.0f), bend = 0.4f * (1 - c);
  EXPECT_NEAR(m.bendWind, bend, 1e-5f);
  const Vector3 dir = (Vector3(0, 0, 1) - Vector3(c, 0, c) * bend).Normalized();
  ExpectNear(total, dir * (3 * (20 * sp + 10 * sp * sp) * c), 1e-2f);
  EXPECT_LT(total.x, 0);
}

TEST_F(Cloth, SettingsLoadThroughTheSceneLoader) {
  const char* scene = R"({"objects": [{"name": "Cloth", "components": [{"type": "ClothMesh", "fields": {
    "subdiv": 4, "springForce": 11, "damperForce": 2, "bendSpringForce": 12, "bendDamperForce": 3,
    "wind": [1, 2, 3], "pressureLinear": 21, "pressureSquare": 9, "falloffPower": 2, "refSpeed": 4,
    "transferToBoat": 0.5, "forwardDirection": [1, 0, 0], "bendClose": 0.6, "bendBeam": 0.3, "bendRun": 0.1}}]}]})";
  auto roots = engine::SceneFile::Load(scene, "cloth.json");
  ASSERT_EQ(roots.size(), 1u);
  ClothMesh* m = roots[0]->GetComponent<ClothMesh>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Subdiv(), 4);
  EXPECT_EQ(m->SpringForce(), 11);
  EXPECT_EQ(m->DamperForce(), 2);
  EXPECT_EQ(m->BendSpringForce(), 12);
  EXPECT_EQ(m->BendDamperForce(), 3);
  EXPECT_EQ(m->Wind(), Vector3(1, 2, 3));
  EXPECT_EQ(m->PressureLinear(), 21);
  EXPECT_EQ(m->PressureSquare(), 9);
  EXPECT_EQ(m->FalloffPower(), 2);
  EXPECT_EQ(m->RefSpeed(), 4);
  EXPECT_EQ(m->TransferToBoat(), 0.5f);
  EXPECT_EQ(m->ForwardDirection(), Vector3(1, 0, 0));
  EXPECT_EQ(m->BendClose(), 0.6f);
  EXPECT_EQ(m->BendBeam(), 0.3f);
  EXPECT_EQ(m->BendRun(), 0.1f);
  EXPECT_EQ(m->VertexCount(), 54);
}

}  // namespace

// The sail cloth on screen: its mesh built from the nodes is drawn where the cloth stands, and
// as the wind fills it the picture follows the nodes; a skinned sail's blend shape moves what
// it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "power/ClothMesh.h"
#include "tests/support/GlFixture.h"

namespace {

using namespace gltest;

float Difference(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

int Changed(const Texture2D& a, const Texture2D& b) {
  int n = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) n += Difference(a.GetPixel(x, y), b.GetPixel(x, y)) > 0.05f ? 1 : 0;
  return n;
}

TEST_F(GlScene, TheSailClothIsDrawnWhereItsNodesAreAndFollowsThemInTheWind) {
  Object& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetRotation(Quaternion::Euler(35, 30, 0));
  sun.AddComponent<Light>().SetType(LightType::Directional);
  // A boat body held still, the cloth's corners 8 in front of the camera.
  Object& boat = engine.CreateObject("Boat");
  boat.GetTransform().SetPosition({0, -2.5f, 8});
  boat.AddComponent<BoxCollider>().SetSize({2, 0.4f, 1});
  boat.AddComponent<RigidBody>().SetIsKinematic(true);
  Object& c1 = engine.CreateObject("C1");
  Object& c2 = engine.CreateObject("C2");
  Object& c3 = engine.CreateObject("C3");
  c1.GetTransform().SetPosition({-1.5f, -2, 8});
  c2.GetTransform().SetPosition({-1.5f, 2, 8});
  c3.GetTransform().SetPosition({1.5f, -2, 8});
  Object& cloth = engine.CreateObject("Cloth");
  ClothMesh& m = cloth.AddComponent<ClothMesh>();
  m.SetC1(&c1);
  m.SetC2(&c2);
  m.SetC3(&c3);
  m.SetC1fix(boat.GetComponent<RigidBody>());
  m.SetSpringForce(200);
  m.SetBendSpringForce(50);
  m.SetWind({0, 0, 0});
  auto material = Material::Make("Standard", "sail");
  material->SetMainColor(Color(0.95f, 0.92f, 0.8f));
  cloth.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  engine.Frame();  // the cloth's first frame builds its nodes and mesh
  ASSERT_TRUE(m.mesh);
  ASSERT_EQ(m.mesh->VertexCount(), 24u);
  auto still = renderer->RenderAndCapture();
  ASSERT_NE(still, nullptr);
  // Inside the cloth's triangle it covers the sky; outside it does not.
  EXPECT_GT(Difference(At(*still, {-0.8f, -1.2f, 8}), kSky), 0.1f) << "the cloth is on screen";
  EXPECT_LT(Difference(At(*still, {1.2f, 1.6f, 8}), kSky), 0.02f) << "beyond its long edge is sky";

  // A wind straight at it fills the cloth away from the camera; the picture follows the nodes.
  m.SetWind({0, 0, 6});
  for (int i = 0; i < 25; ++i) engine.Frame();
  const Vector3 moved = m.bodies[m.Index(2, 2)]->GetTransform().Position();
  EXPECT_GT(moved.z, 8.05f) << "the wind pushed the free corner";
  auto filled = renderer->RenderAndCapture();
  EXPECT_GT(Changed(*still, *filled), 20) << "the drawn cloth moved with its nodes";
}

}  // namespace

// A plate with an impact layer on screen: flat it shades evenly, a crack's dent shows where it
// was hit and nowhere else, and a reset brings back the flat picture pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "destruction/VoronoiTriangulate.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlFixture.h"

namespace {

using namespace gltest;

float Difference(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

TEST_F(GlScene, ADentedPlateShowsItsCrackAndAResetFlattensIt) {
  // A light from above left, so tilted cell faces shade differently from flat ones.
  Object& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetRotation(Quaternion::Euler(35, 30, 0));
  sun.AddComponent<Light>().SetType(LightType::Directional);

  // A 6 x 6 plate facing the camera (thin along z), 10 in front of it.
  Object& plate = engine.CreateObject("Plate");
  plate.SetActive(false);
  plate.AddComponent<BoxCollider>().SetSize({6, 6, 0.2f});
  plate.AddComponent<MeshFilter>();
  auto material = Material::Make("Standard", "plate");
  material->SetMainColor(Color(0.7f, 0.7f, 0.7f));
  plate.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  auto& layer = plate.AddComponent<VoronoiTriangulate>();
  layer.thicknessLocalAxis = ShatterAxis::Z;
  layer.depth = 0.6f;
  plate.SetActive(true);
  Random::Shared().InitState(99);
  engine.Frame();  // the layer's first frame builds the mesh
  ASSERT_TRUE(layer.mesh);

  auto flat = renderer->RenderAndCapture();
  const Vector3 hit(0, 0, -0.1f), far(-2.3f, -2.3f, -0.1f);
  const Color flatHit = At(*flat, hit), flatFar = At(*flat, far);
  ASSERT_GT(Difference(flatHit, kSky), 0.1f) << "the plate is on screen";
  EXPECT_LT(Difference(flatHit, flatFar), 0.02f) << "a flat plate shades evenly";

  // Two cracks at the centre, pushing the face away from the camera.
  layer.Deform(hit, {0, 0, -1});
  layer.Deform(hit, {0, 0, -1});
  auto dented = renderer->RenderAndCapture();
  int changedNear = 0;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy)
      if (Difference(At(*dented, hit + Vector3(0.15f * dx, 0.15f * dy, 0)), At(*flat, hit + Vector3(0.15f * dx, 0.15f * dy, 0))) > 0.05f)
        ++changedNear;
  EXPECT_GT(changedNear, 10) << "the dent shows around the hit";
  EXPECT_LT(Difference(At(*dented, far), flatFar), 0.01f) << "more than a unit away nothing moves";

  layer.ResetState(0);
  auto reset = renderer->RenderAndCapture();
  int differing = 0;
  for (int y = 0; y < kH; y += 4)
    for (int x = 0; x < kW; x += 4)
      if (Difference(reset->GetPixel(x, y), flat->GetPixel(x, y)) > 0.0f) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace

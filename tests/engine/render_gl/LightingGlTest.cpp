// Spot light cones and the shadow pass on the GL renderer: what a spot light lights, when the
// shadow pass runs, and the size of its map by quality level.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Light.h"
#include "tests/support/GlFixture.h"

using namespace engine;

namespace {

using namespace gltest;

TEST_F(GlScene, SpotLightLightsInsideItsConeOnly) {
  renderer->Settings().ambientLight = Color(0.2f, 0.2f, 0.2f);
  // A wall at z = 0 facing the camera, a 30-degree spot 5 units in front of it shining at it.
  Object& wall = engine.CreateObject("Wall");
  wall.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateQuad(14, 10));
  auto m = Material::Make("Standard", "Wall");
  m->SetMainColor(Color(0.5f, 0.5f, 0.5f));
  wall.AddComponent<MeshRenderer>().SetSharedMaterial(m);
  Object& lamp = engine.CreateObject("Lamp");
  lamp.GetTransform().SetPosition({0, 0, -5});
  Light& spot = lamp.AddComponent<Light>();
  spot.SetType(LightType::Spot);
  spot.SetSpotAngle(30);
  spot.SetRange(20);
  auto shot = renderer->RenderAndCapture();
  // The cone's edge is at 15 degrees off its axis: 5 tan 15 = 1.34 units from the centre.
  const float ambientOnly = 0.5f * 0.2f;
  struct Probe {
    Vector3 at;
    bool lit;
  } probes[] = {
      {{0, 0, 0}, true},      // on the axis
      {{0.9f, 0, 0}, true},   // 10 degrees off: inside the full-strength core
      {{0, -0.9f, 0}, true},
      {{1.7f, 0, 0}, false},  // 19 degrees off: outside
      {{0, 1.7f, 0}, false},
      {{4, 3, 0}, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "point " << p.at.x << "," << p.at.y);
    Color c = At(*shot, p.at);
    if (p.lit) {
      // Albedo times (ambient + light falling off with distance (1 - (d/range)^2)^2, d >= 5).
      float d = Vector3::Distance(p.at, {0, 0, -5});
      float r = d / 20.0f;
      float atten = (1 - r * r) * (1 - r * r) * (5.0f / d);  // the wall is turned from the light by 5/d
      ExpectColor(c, Color(1, 1, 1) * (0.5f * (0.2f + atten)), 0.05f);
    } else {
      ExpectColor(c, Color(ambientOnly, ambientOnly, ambientOnly), 0.02f);
    }
  }
  // Turned away, the spot lights nothing of the wall.
  lamp.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
  shot = renderer->RenderAndCapture();
  ExpectColor(At(*shot, {0, 0, 0}), Color(ambientOnly, ambientOnly, ambientOnly), 0.02f);
}

class Shadows : public GlScene {
 protected:
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    Object& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(45, 0, 0));  // down and toward +z
    Light& light = sun.AddComponent<Light>();
    light.SetType(LightType::Directional);
    light.SetShadows(LightShadows::Hard);
    Object& g = engine.CreateObject("Ground");
    g.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreatePlane(12, 12));
    ground = &g.AddComponent<MeshRenderer>();
    ground->SetSharedMaterial(Material::Make("Standard", "Ground"));
    caster = Box("Caster", {0, 0.5f, 0}, "Standard", Color::white(), 1.0f).GetComponent<MeshRenderer>();
    camera->GetTransform().SetPositionAndRotation({0, 12, 0}, Quaternion::Euler(90, 0, 0));
  }
  /// The ground in the box's shadow: dark with a shadow pass, lit without one.
  Color ShadowSpot(const Texture2D& shot) { return At(shot, {0, 0, 1.0f}); }
  MeshRenderer* ground = nullptr;
  MeshRenderer* caster = nullptr;
};

TEST_F(Shadows, DirectionalLightCastsShadow) {
  auto shot = renderer->RenderAndCapture();
  EXPECT_TRUE(renderer->LastFrame().cameras.at(0).shadows);
  float lit = 0.2f + std::sqrt(0.5f);
  ExpectColor(At(*shot, {2.5f, 0, 1.0f}), Color(lit, lit, lit), 0.06f);
  ExpectColor(ShadowSpot(*shot), Color(0.2f, 0.2f, 0.2f), 0.06f);
}

TEST_F(Shadows, MapSizeFollowsTheQualitySetting) {
  EXPECT_EQ(renderer->GetShadowQuality(), ShadowQuality::High);
  const float lit = 0.2f + std::sqrt(0.5f);
  struct Case {
    ShadowQuality quality;
    int size;
  } cases[] = {{ShadowQuality::Low, 512}, {ShadowQuality::Medium, 1024}, {ShadowQuality::High, 2048},
               {ShadowQuality::Low, 512}, {ShadowQuality::Off, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << static_cast<int>(c.quality));
    renderer->SetShadowQuality(c.quality);
    long long before = renderer->ShadowPassCount();
    auto shot = renderer->RenderAndCapture();
    const CameraRecord& rec = renderer->LastFrame().cameras.at(0);
    EXPECT_EQ(rec.shadowMapSize, c.size);
    EXPECT_EQ(rec.shadows, c.size > 0);
    EXPECT_EQ(renderer->ShadowPassCount() - before, c.size > 0 ? 1 : 0);
    if (c.size > 0) {
      EXPECT_EQ(renderer->Device().ShadowMapSize(), c.size);
      ExpectColor(ShadowSpot(*shot), Color(0.2f, 0.2f, 0.2f), 0.06f);
    } else {
      ExpectColor(ShadowSpot(*shot), Color(lit, lit, lit), 0.06f);
    }
  }
}

TEST_F(Shadows, FrameWithoutCastersSkipsThePass) {
  caster->SetCastShadows(false);
  ground->SetCastShadows(false);
  long long before = renderer->ShadowPassCount();
  renderer->RenderAndCapture();
  EXPECT_EQ(renderer->ShadowPassCount(), before);
  EXPECT_FALSE(renderer->LastFrame().cameras.at(0).shadows);
  EXPECT_EQ(renderer->LastFrame().cameras.at(0).shadowMapSize, 0);
  // One caster is enough to bring the pass back.
  caster->SetCastShadows(true);
  renderer->RenderAndCapture();
  EXPECT_EQ(renderer->ShadowPassCount(), before + 1);
  // A light without shadows asks for no pass either.
  engine.FindObject("Sun")->GetComponent<Light>()->SetShadows(LightShadows::None);
  renderer->RenderAndCapture();
  EXPECT_EQ(renderer->ShadowPassCount(), before + 1);
}

}  // namespace

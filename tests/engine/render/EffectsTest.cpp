// Particles (CPU simulation and control), line ribbons, sprites and fog factors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

class Effects : public testing::Test {
 protected:
  Engine engine;
};

TEST_F(Effects, ParticlesEmitPlayStopAndClear) {
  Object& o = engine.CreateObject("Sparks");
  auto& ps = o.AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps.IsPlaying());  // plays on awake
  ps.Stop(true);
  EXPECT_FALSE(ps.IsPlaying());
  ps.SetMaxParticles(30);
  ps.Emit(20, Color::red());
  EXPECT_EQ(ps.ParticleCount(), 20);
  for (auto& p : ps.Particles()) EXPECT_EQ(p.color, Color::red());
  ps.Emit(20);  // capped at the maximum
  EXPECT_EQ(ps.ParticleCount(), 30);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0);

  // Particles fly along forward at the start speed, fall with gravity and die at their lifetime.
  EmitParams one;
  one.velocity = Vector3(0, 0, 2);
  one.startLifetime = 1.0f;
  ps.SetGravityModifier(1.0f);
  ps.Emit(one, 1);
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.ParticleCount(), 1);
  EXPECT_NEAR(ps.Particles()[0].position.z, 1.0f, 1e-5f);
  EXPECT_LT(ps.Particles()[0].position.y, 0.0f);
  ps.Simulate(0.6f);
  EXPECT_EQ(ps.ParticleCount(), 0);

  // Playing emits at the rate; stopping keeps the living ones unless asked to clear.
  ps.SetEmissionRate(10);
  ps.SetStartLifetime(10);
  ps.Play();
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.ParticleCount(), 10);
  ps.Stop();
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.ParticleCount(), 10);
  ps.Stop(true);
  EXPECT_EQ(ps.ParticleCount(), 0);
  // A non-looping system stops by itself after its duration; the engine's frames drive it.
  ps.SetLooping(false);
  ps.SetDuration(0.1f);
  ps.Play();
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_GT(ps.ParticleCount(), 0);
}

TEST_F(Effects, ParticleDirectionsStayInTheCone) {
  Object& o = engine.CreateObject("Jet");
  o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward is +x
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.SetShapeAngle(30);
  ps.SetStartSpeed(3);
  ps.Emit(200);
  for (auto& p : ps.Particles()) {
    EXPECT_NEAR(p.velocity.Magnitude(), 3.0f, 1e-4f);
    EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right()), 30.01f);
  }
}

TEST_F(Effects, LineRibbonFacesTheCamera) {
  Object& co = engine.CreateObject("Cam");
  co.GetTransform().SetPosition({0, 0, -10});
  Camera& cam = co.AddComponent<Camera>();
  Object& lo = engine.CreateObject("Line");
  lo.GetTransform().SetPosition({0, 5, 0});
  auto& line = lo.AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, {-1, 0, 0});
  line.SetPosition(1, {0, 0, 0});
  line.SetPosition(2, {1, 0, 0});
  line.SetPosition(7, {9, 9, 9});  // ignored
  line.SetStartWidth(0.2f);
  line.SetEndWidth(0.6f);
  line.SetStartColor(Color::red());
  line.SetEndColor(Color::blue());
  line.SetUseWorldSpace(false);
  Matrix4x4 model;
  const Mesh* m = line.PrepareDraw(cam, model);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->VertexCount(), 6u);
  // Widths grow from start to end, across the line and in the camera's plane; points are local.
  EXPECT_NEAR((m->Vertices()[0] - m->Vertices()[1]).Magnitude(), 0.2f, 1e-5f);
  EXPECT_NEAR((m->Vertices()[4] - m->Vertices()[5]).Magnitude(), 0.6f, 1e-5f);
  Vector3 side = m->Vertices()[1] - m->Vertices()[0];
  EXPECT_NEAR(Vector3::Dot(side, Vector3(0, 0, -10) - Vector3(-1, 5, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(side.x, 0.0f, 1e-5f);
  EXPECT_NEAR((m->Vertices()[2] + m->Vertices()[3]).y * 0.5f, 5.0f, 1e-5f);
  EXPECT_EQ(m->Colors()[5], Color::blue());
  EXPECT_EQ(m->Triangles().size(), 12u);
  EXPECT_TRUE(line.WorldBounds().Contains({1, 5, 0}));
  line.SetPositionCount(1);
  EXPECT_EQ(line.PrepareDraw(cam, model), nullptr);
}

TEST_F(Effects, SpriteQuadFromTextureRectangle) {
  Object& o = engine.CreateObject("Icon");
  auto& sr = o.AddComponent<SpriteRenderer>();
  auto tex = Texture2D::Create(64, 32);
  sr.SetSprite(Sprite::Create(tex, Rect(32, 0, 32, 32), {0.5f, 0}, 32));
  sr.SetFlipX(true);
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  Matrix4x4 model;
  const Mesh* m = sr.PrepareDraw(cam, model);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetBounds().min(), Vector3(-0.5f, 0, 0));
  EXPECT_EQ(m->GetBounds().max(), Vector3(0.5f, 1, 0));
  EXPECT_EQ(m->UV()[0], Vector2(1, 0));  // mirrored: the left edge samples the right of the rect
  EXPECT_EQ(m->UV()[2], Vector2(0.5f, 1));
  EXPECT_EQ(sr.MainTextureOverride(), tex.get());
}

TEST(Fog, FactorsPerMode) {
  RenderSettings s;
  EXPECT_EQ(s.FogFactor(100), 1.0f);  // fog off
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 10;
  s.fogEndDistance = 30;
  EXPECT_EQ(s.FogFactor(5), 1.0f);
  EXPECT_FLOAT_EQ(s.FogFactor(20), 0.5f);
  EXPECT_EQ(s.FogFactor(40), 0.0f);
  s.fogMode = FogMode::Exponential;
  s.fogDensity = 0.1f;
  EXPECT_FLOAT_EQ(s.FogFactor(10), std::exp(-1.0f));
  s.fogMode = FogMode::ExponentialSquared;
  EXPECT_FLOAT_EQ(s.FogFactor(10), std::exp(-1.0f));
  EXPECT_FLOAT_EQ(s.FogFactor(20), std::exp(-4.0f));
}

}  // namespace

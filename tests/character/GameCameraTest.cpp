// The game camera's far-culled layer and the shift of its projection centre, and the water
// sensor's list of bodies.
#include <gtest/gtest.h>

#include "character/GameCamera.h"
#include "character/MenuCameraEffects.h"
#include "character/WaterSensor.h"
#include "tests/character/WaterFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace {

TEST(GameCamera, CullsLayerTwentyFourAtSixtyAndShiftsTheCentreWhenAsked) {
  engine::Engine engine;
  MenuCameraEffects::ResetStatics();
  engine::Object& o = engine.CreateObject("Camera");
  engine::Camera& cam = o.AddComponent<engine::Camera>();
  GameCamera& game = o.AddComponent<GameCamera>();
  for (int layer = 0; layer < 32; ++layer) {
    EXPECT_FLOAT_EQ(cam.LayerCullDistances()[static_cast<size_t>(layer)], layer == 24 ? 60.0f : 0.0f) << layer;
  }

  const engine::Matrix4x4 standard = cam.StandardProjectionMatrix();
  game.ApplyCameraOffset();  // no director: the standard projection
  EXPECT_FALSE(cam.HasCustomProjection());

  MenuCameraEffects& effects = engine.CreateObject("Effects").AddComponent<MenuCameraEffects>();
  MenuCameraEffects::instance = &effects;
  effects.cameraCenter = {0.25f, -0.1f};
  game.OnCameraPreCull(cam);
  const engine::Matrix4x4 shifted = cam.ProjectionMatrix();
  EXPECT_FLOAT_EQ(shifted(0, 2), 0.25f);
  EXPECT_FLOAT_EQ(shifted(1, 2), -0.1f);
  EXPECT_FLOAT_EQ(cam.NonJitteredProjectionMatrix()(0, 2), 0.25f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (c == 2 && r <= 1) continue;
      EXPECT_FLOAT_EQ(shifted(r, c), standard(r, c)) << r << "," << c;
    }
  }

  effects.cameraCenter = {};
  game.OnCameraPreCull(cam);
  EXPECT_FALSE(cam.HasCustomProjection());
  MenuCameraEffects::ResetStatics();
}

TEST(WaterSensor, KeepsTheBodiesInTheOrderEnteredAndTheFirstAsItsBody) {
  engine::Engine engine;
  WaterSensor& s = engine.CreateObject("Rig").AddComponent<WaterSensor>();
  auto& a = engine.CreateObject("PoolA").AddComponent<water_test::FlatWater>();
  auto& b = engine.CreateObject("PoolB").AddComponent<water_test::FlatWater>();
  s.OnEnterBody(&a);
  s.OnEnterBody(&b);
  EXPECT_EQ(s.waterBody.Get(), &a);
  s.OnLeaveBody(&a);
  EXPECT_EQ(s.waterBody.Get(), &b);
  s.OnLeaveBody(&b);
  EXPECT_EQ(s.waterBody.Get(), nullptr);
  EXPECT_TRUE(s.waterBodies.empty());
}

}  // namespace

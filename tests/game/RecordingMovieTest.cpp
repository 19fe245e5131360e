// The scripted movie: the camera placed at a marker during its time, an eased glide between two
// markers, the camera left where it was after the last one, and the screenshot key's files.
#include <gtest/gtest.h>

#include <filesystem>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/RecordingMovie.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

class Movie : public testing::Test {
 protected:
  void SetUp() override {
    engine::Object& camObject = engine.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camera = &camObject.AddComponent<engine::Camera>();
    engine::Object& movieObject = engine.CreateObject("Movie");
    movie = &movieObject.AddComponent<RecordingMovie>();
    a = &Marker("A", {0, 0, 0}, 0.0f, 1.0f, 10.0f);
    b = &Marker("B", {10, 0, 0}, 3.0f, 4.0f, 20.0f);
    engine.Frame();  // first frame: markers and camera found
  }
  RecordingMovieCamera& Marker(const char* name, Vector3 at, float start, float end, float dist) {
    engine::Object& o = engine.CreateObject(name, &movie->GetObject());
    o.GetTransform().SetPosition(at);
    auto& m = o.AddComponent<RecordingMovieCamera>();
    m.startTime = start;
    m.endTime = end;
    m.dist = dist;
    return m;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  RecordingMovie* movie = nullptr;
  RecordingMovieCamera* a = nullptr;
  RecordingMovieCamera* b = nullptr;
};

TEST_F(Movie, PlacesGlidesAndStaysAfterTheLastMarker) {
  ASSERT_EQ(movie->cameraPositions.size(), 2u);
  ASSERT_EQ(movie->playerCam, camera);
  b->ortographicsSize = 9;
  movie->Tick({.start = true}, 100.0);
  EXPECT_TRUE(camera->Orthographic());
  struct Case {
    double at;
    Vector3 position;
  };
  // Forward is +z: the camera stands `dist` behind the marker.
  const Case cases[] = {
      {101.0, {0, 0, -10}},   // A's last moment still places it
      {100.5, {0, 0, -10}},   // at marker A
      {102.0, {5, 0, -15}},   // halfway between A's end and B's start: exactly halfway
      {101.5, {1.25f, 0, -11.25f}},  // a quarter of the way, eased in: 1/8
      {103.5, {10, 0, -20}},  // at marker B
      {110.0, {10, 0, -20}},  // after the last marker: where it was last placed
  };
  for (const Case& c : cases) {
    movie->Tick({}, c.at);
    SCOPED_TRACE(c.at);
    ExpectNear(camera->GetTransform().Position(), c.position, 1e-4f);
    if (c.at == 102.0) {
      EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.0f) << "the size glides too";
    }
  }
}

TEST_F(Movie, StartingTakesTheCameraFromThePlayerAndHidesTheFigure) {
  engine::Object& rigObject = engine.CreateObject("Rig");
  auto& rig = rigObject.AddComponent<CameraController3>();
  camera->GetObject().SetParent(&rigObject);
  engine::Object& figureObject = engine.CreateObject("Figure");
  figureObject.AddComponent<Floppet>();
  movie->startOffset = 90;  // 1.5 s in
  movie->disableFloppet = true;
  movie->Tick({.start = true}, 0.0);
  EXPECT_FALSE(rig.Enabled()) << "the player camera's controller lets go";
  EXPECT_FALSE(figureObject.ActiveSelf());
  EXPECT_EQ(movie->currentFrame, 91);
}

TEST_F(Movie, TheShotKeyWritesAScreenshotOrNumberedFrames) {
  floppet_test::TempFolder folder;
  movie->folder = folder.Path().string();
  auto renderer = engine::RenderSystem::CreateHeadless();
  engine.AddSystem(renderer.get());
  movie->Tick({.shot = true}, 0.0);
  engine.Frame();
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Screenshot.png"));

  movie->recordedAnimation = &movie->GetObject().AddComponent<engine::Animator>();
  for (int i = 0; i < 2; ++i) {
    movie->Tick({.shot = true}, 0.0);
    engine.Frame();
  }
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "CaptureA00.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "CaptureA01.png"));
  EXPECT_EQ(movie->animationFrame, 2);
  EXPECT_EQ(movie->fileFrame, 2);
  engine.RemoveSystem(renderer.get());
}

}  // namespace

// A red video on a real (virtual) display: the video component's texture shown by a RawImage on
// an overlay canvas and by an unlit material on a quad in the scene, from one player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/media/VideoTexture.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/media/TestVideo.h"
#include "tests/support/GlFixture.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// The sample points below are worked out in pixels from this size, with the window's centre at
// (160, 120).
constexpr int kW = 320, kH = 240;

// The margins absorb what lossy video coding and the YUV conversion do to pure red, yet the blue
// background (0.2, 0.4, 0.9) fails all three tests.
bool IsRed(const Color& c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; }

TEST(VideoOnScreen, RedVideoShowsInARawImageAndOnAMaterial) {
  Log::SetEcho(false);
  if (!floppet_test::HaveVideoTool()) GTEST_SKIP() << "ffmpeg tool not installed";
  floppet_test::TempFolder dir;
  auto file = dir.Path() / "RedToneVideo.mp4";
  ASSERT_TRUE(floppet_test::MakeRedToneVideo(file));

  Engine engine;
  gltest::GlWindow window;
  window.Open(engine, {.title = "video", .width = kW, .height = kH, .background = Color{0.2f, 0.4f, 0.9f, 1}});
  // A skip raised inside Open only returns from Open, so the test has to leave by itself before it
  // dereferences the renderer and camera.
  if (IsSkipped()) return;
  RenderSystem& renderer = *window.renderer;
  Camera& camera = *window.camera;

  VideoTexture& video = engine.CreateObject("Video").AddComponent<VideoTexture>();
  video.SetUrl(file);

  // Left: a quad in the scene with the video as its material's texture.
  Object& screen = engine.CreateObject("Screen");
  screen.GetTransform().SetPosition({-2, 0, 0});
  screen.GetTransform().SetLocalScale({2, 2, 2});
  screen.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateQuad());
  auto material = Material::Make("Unlit/Texture", "Video");
  // The texture can be handed out before anything is decoded: the component keeps showing its
  // video in this same object, so the material and the raw image need no update later.
  material->SetMainTexture(video.Texture());
  screen.AddComponent<MeshRenderer>().SetSharedMaterial(material);

  // Right: a raw image on an overlay canvas.
  Object& canvasObject = engine.CreateObject("Canvas");
  canvasObject.SetLayer(Canvas::kUiLayer);
  canvasObject.AddComponent<Canvas>();
  Object& imageObject = engine.CreateObject("Picture", &canvasObject);
  RectTransform& rect = RectOf(imageObject);
  // Centred 80 right of the middle, the image covers x 200 to 280 and y 90 to 150.
  rect.SetSizeDelta({80, 60});
  rect.SetAnchoredPosition({80, 0});
  RawImage& image = imageObject.AddComponent<RawImage>();
  image.SetTexture(video.Texture());

  video.Play();
  // Play was called without Prepare, so the start arrives through the main thread queue, which has
  // to be polled for it.
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return video.IsPlaying(); }, 10.0));
  {
    LeakCheckPause pause;  // the driver compiles its programs at the first draws
    for (int i = 0; i < 5; ++i) {
      engine.Frame();
      Canvas::ForceUpdateCanvases();
      renderer.RenderFrame();
    }
  }
  // Stops here if no picture was decoded, so that a colour failure below points at drawing and not
  // at the video.
  ASSERT_GT(video.FramesUploaded(), 0);
  std::shared_ptr<Texture2D> shot = renderer.RenderAndCapture();
  ASSERT_TRUE(shot);
  if (const char* out = std::getenv("FLOPPET_SHOT")) {
    auto png = shot->EncodeToPNG();
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Projecting the quad's centre through the camera keeps this check independent of where the
  // camera stands.
  Vector3 quad = camera.WorldToScreenPoint({-2, 0, 0});
  EXPECT_TRUE(IsRed(shot->GetPixel(static_cast<int>(quad.x), static_cast<int>(quad.y)))) << "the material";
  EXPECT_TRUE(IsRed(shot->GetPixel(kW / 2 + 80, kH / 2))) << "the raw image";
  // This is (205, 145), 5 pixels inside the left and top edges, so it fails if the image is drawn
  // too small or shifted.
  EXPECT_TRUE(IsRed(shot->GetPixel(kW / 2 + 80 - 35, kH / 2 + 25))) << "the raw image's corner";
  // The points are (180, 120), 20 pixels left of the image, and (240, 165), 15 above it: an
  // oversized image would turn them red.
  Color between = shot->GetPixel(kW / 2 + 20, kH / 2), above = shot->GetPixel(kW / 2 + 80, kH / 2 + 45);
  EXPECT_GT(between.b, 0.8f) << "the background between them";
  EXPECT_GT(above.b, 0.8f) << "the background above the image";

  MainThreadQueue::Instance().Clear();
}

}  // namespace

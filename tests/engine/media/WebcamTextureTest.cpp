// The webcam component on a machine without a camera (as on CI): opening fails cleanly, the
// frame loop goes on, and the texture it handed out stays usable.
#include "engine/media/WebcamTexture.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Webcam.h"
#include "engine/scene/Engine.h"

using namespace engine;

TEST(WebcamTexture, WithoutACameraPlayFailsAndTheTextureStays) {
  if (!Webcam::Devices().empty()) GTEST_SKIP() << "this machine has a camera";
  Log::SetEcho(false);
  Engine scene;
  auto& cam = scene.CreateObject("webcam").AddComponent<WebcamTexture>();
  cam.SetDeviceIndex(-3);
  EXPECT_EQ(cam.DeviceIndex(), 0);
  cam.SetRequestedSize(0, 720);
  EXPECT_EQ(cam.RequestedWidth(), 1);
  std::shared_ptr<Texture2D> texture = cam.Texture();
  EXPECT_FALSE(cam.Play());
  EXPECT_FALSE(cam.IsPlaying());
  for (int i = 0; i < 3; ++i) scene.Frame();
  EXPECT_FALSE(cam.DidUpdateThisFrame());
  EXPECT_EQ(cam.FramesUploaded(), 0);
  EXPECT_EQ(cam.Texture(), texture);
  EXPECT_EQ(texture->Width(), 1);
  EXPECT_EQ(texture->Format(), TextureFormat::RGB24);
  cam.Stop();
}

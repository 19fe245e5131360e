/*
 * Polls a camera once per tick and copies each new picture into one long-lived texture, going
 * through the reusable rows_ buffer. Play and Stop only open and close the device; FrameTick
 * uploads nothing while it is closed.
 */
#include "engine/media/WebcamTexture.h"

#include <algorithm>

#include "engine/media/ImageUpload.h"
#include "engine/platform/Webcam.h"

namespace engine {

WebcamTexture::WebcamTexture()
    : webcam_(std::make_unique<Webcam>()), texture_(Texture2D::Create(1, 1, TextureFormat::RGB24, false)) {
  texture_->SetName("WebcamTexture");
  texture_->SetWrapMode(TextureWrapMode::Clamp);
  texture_->Apply(false);
}

WebcamTexture::~WebcamTexture() { Stop(); }

void WebcamTexture::SetRequestedSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

bool WebcamTexture::IsPlaying() const { return webcam_->IsOpen(); }

std::string WebcamTexture::OpenDeviceName() const { return webcam_->IsOpen() ? webcam_->Device().name : std::string(); }

bool WebcamTexture::Play() {
  if (webcam_->IsOpen()) return true;
  return webcam_->Open(deviceIndex_, deviceName_, width_, height_);
}

void WebcamTexture::Stop() {
  webcam_->Close();
  updated_ = false;
}

void WebcamTexture::FrameTick() {
  // Cleared before the early return, so the flag lasts one tick even when the camera is closed or
  // has nothing new.
  updated_ = false;
  if (!webcam_->IsOpen() || !webcam_->Update()) return;
  if (UploadImage(webcam_->CurrentFrame(), *texture_, rows_)) {
    updated_ = true;
    ++framesUploaded_;
  }
}

void WebcamTexture::OnDestroyed() { Stop(); }

}  // namespace engine

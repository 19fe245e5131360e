#pragma once
// The live webcam picture as a texture. Play() opens the chosen camera (a device name first,
// then an index, then the first camera); every frame the newest captured picture is copied into
// Texture() (one Texture2D for the component's life, resized to the camera's pictures). With no
// camera, Play() answers false, the failure is logged once by the webcam layer, and the texture
// stays as it was. Main thread only; the capture runs on the webcam's own thread.
// Webcam.h stays out of this header: its picture type shares the name of the UI's Picture widget.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Webcam;

class WebcamTexture : public Component {
 public:
  WebcamTexture();
  ~WebcamTexture() override;

  /// The camera to open: by name when one has it, else by index among Webcam::Devices().
  void SetDeviceName(std::string name) { deviceName_ = std::move(name); }
  const std::string& DeviceName() const { return deviceName_; }
  void SetDeviceIndex(int index) { deviceIndex_ = index < 0 ? 0 : index; }
  int DeviceIndex() const { return deviceIndex_; }
  /// The picture size to ask for, in pixels (the driver may give another); at least 1.
  void SetRequestedSize(int width, int height);
  int RequestedWidth() const { return width_; }
  int RequestedHeight() const { return height_; }

  /// Opens the camera and starts capturing; false when no camera could be opened.
  bool Play();
  /// Stops capturing and closes the camera; the texture keeps the last picture.
  void Stop();
  bool IsPlaying() const;
  /// The name of the camera in use while playing (empty before).
  std::string OpenDeviceName() const;

  /// Black 1x1 until the first picture, then the camera's pictures (RGB24, no mipmaps, clamped).
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  /// True when this frame brought a new picture.
  bool DidUpdateThisFrame() const { return updated_; }
  int64_t FramesUploaded() const { return framesUploaded_; }

  void FrameTick() override;
  void OnDestroyed() override;

 private:
  std::unique_ptr<Webcam> webcam_;
  std::shared_ptr<Texture2D> texture_;
  std::string deviceName_;
  int deviceIndex_ = 0;
  int width_ = 640, height_ = 480;
  bool updated_ = false;
  int64_t framesUploaded_ = 0;
  std::vector<uint8_t> rows_;
};

}  // namespace engine

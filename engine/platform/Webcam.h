#pragma once
// Webcam capture through Video4Linux2. A capture thread keeps the newest picture; the main thread
// takes it with `Update()` into `CurrentFrame()` (RGB24, for the renderer to upload). Without a
// capture device, `Open` fails with a "no device" log line and the game goes on without a camera.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/Picture.h"

namespace engine {

struct WebcamDevice {
  std::string name;
  std::filesystem::path path;
};

class Webcam {
 public:
  Webcam() = default;
  ~Webcam();
  Webcam(const Webcam&) = delete;
  Webcam& operator=(const Webcam&) = delete;

  /// The capture devices present now (/dev/video*), in device-number order.
  static std::vector<WebcamDevice> Devices();

  /// Opens the device called `name` when there is one, else the one at `index`, else the first,
  /// asking for `width` x `height` (the driver may pick another size), and starts capturing.
  bool Open(int index, std::string_view name = {}, int width = 640, int height = 480);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const WebcamDevice& Device() const { return device_; }

  /// Takes the newest captured picture, if a new one came; true when `CurrentFrame()` changed.
  bool Update();
  const Picture& CurrentFrame() const { return frame_; }

  /// Packed 4:2:2 YUV (Y0 U Y1 V) to RGB24, video-range BT.601.
  static void YuyvToRgb(const uint8_t* src, int width, int height, size_t stride, Picture& out);

 private:
  void CaptureMain();
  int fd_ = -1;
  uint32_t pixelFormat_ = 0;
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  WebcamDevice device_;
  std::vector<std::pair<void*, size_t>> buffers_;
  std::atomic<bool> stop_{false};
  std::thread capture_;
  std::mutex mutex_;
  Picture latest_;
  bool fresh_ = false;
  Picture frame_;
};

}  // namespace engine

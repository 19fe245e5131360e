#include "engine/platform/Webcam.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"

namespace engine {
namespace {

int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ::ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}

bool IsCaptureDevice(int fd, std::string* name) {
  v4l2_capability cap{};
  if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
  uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
  if (name) *name = reinterpret_cast<const char*>(cap.card);
  return true;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

Webcam::~Webcam() { Close(); }

std::vector<WebcamDevice> Webcam::Devices() {
  std::vector<std::pair<int, WebcamDevice>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    std::string file = entry.path().filename().string();
    if (file.rfind("video", 0) != 0) continue;
    std::string number = file.substr(5);
    if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) continue;
    int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    std::string name;
    if (IsCaptureDevice(fd, &name)) found.push_back({std::stoi(number), WebcamDevice{name, entry.path()}});
    ::close(fd);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WebcamDevice> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

bool Webcam::Open(int index, std::string_view name, int width, int height) {
  Close();
  auto devices = Devices();
  if (devices.empty()) {
    Log::Info("[Webcam] no device");
    return false;
  }
  auto it = std::find_if(devices.begin(), devices.end(), [&](const WebcamDevice& d) { return !name.empty() && d.name == name; });
  if (it == devices.end()) it = (index >= 0 && static_cast<size_t>(index) < devices.size()) ? devices.begin() + index : devices.begin();
  device_ = *it;
  fd_ = ::open(device_.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    Log::Warning("[Webcam] cannot open " + device_.path.string() + ": " + std::strerror(errno));
    return false;
  }
  auto fail = [&](const std::string& why) {
    Log::Warning("[Webcam] " + device_.name + ": " + why);
    Close();
    return false;
  };
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<uint32_t>(std::max(1, width));
  fmt.fmt.pix.height = static_cast<uint32_t>(std::max(1, height));
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  bool ok = false;
  for (uint32_t pf : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
    fmt.fmt.pix.pixelformat = pf;
    if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == pf) {
      ok = true;
      break;
    }
  }
  if (!ok) return fail("offers neither YUYV nor MJPEG pictures");
  pixelFormat_ = fmt.fmt.pix.pixelformat;
  width_ = static_cast<int>(fmt.fmt.pix.width);
  height_ = static_cast<int>(fmt.fmt.pix.height);
  stride_ = fmt.fmt.pix.bytesperline ? fmt.fmt.pix.bytesperline : static_cast<size_t>(width_) * 2;
  if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) return fail("unusable picture size");

  v4l2_requestbuffers req{};
  req.count = 4;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  if (Ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) return fail("no capture buffers");
  for (uint32_t i = 0; i < req.count; ++i) {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    buf.index = i;
    if (Ioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) return fail("cannot query a buffer");
    void* p = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
    if (p == MAP_FAILED) return fail("cannot map a buffer");
    buffers_.push_back({p, buf.length});
    if (Ioctl(fd_, VIDIOC_QBUF, &buf) != 0) return fail("cannot queue a buffer");
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return fail("cannot start streaming");
  stop_ = false;
  capture_ = std::thread([this] { CaptureMain(); });
  Log::Info("[Webcam] opened " + device_.name + " at " + std::to_string(width_) + "x" + std::to_string(height_));
  return true;
}

void Webcam::Close() {
  if (capture_.joinable()) {
    stop_ = true;
    capture_.join();
  }
  if (fd_ >= 0) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Ioctl(fd_, VIDIOC_STREAMOFF, &type);
  }
  for (auto& [p, len] : buffers_) ::munmap(p, len);
  buffers_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Webcam::CaptureMain() {
  Picture picture;
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_DQBUF, &buf) != 0) {
      if (errno == EAGAIN) continue;
      Log::Warning("[Webcam] capture stopped: " + std::string(std::strerror(errno)));
      return;
    }
    const auto* data = static_cast<const uint8_t*>(buffers_[buf.index].first);
    size_t used = std::min<size_t>(buf.bytesused, buffers_[buf.index].second);
    bool got = false;
    if (pixelFormat_ == V4L2_PIX_FMT_YUYV && used >= stride_ * static_cast<size_t>(height_)) {
      YuyvToRgb(data, width_, height_, stride_, picture);
      got = true;
    } else if (pixelFormat_ == V4L2_PIX_FMT_MJPEG) {
      if (auto img = ImageCodec::DecodeJpeg({data, used})) {
        picture = std::move(*img);
        got = true;
      }
    }
    Ioctl(fd_, VIDIOC_QBUF, &buf);
    if (got) {
      std::lock_guard lock(mutex_);
      std::swap(latest_, picture);
      fresh_ = true;
    }
  }
}

bool Webcam::Update() {
  std::lock_guard lock(mutex_);
  if (!fresh_) return false;
  std::swap(frame_, latest_);
  fresh_ = false;
  return true;
}

void Webcam::YuyvToRgb(const uint8_t* src, int width, int height, size_t stride, Picture& out) {
  if (out.width != width || out.height != height || out.format != PixelFormat::RGB24)
    out = Picture(width, height, PixelFormat::RGB24);
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = src + stride * static_cast<size_t>(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < width; ++x) {
      int yy = s[(x & ~1) * 2 + (x & 1) * 2] - 16;
      int u = s[(x & ~1) * 2 + 1] - 128;
      int v = s[(x & ~1) * 2 + 3] - 128;
      int c = 298 * yy;
      d[3 * x + 0] = Clamp((c + 409 * v + 128) >> 8);
      d[3 * x + 1] = Clamp((c - 100 * u - 208 * v + 128) >> 8);
      d[3 * x + 2] = Clamp((c + 516 * u + 128) >> 8);
    }
  }
}

}  // namespace engine

/*
 * Keeps the pixels of 2D textures in CPU memory and ties textures and render targets to their
 * device copies. Edits change pixels_ and raise version_, by which the device notices that its
 * copy is out of date; Apply raises it too and can upload at once. Render textures hold no CPU
 * pixels: Create makes their device copy, and ReadPixels brings the active target's content back
 * into a 2D texture. After Destroy, GetPixel and SetPixel throw.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Adding 0.5 rounds to the nearest step, since the cast cuts off: 0.5 gives 127.5 + 0.5 = 128.
// Clamping first keeps the result within 0..255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
uint16_t ToNibble(float v) { return static_cast<uint16_t>(Mathf::Clamp01(v) * 15.0f + 0.5f); }

// Brings a texel index into 0..n-1. n must be at least 1, because the remainders divide by it.
int Wrap(int i, int n, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp:
      return std::clamp(i, 0, n - 1);
    case TextureWrapMode::Mirror: {
      int period = 2 * n;
      // A C++ remainder keeps the sign of i, so the period is added and the remainder taken again.
      // With n = 4, i = -1 gives k = 7 and texel 0, and i = 4 gives k = 4 and texel 3: the edge
      // texel appears twice at the fold.
      int k = ((i % period) + period) % period;
      return k < n ? k : period - 1 - k;
    }
    case TextureWrapMode::Repeat:
    default:
      return ((i % n) + n) % n;
  }
}

}  // namespace

// A virtual call in this destructor would no longer reach the derived class, so the kind is named
// outright. RenderTexture's own destructor has already released its copy by then.
Texture::~Texture() { ReleaseGpuResource(gpu_, GpuKind::Texture); }

void Texture::ReleaseGpu() {
  ReleaseGpuResource(gpu_, IsRenderTexture() ? GpuKind::RenderTexture : GpuKind::Texture);
}

void Texture::Destroy() {
  ReleaseGpu();
  destroyed_ = true;
}

// --- Texture2D ---

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipmaps) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->Reinitialize(width, height, format, mipmaps);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Solid(const Color& c) {
  auto t = Create(1, 1, TextureFormat::RGBA32, false);
  t->SetPixel(0, 0, c);
  t->Apply(false);
  return t;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
    throw std::invalid_argument("Invalid texture size");
  width_ = width;
  height_ = height;
  format_ = format;
  mipmaps_ = mipmaps;
  readable_ = true;
  pixels_.assign(static_cast<size_t>(width) * height * BytesPerPixel(), 0);
  // Zeroed bytes would be transparent black, so alpha is filled in for the formats that have
  // colour and alpha. For ARGB4444 the second byte is the high one: 0xf0 there makes the word
  // 0xf000, alpha 15 and colours 0.
  if (format == TextureFormat::RGBA32)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  if (format == TextureFormat::ARGB4444)
    for (size_t i = 1; i < pixels_.size(); i += 2) pixels_[i] = 0xf0;
  ++version_;
}

// Destroy empties pixels_, so the pointer arithmetic in GetPixel and SetPixel depends on this
// check coming first.
void Texture2D::CheckReadable() const {
  if (!readable_ || destroyed_) throw std::logic_error("Texture is not readable");
}

Color Texture2D::GetPixel(int x, int y) const {
  CheckReadable();
  x = Wrap(x, width_, wrap_);
  y = Wrap(y, height_, wrap_);
  const uint8_t* p = pixels_.data() + Index(x, y);
  switch (format_) {
    case TextureFormat::Alpha8:
      return {1, 1, 1, p[0] / 255.0f};
    case TextureFormat::RGB24:
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    case TextureFormat::ARGB4444: {
      const unsigned w = p[0] | (p[1] << 8);
      return {((w >> 8) & 15) / 15.0f, ((w >> 4) & 15) / 15.0f, (w & 15) / 15.0f, ((w >> 12) & 15) / 15.0f};
    }
    case TextureFormat::RGBA32:
    default:
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half steps, hence the 0.5. At width 4, u = 0.5 gives x = 1.5, an even mix
  // of texels 1 and 2; u = 0 gives x = -0.5, where floor yields -1 and a weight of 0.5, and
  // GetPixel wraps the -1.
  float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
  Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
  return Color::Lerp(a, b, fy);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  CheckReadable();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;  // outside: ignored
  uint8_t* p = pixels_.data() + Index(x, y);
  switch (format_) {
    case TextureFormat::Alpha8:
      p[0] = ToByte(c.a);
      break;
    case TextureFormat::RGB24:
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
      break;
    case TextureFormat::ARGB4444: {
      // Opaque red becomes the word 0xff00, stored low byte first as 0x00, 0xff.
      const uint16_t w = static_cast<uint16_t>(ToNibble(c.a) << 12 | ToNibble(c.r) << 8 | ToNibble(c.g) << 4 | ToNibble(c.b));
      p[0] = static_cast<uint8_t>(w & 0xff), p[1] = static_cast<uint8_t>(w >> 8);
      break;
    }
    case TextureFormat::RGBA32:
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
      break;
  }
  ++version_;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  // Checked before the first write, so a wrong count leaves the pixels untouched. Colours run
  // along x within a row, then row by row from y = 0.
  if (colors.size() != static_cast<size_t>(width_) * height_)
    throw std::invalid_argument("Texture pixel count does not match its size");
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(Color32::FromColor(GetPixel(x, y)));
  return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != static_cast<size_t>(width_) * height_)
    throw std::invalid_argument("Texture pixel count does not match its size");
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x].ToColor());
}

void Texture2D::LoadRawData(std::span<const uint8_t> bytes) {
  CheckReadable();
  // The bytes must be in the texture's current format: a 2 x 2 RGB24 texture takes exactly 12.
  if (bytes.size() != pixels_.size()) throw std::invalid_argument("Texture raw data size does not match");
  pixels_.assign(bytes.begin(), bytes.end());
  ++version_;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  if (destroyed_) throw std::logic_error("Texture is destroyed");
  applyMips_ = updateMipmaps;
  ++version_;
  // The device picks up the new version at the next draw that uses the texture.
  if (makeNoLongerReadable) {
    // Uploads at once instead of waiting for a draw. pixels_ is not freed; readable_ only closes
    // the checked access to it.
    if (auto* rs = RenderSystem::TryInstance()) rs->UploadTexture(*this);
    readable_ = false;
  }
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipmaps) {
  CheckReadable();
  RenderSystem& rs = RenderSystem::Instance();
  RenderTexture* src = RenderTexture::Active();
  int sw = src ? src->Width() : rs.ScreenWidth(), sh = src ? src->Height() : rs.ScreenHeight();
  int x0 = std::max(0, static_cast<int>(source.x)), y0 = std::max(0, static_cast<int>(source.y));
  int x1 = std::min(sw, static_cast<int>(source.x + source.width));
  int y1 = std::min(sh, static_cast<int>(source.y + source.height));
  // With no overlap between rectangle and source, the pixels and the mipmap setting stay as they
  // were.
  if (x1 <= x0 || y1 <= y0) return;
  std::vector<uint8_t> rgba;
  rs.Device().ReadPixels(src, x0, y0, x1 - x0, y1 - y0, rgba);
  int w = x1 - x0;
  for (int y = 0; y < y1 - y0; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      // SetPixel converts to this texture's format and drops texels that land outside it.
      SetPixel(destX + x, destY + y, Color32(p[0], p[1], p[2], p[3]).ToColor());
    }
  applyMips_ = recalculateMipmaps;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  CheckReadable();
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Going through GetPixel turns each format into RGBA: RGB24 gets alpha 255, and Alpha8
      // becomes white with its own alpha.
      Color32 c = Color32::FromColor(GetPixel(x, y));
      uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width_ + x) * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::vector<uint8_t> png;
  if (!renderpng::Encode(width_, height_, rgba, png)) Log::Warning("[Render] could not encode texture " + name_);
  return png;
}

bool Texture2D::LoadImage(std::span<const uint8_t> png, bool markNonReadable) {
  if (destroyed_) return false;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // Decodes into local storage first, so a failure returns before this texture has changed.
  if (!renderpng::Decode(png, kMaxSize, w, h, rgba)) return false;
  // Alpha8 and ARGB4444 textures change to RGBA32 here. Both possible formats begin with red,
  // green and blue bytes, which lets the loop below copy them directly.
  TextureFormat fmt = format_ == TextureFormat::RGB24 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
  // Makes the texture readable again as well, so an image can be loaded after the pixels were
  // closed to reads.
  Reinitialize(w, h, fmt, mipmaps_);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      uint8_t* d = pixels_.data() + Index(x, y);
      d[0] = p[0], d[1] = p[1], d[2] = p[2];
      if (fmt == TextureFormat::RGBA32) d[3] = p[3];
    }
  Apply(true, markNonReadable);
  return true;
}

void Texture2D::Destroy() {
  Texture::Destroy();
  pixels_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
  pixels_.shrink_to_fit();
}

// --- RenderTexture ---

std::shared_ptr<RenderTexture> RenderTexture::Make(int width, int height, int depthBits, RenderTextureFormat format) {
  if (width < 1 || height < 1 || width > 8192 || height > 8192)
    throw std::invalid_argument("Invalid render texture size");
  std::shared_ptr<RenderTexture> rt(new RenderTexture());
  rt->width_ = width;
  rt->height_ = height;
  rt->depthBits_ = depthBits;
  rt->format_ = format;
  rt->filter_ = FilterMode::Bilinear;
  rt->wrap_ = TextureWrapMode::Clamp;
  return rt;
}

// IsRenderTexture() still answers true here, so ReleaseGpu frees the copy as a render texture.
RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create() {
  if (destroyed_) return false;
  RenderSystem* rs = RenderSystem::TryInstance();
  if (!rs) return false;
  if (!IsCreated()) rs->Device().CreateRenderTexture(*this);
  // Asks again, so the result tells whether the device really made the target. A repeated call
  // while it exists creates nothing.
  return IsCreated();
}

bool RenderTexture::IsCreated() const {
  RenderSystem* rs = RenderSystem::TryInstance();
  // The serial ties the handle to the device that made it; under a device with another serial the
  // target counts as not created.
  return rs && gpu_.device == rs->Device().Serial() && gpu_.handle != 0;
}

void RenderTexture::Release() {
  // The render system holds the active target as a plain pointer, which would dangle if the
  // texture were then freed.
  if (Active() == this) SetActive(nullptr);
  ReleaseGpu();
}

void RenderTexture::Destroy() {
  Release();
  destroyed_ = true;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color) {
  if (!Create()) return;
  RenderDevice& d = RenderSystem::Instance().Device();
  d.SetTarget(this, nullptr, 0, 0, width_, height_);
  // The device takes the colour flag before the depth flag, the reverse of this method's order.
  d.Clear(clearColor, clearDepth, color);
}

RenderTexture* RenderTexture::Active() {
  RenderSystem* rs = RenderSystem::TryInstance();
  return rs ? rs->ActiveTarget() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* rt) {
  // Without a renderer the call does nothing, and Active() answers nullptr.
  if (RenderSystem* rs = RenderSystem::TryInstance()) rs->SetActiveTarget(rt);
}

}  // namespace engine

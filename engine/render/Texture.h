#pragma once
// Textures: the common base (size, wrap and filter modes), CPU-readable 2D textures in RGB24,
// RGBA32, ARGB4444 (16 bits a pixel, four per channel) or Alpha8 with PNG encoding and decoding, and render textures that cameras, blits and
// copies draw into. Textures are shared through std::shared_ptr and released explicitly with
// Destroy() (or when the last owner lets go).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/GpuResource.h"

namespace engine {

/// The value of each format is its byte count per pixel. ARGB4444 keeps one little-endian 16-bit
/// word per pixel: alpha in bits 12-15, red 8-11, green 4-7, blue 0-3.
enum class TextureFormat { Alpha8 = 1, ARGB4444 = 2, RGB24 = 3, RGBA32 = 4 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture {
 public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string_view n) { name_ = n; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureWrapMode WrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode w) { wrap_ = w; ++version_; }
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) { filter_ = f; ++version_; }
  int AnisoLevel() const { return aniso_; }
  void SetAnisoLevel(int a) { aniso_ = a; ++version_; }

  /// Frees the device copy and the pixels; the texture reads as destroyed from then on.
  virtual void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  virtual bool IsRenderTexture() const { return false; }

  GpuResource& Gpu() { return gpu_; }
  uint64_t Version() const { return version_; }

 protected:
  Texture() = default;
  void ReleaseGpu();
  std::string name_;
  int width_ = 0, height_ = 0;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
  FilterMode filter_ = FilterMode::Bilinear;
  int aniso_ = 1;
  bool destroyed_ = false;
  uint64_t version_ = 1;
  GpuResource gpu_;
};

class Texture2D : public Texture {
 public:
  /// Largest side a texture may have (also the cap on decoded PNG files).
  static constexpr int kMaxSize = 8192;

  /// A black texture; sizes outside 1..kMaxSize throw "Invalid texture size".
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                           bool mipmaps = true);
  /// A 1x1 texture of one colour (defaults for materials without a texture).
  static std::shared_ptr<Texture2D> Solid(const Color& c);

  TextureFormat Format() const { return format_; }
  bool HasMipmaps() const { return mipmaps_; }
  int BytesPerPixel() const { return static_cast<int>(format_); }
  /// False after Apply(..., makeNoLongerReadable = true): pixel reads then throw.
  bool IsReadable() const { return readable_; }

  Color GetPixel(int x, int y) const;
  /// Bilinear sample at normalised coordinates, honouring the wrap mode.
  Color GetPixelBilinear(float u, float v) const;
  void SetPixel(int x, int y, const Color& c);
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> colors);
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> colors);
  /// Raw bytes, rows bottom-up, BytesPerPixel() per pixel.
  std::span<const uint8_t> RawData() const { return pixels_; }
  void LoadRawData(std::span<const uint8_t> bytes);
  /// Copies pixel changes to the device; mipmaps are rebuilt there when asked and present.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  bool MipmapsRequested() const { return applyMips_; }
  /// Marks the texture for compressed storage on the device. Our devices keep it uncompressed, so
  /// the pixels stay exactly as they are; the flag is kept for callers that test it.
  void Compress(bool highQuality) { compressed_ = true; highQuality_ = highQuality; }
  bool IsCompressed() const { return compressed_; }
  /// New size and format; the pixels become black.
  void Reinitialize(int width, int height, TextureFormat format, bool mipmaps);
  /// Reads a rectangle of the active render target (or the screen) into this texture at (x, y).
  void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipmaps = true);

  /// PNG file bytes of the pixels (empty on failure, which is logged).
  std::vector<uint8_t> EncodeToPNG() const;
  /// Replaces size and pixels from PNG bytes (RGBA32, or RGB24 when this texture is RGB24).
  /// Bad or oversized data is logged and leaves the texture unchanged; returns success.
  bool LoadImage(std::span<const uint8_t> png, bool markNonReadable = false);

  void Destroy() override;

 private:
  Texture2D() = default;
  size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(); }
  void CheckReadable() const;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipmaps_ = true;
  bool readable_ = true;
  bool applyMips_ = true;
  bool compressed_ = false;
  bool highQuality_ = false;
  std::vector<uint8_t> pixels_;
};

enum class RenderTextureFormat { ARGB32 = 0, ARGBHalf = 2, Depth = 1 };

class RenderTexture : public Texture {
 public:
  /// A render target of that size; depth bits 0, 16 or 24. It is created on the device lazily
  /// or by Create(). Sizes outside 1..8192 throw "Invalid render texture size".
  static std::shared_ptr<RenderTexture> Make(int width, int height, int depthBits = 24,
                                             RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int DepthBits() const { return depthBits_; }
  RenderTextureFormat Format() const { return format_; }
  /// Makes the device copy now; false when there is no renderer.
  bool Create();
  bool IsCreated() const;
  /// Frees the device copy; the texture may be created again.
  void Release();
  void Destroy() override;
  bool IsRenderTexture() const override { return true; }
  ~RenderTexture() override;

  /// Fills the whole target: colour and/or depth.
  void Clear(bool clearDepth, bool clearColor, const Color& color);

  /// The target ReadPixels reads from and blits default to (nullptr: the screen).
  static RenderTexture* Active();
  static void SetActive(RenderTexture* rt);

 private:
  RenderTexture() = default;
  int depthBits_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
};

}  // namespace engine

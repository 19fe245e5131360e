#pragma once
// A texture as the user-content code holds it: a name, a size, a pixel format number and the raw
// pixel bytes, kept in main memory. Thumbnails, painted part textures and raw texture files
// ("RAWX") are these; the render layer uploads them when it draws. Shared through shared_ptr and
// released explicitly with Destroy().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Picture.h"

/// Pixel format numbers as they are stored in raw texture files.
enum class TextureFormatNumber : int32_t {
  Alpha8 = 1,   ///< one 8-bit alpha channel
  RGB24 = 3,    ///< red, green, blue
  RGBA32 = 4,   ///< red, green, blue, alpha
  ARGB32 = 5,   ///< alpha, red, green, blue
  R8 = 63,      ///< one 8-bit colour channel
};

class ContentTexture {
 public:
  /// Largest side of a texture this code creates or decodes.
  static constexpr int kMaxSide = 8192;

  /// Bytes per pixel of a known format number; 0 for any other number.
  static int BytesPerPixel(int32_t format);
  /// Raw bytes of a w x h texture of that format (rows top to bottom, tightly packed); nullopt for
  /// an unknown format or a size outside 1..kMaxSide.
  static std::optional<size_t> RawSize(int32_t width, int32_t height, int32_t format);

  /// A texture of that size and format, every byte zero; null (logged) for an unknown format or a
  /// size outside 1..kMaxSide.
  static std::shared_ptr<ContentTexture> Create(int32_t width, int32_t height, int32_t format);
  /// A texture holding a decoded picture (RGB24, RGBA32 or Alpha8).
  static std::shared_ptr<ContentTexture> FromImage(const engine::Picture& image);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Format() const { return format_; }

  std::span<const uint8_t> RawData() const { return pixels_; }
  /// Replaces the pixels with the first RawSize bytes of `bytes`; false (nothing changed) when
  /// fewer bytes are given than the size and format need.
  bool LoadRawData(std::span<const uint8_t> bytes);
  /// Marks the pixels as changed so the render layer uploads them again.
  void Apply() { ++version_; }
  uint64_t Version() const { return version_; }

  /// The pixels as a picture for the image codecs: ARGB32 is reordered to RGBA32, R8 becomes
  /// Alpha8. Empty after Destroy().
  engine::Picture ToImage() const;

  /// Frees the pixels; the texture reads as destroyed from then on.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

 private:
  ContentTexture() = default;
  std::string name_;
  int32_t width_ = 0, height_ = 0;
  int32_t format_ = static_cast<int32_t>(TextureFormatNumber::RGBA32);
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  bool destroyed_ = false;
};

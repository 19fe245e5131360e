#pragma once
// PNG and JPEG to and from `Picture`. Decoding refuses pictures over the size limits before it
// allocates anything, so a hostile or broken file (a shared preset, a gallery pick) cannot make
// the game allocate gigabytes. Failures are logged with the "[Picture]" prefix and give nullopt.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Picture.h"

namespace engine {

/// What a decoder accepts, checked on the header before any pixel memory is taken. A picture
/// passes only within both side limits and the pixel-count limit (width x height).
struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  uint64_t maxPixels = uint64_t{8192} * 8192;
  size_t maxFileBytes = size_t{64} << 20;
};

enum class ImageFileType { Unknown, Png, Jpeg };

class ImageCodec {
 public:
  /// PNG or JPEG, told apart by their first bytes.
  static ImageFileType Detect(std::span<const uint8_t> bytes);

  /// Any PNG: RGBA32 when it has transparency, else RGB24 (grey pictures are expanded to RGB).
  static std::optional<Picture> DecodePng(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                                        std::string* error = nullptr);
  /// Baseline or progressive JPEG, always RGB24.
  static std::optional<Picture> DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                                         std::string* error = nullptr);
  /// Either format, by its signature.
  static std::optional<Picture> Decode(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                                     std::string* error = nullptr);
  /// Reads and decodes a file (capped at `limits.maxFileBytes`).
  static std::optional<Picture> LoadFile(const std::filesystem::path& path, const ImageLimits& limits = {},
                                       std::string* error = nullptr);

  /// PNG of any format (Alpha8 is written as grey). Empty on an invalid image.
  static std::vector<uint8_t> EncodePng(const Picture& image);
  /// JPEG at `quality` 1..100; alpha is dropped (Alpha8 is written as grey).
  static std::vector<uint8_t> EncodeJpeg(const Picture& image, int quality = 90);
};

}  // namespace engine

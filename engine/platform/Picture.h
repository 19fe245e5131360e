#pragma once
// A picture in main memory: what decoders, the video player and the webcam produce and what the
// renderer uploads as a texture. Rows run from the top of the picture down, tightly packed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class PixelFormat {
  Alpha8,  ///< one 8-bit channel (masks, grey pictures)
  RGB24,   ///< red, green, blue, 8 bits each
  RGBA32,  ///< red, green, blue, alpha, 8 bits each (straight alpha)
};

constexpr int BytesPerPixel(PixelFormat f) {
  return f == PixelFormat::Alpha8 ? 1 : f == PixelFormat::RGB24 ? 3 : 4;
}

struct Picture {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::RGBA32;
  std::vector<uint8_t> pixels;

  Picture() = default;
  /// A picture of the given size, every byte zero.
  Picture(int w, int h, PixelFormat f)
      : width(w), height(h), format(f), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * BytesPerPixel(f)) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  size_t RowBytes() const { return static_cast<size_t>(width) * BytesPerPixel(format); }
  /// True when the pixel buffer has exactly the size the dimensions ask for.
  bool Valid() const {
    return width > 0 && height > 0 && pixels.size() == RowBytes() * static_cast<size_t>(height);
  }
  uint8_t* Row(int y) { return pixels.data() + RowBytes() * static_cast<size_t>(y); }
  const uint8_t* Row(int y) const { return pixels.data() + RowBytes() * static_cast<size_t>(y); }
};

}  // namespace engine

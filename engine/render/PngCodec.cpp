/*
 * Converts between PNG bytes in memory and RGBA pixels through libpng's simplified API. Decode
 * checks the signature, then the header's dimensions, and only then allocates and reads the
 * pixels; Encode measures first and writes second. Both turn the row order over, since PNG stores
 * the top row first.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine::renderpng {

bool Decode(std::span<const uint8_t> png, int maxSide, int& width, int& height, std::vector<uint8_t>& rgba) {
  // The length test comes first because png_sig_cmp reads eight bytes.
  if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
    Log::Warning("[Render] not a PNG image");
    return false;
  }
  png_image image;
  // libpng expects a zeroed png_image with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    Log::Warning(std::string("[Render] PNG header unreadable: ") + image.message);
    return false;
  }
  // Checked from the header alone, before any pixel memory is allocated for the claimed size.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    Log::Warning("[Render] PNG image too large: " + std::to_string(image.width) + "x" + std::to_string(image.height));
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; libpng converts
  // other pixel layouts to this one.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> top(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, top.data(), 0, nullptr)) {
    Log::Warning(std::string("[Render] PNG data unreadable: ") + image.message);
    png_image_free(&image);
    return false;
  }
  // The outputs are written only from here on, so a failed decode leaves the caller's values
  // untouched.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  size_t stride = static_cast<size_t>(width) * 4;
  rgba.resize(top.size());
  // With height 3, file row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(height - 1 - y) * stride, top.data() + static_cast<size_t>(y) * stride, stride);
  return true;
}

bool Encode(int width, int height, std::span<const uint8_t> rgba, std::vector<uint8_t>& png) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A negative row stride writes the bottom-up rows top row first.
  png_int_32 stride = -static_cast<png_int_32>(width * 4);
  png_alloc_size_t size = 0;
  // This pass only computes the size, which the buffer needs before the real write.
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), stride, nullptr)) {
    Log::Warning(std::string("[Render] PNG encoding failed: ") + image.message);
    return false;
  }
  png.resize(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), stride, nullptr)) {
    Log::Warning(std::string("[Render] PNG encoding failed: ") + image.message);
    png.clear();
    return false;
  }
  // Trims the buffer to the byte count the write reported.
  png.resize(size);
  return true;
}

}  // namespace engine::renderpng

/*
 * Creates pixel buffers in main memory, refills them and converts them to and from pictures, with
 * one rule, RawSize, deciding which sizes and formats are accepted. FromImage goes through Create,
 * so a picture meets the same limits as a blank texture. Destroy empties the buffer but keeps size
 * and format, which lets LoadRawData fill the texture again later.
 */
#include "content/ContentTexture.h"

#include "engine/core/Log.h"

int ContentTexture::BytesPerPixel(int32_t format) {
  switch (static_cast<TextureFormatNumber>(format)) {
    case TextureFormatNumber::Alpha8:
    case TextureFormatNumber::R8: return 1;
    case TextureFormatNumber::RGB24: return 3;
    case TextureFormatNumber::RGBA32:
    case TextureFormatNumber::ARGB32: return 4;
  }
  return 0;
}

std::optional<size_t> ContentTexture::RawSize(int32_t width, int32_t height, int32_t format) {
  int bpp = BytesPerPixel(format);
  if (bpp == 0 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // The sides are capped by now, so the largest product is 8192 x 8192 x 4 = 268435456 bytes,
  // which fits even a 32-bit size_t.
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bpp);
}

std::shared_ptr<ContentTexture> ContentTexture::Create(int32_t width, int32_t height, int32_t format) {
  auto size = RawSize(width, height, format);
  if (!size) {
    engine::Log::Error("[FileTools] no texture of " + std::to_string(width) + "x" + std::to_string(height) +
                       " in pixel format " + std::to_string(format));
    return nullptr;
  }
  std::shared_ptr<ContentTexture> t(new ContentTexture());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  t->pixels_.assign(*size, 0);
  return t;
}

std::shared_ptr<ContentTexture> ContentTexture::FromImage(const engine::Picture& image) {
  if (!image.Valid()) return nullptr;
  TextureFormatNumber f = image.format == engine::PixelFormat::RGB24    ? TextureFormatNumber::RGB24
                          : image.format == engine::PixelFormat::Alpha8 ? TextureFormatNumber::Alpha8
                                                                        : TextureFormatNumber::RGBA32;
  auto t = Create(image.width, image.height, static_cast<int32_t>(f));
  // Create has checked the size and zeroed a buffer; the picture's own bytes then replace that
  // buffer whole.
  if (t) t->pixels_ = image.pixels;
  return t;
}

bool ContentTexture::LoadRawData(std::span<const uint8_t> bytes) {
  auto size = RawSize(width_, height_, format_);
  // Surplus bytes are ignored: a 2 x 2 RGB24 texture needs 12, so 20 bytes load the first 12,
  // while 11 give false.
  if (!size || bytes.size() < *size) return false;
  pixels_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*size));
  destroyed_ = false;
  return true;
}

engine::Picture ContentTexture::ToImage() const {
  if (destroyed_ || !RawSize(width_, height_, format_)) return {};
  switch (static_cast<TextureFormatNumber>(format_)) {
    case TextureFormatNumber::RGB24: {
      engine::Picture img(width_, height_, engine::PixelFormat::RGB24);
      img.pixels = pixels_;
      return img;
    }
    case TextureFormatNumber::RGBA32: {
      engine::Picture img(width_, height_, engine::PixelFormat::RGBA32);
      img.pixels = pixels_;
      return img;
    }
    case TextureFormatNumber::ARGB32: {
      engine::Picture img(width_, height_, engine::PixelFormat::RGBA32);
      // The leading alpha of each pixel moves to the end: bytes 255, 10, 20, 30 become 10, 20, 30,
      // 255.
      for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        img.pixels[i] = pixels_[i + 1];
        img.pixels[i + 1] = pixels_[i + 2];
        img.pixels[i + 2] = pixels_[i + 3];
        img.pixels[i + 3] = pixels_[i];
      }
      return img;
    }
    case TextureFormatNumber::Alpha8:
    case TextureFormatNumber::R8: {
      engine::Picture img(width_, height_, engine::PixelFormat::Alpha8);
      img.pixels = pixels_;
      return img;
    }
  }
  return {};
}

void ContentTexture::Destroy() {
  destroyed_ = true;
  pixels_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory back.
  pixels_.shrink_to_fit();
}

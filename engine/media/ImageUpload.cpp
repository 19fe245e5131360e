/*
 * Checks the picture and texture before changing either the texture or the scratch buffer, then
 * flips the rows and uploads them.
 */
#include "engine/media/ImageUpload.h"

#include <algorithm>

namespace engine {
namespace {

TextureFormat FormatOf(PixelFormat f) {
  switch (f) {
    case PixelFormat::Alpha8: return TextureFormat::Alpha8;
    case PixelFormat::RGB24: return TextureFormat::RGB24;
    case PixelFormat::RGBA32: break;
  }
  // RGBA32 leaves the switch here, as does any value without a case.
  return TextureFormat::RGBA32;
}

}  // namespace

bool UploadImage(const Picture& image, Texture2D& texture, std::vector<uint8_t>& scratch) {
  if (!image.Valid() || texture.IsDestroyed() || !texture.IsReadable()) return false;
  if (image.width > Texture2D::kMaxSize || image.height > Texture2D::kMaxSize) return false;
  const TextureFormat format = FormatOf(image.format);
  if (texture.Width() != image.width || texture.Height() != image.height || texture.Format() != format)
    texture.Reinitialize(image.width, image.height, format, false);
  const size_t row = image.RowBytes();
  scratch.resize(row * static_cast<size_t>(image.height));
  // With four rows, row 0 goes to offset 3 * row and row 3 to offset 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.Row(y), row, scratch.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)));
  texture.LoadRawData(scratch);
  // Rebuilds mipmaps for a texture that was kept and already had them.
  texture.Apply(texture.HasMipmaps());
  return true;
}

}  // namespace engine

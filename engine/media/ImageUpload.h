#pragma once
// Copies a decoded picture (engine/platform's Picture, rows from the top down) into a texture
// (rows from the bottom up), resizing the texture to the picture when their sizes or formats
// differ, and hands it to the device on its next draw. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/platform/Picture.h"
#include "engine/render/Texture.h"

namespace engine {

/// Uploads `image` into `texture` (RGB24 and RGBA32 keep their format, Alpha8 stays Alpha8),
/// without mipmaps when the texture has to be remade. `scratch` holds the flipped rows between
/// calls so a picture a frame allocates nothing. False (texture unchanged) for an empty or
/// malformed picture, a destroyed or unreadable texture, or a side over Texture2D::kMaxSize.
bool UploadImage(const Picture& image, Texture2D& texture, std::vector<uint8_t>& scratch);

}  // namespace engine

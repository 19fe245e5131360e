#pragma once
// PNG encoding and decoding of 8-bit RGBA pixels for render's own textures and screenshots
// (libpng). Internal to engine/render.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::renderpng {

/// Rows bottom-up in and out, as textures keep them. Returns false (and logs) on failure or
/// when the picture is larger than maxSide on either side.
bool Decode(std::span<const uint8_t> png, int maxSide, int& width, int& height, std::vector<uint8_t>& rgba);
bool Encode(int width, int height, std::span<const uint8_t> rgba, std::vector<uint8_t>& png);

}  // namespace engine::renderpng

// Pictures come from other players' presets and the gallery: decoding any bytes must not crash,
// leak or allocate past the limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  engine::ImageLimits limits;
  limits.maxWidth = 2048;
  limits.maxHeight = 2048;
  limits.maxPixels = 1 << 20;
  std::span<const uint8_t> bytes(data, size);
  auto img = engine::ImageCodec::Decode(bytes, limits);
  if (img && !img->Valid()) __builtin_trap();
  // Also feed both decoders directly, so each sees the other's signature too.
  engine::ImageCodec::DecodePng(bytes, limits);
  engine::ImageCodec::DecodeJpeg(bytes, limits);
  return 0;
}

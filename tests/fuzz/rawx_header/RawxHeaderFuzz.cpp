// Texture files come from other players' presets and downloaded items: reading any bytes as a raw
// texture must never crash, read outside the data or allocate more than the header's checked sizes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "content/FileTools.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  NativeTextureHeader header;
  bool valid = FileTools::NativeTextureDecodeHeader(header, bytes);
  if (valid && (header.imageSize < 0 || static_cast<size_t>(header.imageSize) > size - 32)) __builtin_trap();
  auto t = FileTools::NativeTextureDecode(bytes, true);
  if (t) {
    if (!valid) __builtin_trap();
    auto expected = ContentTexture::RawSize(t->Width(), t->Height(), t->Format());
    if (!expected || t->RawData().size() != *expected || *expected > static_cast<size_t>(header.imageSize))
      __builtin_trap();
    // What was read writes back to a file that reads the same again.
    auto again = FileTools::NativeTextureDecode(FileTools::NativeTextureEncode(t.get()), false);
    if (!again || again->Width() != t->Width() || again->Height() != t->Height() ||
        !std::equal(again->RawData().begin(), again->RawData().end(), t->RawData().begin(), t->RawData().end()))
      __builtin_trap();
  }
  // The whole texture path: raw first, then PNG/JPEG.
  FileTools::TextureFromBytes("fuzz", bytes);
  return 0;
}

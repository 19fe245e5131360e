// PNG bytes from outside (user textures, thumbnails) through the texture loader: any input must
// either load within the size cap or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  auto t = engine::Texture2D::Create(1, 1);
  // Also try the data with a valid signature in front, so the fuzzer reaches the chunk parser.
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> withSig(kSig, kSig + 8);
  withSig.insert(withSig.end(), data, data + size);
  for (std::span<const uint8_t> in : {std::span<const uint8_t>(data, size), std::span<const uint8_t>(withSig)}) {
    if (t->LoadImage(in)) {
      if (t->Width() < 1 || t->Height() < 1 || t->Width() > engine::Texture2D::kMaxSize) __builtin_trap();
      auto again = t->EncodeToPNG();
      if (again.empty()) __builtin_trap();
    }
  }
  return 0;
}

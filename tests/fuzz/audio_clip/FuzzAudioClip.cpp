// Sound files come from level makers' folders: any bytes must decode to a clip or to a logged
// failure. Half the inputs are raw files; the other half get a well-formed WAV header in front
// (format fields taken from the first bytes) so the decoder's sample paths are reached too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

namespace {

std::vector<uint8_t> WithHeader(const uint8_t* data, size_t size) {
  const int channels = 1 + data[1] % 8;
  const int bits = (data[2] % 3 + 1) * 8;  // 8, 16 or 24
  const uint32_t rate = 8000u + 1000u * data[3];
  std::vector<uint8_t> b = audiotest::WavHeader(channels, rate, bits, static_cast<uint32_t>(size - 4));
  b.insert(b.end(), data + 4, data + size);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  std::shared_ptr<engine::AudioClip> clip;
  if (size >= 4 && data[0] % 2 == 1) {
    auto wav = WithHeader(data, size);
    clip = engine::AudioClip::Decode("fuzz", wav);
  } else {
    clip = engine::AudioClip::Decode("fuzz", std::span<const uint8_t>(data, size));
  }
  if (clip) {
    // What a loaded clip promises: whole frames, channels and rate in range.
    if (clip->Channels() < 1 || clip->Channels() > 8 || clip->Frequency() <= 0 ||
        clip->Data().size() != static_cast<size_t>(clip->Samples() * clip->Channels()))
      __builtin_trap();
    std::vector<float> part(16);
    (void)clip->GetData(part, clip->Samples() / 2);
  }
  return 0;
}

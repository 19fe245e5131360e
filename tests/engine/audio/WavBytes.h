#pragma once
// WAV files written byte by byte for the clip tests and the clip fuzz target (no binary assets).
#include <cstdint>
#include <vector>

namespace audiotest {

inline void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// The 44-byte header of a PCM WAV file whose data chunk holds `dataBytes` bytes.
inline std::vector<uint8_t> WavHeader(int channels, uint32_t rate, int bits, uint32_t dataBytes) {
  std::vector<uint8_t> b;
  const uint32_t frameBytes = static_cast<uint32_t>(channels * bits / 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  PutLe(b, 36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(b, 16, 4);
  PutLe(b, 1, 2);
  PutLe(b, static_cast<uint32_t>(channels), 2);
  PutLe(b, rate, 4);
  PutLe(b, rate * frameBytes, 4);
  PutLe(b, frameBytes, 2);
  PutLe(b, static_cast<uint32_t>(bits), 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutLe(b, dataBytes, 4);
  return b;
}

/// A whole 16-bit PCM WAV file of interleaved frames.
inline std::vector<uint8_t> Wav16(int channels, uint32_t rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b = WavHeader(channels, rate, 16, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t s : samples) PutLe(b, static_cast<uint16_t>(s), 2);
  return b;
}

}  // namespace audiotest

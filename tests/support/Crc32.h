#pragma once
// CRC-32 (the polynomial of PNG and zip), for tests that craft or check file bytes by hand
// without a library: e.g. a PNG header claiming another size needs its chunk CRC made anew.
#include <cstddef>
#include <cstdint>

namespace floppet_test {

inline uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace floppet_test

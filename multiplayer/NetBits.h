#pragma once
// Small range checks shared by the stream and the encoders.
#include <cstdint>
#include <stdexcept>

namespace Multiplayer::NetBits {

/// Widths of one field are 0..32 bits.
inline void CheckBitCount(int n) {
  if (n < 0 || n > 32) throw std::logic_error("Bit count out of range");
}

/// Whether x is in [-2^(bits-1), 2^(bits-1)).
inline bool FitsSigned(int64_t x, int bits) {
  if (bits <= 0) return x == 0;
  if (bits >= 63) return true;
  int64_t half = int64_t{1} << (bits - 1);
  return x >= -half && x < half;
}

/// Whether x < 2^bits.
inline bool FitsUnsigned(uint64_t x, int bits) { return bits >= 64 || x < (uint64_t{1} << bits); }

/// a + b wrapped to 32 bits, as the fixed-width fields it ends up in would wrap it.
inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

/// The low `bits` (1..32) bits of v, sign-extended from bit `bits` - 1: a field read back as
/// ReadInt32 gives it.
inline int32_t SignExtend(uint64_t v, int bits) {
  const uint32_t low = static_cast<uint32_t>(v) & static_cast<uint32_t>((uint64_t{1} << bits) - 1);
  const uint32_t sign = 1u << (bits - 1);
  return static_cast<int32_t>((low ^ sign) - sign);
}

}  // namespace Multiplayer::NetBits

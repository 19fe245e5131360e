#pragma once
// Helpers for the stream tests: owning handles, bit strings, streams over exact bytes.
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/NetStream.h"

namespace Multiplayer::TestUtil {

struct Releaser {
  void operator()(NetStream* s) const {
    if (s) s->Release();
  }
};
/// Holds one reference and releases it at the end of the scope.
using StreamPtr = std::unique_ptr<NetStream, Releaser>;

inline StreamPtr Fresh(int size = 0) { return StreamPtr(NetStream::AllocStream(size)); }

/// The first `count` bits of the stream's buffer from bit `from`, as '0' and '1'.
inline std::string BitsOf(const NetStream& s, int from, int count) {
  std::string out;
  const auto& buf = *s.GetOriginalBuffer();
  for (int i = from; i < from + count; ++i) out += (buf[i >> 3] >> (7 - (i & 7))) & 1 ? '1' : '0';
  return out;
}

/// Everything written so far (the bits before the cursor).
inline std::string Bits(const NetStream& s) { return BitsOf(s, 0, s.Position()); }

/// A stream reading exactly `bytes` from a buffer of exactly that size (not the pool's), so any
/// access outside them is caught by the address sanitizer.
inline StreamPtr Over(const std::vector<uint8_t>& bytes) {
  auto data = std::make_shared<std::vector<uint8_t>>(bytes);
  return StreamPtr(NetStream::AllocStream(data, static_cast<int>(bytes.size()), -1, 0, false, false));
}

/// A stream over the bits of a '0'/'1' string (padded with zeros to whole bytes).
inline StreamPtr FromBits(const std::string& bits) {
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') bytes[i >> 3] |= static_cast<uint8_t>(0x80 >> (i & 7));
  return Over(bytes);
}

}  // namespace Multiplayer::TestUtil

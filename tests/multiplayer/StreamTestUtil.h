#pragma once
// Helpers for the stream tests: owning handles, bit strings, streams over exact bytes.
#include <gtest/gtest.h>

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

namespace Multiplayer::TestUtil {

/// A value type's full state, rewound for reading.
template <typename V>
StreamPtr StateOf(const V& value) {
  StreamPtr s = Fresh();
  value.Write(*s);
  s->Seek(0);
  return s;
}

/// Writes `base` and `value` as full states, the delta between them (against no base unless
/// `withBase`, with the changed bit when `flag`), rebuilds the state and checks that it equals the
/// full state of `value` and that every read consumed exactly what was written.
template <typename Encoder, typename T, typename ReadFull>
void ExpectDeltaRoundTrip(const Encoder& e, const T& base, const T& value, bool withBase, bool flag, int fullSize,
                          ReadFull readFull) {
  StreamPtr s0 = Fresh(), s1 = Fresh(), delta = Fresh(), result = Fresh();
  e.CollectState(*s0, base);
  e.CollectState(*s1, value);
  ASSERT_EQ(s1->Position(), fullSize);
  s0->Seek(0);
  s1->Seek(0);
  NetStream* b = withBase ? s0.get() : nullptr;
  const bool changed = e.CalculateDelta(b, *s1, *delta, flag);
  ASSERT_LE(delta->Position(), e.CalculateMaxDeltaSizeInBits() + (flag ? 1 : 0));
  const int written = delta->Position();
  if (!flag && !changed) {
    ASSERT_EQ(written, 0);
  }
  delta->Seek(0);
  s0->Seek(0);
  // Without a changed bit the owner knows from elsewhere whether a delta follows.
  e.AddDelta(b, flag || changed ? delta.get() : nullptr, *result, flag);
  ASSERT_EQ(delta->Position(), written);
  if (b) {
    ASSERT_EQ(s0->Position(), fullSize);
  }
  ASSERT_EQ(result->Position(), fullSize);
  result->Seek(0);
  s1->Seek(0);
  ASSERT_EQ(readFull(*result), readFull(*s1));
}

}  // namespace Multiplayer::TestUtil

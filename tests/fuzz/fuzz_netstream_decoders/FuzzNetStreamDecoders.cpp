// Random bytes fed to every decoder of the quantising encoders: full states, blends, deltas and
// the value types' readers, with encoder widths taken from the input. Decoding corrupt bits may
// fail with NetStreamOverrun, but never reads outside the data, never yields a NaN rotation, and a
// rebuilt full state always has exactly the size of a full state.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetVector3.h"

using namespace Multiplayer;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Calls abort instead of assert, so a broken rule stops the run in builds with NDEBUG too.
void Check(bool ok) {
  if (!ok) std::abort();
}

// The squared length may be off by 0.05, so a length from about 0.975 to 1.025 passes as a unit
// rotation.
void CheckRotation(const Quaternion& q) {
  for (int k = 0; k < 4; ++k) Check(std::isfinite(q[k]));
  Check(std::fabs(Quaternion::Dot(q, q) - 1.0f) < 0.05f);
}

void CheckVector(const Vector3& v) { Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)); }

// Gives a stream back through Release, also when NetStreamOverrun unwinds the stack halfway
// through a decode.
struct Releaser {
  void operator()(NetStream* s) const { s->Release(); }
};
using Held = std::unique_ptr<NetStream, Releaser>;

// Copies the slice into a vector of exactly n bytes held by shared ownership, so the stream does
// not depend on the fuzzer's buffer. With n = 0 there is nothing to read.
Held Over(const uint8_t* bytes, size_t n) {
  auto data = std::make_shared<std::vector<uint8_t>>(bytes, bytes + n);
  return Held(NetStream::AllocStream(data, static_cast<int>(n), -1, 0, false, false));
}

const float kRanges[] = {1.0f, 3.90625f, 10.0f, 180.0f, 500.0f, 1e6f};

// Two states decoded from the input, differenced and rebuilt: the result is the second state.
template <typename V, typename Encoder>
void CheckDeltaRoundTrip(const Encoder& e, NetStream& state, uint16_t full, bool withBase, bool flag) {
  Held s0(NetStream::AllocStream(0)), s1(NetStream::AllocStream(0)), d(NetStream::AllocStream(0));
  Held result(NetStream::AllocStream(0));
  // The two reads take consecutive values from the same input, so base and target usually differ.
  // Input that runs out here throws and ends the whole run.
  V::Read(state, full).Write(*s0);
  V::Read(state, full).Write(*s1);
  s0->Seek(0);
  s1->Seek(0);
  NetStream* base = withBase ? s0.get() : nullptr;
  bool changed = e.CalculateDelta(base, *s1, *d, flag);
  // Leaves one bit beyond the encoder's stated maximum, unlike the scalar case in Decode, which
  // allows none.
  Check(d->Position() <= e.CalculateMaxDeltaSizeInBits() + 1);
  d->Seek(0);
  s0->Seek(0);
  // An unchanged state with flag off passes no delta at all, so the result must then come from the
  // base alone. With flag on, the delta is passed even when nothing changed.
  e.AddDelta(base, flag || changed ? d.get() : nullptr, *result, flag);
  result->Seek(0);
  s1->Seek(0);
  Check(V::Read(*result, full) == V::Read(*s1, full));
}

// Runs one decoder chosen by pick % 10. The base, when used, is the state stream itself at its
// current position, so AddDelta carries on after whatever the earlier reads consumed.
void Decode(uint8_t pick, uint16_t full, uint16_t small, uint16_t large, float range, NetStream& state,
            NetStream& delta, bool withBase, bool flag) {
  NetStream* base = withBase ? &state : nullptr;
  Held result(NetStream::AllocStream(0));
  switch (pick % 10) {
    case 0: {
      NetFloat f(range, full, small, large);
      Check(std::isfinite(f.ApplyState(state)));
      // Both ends of the blend are read from the one stream.
      Check(std::isfinite(f.ApplyLerpedState(state, state, 0.5f)));
      f.AddDelta(base, &delta, *result);
      // A rebuilt state must fill its full width whatever the delta held, since a reader of full
      // states relies on that size.
      Check(result->Position() == full);
      break;
    }
    case 1: {
      NetBoolEncoder b;
      b.ApplyLerpedState(state, state, 0.5f);
      b.AddDelta(base, &delta, *result, flag);
      Check(result->Position() == 1);
      break;
    }
    case 2: {
      NetVector3Encoder e(range, full, small, large);
      CheckVector(e.ApplyState(state));
      CheckVector(e.ApplyLerpedState(state, state, 0.25f));
      e.AddDelta(base, &delta, *result, flag);
      Check(result->Position() == 3 * full);
      result->Seek(0);
      CheckVector(e.ApplyState(*result));
      break;
    }
    case 3: {
      NetQuaternionEncoder e(full, small, large);
      CheckRotation(e.ApplyState(state));
      CheckRotation(e.ApplyLerpedState(state, state, 0.75f));
      e.AddDelta(base, &delta, *result, flag);
      // Two bits plus three components: with full = 10 the rebuilt rotation takes 32 bits.
      Check(result->Position() == 2 + 3 * full);
      // Rewinds to decode the rebuilt state as an ordinary full one, which must still give a valid
      // rotation.
      result->Seek(0);
      CheckRotation(e.ApplyState(*result));
      break;
    }
    case 4: {
      NetVector3 from = NetVector3::Read(state, full);
      NetVector3Delta d = NetVector3Delta::Read(delta, small, large, full);
      CheckVector(NetVector3::AddDelta(from, d).Dequantize(range));
      break;
    }
    case 5: {
      NetQuaternion from = NetQuaternion::Read(state, full);
      CheckRotation(from.Dequantize());
      NetQuaternionDelta d = NetQuaternionDelta::Read(delta, small, large, full);
      CheckRotation(NetQuaternion::AddDelta(from, d).Dequantize());
      break;
    }
    case 6: {
      NetVector3 v = NetVector3::Read(state, small, full);
      CheckVector(v.Dequantize(range));
      break;
    }
    case 7:
      CheckDeltaRoundTrip<NetVector3>(NetVector3Encoder(range, full, small, large), state, full, withBase, flag);
      break;
    case 8:
      CheckDeltaRoundTrip<NetQuaternion>(NetQuaternionEncoder(full, small, large), state, full, withBase, flag);
      break;
    // Compares the raw quantised integers, so an error of a single step shows, which a float
    // tolerance could hide.
    case 9: {
      NetFloat f(range, full, small, large);
      Held s0(NetStream::AllocStream(0)), s1(NetStream::AllocStream(0)), d(NetStream::AllocStream(0));
      s0->Write(state.ReadInt32(full), full);
      s1->Write(state.ReadInt32(full), full);
      s0->Seek(0);
      s1->Seek(0);
      f.CalculateDelta(withBase ? s0.get() : nullptr, *s1, *d);
      Check(d->Position() <= f.CalculateMaxDeltaSizeInBits());
      d->Seek(0);
      s0->Seek(0);
      f.AddDelta(withBase ? s0.get() : nullptr, d.get(), *result);
      result->Seek(0);
      s1->Seek(0);
      Check(result->ReadInt32(full) == s1->ReadInt32(full));
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  if (size < 5) return 0;
  // Widths run from 1 to 32, and small from 0 to large. For example, bytes 41, 7 and 20 give full
  // = 10, large = 8 and small = 20 % 9 = 2. Nothing ties small or large to full, so either may
  // exceed it.
  const uint16_t full = static_cast<uint16_t>(data[0] % 32 + 1);
  const uint16_t large = static_cast<uint16_t>(data[1] % 32 + 1);
  const uint16_t small = static_cast<uint16_t>(data[2] % (large + 1));
  // The modulus must not exceed the number of entries in kRanges.
  const float range = kRanges[data[3] % 6];
  const uint8_t flags = data[4];
  const size_t rest = size - 5;
  // An odd byte goes to the delta: 7 remaining bytes split into 3 for the state and 4 for the
  // delta.
  const size_t split = rest / 2;
  Held state = Over(data + 5, split);
  Held delta = Over(data + 5 + split, rest - split);
  // Successive rounds step through the decoders while both streams keep their positions, so each
  // round sees fresh bits. The base and flag choices come from flags alone and stay fixed: flags =
  // 19 starts at case 9 with a base and flag off.
  for (int round = 0; round < 32; ++round) {
    try {
      Decode(static_cast<uint8_t>(flags + round), full, small, large, range, *state, *delta, (flags >> 4) & 1,
             (flags >> 5) & 1);
    } catch (const NetStreamOverrun&) {
      // Running out of bits is an accepted end for corrupt input. Other exceptions are not caught
      // and fail the run.
      break;
    }
  }
  return 0;
}

/*
 * Encodes one scalar or flag as a full state and as a delta against an earlier state.
 * CalculateDelta compares the quantised integers of two states, and AddDelta retraces the same
 * branches to rebuild the newer one. The bit counts are not in the stream, so both ends need an
 * encoder with equal widths.
 */
#include "multiplayer/NetFloat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "multiplayer/NetBits.h"

namespace Multiplayer {

using NetBits::FitsSigned;

void NetFloat::CollectState(NetStream& stream, float value) const {
  stream.Write(Quantize(value, range, fullBits), fullBits);
}

float NetFloat::ApplyState(NetStream& state) const { return Dequantize(state.ReadInt32(fullBits), range, fullBits); }

float NetFloat::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) const {
  float a = ApplyState(state0);
  float b = ApplyState(state1);
  return engine::Mathf::Lerp(a, b, mix);
}

void NetFloat::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) const {
  // Both fields are read before any return, so the cursors move past them even when nothing
  // changed.
  const int32_t base = state0 ? state0->ReadInt32(fullBits) : 0;
  const int32_t value = state1.ReadInt32(fullBits);
  if (value == base) {
    delta.Write(false);
    return;
  }
  delta.Write(true);
  if (deltaSmall == fullBits) {
    delta.Write(value, fullBits);
    return;
  }
  // Taken in 64 bits because the difference of two 32-bit values can overflow.
  const int64_t d = int64_t{value} - base;
  // With widths 12, 4, 8, going from 100 to 150 sends the difference 50; going from 100 to 300
  // exceeds 127 and sends the full value.
  if (FitsSigned(d, deltaLarge)) {
    delta.Write(true);
    if (deltaSmall == deltaLarge) {
      delta.Write(static_cast<int32_t>(d), deltaSmall);
    } else {
      delta.Write(static_cast<int32_t>(d), deltaSmall, deltaLarge);
    }
  } else {
    delta.Write(false);
    delta.Write(value, fullBits);
  }
}

void NetFloat::AddDelta(NetStream* state0, NetStream* delta, NetStream& result) const {
  const int32_t base = state0 ? state0->ReadInt32(fullBits) : 0;
  int32_t value = base;
  if (delta && delta->ReadBool()) {
    if (deltaSmall == fullBits) {
      value = delta->ReadInt32(fullBits);
    } else if (delta->ReadBool()) {
      int32_t d = deltaSmall == deltaLarge ? delta->ReadInt32(deltaSmall) : delta->ReadInt32(deltaSmall, deltaLarge);
      // Wraps like the fixed-width field it is written to; corrupt input cannot overflow.
      value = NetBits::WrappingAdd(base, d);
    } else {
      value = delta->ReadInt32(fullBits);
    }
  }
  result.Write(value, fullBits);
}

int NetFloat::CalculateMaxDeltaSizeInBits() const {
  if (deltaSmall == fullBits) return deltaSmall + 1;
  int relative = deltaSmall == deltaLarge ? deltaSmall : deltaLarge + 1;
  // The 2 counts the changed and relative bits: widths 12, 4, 8 give max(12, 9) + 2 = 14.
  return std::max<int>(fullBits, relative) + 2;
}

bool NetBoolEncoder::ApplyLerpedState(NetStream& state0, NetStream& state1, float) const {
  // Read only to move the older state past its flag.
  state0.ReadBool();
  return state1.ReadBool();
}

bool NetBoolEncoder::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta, bool) const {
  bool before = state0 ? state0->ReadBool() : false;
  bool changed = before != state1.ReadBool();
  delta.Write(changed);
  return changed;
}

void NetBoolEncoder::AddDelta(NetStream* state0, NetStream* delta, NetStream& result, bool) const {
  bool before = state0 ? state0->ReadBool() : false;
  // A missing delta flips nothing, so the base flag is kept.
  bool flip = delta ? delta->ReadBool() : false;
  result.Write(before != flip);
}

}  // namespace Multiplayer

#pragma once
// Frame ids of the replication protocol: 22-bit serial numbers. Id 0 means "no frame" on the wire
// (the one-bit form of a frame id) and is never given to a frame, so the ids run 1 .. 2^22 - 1
// and then start again at 1. Ids are never compared with < directly: a session that runs longer
// than 2^22 physics steps (about 19 hours at 60 steps per second) crosses the wrap, and every
// ordering below is serial arithmetic on that cycle, valid while the ids compared lie within half
// a cycle of each other (histories hold at most 1024 frames).
#include <cstdint>

namespace Multiplayer::NetFrameId {

inline constexpr int32_t kBits = 22;
/// Number of usable ids (1 .. kCycle).
inline constexpr int32_t kCycle = (int32_t{1} << kBits) - 1;
inline constexpr int32_t kMax = kCycle;

/// Whether `id` names a frame (1 .. 2^22 - 1).
constexpr bool IsValid(int64_t id) { return id >= 1 && id <= kMax; }

/// The frame id of physics step `steps` of a session (0 before the first step).
constexpr int32_t FromCounter(uint64_t steps) {
  if (steps == 0) return 0;
  return static_cast<int32_t>((steps - 1) % static_cast<uint64_t>(kCycle)) + 1;
}

/// `id` moved by `n` steps (either direction), skipping 0. `id` must be valid.
constexpr int32_t Add(int32_t id, int64_t n) {
  int64_t v = (int64_t{id} - 1 + n) % kCycle;
  if (v < 0) v += kCycle;
  return static_cast<int32_t>(v) + 1;
}

/// The signed number of steps from `b` to `a` (positive when `a` is newer), in
/// [-(kCycle - 1) / 2, kCycle / 2]. Both must be valid.
constexpr int32_t Diff(int32_t a, int32_t b) {
  int64_t d = int64_t{a} - b;
  if (d > kCycle / 2) d -= kCycle;
  if (d < -(kCycle / 2)) d += kCycle;
  return static_cast<int32_t>(d);
}

constexpr bool Newer(int32_t a, int32_t b) { return Diff(a, b) > 0; }
constexpr bool Older(int32_t a, int32_t b) { return Diff(a, b) < 0; }
constexpr int32_t Min(int32_t a, int32_t b) { return Older(b, a) ? b : a; }
constexpr int32_t Max(int32_t a, int32_t b) { return Newer(b, a) ? b : a; }

}  // namespace Multiplayer::NetFrameId

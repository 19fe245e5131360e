#pragma once
// The engine's seeded generator (xorshift128). Anything that must agree between host and clients
// draws from a generator seeded the same way on both; its state can be saved and restored.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  explicit Random(uint32_t seed = 0) { InitState(seed); }

  /// The process-wide generator for randomness nobody needs to reproduce.
  static Random& Shared();

  void InitState(uint32_t seed);
  State GetState() const { return state_; }
  void SetState(const State& s) { state_ = s; }

  uint32_t NextUInt();
  /// Uniform in [0, 1] (both ends included).
  float Value();
  /// Uniform in [min, max]; the ends may be given in either order.
  float Range(float min, float max);
  /// Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();
  Vector2 InsideUnitCircle();
  Quaternion Rotation();

 private:
  State state_;
};

}  // namespace engine

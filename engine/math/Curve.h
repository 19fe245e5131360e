#pragma once
// A key-framed curve (roll-off curves, easing tables, tuning values): cubic Hermite between keys,
// clamped to the first and last key outside their range.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float v);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  /// Adds a key in time order and returns its index.
  int AddKey(const Keyframe& k);
  float Evaluate(float t) const;
  bool operator==(const Curve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine

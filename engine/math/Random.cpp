/*
 * Turns one stream of 32-bit words into floats, integers, vectors and rotations. Each draw
 * advances the shared four-word state through NextUInt, so two generators agree only if they start
 * from the same state and make the same calls in the same order.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

Random& Random::Shared() {
  static Random instance(0x5EED1234u);
  return instance;
}

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words with the MT initialiser step so nearby seeds differ.
  state_.s0 = seed;
  // The + 1 keeps seed 0 from leaving all four words zero, a state xorshift never gets out of.
  state_.s1 = state_.s0 * 1812433253u + 1u;
  state_.s2 = state_.s1 * 1812433253u + 1u;
  state_.s3 = state_.s2 * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
  uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The subtraction is done in 64 bits because max - min can exceed an int.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Rejecting the cube's corners keeps the points uniform, at the price of a varying number of
    // draws.
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 v = InsideUnitSphere();
    float m = v.Magnitude();
    // A very short vector would give a poor direction, so it is drawn again.
    if (m > 1e-3f) return v / m;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Quaternion Random::Rotation() {
  float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

}  // namespace engine

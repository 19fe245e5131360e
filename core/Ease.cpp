/*
 * Computes tween values without keeping any state: each curve scales end - start by a shape of the
 * progress value and adds start, while punch scales an amplitude alone. The polynomial,
 * exponential, circular, back and elastic in-out forms double t into u and switch formula at u =
 * 1, where both pieces must give the midpoint or the motion would jump.
 */
#include "core/Ease.h"

#include <cmath>

namespace {

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
float Pow2(float e) { return std::pow(2.0f, e); }

}  // namespace

float Ease::linear(float start, float end, float value) {
  float t = Clamp01(value);
  return start + (end - start) * t;
}

// Takes the wrapped path when the plain difference is more than 180 either way, assuming both
// angles lie in 0..360. From 350 to 10 the difference is -340, so it runs 350 + 20 * value and
// ends at 370, not 10; from 10 to 350 it ends at -10. A difference of exactly 180 is not wrapped.
float Ease::clerp(float start, float end, float value) {
  float c = end - start;
  if (c < -180.0f) return start + (360.0f - start + end) * value;
  if (c > 180.0f) return start - (360.0f - end + start) * value;
  return start + c * value;
}

float Ease::spring(float start, float end, float value) {
  // The clamp is needed: above 1, pow would get a negative base with a fractional exponent and
  // return NaN. At t = 1 the sine term is multiplied by 0 and the last factor is 1, so the result
  // is end.
  float t = Clamp01(value);
  float s = (t + std::sin(kPi * t * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f)) * (1.0f + 1.2f * (1.0f - t));
  return start + (end - start) * s;
}

float Ease::easeInQuad(float start, float end, float t) { return (end - start) * t * t + start; }
float Ease::easeOutQuad(float start, float end, float t) { return -(end - start) * t * (t - 2.0f) + start; }
// From 0 to 10 at t = 0.75, u is 1.5 and the second formula gives -5 * (0.5 * -1.5 - 1) = 8.75.
float Ease::easeInOutQuad(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * u * u + start;
  return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + start;
}

float Ease::easeInCubic(float start, float end, float t) { return (end - start) * t * t * t + start; }
float Ease::easeOutCubic(float start, float end, float t) {
  float v = t - 1.0f;
  return (end - start) * (v * v * v + 1.0f) + start;
}
float Ease::easeInOutCubic(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * u * u * u + start;
  // v runs from -1 to 0 over the second half, so the bracket goes from 1 to 2 and the result from
  // the midpoint to end.
  float v = u - 2.0f;
  return c / 2.0f * (v * v * v + 2.0f) + start;
}

float Ease::easeInQuart(float start, float end, float t) { return (end - start) * t * t * t * t + start; }
float Ease::easeOutQuart(float start, float end, float t) {
  float v = t - 1.0f;
  // An even power loses the sign of v, so the quartic forms negate the range where the cubic and
  // quintic ones do not.
  return -(end - start) * (v * v * v * v - 1.0f) + start;
}
float Ease::easeInOutQuart(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * u * u * u * u + start;
  float v = u - 2.0f;
  return -c / 2.0f * (v * v * v * v - 2.0f) + start;
}

float Ease::easeInQuint(float start, float end, float t) { return (end - start) * t * t * t * t * t + start; }
float Ease::easeOutQuint(float start, float end, float t) {
  float v = t - 1.0f;
  return (end - start) * (v * v * v * v * v + 1.0f) + start;
}
float Ease::easeInOutQuint(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * u * u * u * u * u + start;
  float v = u - 2.0f;
  return c / 2.0f * (v * v * v * v * v + 2.0f) + start;
}

float Ease::easeInSine(float start, float end, float t) {
  float c = end - start;
  // A quarter cosine wave: from 0 to 10 at t = 0.5 it gives 10 - 7.07, about 2.93.
  return -c * std::cos(t * (kPi / 2.0f)) + c + start;
}
float Ease::easeOutSine(float start, float end, float t) { return (end - start) * std::sin(t * (kPi / 2.0f)) + start; }
float Ease::easeInOutSine(float start, float end, float t) {
  return -(end - start) / 2.0f * (std::cos(kPi * t) - 1.0f) + start;
}

// The power is 2^-10 at t = 0, so the curve begins about a thousandth of the range past start;
// easeOutExpo stops as far short of end.
float Ease::easeInExpo(float start, float end, float t) { return (end - start) * Pow2(10.0f * (t - 1.0f)) + start; }
float Ease::easeOutExpo(float start, float end, float t) { return (end - start) * (1.0f - Pow2(-10.0f * t)) + start; }
float Ease::easeInOutExpo(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + start;
  return c / 2.0f * (2.0f - Pow2(-10.0f * (u - 1.0f))) + start;
}

float Ease::easeInCirc(float start, float end, float t) {
  // Needs t within -1..1, as sqrt of a negative number gives NaN.
  return -(end - start) * (std::sqrt(1.0f - t * t) - 1.0f) + start;
}
float Ease::easeOutCirc(float start, float end, float t) {
  float v = t - 1.0f;
  return (end - start) * std::sqrt(1.0f - v * v) + start;
}
float Ease::easeInOutCirc(float start, float end, float t) {
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + start;
  float v = u - 2.0f;
  return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + start;
}

float Ease::easeOutBounce(float start, float end, float t) {
  float r;
  if (t < 1.0f / 2.75f) {
    r = kBounce * t * t;
  } else if (t < 2.0f / 2.75f) {
    float v = t - 1.5f / 2.75f;
    r = kBounce * v * v + 0.75f;
  } else if (t < 2.5f / 2.75f) {
    float v = t - 2.25f / 2.75f;
    r = kBounce * v * v + 0.9375f;
  } else {
    float v = t - 2.625f / 2.75f;
    r = kBounce * v * v + 0.984375f;
  }
  return (end - start) * r + start;
}
float Ease::easeInBounce(float start, float end, float t) {
  float c = end - start;
  // Plays easeOutBounce backwards over 0..c, so start is added only once.
  return c - easeOutBounce(0.0f, c, 1.0f - t) + start;
}
float Ease::easeInOutBounce(float start, float end, float t) {
  float c = end - start;
  // From 0 to 1 at t = 0.25, easeOutBounce(0.5) is 0.765625, so the result is 0.234375 / 2, about
  // 0.117.
  if (t < 0.5f) return (c - easeOutBounce(0.0f, c, 1.0f - 2.0f * t)) / 2.0f + start;
  return c / 2.0f + easeOutBounce(0.0f, c, 2.0f * t - 1.0f) / 2.0f + start;
}

float Ease::easeInBack(float start, float end, float t) {
  const float s = kBackOvershoot;
  // The last factor is negative while t < s / (s + 1), about 0.63, so the value first dips below
  // start when end is larger.
  return (end - start) * t * t * ((s + 1.0f) * t - s) + start;
}
float Ease::easeOutBack(float start, float end, float t) {
  const float s = kBackOvershoot;
  float v = t - 1.0f;
  return (end - start) * (v * v * ((s + 1.0f) * v + s) + 1.0f) + start;
}
float Ease::easeInOutBack(float start, float end, float t) {
  const float s = kBackInOutOvershoot;
  float c = end - start, u = 2.0f * t;
  if (u < 1.0f) return c / 2.0f * u * u * ((s + 1.0f) * u - s) + start;
  float v = u - 2.0f;
  return c / 2.0f * (v * v * ((s + 1.0f) * v + s) + 2.0f) + start;
}

float Ease::punch(float amplitude, float t) {
  // Without this test t = 1 would leave about 0.0008 of the amplitude, since the decay only
  // reaches 2^-10.
  if (t == 0.0f || t == 1.0f) return 0.0f;
  return amplitude * Pow2(-10.0f * t) * std::sin(2.0f * kPi * t / kElasticPeriod);
}

float Ease::easeInElastic(float start, float end, float t) {
  if (t == 0.0f) return start;
  if (t == 1.0f) return end;
  // The shift of a quarter period puts the sine at -1 when t = 1, so the formula itself arrives at
  // end; the exact test at t = 0 removes the small remainder there.
  const float p = kElasticPeriod, s = kElasticShift;
  return -(end - start) * Pow2(10.0f * (t - 1.0f)) * std::sin(2.0f * kPi * (t - 1.0f - s) / p) + start;
}
float Ease::easeOutElastic(float start, float end, float t) {
  if (t == 0.0f) return start;
  if (t == 1.0f) return end;
  const float p = kElasticPeriod, s = kElasticShift;
  float c = end - start;
  return c * Pow2(-10.0f * t) * std::sin(2.0f * kPi * (t - s) / p) + c + start;
}
float Ease::easeInOutElastic(float start, float end, float t) {
  if (t == 0.0f) return start;
  float u = 2.0f * t;
  // Doubling is exact in floating point, so this matches t = 1 exactly.
  if (u == 2.0f) return end;
  const float p = kElasticPeriod, s = kElasticShift;
  float c = end - start;
  if (u < 1.0f) return -c / 2.0f * Pow2(10.0f * (u - 1.0f)) * std::sin(2.0f * kPi * (u - 1.0f - s) / p) + start;
  return c / 2.0f * Pow2(-10.0f * (u - 1.0f)) * std::sin(2.0f * kPi * (u - 1.0f - s) / p) + c + start;
}

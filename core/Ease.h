#pragma once
// Easing curves for tweened values, menu transitions and camera moves. Each takes
// (start, end, value) with value running 0..1 and gives start at 0 and end at 1, apart from
// punch(amplitude, value). Only linear and spring clamp the value; the others extrapolate.
struct Ease {
  static float linear(float start, float end, float value);
  /// Angle interpolation the shorter way round a 360 circle (may leave 0..360).
  static float clerp(float start, float end, float value);
  static float spring(float start, float end, float value);
  static float easeInQuad(float start, float end, float value);
  static float easeOutQuad(float start, float end, float value);
  static float easeInOutQuad(float start, float end, float value);
  static float easeInCubic(float start, float end, float value);
  static float easeOutCubic(float start, float end, float value);
  static float easeInOutCubic(float start, float end, float value);
  static float easeInQuart(float start, float end, float value);
  static float easeOutQuart(float start, float end, float value);
  static float easeInOutQuart(float start, float end, float value);
  static float easeInQuint(float start, float end, float value);
  static float easeOutQuint(float start, float end, float value);
  static float easeInOutQuint(float start, float end, float value);
  static float easeInSine(float start, float end, float value);
  static float easeOutSine(float start, float end, float value);
  static float easeInOutSine(float start, float end, float value);
  static float easeInExpo(float start, float end, float value);
  static float easeOutExpo(float start, float end, float value);
  static float easeInOutExpo(float start, float end, float value);
  static float easeInCirc(float start, float end, float value);
  static float easeOutCirc(float start, float end, float value);
  static float easeInOutCirc(float start, float end, float value);
  static float easeInBounce(float start, float end, float value);
  static float easeOutBounce(float start, float end, float value);
  static float easeInOutBounce(float start, float end, float value);
  static float easeInBack(float start, float end, float value);
  static float easeOutBack(float start, float end, float value);
  static float easeInOutBack(float start, float end, float value);
  /// 0 at 0 and 1; a decaying wobble of the given amplitude in between.
  static float punch(float amplitude, float value);
  static float easeInElastic(float start, float end, float value);
  static float easeOutElastic(float start, float end, float value);
  static float easeInOutElastic(float start, float end, float value);

  static constexpr float kPi = 3.1415927f;
  static constexpr float kBounce = 7.5625f;
  static constexpr float kBackOvershoot = 1.70158f;
  static constexpr float kBackInOutOvershoot = 2.5949094f;  // 1.70158 x 1.525
  static constexpr float kElasticPeriod = 0.3f;
  static constexpr float kElasticShift = 0.075f;  // period / 4
};

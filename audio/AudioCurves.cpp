/*
 * Keeps finished fall-off curves in one shared list and finds them again by a linear search over
 * their five parameters. A caller asks for a curve first and stores the one it built after a miss.
 */
#include "audio/AudioCurves.h"

std::vector<AudioCurves::AudioCurve> AudioCurves::audioCurvesVolumeFalloffFromTo;

std::optional<engine::Curve> AudioCurves::AudioCurve::TestVolumeFalloffFromTo(float near, float far, float falloffStart,
                                                                              float falloff48db,
                                                                              float falloffFocus) const {
  // Compared without tolerance: a parameter off by a rounding error is a miss, and a NaN never
  // matches.
  if (_near == near && _far == far && _falloffStart == falloffStart && _falloff48db == falloff48db &&
      _falloffFocus == falloffFocus)
    return _animationCurve;
  return std::nullopt;
}

std::optional<engine::Curve> AudioCurves::GetExistingVolumeFalloffFromTo(float near, float far, float falloffStart,
                                                                         float falloff48db, float falloffFocus) {
  for (const AudioCurve& c : audioCurvesVolumeFalloffFromTo)
    if (auto curve = c.TestVolumeFalloffFromTo(near, far, falloffStart, falloff48db, falloffFocus)) return curve;
  return std::nullopt;
}

void AudioCurves::SetExistingVolumeFalloffFromTo(float near, float far, float falloffStart, float falloff48db,
                                                 float falloffFocus, const engine::Curve& curve) {
  // Nothing checks for duplicates, so storing without looking up first makes the list grow.
  audioCurvesVolumeFalloffFromTo.push_back({near, far, falloffStart, falloff48db, falloffFocus, curve});
}

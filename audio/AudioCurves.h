#pragma once
// A cache of built fall-off curves, looked up by their exact parameters, for callers that build
// the same curve often. Lives for the run; main thread only.
#include <optional>
#include <vector>

#include "engine/math/Curve.h"

class AudioCurves {
 public:
  struct AudioCurve {
    float _near = 0, _far = 0, _falloffStart = 0, _falloff48db = 0, _falloffFocus = 0;
    std::optional<engine::Curve> _animationCurve;
    /// The curve when all five values are exactly these, else none.
    std::optional<engine::Curve> TestVolumeFalloffFromTo(float near, float far, float falloffStart, float falloff48db,
                                                         float falloffFocus) const;
  };
  static std::vector<AudioCurve> audioCurvesVolumeFalloffFromTo;

  /// The first stored curve of exactly these parameters, or none.
  static std::optional<engine::Curve> GetExistingVolumeFalloffFromTo(float near, float far, float falloffStart,
                                                                     float falloff48db, float falloffFocus);
  /// Stores a curve (appended; an earlier entry of the same parameters stays first).
  static void SetExistingVolumeFalloffFromTo(float near, float far, float falloffStart, float falloff48db,
                                             float falloffFocus, const engine::Curve& curve);
};

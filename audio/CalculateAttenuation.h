#pragma once
// Distance curves for sound sources, over [0, 1] of a source's maximum distance, every key with
// linear tangents (each key's slopes point straight at its neighbours, so the curve is the
// polyline through its keys). The static builders serve the emitters; the component applies the
// authoring curves to the sources on its own object.
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

class CalculateAttenuation : public engine::Component {
 public:
  float falloffStart = 1;
  float falloffPower = 0.5f;
  float lpStart = 2;
  float lpPower = 0.5f;
  float spreadNear = 0.5f;
  float spreadFar = 0;
  float spatialNear = 0.5f;
  float spatialFar = 1;

  /// Stepped fall-off from `near` to `far`: flat at `near` up to p = falloffStart /
  /// (falloffStart + falloff48db), then sixteen steps, each 3 dB closer to `far`, spread evenly
  /// (falloffFocus 1), crowded toward p (below 1) or toward the end (above 1); (1, far) last.
  /// With falloff48db <= falloffStart the curve is flat at `near`.
  static engine::Curve VolumeFalloffFromTo(float near, float far, float falloffStart, float falloff48db,
                                           float falloffFocus);
  /// Low-pass cut-off as a fraction of the open cut-off: 1 up to `falloffPoint`, then
  /// falloffPower^e at 2^e * falloffPoint for e = 0, 0.5, 1... up to the last point not beyond 1
  /// (no key at 1). Flat (one key) for falloffPoint > 29.9 with falloffPower > 0.99; keys (0, 1)
  /// and (1, 1) for falloffPoint >= 1 or falloffPower == 1.
  static engine::Curve LowPassFalloff(float falloffPoint, float falloffPower);
  /// Authoring roll-off: 1 at 0, falling in half-octave steps from `falloffPoint` to 0 at 1.
  static engine::Curve VolumeFalloff(float falloffPoint, float falloffPower);
  /// Authoring spread or spatial-blend curve from `near` to `far` with the same steps.
  static engine::Curve Spread(float near, float far, float falloffPoint, float falloffPower);
  /// Makes every key's tangents point at its neighbours.
  static void MakeLinear(engine::Curve& curve);

  /// Applies the settings above to every audio source on this object (custom roll-off, spread
  /// and spatial-blend curves) and, when the object has a low-pass filter, its cut-off curve.
  void Generate();
};

/*
 * Builds distance curves for audio sources from a few numbers, with time 0 at the source and 1 at
 * its maximum distance. Each builder lists points and passes them to FromPoints, which makes the
 * segments straight through MakeLinear. Generate applies the builders to the audio sources and the
 * low-pass filter of its own object.
 */
#include "audio/CalculateAttenuation.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"

using engine::Curve;
using engine::Keyframe;

namespace {

Curve FromPoints(const std::vector<std::pair<float, float>>& points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (const auto& [t, v] : points) keys.push_back(Keyframe{t, v, 0, 0});
  Curve c(std::move(keys));
  CalculateAttenuation::MakeLinear(c);
  return c;
}

}  // namespace

// Gives each key the slope of the segment on either side; the first and last key reuse their one
// neighbour's slope. Keys at equal times get slope 0, which avoids a division by zero.
void CalculateAttenuation::MakeLinear(Curve& curve) {
  std::vector<Keyframe> keys = curve.Keys();
  const size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    auto slope = [&](size_t a, size_t b) {
      const float dt = keys[b].time - keys[a].time;
      return dt == 0 ? 0.0f : (keys[b].value - keys[a].value) / dt;
    };
    const float in = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
    const float out = i + 1 < n ? slope(i, i + 1) : in;
    keys[i].inTangent = in;
    keys[i].outTangent = out;
  }
  curve = Curve(std::move(keys));
}

Curve CalculateAttenuation::VolumeFalloffFromTo(float near, float far, float falloffStart, float falloff48db,
                                                float falloffFocus) {
  std::vector<std::pair<float, float>> pts{{0.0f, near}};
  if (falloff48db <= falloffStart) {
    pts.emplace_back(1.0f, near);
    return FromPoints(pts);
  }
  const double p = static_cast<double>(falloffStart) / (static_cast<double>(falloffStart) + falloff48db);
  const double b = std::exp2(1.0 - falloffFocus);
  const double b8 = std::pow(b, 8.0);
  // A is solved so that t equals p at k = 0 and 1 at k = 16. A focus of 1 makes b equal to 1 and
  // the divisor zero, hence the evenly spaced case.
  const double A = falloffFocus == 1.0f ? 0.0 : (1.0 - p * b8) / (1.0 - b8);
  for (int k = 0; k < 16; ++k) {
    const double t = falloffFocus == 1.0f ? p + (1.0 - p) * k / 16.0 : A + (p - A) * std::pow(b, k / 2.0);
    // Each step divides the distance to far by the square root of 2, about 3 dB: k = 8 leaves
    // 1/16.
    const double v = far + (static_cast<double>(near) - far) * std::exp2(-k / 2.0);
    pts.emplace_back(static_cast<float>(t), static_cast<float>(v));
  }
  pts.emplace_back(1.0f, far);
  return FromPoints(pts);
}

Curve CalculateAttenuation::LowPassFalloff(float falloffPoint, float falloffPower) {
  std::vector<std::pair<float, float>> pts{{0.0f, 1.0f}};
  if (falloffPoint > 29.9f && falloffPower > 0.99f) return FromPoints(pts);
  if (falloffPoint >= 1.0f || falloffPower == 1.0f) {
    pts.emplace_back(1.0f, 1.0f);
    return FromPoints(pts);
  }
  // Each whole e doubles the distance and multiplies the value by falloffPower. Point 0.25 and
  // power 0.5 give (0.25, 1), (0.5, 0.5), (1, 0.25), with half steps between.
  for (float e = 0; e < 10; e += 0.5f) {
    const float t = std::exp2(e) * falloffPoint;
    if (t > 1) break;
    pts.emplace_back(t, std::pow(falloffPower, e));
  }
  return FromPoints(pts);
}

Curve CalculateAttenuation::VolumeFalloff(float falloffPoint, float falloffPower) {
  std::vector<std::pair<float, float>> pts{{0.0f, 1.0f}};
  if (falloffPoint < 1.0f && falloffPower != 1.0f) {
    for (float e = 0; e < 10; e += 0.5f) {
      const float t = std::exp2(e) * falloffPoint;
      if (t > 1) break;
      // The last factor falls from 1 at falloffPoint to 0 at distance 1, so the sound ends in
      // silence. With point 0.25 and power 0.5, distance 0.5 gives 0.5 * 0.5/0.75 = 0.33.
      pts.emplace_back(t, std::pow(falloffPower, e) * (t - 1) / (falloffPoint - 1));
    }
    pts.emplace_back(1.0f, 0.0f);
  } else {
    pts.emplace_back(1.0f, 1.0f);
  }
  return FromPoints(pts);
}

Curve CalculateAttenuation::Spread(float near, float far, float falloffPoint, float falloffPower) {
  std::vector<std::pair<float, float>> pts{{0.0f, near}};
  if (falloffPoint < 1.0f && falloffPower != 1.0f) {
    for (float e = 0; e < 10; e += 0.5f) {
      const float t = std::exp2(e) * falloffPoint;
      // Stops at 1 itself, because the key added after the loop already sits there with the value
      // far.
      if (t >= 1) break;
      pts.emplace_back(t, far + (near - far) * std::pow(falloffPower, e));
    }
    pts.emplace_back(1.0f, far);
  } else {
    pts.emplace_back(1.0f, near);
  }
  return FromPoints(pts);
}

void CalculateAttenuation::Generate() {
  std::vector<engine::AudioSource*> sources;
  GetObject().GetComponents(sources);
  for (engine::AudioSource* s : sources) {
    // Turns a distance into a fraction of this source's range: 5 of 20 gives 0.25. Sources with
    // different ranges therefore get different curves.
    const float point = falloffStart / s->MaxDistance();
    s->SetRolloffMode(engine::AudioRolloffMode::Custom);
    s->SetCustomCurve(engine::AudioCurveType::CustomRolloff, VolumeFalloff(point, falloffPower));
    s->SetCustomCurve(engine::AudioCurveType::Spread, Spread(spreadNear, spreadFar, point, falloffPower));
    s->SetCustomCurve(engine::AudioCurveType::SpatialBlend, Spread(spatialNear, spatialFar, point, falloffPower));
  }
  if (auto* filter = GetObject().GetComponent<engine::AudioLowPassFilter>()) {
    // A filter's curve is measured against the source it filters.
    if (!sources.empty()) filter->SetCustomCutoffCurve(LowPassFalloff(lpStart / sources.front()->MaxDistance(), lpPower));
  }
}

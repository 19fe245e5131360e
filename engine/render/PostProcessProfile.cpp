/*
 * Applies a profile's overrides to a set of screen effects. BlendInto walks the kinds that are
 * active and hands each parameter to the Blend overload for its type, which leaves the target
 * alone unless the override switch is on.
 */
#include "engine/render/PostProcessProfile.h"

namespace engine {

namespace {

// A switch has no halfway state, so any weight above 0 takes the profile's value whole.
void Blend(bool& v, const Overridable<bool>& o, float t) {
  if (o.overrideState && t > 0.0f) v = o.value;
}
void Blend(float& v, const Overridable<float>& o, float t) {
  // From 10 toward 3 at t 0.5 gives 6.5; t 1 lands on the profile's value.
  if (o.overrideState) v += (o.value - v) * t;
}
void Blend(Color& v, const Overridable<Color>& o, float t) {
  if (o.overrideState) v = Color::Lerp(v, o.value, t);
}
// Catches the enum settings; bool, float and Color prefer the exact overloads above.
template <typename E>
void Blend(E& v, const Overridable<E>& o, float t) {
  if (o.overrideState && t > 0.0f) v = o.value;
}

}  // namespace

// Weights above 1 are cut to 1, so interpolation never overshoots the profile's value.
void PostProcessProfile::BlendInto(ScreenEffects& fx, float t) const {
  if (t <= 0.0f) return;
  if (t > 1.0f) t = 1.0f;
  if (autoExposure.active) Blend(fx.autoExposure, autoExposure.enabled, t);
  if (bloom.active) {
    Blend(fx.bloom, bloom.enabled, t);
    Blend(fx.bloomIntensity, bloom.intensity, t);
    Blend(fx.bloomThreshold, bloom.threshold, t);
  }
  if (chromaticAberration.active) {
    Blend(fx.chromaticAberration, chromaticAberration.enabled, t);
    Blend(fx.chromaticAberrationIntensity, chromaticAberration.intensity, t);
  }
  if (colorGrading.active) {
    Blend(fx.colorGrading, colorGrading.enabled, t);
    Blend(fx.postExposure, colorGrading.postExposure, t);
    Blend(fx.gamma, colorGrading.gamma, t);
  }
  if (depthOfField.active) {
    Blend(fx.depthOfField, depthOfField.enabled, t);
    Blend(fx.focusDistance, depthOfField.focusDistance, t);
    Blend(fx.aperture, depthOfField.aperture, t);
    Blend(fx.focalLength, depthOfField.focalLength, t);
  }
  if (vignette.active) {
    Blend(fx.vignette, vignette.enabled, t);
    Blend(fx.vignetteIntensity, vignette.intensity, t);
    Blend(fx.vignetteOpacity, vignette.opacity, t);
    Blend(fx.vignetteColor, vignette.color, t);
  }
  if (ambientOcclusion.active) {
    Blend(fx.ambientOcclusion, ambientOcclusion.enabled, t);
    Blend(fx.ambientOcclusionMethod, ambientOcclusion.method, t);
  }
}

}  // namespace engine

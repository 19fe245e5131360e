#pragma once
// A camera's screen effects. Blur, vignette, dim, fade, exposure/gamma and bloom are drawn; the
// other switches (zoom, offset, colour grading, depth of field, chromatic aberration, ambient
// occlusion, anti-aliasing) are kept so the effects director and tests can read them back.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class AntialiasingMode { None = 0, FastApproximate = 1, SubpixelMorphological = 2, Temporal = 3 };
enum class AmbientOcclusionMethod { ScalableAmbientObscurance = 0, MultiScaleVolumetricObscurance = 1 };

struct ScreenEffects {
  // Drawn.
  bool blur = false;
  float blurSize = 0.0f;   // pixels between taps
  int blurDownsample = 1;
  bool vignette = false;
  float vignetteIntensity = 0.0f;  // edge darkening 0..1
  float vignetteOpacity = 0.0f;    // dims the whole picture toward the vignette colour
  Color vignetteColor = Color::black();
  Color fadeColor = Color::black();
  float fade = 0.0f;               // 0..1 toward fadeColor
  float postExposure = 0.0f;       // stops
  float gamma = 0.0f;              // -0.5..0.5, 0 neutral
  bool bloom = false;
  float bloomIntensity = 1.0f;
  float bloomThreshold = 0.8f;
  // Accepted and kept.
  float zoom = 1.0f;
  Vector2 offset;
  bool colorGrading = true;
  bool depthOfField = false;
  float focusDistance = 10.0f;
  bool chromaticAberration = false;
  float chromaticAberrationIntensity = 0.0f;
  bool ambientOcclusion = false;
  AmbientOcclusionMethod ambientOcclusionMethod = AmbientOcclusionMethod::MultiScaleVolumetricObscurance;
  bool autoExposure = false;
  AntialiasingMode antialiasing = AntialiasingMode::None;

  /// Any of the drawn effects changes the picture.
  bool AnyDrawn() const {
    return (blur && blurSize > 0.0f) || (vignette && (vignetteIntensity > 0.0f || vignetteOpacity > 0.0f)) ||
           fade > 0.0f || postExposure != 0.0f || gamma != 0.0f || (bloom && bloomIntensity > 0.0f);
  }
};

}  // namespace engine

#pragma once
// A camera's screen effects. Drawn by the GL renderer: blur, vignette, dim, fade, colour grading
// (post-exposure and gamma, while colour grading is on), bloom, depth of field (a blur by each
// pixel's circle of confusion around the focus distance) and chromatic aberration. Accepted and
// kept, so the effects director and tests can read them back as the renderer saw them: zoom,
// offset, ambient occlusion and its method, auto exposure and the anti-aliasing mode.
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
  bool colorGrading = true;        // post-exposure and gamma apply only while this is on
  float postExposure = 0.0f;       // stops
  float gamma = 0.0f;              // -0.5..0.5, 0 neutral
  bool bloom = false;
  float bloomIntensity = 1.0f;
  float bloomThreshold = 0.8f;
  bool depthOfField = false;
  float focusDistance = 10.0f;     // metres from the camera that stay sharp
  float aperture = 5.6f;           // f-stop: smaller opens the lens and blurs more
  float focalLength = 50.0f;       // millimetres, on a film 24 mm high
  bool chromaticAberration = false;
  float chromaticAberrationIntensity = 0.0f;  // 0..1: colour fringes toward the picture's edges
  // Accepted and kept.
  float zoom = 1.0f;
  Vector2 offset;
  bool ambientOcclusion = false;
  AmbientOcclusionMethod ambientOcclusionMethod = AmbientOcclusionMethod::MultiScaleVolumetricObscurance;
  bool autoExposure = false;
  AntialiasingMode antialiasing = AntialiasingMode::None;

  /// Any of the drawn effects changes the picture.
  bool AnyDrawn() const {
    return (blur && blurSize > 0.0f) || (vignette && (vignetteIntensity > 0.0f || vignetteOpacity > 0.0f)) ||
           fade > 0.0f || (colorGrading && (postExposure != 0.0f || gamma != 0.0f)) ||
           (bloom && bloomIntensity > 0.0f) || depthOfField ||
           (chromaticAberration && chromaticAberrationIntensity > 0.0f);
  }
  /// Anything for the effects pass at all: a drawn effect or one that is only accepted.
  bool AnyOn() const {
    return AnyDrawn() || ambientOcclusion || autoExposure || antialiasing != AntialiasingMode::None;
  }
};

}  // namespace engine

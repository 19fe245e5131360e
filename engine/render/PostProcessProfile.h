#pragma once
// A post-processing profile: the screen-effect settings a volume overrides, grouped by kind
// (auto exposure, bloom, chromatic aberration, colour grading, depth of field, vignette, ambient
// occlusion). A profile holds a kind only once it was added; within a kind, each parameter is
// overridden only when its override switch is on, so a profile may change the focus distance and
// leave everything else to the camera and the volumes below it. Profiles are shared between
// volumes (std::shared_ptr); edits show in every volume that uses one.
//
//   auto profile = std::make_shared<PostProcessProfile>();
//   profile->Add<DepthOfFieldSettings>().focusDistance.Override(3);
//   volume.SetProfile(profile);
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ScreenEffects.h"

namespace engine {

template <typename T>
std::vector<std::string> OverridableEnumNames() {
  return {};
}
template <>
inline std::vector<std::string> OverridableEnumNames<AmbientOcclusionMethod>() {
  return {"ScalableAmbientObscurance", "MultiScaleVolumetricObscurance"};
}

/// One setting of a profile and whether the profile overrides it.
template <typename T>
struct Overridable {
  bool overrideState = false;
  T value{};
  /// Overrides the setting with `v`.
  void Override(T v) {
    overrideState = true;
    value = v;
  }
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("override", &Overridable::overrideState).Field("value", &Overridable::value, OverridableEnumNames<T>());
  }
};

// Each kind: `active` says the profile holds it (Add sets it); `enabled` switches the effect and
// is overridden from the start (a kind added to a profile turns its effect on unless told not to).

struct AutoExposureSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &AutoExposureSettings::active).Field("enabled", &AutoExposureSettings::enabled);
  }
};

struct BloomSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<float> intensity{false, 1.0f};
  Overridable<float> threshold{false, 0.8f};
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &BloomSettings::active).Field("enabled", &BloomSettings::enabled);
    f.Field("intensity", &BloomSettings::intensity).Field("threshold", &BloomSettings::threshold);
  }
};

struct ChromaticAberrationSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<float> intensity{false, 0.1f};  // 0..1
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &ChromaticAberrationSettings::active).Field("enabled", &ChromaticAberrationSettings::enabled);
    f.Field("intensity", &ChromaticAberrationSettings::intensity);
  }
};

struct ColorGradingSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<float> postExposure{false, 0.0f};  // stops
  Overridable<float> gamma{false, 0.0f};         // -0.5..0.5, 0 neutral
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &ColorGradingSettings::active).Field("enabled", &ColorGradingSettings::enabled);
    f.Field("postExposure", &ColorGradingSettings::postExposure).Field("gamma", &ColorGradingSettings::gamma);
  }
};

struct DepthOfFieldSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<float> focusDistance{false, 10.0f};  // metres
  Overridable<float> aperture{false, 5.6f};        // f-stop
  Overridable<float> focalLength{false, 50.0f};    // millimetres
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &DepthOfFieldSettings::active).Field("enabled", &DepthOfFieldSettings::enabled);
    f.Field("focusDistance", &DepthOfFieldSettings::focusDistance).Field("aperture", &DepthOfFieldSettings::aperture);
    f.Field("focalLength", &DepthOfFieldSettings::focalLength);
  }
};

struct VignetteSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<float> intensity{false, 0.0f};
  Overridable<float> opacity{false, 0.0f};
  Overridable<Color> color{false, Color::black()};
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &VignetteSettings::active).Field("enabled", &VignetteSettings::enabled);
    f.Field("intensity", &VignetteSettings::intensity).Field("opacity", &VignetteSettings::opacity);
    f.Field("color", &VignetteSettings::color);
  }
};

struct AmbientOcclusionSettings {
  bool active = false;
  Overridable<bool> enabled{true, true};
  Overridable<AmbientOcclusionMethod> method{false, AmbientOcclusionMethod::MultiScaleVolumetricObscurance};
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("active", &AmbientOcclusionSettings::active).Field("enabled", &AmbientOcclusionSettings::enabled);
    f.Field("method", &AmbientOcclusionSettings::method);
  }
};

class PostProcessProfile {
 public:
  AutoExposureSettings autoExposure;
  BloomSettings bloom;
  ChromaticAberrationSettings chromaticAberration;
  ColorGradingSettings colorGrading;
  DepthOfFieldSettings depthOfField;
  VignetteSettings vignette;
  AmbientOcclusionSettings ambientOcclusion;

  /// The profile's settings of kind T, added (fresh, with the effect on) when it had none.
  template <typename T>
  T& Add() {
    T& s = Slot<T>();
    if (!s.active) {
      s = T{};
      s.active = true;
    }
    return s;
  }
  /// The settings of kind T, or nullptr when the profile holds none.
  template <typename T>
  T* TryGet() {
    T& s = Slot<T>();
    return s.active ? &s : nullptr;
  }
  template <typename T>
  bool Has() const {
    return const_cast<PostProcessProfile*>(this)->Slot<T>().active;
  }
  /// Drops the kind T: the profile no longer touches it.
  template <typename T>
  void Remove() {
    Slot<T>() = T{};
  }

  /// Moves `fx` toward this profile's overridden settings by `t` (0..1): numbers and colours by
  /// linear interpolation, switches and modes as soon as `t` is above 0.
  void BlendInto(ScreenEffects& fx, float t) const;

  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("autoExposure", &PostProcessProfile::autoExposure).Field("bloom", &PostProcessProfile::bloom);
    f.Field("chromaticAberration", &PostProcessProfile::chromaticAberration);
    f.Field("colorGrading", &PostProcessProfile::colorGrading).Field("depthOfField", &PostProcessProfile::depthOfField);
    f.Field("vignette", &PostProcessProfile::vignette).Field("ambientOcclusion", &PostProcessProfile::ambientOcclusion);
  }

 private:
  template <typename T>
  T& Slot() {
    if constexpr (std::is_same_v<T, AutoExposureSettings>) return autoExposure;
    else if constexpr (std::is_same_v<T, BloomSettings>) return bloom;
    else if constexpr (std::is_same_v<T, ChromaticAberrationSettings>) return chromaticAberration;
    else if constexpr (std::is_same_v<T, ColorGradingSettings>) return colorGrading;
    else if constexpr (std::is_same_v<T, DepthOfFieldSettings>) return depthOfField;
    else if constexpr (std::is_same_v<T, VignetteSettings>) return vignette;
    else {
      static_assert(std::is_same_v<T, AmbientOcclusionSettings>, "not a kind of post-processing settings");
      return ambientOcclusion;
    }
  }
};

}  // namespace engine

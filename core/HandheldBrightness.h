#pragma once
// Screen brightness levels of a handheld build: a level 0..20 maps to a shader brightness
// power. Nothing in this build calls it; the shader and material fields join with the renderer.
#include <string>

class HandheldBrightness {
 public:
  static constexpr int kMaxBrightness = 20;
  static constexpr int kMidBrightness = 10;
  static constexpr int kMinBrightness = 0;
  static constexpr float kMaxBrightnessFloat = 20.0f;
  static constexpr float kMidBrightnessPower = 1.0f;
  static constexpr float kMinBrightnessCoef = 0.25f;
  static constexpr float kMaxBrightnessCoef = 1.75f;

  static float brightnessPower;

  /// A level outside 0..20, or the middle level, gives power 1; any other level
  /// 0.25 + 1.5 x level / 20, logged as "SetHandheldBrightness: {level} {power}".
  static void SetHandheldBrightness(int brightnessLevel);
};

#pragma once
// Screen brightness levels of a handheld build: a level 0..20 maps to a shader brightness power.
// The component carries the brightness shader and the material made from it. Nothing in this
// build calls SetHandheldBrightness or CheckResources, and nothing reads brightnessPower.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

class HandheldBrightness : public engine::Component {
 public:
  static constexpr int kMaxBrightness = 20;
  static constexpr int kMidBrightness = 10;
  static constexpr int kMinBrightness = 0;
  static constexpr float kMaxBrightnessFloat = 20.0f;
  static constexpr float kMidBrightnessPower = 1.0f;
  static constexpr float kMinBrightnessCoef = 0.25f;
  static constexpr float kMaxBrightnessCoef = 1.75f;

  static float brightnessPower;

  /// The brightness shader (a scene field, by shader name).
  std::shared_ptr<engine::Shader> shaderBrightness;
  /// The material drawn with it; made by CheckResources when missing.
  std::shared_ptr<engine::Material> materialBrightness;

  /// A level outside 0..20, or the middle level, gives power 1; any other level
  /// 0.25 + 1.5 x level / 20, logged as "SetHandheldBrightness: {level} {power}".
  static void SetHandheldBrightness(int brightnessLevel);

  /// When `materialBrightness` is missing, makes it from `shaderBrightness`. The material lives
  /// only in this component and is never written with the scene (the scene field is the shader).
  /// Returns true.
  bool CheckResources();

  /// The shader field as the scene files hold it: its name ("" for none).
  std::string ShaderName() const { return shaderBrightness ? shaderBrightness->Name() : std::string(); }
  /// An unknown name is logged and leaves the field as it is; "" clears it.
  void SetShaderName(const std::string& name);
};

#pragma once
// A light on an object: directional (shining along the object's forward axis), point or spot
// (cone along forward), with colour, intensity and range. One directional light with shadows on
// casts shadow-map shadows; the renderer uses up to kMaxLights lights per draw.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  static constexpr int kMaxLights = 8;

  LightType Type() const { return type_; }
  void SetType(LightType t) { type_ = t; }
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  float Range() const { return range_; }
  void SetRange(float r) { range_ = r < 0 ? 0 : r; }
  /// Full cone angle in degrees (spot lights).
  float SpotAngle() const { return spotAngle_; }
  void SetSpotAngle(float a) { spotAngle_ = a; }
  LightShadows Shadows() const { return shadows_; }
  void SetShadows(LightShadows s) { shadows_ = s; }
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s) { shadowStrength_ = s; }
  /// Layers whose renderers this light lights.
  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t m) { cullingMask_ = m; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  LightShadows shadows_ = LightShadows::None;
  float shadowStrength_ = 1.0f;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace engine

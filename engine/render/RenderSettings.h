#pragma once
// Scene-wide look: global fog, ambient light and the sky colour cameras clear to. One per
// RenderSystem (RenderSettings::Current()).
#include <memory>

#include "engine/math/Color.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Shadow-map sizes the options choose from: none, 512, 1024 or 2048 pixels a side.
enum class ShadowQuality { Off = 0, Low = 1, Medium = 2, High = 3 };

/// One step of the shadow detail the video settings offer: the map's size and how far from the
/// camera (metres) a caster still throws a shadow. Levels 0 (no shadows) to 4 (the farthest);
/// a level outside that range is taken as the nearest end.
struct ShadowLevel {
  ShadowQuality quality = ShadowQuality::High;
  float distance = 0.0f;  ///< 0: every caster in view
  static constexpr int kLevels = 5;
  static ShadowLevel ForLevel(int level);
  bool operator==(const ShadowLevel&) const = default;
};

struct RenderSettings {
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  float ambientIntensity = 1.0f;
  /// What a camera with the Skybox clear flag clears to.
  Color skyColor{0.45f, 0.6f, 0.8f, 1.0f};
  /// Tint multiplied onto the sky colour.
  Color skyTint{1, 1, 1, 1};
  /// The scene's sky material, if any: its "_Tint" colour tints the sky as well, so effects can
  /// work on a copy of it (the credits look).
  std::shared_ptr<Material> skybox;

  /// What Skybox-clearing cameras clear to: sky colour times both tints, opaque.
  Color SkyClearColor() const;

  /// The live renderer's settings; throws when no renderer exists.
  static RenderSettings& Current();
  /// Fog factor (1: no fog, 0: all fog) at a distance, as the shaders compute it.
  float FogFactor(float distance) const;
};

}  // namespace engine

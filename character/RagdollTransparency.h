#pragma once
// On a local player's rendering camera: fades the player's own figure to see-through while the
// camera is very close to it (arm shorter than cameraFadeDistance), in first-person mode, or while
// the touch scheme asks for a see-through figure (then at most armsActiveTransparency). It works
// on private copies of the figure's "Standard" materials, swapped around this camera's render
// only, so every other camera draws the figure opaque; the source materials are never changed.
//
// The figure keeps its plain material: the see-through pass is the same material drawn in the
// transparent queue with its colour's alpha at 1 - transparency ("_Transparency" carries the
// amount for figure shaders that read it).
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Material;
}
class CameraController3;
class Ragdoll;

class RagdollTransparency : public engine::Component {
 public:
  engine::Ref<CameraController3> cameraController;
  /// 0..1, the see-through amount.
  float transparency = 0;
  /// This frame's render used the see-through pass.
  bool replaced = false;
  /// The figure's private material copies (owned here).
  std::vector<std::shared_ptr<engine::Material>> materials;
  float cameraFadeDistance = 0.8f;
  float armsActiveTransparency = 0.72f;

  /// Remembers the rig and copies every "Standard" material (not already transparent: "_Mode"
  /// 3) of the active renderers under the ragdoll, one copy per source material.
  void Initialize(CameraController3& cameraController, Ragdoll& ragdoll);
  void ClearMaterials();
  void OnDestroyed() override;
  void OnCameraPreRender(engine::Camera& camera) override;
  void OnCameraPostRender(engine::Camera& camera) override;

  /// Premultiplied transparent blending on `material` (render type, blend, z-write, keywords,
  /// queue 3000).
  static void SetTransparentBlendMode(engine::Material& material);

 private:
  bool OwnCamera(const engine::Camera& camera) const;
  std::vector<float> alphas_;  // each copy's own colour alpha
};

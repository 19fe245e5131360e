#pragma once
// On every rendering camera made from the camera template: culls layer 24 beyond 60 units (all
// other layers at the far plane) and, before each cull, shifts the projection centre by what the
// screen-effects director asks for (MenuCameraEffects::cameraCenter). The camera's
// post-processing layer gets the same shift, so it survives the layer's projection reset; when
// the camera is switched on again, the layer forgets its earlier frames.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class PostProcessLayer;
}

class GameCamera : public engine::Component {
 public:
  static constexpr int kFarCulledLayer = 24;
  static constexpr float kFarCulledDistance = 60.0f;

  engine::Ref<engine::Camera> gameCam;
  /// The camera's post-processing layer, or none.
  engine::Ref<engine::PostProcessLayer> pp_layer;

  /// Finds the camera and its layer on its object and sets the per-layer cull distances.
  void OnBuilt() override;
  /// Resets the layer's history (no temporal blending with frames from before the camera was off).
  void OnActivated() override;
  /// Before this camera culls: ApplyCameraOffset.
  void OnCameraPreCull(engine::Camera& camera) override;

  /// The director's shift (also handed to the layer), or the standard projection when the shift
  /// is (0, 0).
  void ApplyCameraOffset();
  /// The standard projection with its row 0 and row 1 entries of column 2 set to the shift
  /// (an oblique shift of the view centre), as the projection and the non-jittered projection.
  void OffsetCenter(engine::Vector2 center);
  /// Back to the standard projection.
  void ResetCenterOffset();
};

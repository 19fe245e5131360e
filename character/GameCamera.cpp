/*
 * Sets up a camera's cull distances once and renews its projection shift before each of its culls.
 * ApplyCameraOffset reads the shift, hands it to the post-processing layer, then either writes it
 * into the projection or restores the standard one.
 */
#include "character/GameCamera.h"

#include <array>

#include "character/MenuCameraEffects.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessLayer.h"

void GameCamera::OnBuilt() {
  gameCam = GetObject().GetComponent<engine::Camera>();
  pp_layer = GetObject().GetComponent<engine::PostProcessLayer>();
  if (!gameCam) return;
  std::array<float, 32> distances{};  // 0: the far plane
  distances[kFarCulledLayer] = kFarCulledDistance;
  gameCam->SetLayerCullDistances(distances);
}

void GameCamera::OnActivated() {
  if (engine::PostProcessLayer* layer = pp_layer.Get()) layer->ResetHistory();
}

void GameCamera::OnCameraPreCull(engine::Camera& camera) {
  // The callback names the camera about to cull; others are ignored.
  if (&camera == gameCam.Get()) ApplyCameraOffset();
}

void GameCamera::ApplyCameraOffset() {
  const engine::Vector2 shift = MenuCameraEffects::instance ? MenuCameraEffects::instance->cameraCenter : engine::Vector2{};
  // Passed on even when zero, so that the layer drops an earlier shift.
  if (engine::PostProcessLayer* layer = pp_layer.Get()) layer->SetProjectionOffset(shift);
  if (shift != engine::Vector2::zero()) OffsetCenter(shift);
  else ResetCenterOffset();
}

void GameCamera::OffsetCenter(engine::Vector2 center) {
  engine::Camera* cam = gameCam.Get();
  if (!cam) return;
  // Starting from the standard matrix picks up current camera settings and keeps shifts from
  // adding up frame after frame.
  cam->ResetProjectionMatrix();
  engine::Matrix4x4 m = cam->ProjectionMatrix();
  m(0, 2) = center.x;
  m(1, 2) = center.y;
  cam->SetProjectionMatrix(m);
  cam->SetNonJitteredProjectionMatrix(m);
}

void GameCamera::ResetCenterOffset() {
  engine::Camera* cam = gameCam.Get();
  if (!cam) return;
  cam->ResetProjectionMatrix();
  cam->ResetNonJitteredProjectionMatrix();
}

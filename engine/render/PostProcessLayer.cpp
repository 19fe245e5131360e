/*
 * Readies a camera for its frame: PrepareCamera rebuilds the projection, then stores the result of
 * Blend in blended_. Blend works on a copy of the camera's effects, so each frame starts from the
 * unblended settings.
 */
#include "engine/render/PostProcessLayer.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Object.h"

namespace engine {

ScreenEffects PostProcessLayer::Blend(const ScreenEffects& own) const {
  ScreenEffects fx = own;
  std::vector<PostProcessVolume*> volumes;
  for (PostProcessVolume* v : PostProcessVolume::All())
    if (v->IsActiveAndEnabled() && v->Profile() && v->Weight() > 0.0f && (volumeLayer_ & (1u << v->GetObject().Layer())))
      volumes.push_back(v);
  if (volumes.empty()) return fx;
  // Later volumes blend over earlier ones, so at weight 1 the highest priority wins.
  std::stable_sort(volumes.begin(), volumes.end(),
                   [](PostProcessVolume* a, PostProcessVolume* b) { return a->Priority() < b->Priority(); });
  const Object* at = trigger_.Get() ? trigger_.Get() : &GetObject();
  const Vector3 point = at->GetTransform().Position();
  for (PostProcessVolume* v : volumes) {
    // A volume without an enabled collider reports infinity and is skipped here unless global.
    if (!v->IsGlobal() && !(v->DistanceTo(point) <= kTriggerRadius)) continue;
    v->Profile()->BlendInto(fx, v->Weight());
  }
  return fx;
}

void PostProcessLayer::PrepareCamera(Camera& camera) {
  camera.ResetProjectionMatrix();
  camera.ResetNonJitteredProjectionMatrix();
  if (offset_ != Vector2::zero()) {
    Matrix4x4 m = camera.ProjectionMatrix();
    // Column 2 multiplies view depth, which the perspective divide cancels, so the shift is equal
    // at every distance.
    m(0, 2) = offset_.x;
    m(1, 2) = offset_.y;
    camera.SetProjectionMatrix(m);
    camera.SetNonJitteredProjectionMatrix(m);
  }
  blended_ = Blend(camera.Effects());
}

}  // namespace engine

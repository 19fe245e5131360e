#pragma once
// A camera's post-processing layer (a component on the camera's object). Before the camera culls,
// the renderer has the layer do its own cull work (PrepareCamera): it resets the camera's
// projection to the standard one, puts the projection-centre offset back on when there is one
// (so an off-centre view survives the reset), and blends the volumes it finds over the camera's
// own screen effects. The blend is what the frame draws and records (CameraRecord::effects); the
// camera's own Effects() stay as their owner set them, so the volumes never accumulate.
//
// Volumes are found at the trigger (another object, e.g. the player's figure; none: the camera's
// own object) within a sphere of kTriggerRadius, among the objects on the layers of the volume
// mask. They are blended in priority order (lowest first, equal priorities in the order they were
// made), each by its weight. A camera whose layer finds no volume costs one pass over the volumes.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/render/ScreenEffects.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Camera;

class PostProcessLayer : public Component {
 public:
  /// Radius of the sphere around the trigger that must touch a local volume's collider.
  static constexpr float kTriggerRadius = 0.1f;

  /// Where local volumes are looked for; none: this object.
  Object* VolumeTrigger() const { return trigger_.Get(); }
  void SetVolumeTrigger(Object* o) { trigger_ = Ref<Object>(o); }
  /// Bit per object layer (0..31) whose volumes count; all layers at start.
  uint32_t VolumeLayer() const { return volumeLayer_; }
  void SetVolumeLayer(uint32_t mask) { volumeLayer_ = mask; }

  /// The shift of the view centre (normalised device units) kept through the projection reset;
  /// (0, 0): none.
  Vector2 ProjectionOffset() const { return offset_; }
  void SetProjectionOffset(Vector2 o) { offset_ = o; }

  /// Forgets the frames before now (temporal anti-aliasing must not blend in frames from before
  /// the camera was off); counted for callers that check it.
  void ResetHistory() { ++historyResets_; }
  int HistoryResets() const { return historyResets_; }

  /// `own` with every volume this layer finds blended over it.
  ScreenEffects Blend(const ScreenEffects& own) const;
  /// The layer's cull work for `camera` (the renderer calls it after the camera's pre-cull
  /// hooks): projection reset and offset, then Blend of the camera's effects into Blended().
  void PrepareCamera(Camera& camera);
  /// The effects of the last PrepareCamera.
  const ScreenEffects& Blended() const { return blended_; }

 private:
  Ref<Object> trigger_;
  uint32_t volumeLayer_ = 0xFFFFFFFFu;
  Vector2 offset_;
  int historyResets_ = 0;
  ScreenEffects blended_;
};

}  // namespace engine

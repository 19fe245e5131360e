#pragma once
// A post-processing volume: a profile that acts on the cameras whose post-processing layer finds
// it, with a weight (0..1, how far its settings move the picture) and a priority (volumes are
// blended from the lowest priority up, so the highest has the last word). A global volume acts
// everywhere; a local one acts where the layer's trigger sphere (radius
// PostProcessLayer::kTriggerRadius around the trigger's position) touches one of the enabled
// colliders on the volume's object (box, sphere and capsule exactly, a mesh by its box). Only
// volumes whose object is on a layer of the camera layer's volume mask count. Inactive, disabled,
// weightless or profile-less volumes do nothing.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/scene/Component.h"

namespace engine {

class PostProcessVolume : public Component {
 public:
  PostProcessVolume();
  ~PostProcessVolume() override;
  PostProcessVolume(const PostProcessVolume&) = delete;
  PostProcessVolume& operator=(const PostProcessVolume&) = delete;
  /// Every volume that exists, in the order they were made (active or not), so the layers find
  /// them without scanning the scene every frame.
  static const std::vector<PostProcessVolume*>& All();

  bool IsGlobal() const { return global_; }
  void SetIsGlobal(bool on) { global_ = on; }
  /// 0..1 (clamped).
  float Weight() const { return weight_; }
  void SetWeight(float w);
  float Priority() const { return priority_; }
  void SetPriority(float p) { priority_ = p; }
  /// The profile it applies (shared with whoever else holds it); nullptr: none.
  const std::shared_ptr<PostProcessProfile>& Profile() const { return profile_; }
  void SetProfile(std::shared_ptr<PostProcessProfile> p) { profile_ = std::move(p); }
  /// The profile, made empty when there is none yet.
  PostProcessProfile& EditProfile();

  /// World distance from `point` to the nearest of its enabled colliders (0 inside one);
  /// infinity without any.
  float DistanceTo(const Vector3& point) const;

 private:
  bool global_ = false;
  float weight_ = 1.0f;
  float priority_ = 0.0f;
  std::shared_ptr<PostProcessProfile> profile_;
};

}  // namespace engine

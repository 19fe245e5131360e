#pragma once
// A box of a level with the settings of its room's reverberation and a soft edge: GetWeight
// rises from 0 on the box's faces to `weight` at innerZoneOffset inside every face. Its trigger
// volume reports the player's entries and exits to the ReverbManager.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

class ReverbZone : public engine::Component {
 public:
  float weight = 1;
  /// dB.
  float level = 0;
  /// Seconds.
  float delay = 0.5f;
  float diffusion = 0.5f;
  /// Width of the soft edge, in the zone's local units.
  float innerZoneOffset = 2;
  float lowPass = 22000, highPass = 10;
  engine::Ref<engine::BoxCollider> collider;

  /// 0..weight: how deep the world position lies inside the box. 0 without a box collider.
  float GetWeight(const engine::Vector3& pos) const;

  void OnActivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
};

#pragma once
// The collision sounds of one pair of surfaces: an impact rule and a slide rule, the slide share
// above which the slide plays, and the configuration it takes its rules from (a generated
// mirror or default entry follows the one it stands for).
#include "audio/CollisionAudioHitConfig.h"
#include "audio/SurfaceType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CollisionAudioSurfSurfConfig : public engine::Component {
 public:
  SurfaceType surf1 = SurfaceType::Unknown;
  SurfaceType surf2 = SurfaceType::Unknown;
  /// Also serves every pair (surf1, t) that no other configuration covers.
  bool isDefault = false;
  engine::Ref<CollisionAudioSurfSurfConfig> link;
  engine::Ref<CollisionAudioSurfSurfConfig> mirror;
  CollisionAudioHitConfig hit;
  CollisionAudioHitConfig slide;
  float slideTreshold = 0.5f;

  /// Follows mirror, else link, to the configuration whose rules apply. A chain that comes back
  /// on itself (scene data can link two defaults to each other) stops at the last new one.
  CollisionAudioSurfSurfConfig& controlConfig();

  /// Impact or slide by the share of tangential speed, then the rule plays.
  bool PlayImpact(CollisionAudioSensor* sensor, AudioChannel channel, const engine::Vector3& pos, float impulse,
                  float normalVelocity, float tangentVelocity, float volume, float pitch);
};

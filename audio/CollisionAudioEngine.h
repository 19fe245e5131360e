#pragma once
// The scene's collision-sound table: for every pair of surfaces, the configuration that sounds
// it. Configurations below the engine's object are entered with their mirror (the reverse pair);
// a default configuration fills its surface's empty cells with generated entries; then every
// rule a default's row reaches gets a network number in a fixed order, so host and clients
// number alike. Rules travel in 8 bits: a scene that numbers 256 or more is warned about at
// rebuild and its higher rules are never sent (they would alias lower ones).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioChannel.h"
#include "audio/CollisionAudioSurfSurfConfig.h"
#include "audio/SurfaceType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

class CollisionAudioEngine : public engine::Component {
 public:
  static inline engine::Ref<CollisionAudioEngine> instance;
  /// Rules numbered from this on cannot be told apart in the event's 8-bit field.
  static constexpr uint32_t kMaxSentRules = 256;

  float minVelocity = 0.5f;
  float minImpulse = 5;
  float hitDelay = 0.1f;
  float unitImpulse = 100;
  float unitVelocity = 5;
  engine::Ref<engine::Object> runtimeConfigs;
  SurfaceType soloSurface = SurfaceType::Unknown;

  std::map<SurfaceType, std::map<SurfaceType, engine::Ref<CollisionAudioSurfSurfConfig>>> map;
  std::unordered_map<uint16_t, CollisionAudioHitConfig*> configIdMap;
  /// How many rules the last rebuild numbered.
  uint32_t numberedRules = 0;

  void OnActivated() override;
  void RebuildMap();
  void AddCofigToMap(CollisionAudioSurfSurfConfig& cfg);
  CollisionAudioSurfSurfConfig* Resolve(SurfaceType surf1, SurfaceType surf2) const;
  CollisionAudioSurfSurfConfig* ResolveFinal(SurfaceType surf1, SurfaceType surf2) const;
  CollisionAudioHitConfig* GetConfig(uint16_t libId) const;
  /// The channel of a pair: Body with a body part, else Footsteps with a foot, else Physics.
  static AudioChannel ChannelOf(SurfaceType surf1, SurfaceType surf2);
  bool ReportCollision(CollisionAudioSensor* sensor, SurfaceType surf1, SurfaceType surf2, const engine::Vector3& pos,
                       float impulse, float normalVelocity, float tangentVelocity, float volume, float pitch);

 private:
  CollisionAudioSurfSurfConfig& MakeConfig(const std::string& name);
};

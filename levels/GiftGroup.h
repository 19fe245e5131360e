#pragma once
// Spawn places of gifts: GiftSpawn marks a volume (the unit cube of its own transform) with a
// weight; GiftGroup picks one at random by weight.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Random;
}

class GiftSpawn : public engine::Component {
 public:
  float probability = 1.0f;
  /// A uniformly random point of the volume, in world space.
  engine::Vector3 GetPosition(engine::Random& random) const;
  engine::Vector3 GetPosition() const;
};

class GiftGroup : public engine::Component {
 public:
  std::vector<engine::Ref<GiftSpawn>> spawns;
  /// Running sums of the spawns' weights.
  std::vector<float> spawnProbabilityMap;
  float spawnProbabilitySum = 0.0f;

  /// Gathers the active spawns on this object and below, in hierarchy order.
  void OnBuilt() override;
  /// A spawn by weight; null without spawns.
  GiftSpawn* GetRandomSpawn(engine::Random& random) const;
  GiftSpawn* GetRandomSpawn() const;
  /// The spawn whose running sum first exceeds `r` (0..spawnProbabilitySum); the first at the top.
  GiftSpawn* SpawnAt(float r) const;
};

/*
 * Draws a random point in a spawn volume, and a spawn by weight from running sums built in
 * OnBuilt, so later changes to a weight have no effect until it runs again.
 */
#include "levels/GiftGroup.h"

#include "engine/math/Random.h"
#include "engine/scene/Object.h"

engine::Vector3 GiftSpawn::GetPosition(engine::Random& random) const {
  const engine::Vector3 local{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
  return GetTransform().TransformPoint(local);
}

engine::Vector3 GiftSpawn::GetPosition() const { return GetPosition(engine::Random::Shared()); }

void GiftGroup::OnBuilt() {
  spawns.clear();
  spawnProbabilityMap.clear();
  spawnProbabilitySum = 0.0f;
  std::vector<GiftSpawn*> found;
  GetObject().GetComponentsInChildren(found);
  for (GiftSpawn* s : found) {
    spawns.push_back(s);
    spawnProbabilitySum += s->probability;
    spawnProbabilityMap.push_back(spawnProbabilitySum);
  }
}

GiftSpawn* GiftGroup::SpawnAt(float r) const {
  if (spawns.empty()) return nullptr;
  // Weights 1 and 3 give sums 1 and 4: r = 0.5 picks the first, r = 2 the second. The strict
  // comparison means r = 4 matches none and falls to the first.
  for (size_t i = 0; i < spawns.size() && i < spawnProbabilityMap.size(); ++i)
    if (spawnProbabilityMap[i] > r) return spawns[i].Get();
  return spawns.front().Get();
}

GiftSpawn* GiftGroup::GetRandomSpawn(engine::Random& random) const { return SpawnAt(random.Range(0.0f, spawnProbabilitySum)); }

GiftSpawn* GiftGroup::GetRandomSpawn() const { return GetRandomSpawn(engine::Random::Shared()); }

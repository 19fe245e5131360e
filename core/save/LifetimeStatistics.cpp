/*
 * Merges stored statistics into the run's counters and writes the sums back. The Stat value
 * indexes both the key table and the counters, so their orders must agree.
 */
#include "core/save/LifetimeStatistics.h"

#include <cmath>

#include "engine/platform/PreferenceStore.h"

namespace {
constexpr const char* kKeys[LifetimeStatistics::kCount] = {
    "Inc000MetresTraveled", "Inc001Respawns",     "Inc002Jumps",
    "Inc003MetresClimbed",  "Inc004MetresCarried", "Inc005Drownings",
    "Inc006MetresBoat",     "Inc007MetresGroundVehicle", "Inc008MetresDumpster"};
}

const char* LifetimeStatistics::StorageKey(Stat stat) { return kKeys[static_cast<int>(stat)]; }

bool LifetimeStatistics::IsCount(Stat stat) {
  return stat == Stat::STAT_FALL || stat == Stat::STAT_JUMP || stat == Stat::STAT_DROWN;
}

engine::PreferenceStore& LifetimeStatistics::Store() const {
  return store_ ? *store_ : engine::PreferenceStore::Instance();
}

void LifetimeStatistics::Load() {
  if (loaded_) return;
  auto& store = Store();
  for (int i = 0; i < kCount; ++i) {
    auto stat = static_cast<Stat>(i);
    float stored = store.GetFloat(kKeys[i], 0.0f);
    // NaN, infinity and negatives become zero, since adding them would spoil the counter.
    if (!std::isfinite(stored) || stored < 0.0f) stored = 0.0f;  // a damaged value counts as none
    if (IsCount(stat)) stored = std::trunc(stored);
    // With 10 stored and 3 counted, the result is 13; loaded_ keeps a second call from adding the
    // 10 again.
    counters_[i] += stored;
  }
  loaded_ = true;
}

void LifetimeStatistics::Save() {
  Load();
  auto& store = Store();
  for (int i = 0; i < kCount; ++i) store.SetFloat(kKeys[i], counters_[i]);
  store.Save();
}

#pragma once
// Keeps the reverb zones the player is inside: one entry per reported entry (two parts of a
// figure entering make two), emptied when the level restarts or loads a checkpoint.
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ReverbZone;

class ReverbManager : public engine::Component, public IReset {
 public:
  static inline engine::Ref<ReverbManager> instance;

  std::vector<engine::Ref<ReverbZone>> zones;

  void ZoneEntered(ReverbZone& zone);
  /// Removes the first entry of `zone`, if any.
  void ZoneLeft(ReverbZone& zone);
  void ResetState(int checkpoint) override;
  void OnActivated() override;
};

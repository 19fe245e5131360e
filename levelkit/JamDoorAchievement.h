#pragma once
// The trigger a jam door (a gap joint of width 1.7) carries on its child "JamDoorAchievement".
// Until the achievement watchers exist it only records what happens to it: that it was added and
// how often something entered its volume.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class GapJoint;

class JamDoorAchievement : public engine::Component {
 public:
  engine::Ref<GapJoint> door;
  /// How many were added in this run (tests reset it).
  static inline int added = 0;
  /// Bodies that entered the volume.
  int entered = 0;

  void OnBuilt() override { ++added; }
  void OnZoneEnter(engine::Collider& /*other*/) override { ++entered; }
};

}  // namespace FloppetAPI

#pragma once
// The user-content repositories service (levels, models, presets). Started by App through the
// registry after the network game. The repositories themselves are filled by the level and
// model lists; today the service starts and registers with none.
#include "core/IDependency.h"
#include "engine/scene/Component.h"

class WorkshopRepository : public engine::Component, public IDependency {
 public:
  static WorkshopRepository* instance;
  void Initialize() override;
  void OnDestroyed() override;
};

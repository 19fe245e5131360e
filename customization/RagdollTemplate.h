#pragma once
// The figure's template service: the body every player's figure is dressed from. Started by App
// through the registry after the level repository. The dressing code fills it; today it holds
// no models yet.
#include "core/IDependency.h"
#include "engine/scene/Component.h"

class RagdollTemplate : public engine::Component, public IDependency {
 public:
  static RagdollTemplate* instance;
  void Initialize() override;
  void OnDestroyed() override;
};

#pragma once
// Hooks for a usage-statistics service. This build has none, so every hook does nothing and
// never fails; the level runner, the network game and App call them all the same. The component's
// activation makes it the instance; destroying it clears the instance.
#include <string_view>

#include "engine/scene/Component.h"

class FloppetAnalytics : public engine::Component {
 public:
  static FloppetAnalytics* instance;

  ~FloppetAnalytics() override;

  void OnActivated() override { instance = this; }

  void LoadLevel(std::string_view /*levelName*/, int /*levelNumber*/, int /*checkpoint*/, float /*timeSinceStart*/) {}
  void GameOver() {}
  void BeginMultiplayer(bool /*host*/) {}
  void LogVersion(std::string_view /*version*/) {}
};

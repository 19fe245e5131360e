#pragma once
// Hooks for a usage-statistics service. This build has none, so every hook does nothing and
// never fails; the level runner, the network game and App call them all the same. On the
// scene layer this is a component whose activation makes it the instance.
#include <string_view>

class FloppetAnalytics {
 public:
  static FloppetAnalytics* instance;

  FloppetAnalytics() = default;
  ~FloppetAnalytics();
  FloppetAnalytics(const FloppetAnalytics&) = delete;
  FloppetAnalytics& operator=(const FloppetAnalytics&) = delete;

  void OnActivated() { instance = this; }

  void LoadLevel(std::string_view /*levelName*/, int /*levelNumber*/, int /*checkpoint*/, float /*timeSinceStart*/) {}
  void GameOver() {}
  void BeginMultiplayer(bool /*host*/) {}
  void LogVersion(std::string_view /*version*/) {}
};

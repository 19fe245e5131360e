#pragma once
// The running game as a level sees it, for the level tests: records what the level objects report.
#include <string>
#include <tuple>
#include <vector>

#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "engine/scene/Component.h"

namespace {

/// The running game as a level sees it: records what the level objects report.
class FakeGame : public engine::Component, public IGame {
 public:
  using DependencyBases = std::tuple<IGame>;
  void Initialize() override { Dependencies::OnInitialized(this); }
  bool LevelLoaded(Level& level) override {
    loaded = &level;
    return false;
  }
  void EnterCheckpoint(int number) override { checkpoints.push_back(number); }
  void EnterPassZone() override { ++passes; }
  void Fall(FloppetAPI::FloppetBase*, bool) override { ++falls; }
  Level* loaded = nullptr;
  std::vector<int> checkpoints;
  int passes = 0, falls = 0;
};

}  // namespace

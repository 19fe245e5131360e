#pragma once
// The running game as a level scene sees it in tests that load one: it takes part in the
// service registry as the IGame, accepts no level and ignores every report.
#include <tuple>

#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "engine/scene/Component.h"

namespace floppet_test {

class LevelHost : public engine::Component, public IGame {
 public:
  using DependencyBases = std::tuple<IGame>;
  void Initialize() override { Dependencies::OnInitialized(this); }
  bool LevelLoaded(Level&) override { return false; }
  void EnterCheckpoint(int) override {}
  void EnterPassZone() override {}
  void Fall(FloppetAPI::FloppetBase*, bool) override {}
};

}  // namespace floppet_test

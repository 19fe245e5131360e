#pragma once
// A fresh engine, the kit's types registered, the scheduler back at start-up and a fake clock
// (frames of 0.25 s, physics steps of 0.125 s: both exact in binary, so timers land exactly).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/Node.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"

namespace levelkit_test {

constexpr float kFrame = 0.25f;
constexpr float kStep = 0.125f;

class LevelKitFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    FloppetAPI::RegisterLevelKitTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kFrame; }, [] { return kStep; });
  }
  void TearDown() override {
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    engine::Log::SetEcho(true);
  }

  /// A node on a new inactive object: link it, then Activate it.
  template <typename T>
  T& Make(const std::string& name) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    return o.AddComponent<T>();
  }
  static void Activate(FloppetAPI::Node& n) { n.GetObject().SetActive(true); }
  static void Link(FloppetAPI::NodeInput& in, FloppetAPI::Node& from, const std::string& output) {
    in.connectedNode.Reset(&from);
    in.connectedSocket = output;
  }
  /// Leaves the start-up state: as after the first level reset, outside any bracket.
  static void OutsideReset() {
    FloppetAPI::SignalManager::suspendFX = false;
    FloppetAPI::SignalManager::skipTransitions = false;
  }

  engine::Engine engine;
};

}  // namespace levelkit_test

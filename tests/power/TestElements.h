#pragma once
// Circuit elements for the solver's own tests (how often it evaluates, which currents it runs):
// thin recording adapters over the element laws, and a fixture that captures achievements and
// the log. The level components themselves are tested in CircuitComponentsTest.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "power/Circuit.h"
#include "power/CircuitElements.h"
#include "power/PowerAchievements.h"

namespace power_test {

class Element : public ICircuitComponent {
 public:
  /// Claims both ends as an element does on activation; the ends are named after the element.
  Element(const std::string& name, const char* forwardName, const char* reverseName)
      : name(name), forward_(std::make_unique<CircuitConnector>()), reverse_(std::make_unique<CircuitConnector>()) {
    forward_->parent = this;
    forward_->isForward = true;
    forward_->name = name + "." + forwardName;
    reverse_->parent = this;
    reverse_->isForward = false;
    reverse_->name = name + "." + reverseName;
  }

  CircuitConnector* ForwardConnector() const override { return forward_.get(); }
  CircuitConnector* ReverseConnector() const override { return reverse_.get(); }
  bool IsOpen() const override { return open; }
  float CalculateVoltage(float I) const override {
    ++evaluations;
    return Voltage(I);
  }
  void RunCurrent(float I) override {
    current = I;
    runs.push_back(I);
  }
  void StopCurrent() override {
    current = 0.0f;
    ++stops;
  }
  float Current() const override { return current; }

  CircuitConnector& Forward() { return *forward_; }
  CircuitConnector& Reverse() { return *reverse_; }

  std::string name;
  bool open = false;
  float current = 0.0f;
  mutable int evaluations = 0;
  std::vector<float> runs;
  int stops = 0;

 protected:
  virtual float Voltage(float I) const = 0;

 private:
  std::unique_ptr<CircuitConnector> forward_, reverse_;
};

/// A flexible wire: no voltage of its own.
class Wire : public Element {
 public:
  explicit Wire(const std::string& name) : Element(name, "startPlug", "endPlug") {}

 protected:
  float Voltage(float) const override { return 0.0f; }
};

/// A source (forward end `plus`), optionally a charger or a chargeable battery.
class Source : public Element {
 public:
  Source(const std::string& name, float voltage) : Element(name, "plus", "minus") { source.voltage = voltage; }
  CircuitConnector& Plus() { return Forward(); }
  CircuitConnector& Minus() { return Reverse(); }

  void RunCurrent(float I) override {
    if (battery) battery->RunCurrent();
    Element::RunCurrent(I);
    if (charger) signals = charger->RunCurrent(I);
  }
  void StopCurrent() override {
    Element::StopCurrent();
    if (charger) signals = {};
  }

  CircuitSource source;
  std::optional<CircuitCharger> charger;
  CircuitCharger::Signals signals;
  std::optional<CircuitBattery> battery;

 protected:
  float Voltage(float I) const override { return source.CalculateVoltage(I); }
};

/// A voltage load (forward end `minus`).
class Load : public Element {
 public:
  Load(const std::string& name, float resistance, bool ignorePhase = false) : Element(name, "minus", "plus") {
    load.resistance = resistance;
    load.ignorePhase = ignorePhase;
  }
  CircuitConnector& Minus() { return Forward(); }
  CircuitConnector& Plus() { return Reverse(); }

  void RunCurrent(float I) override {
    CircuitLoad::Reading r = load.RunCurrent(I);
    Element::RunCurrent(r.current);
    output = r.output;
  }
  void StopCurrent() override {
    Element::StopCurrent();
    output = 0.0f;
  }

  CircuitLoad load;
  float output = 0.0f;

 protected:
  float Voltage(float I) const override { return load.CalculateVoltage(I); }
};

using Unlock = std::tuple<PowerAchievement, bool, int>;

/// Captures the achievements unlocked and the log while a test runs.
class CircuitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    PowerAchievements::SetUnlockHandler(
        [this](PowerAchievement a, bool inc, int player) { unlocks.emplace_back(a, inc, player); });
  }
  void TearDown() override {
    PowerAchievements::SetUnlockHandler({});
    engine::Log::SetEcho(true);
  }
  size_t Unlocked(PowerAchievement a) const {
    size_t n = 0;
    for (const auto& u : unlocks) n += std::get<0>(u) == a ? 1 : 0;
    return n;
  }

  std::vector<Unlock> unlocks;
  engine::LogCapture log;
};

}  // namespace power_test

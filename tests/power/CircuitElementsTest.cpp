// The electrical laws of sources, loads and chargers, and the charging of a battery in its ring.
#include <gtest/gtest.h>

#include <vector>

#include "power/CircuitElements.h"
#include "tests/power/TestElements.h"

using namespace power_test;

namespace {

class CircuitElements : public CircuitFixture {};

TEST_F(CircuitElements, SourceVoltageByCurrent) {
  CircuitSource s;
  s.voltage = 2.0f;
  s.reverseR = 4.0f;
  s.maxI = 16.0f;
  struct Case { float I, V; };
  const Case cases[] = {
      {0.0f, -2.0f}, {1.0f, -2.0f}, {16.0f, -2.0f},  // full voltage up to the limit
      {32.0f, -1.0f}, {64.0f, -0.5f},               // constant power above it
      {-1.0f, -2.25f}, {-8.0f, -4.0f},              // the resistive reverse path
  };
  for (const Case& c : cases) EXPECT_EQ(s.CalculateVoltage(c.I), c.V) << "I = " << c.I;
}

TEST_F(CircuitElements, LoadReadingAndTheThreeVoltAchievement) {
  struct Case { float I, resistance; bool ignorePhase; float current, output; size_t threeVolts; };
  const Case cases[] = {
      {1.0f, 1.0f, false, 1.0f, 1.0f, 0},     {-1.0f, 1.0f, false, -1.0f, -1.0f, 0},
      {-1.0f, 1.0f, true, 1.0f, 1.0f, 0},     {5.0f, 2.0f, false, 5.0f, 2.5f, 0},
      {2.5f, 1.0f, false, 2.5f, 2.5f, 0},     {-2.5f, 1.0f, true, 2.5f, 2.5f, 0},
      {2.75f, 1.0f, false, 2.75f, 2.75f, 1},  {-3.0f, 1.0f, false, -3.0f, -3.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "I = " << c.I << ", R = " << c.resistance << ", ignorePhase " << c.ignorePhase);
    unlocks.clear();
    CircuitLoad load;
    load.resistance = c.resistance;
    load.ignorePhase = c.ignorePhase;
    EXPECT_EQ(load.CalculateVoltage(c.I), c.I / c.resistance);
    CircuitLoad::Reading r = load.RunCurrent(c.I);
    EXPECT_EQ(r.current, c.current);
    EXPECT_EQ(r.output, c.output);
    ASSERT_EQ(unlocks.size(), c.threeVolts);
    if (c.threeVolts) {
      EXPECT_EQ(unlocks[0], Unlock(PowerAchievement::ACH_POWER_3VOLTS, false, -1));
    }
  }
}

TEST_F(CircuitElements, ChargerSignalsAroundTheCutoff) {
  CircuitCharger charger;
  struct Case { float I, charging, charged; };
  const Case cases[] = {{0.5f, 1, 0}, {0.1f, 0, 0}, {0.05f, 0, 1}, {0.0f, 0, 1}, {-1.0f, 0, 1}};
  for (const Case& c : cases) {
    CircuitCharger::Signals s = charger.RunCurrent(c.I);
    EXPECT_EQ(s.ampers, c.I);
    EXPECT_EQ(s.charging, c.charging) << "I = " << c.I;
    EXPECT_EQ(s.charged, c.charged) << "I = " << c.I;
  }
}

/// A source of 2 V drives current backwards through a battery of 1 V (their plus ends meet).
struct ChargingRing {
  ChargingRing() : source("source", 2.0f), battery("battery", 1.0f), w1("w1"), w2("w2") {
    CircuitBattery cell;
    cell.maxVoltage = 1.5f;
    battery.battery = cell;
    EXPECT_TRUE(Circuit::Connect(source.Minus(), w1.Forward()));
    EXPECT_TRUE(Circuit::Connect(w1.Reverse(), battery.Minus()));
    EXPECT_TRUE(Circuit::Connect(battery.Plus(), w2.Forward()));
    EXPECT_TRUE(Circuit::Connect(w2.Reverse(), source.Plus()));
  }
  void Tick(float dt) { battery.battery->FrameTick(dt, battery.source, battery); }

  Source source, battery;
  Wire w1, w2;
};

TEST_F(CircuitElements, BatteryChargesEveryHalfSecondUpToItsMaximum) {
  ChargingRing ring;
  ASSERT_EQ(ring.battery.Current(), -1.0f);
  ASSERT_EQ(ring.battery.battery->nextCharge, 0.5f);

  const float dt = 0.125f;
  std::vector<int> chargeFrames;
  float last = ring.battery.source.voltage;
  for (int frame = 1; frame <= 60; ++frame) {
    ring.Tick(dt);
    float v = ring.battery.source.voltage;
    if (v != last) {
      chargeFrames.push_back(frame);
      EXPECT_LE(v - last, 0.1f + 1e-6f);
      EXPECT_GT(v, last);
      // Every charging step re-solves the ring: the weaker battery now takes less current.
      EXPECT_NEAR(ring.battery.Current(), -(2.0f - v), 64.0f / 32768.0f);
      last = v;
    }
  }
  EXPECT_EQ(chargeFrames, (std::vector<int>{5, 10, 15, 20, 25}));
  EXPECT_EQ(ring.battery.source.voltage, 1.5f);
  EXPECT_TRUE(unlocks.empty());
}

TEST_F(CircuitElements, BatteryChargesOnlyWhenDrivenBackwards) {
  struct Case { const char* name; float current; float voltage; bool charges; };
  const Case cases[] = {
      {"driven backwards", -0.0011f, 1.0f, true},
      {"exactly at the threshold", -0.001f, 1.0f, false},
      {"no current", 0.0f, 1.0f, false},
      {"delivering current", 1.0f, 1.0f, false},
      {"already full", -1.0f, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A battery on its own: an open chain, so its own re-solve only stops its current.
    Source battery("battery", c.voltage);
    CircuitBattery cell;
    cell.maxVoltage = 1.5f;
    cell.nextCharge = 0.5f;
    battery.battery = cell;
    battery.current = c.current;
    for (int frame = 0; frame < 20; ++frame) battery.battery->FrameTick(0.1f, battery.source, battery);
    if (c.charges) {
      EXPECT_FLOAT_EQ(battery.source.voltage, c.voltage + 0.1f);
      EXPECT_EQ(battery.Current(), 0.0f) << "the re-solve of an open chain stops its current";
      EXPECT_EQ(battery.stops, 1);
    } else {
      EXPECT_EQ(battery.source.voltage, c.voltage);
      EXPECT_EQ(battery.stops, 0);
    }
  }
}

}  // namespace

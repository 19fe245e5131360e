// The electrical laws of sources, loads and chargers (the components built on them are tested in
// CircuitComponentsTest).
#include <gtest/gtest.h>

#include "power/CircuitElements.h"
#include "tests/power/TestElements.h"

using namespace power_test;

namespace {

class CircuitElements : public CircuitFixture {};

// A source counts as a negative voltage and a load as a positive one, so a solved ring sums to 0.
TEST_F(CircuitElements, SourceVoltageByCurrent) {
  CircuitSource s;
  s.voltage = 2.0f;
  s.reverseR = 4.0f;
  s.maxI = 16.0f;
  struct Case { float I, V; };
  // Up to maxI the result is -voltage. Above it the product stays at 2 * 16 = 32, so 32 gives -1.
  // For a negative current the size grows by |I| / reverseR: -8 gives -(2 + 8 / 4) = -4.
  const Case cases[] = {
      {0.0f, -2.0f}, {1.0f, -2.0f}, {16.0f, -2.0f},  // full voltage up to the limit
      {32.0f, -1.0f}, {64.0f, -0.5f},               // constant power above it
      {-1.0f, -2.25f}, {-8.0f, -4.0f},              // the resistive reverse path
  };
  for (const Case& c : cases) EXPECT_EQ(s.CalculateVoltage(c.I), c.V) << "I = " << c.I;
}

TEST_F(CircuitElements, LoadReadingAndTheThreeVoltAchievement) {
  struct Case { float I, resistance; bool ignorePhase; float current, output; size_t threeVolts; };
  // The output is the current divided by the resistance, 5 / 2 = 2.5. The achievement needs a size
  // strictly above 2.5 in either direction: 2.75 and -3 unlock it, 2.5 does not.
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
    // The voltage keeps its sign even when the phase is ignored; only the reading from RunCurrent
    // is made positive.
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
  // With the default cut-off of 0.1, a current of exactly 0.1 sets neither signal, while 0 and
  // negative currents count as charged.
  const Case cases[] = {{0.5f, 1, 0}, {0.1f, 0, 0}, {0.05f, 0, 1}, {0.0f, 0, 1}, {-1.0f, 0, 1}};
  for (const Case& c : cases) {
    CircuitCharger::Signals s = charger.RunCurrent(c.I);
    EXPECT_EQ(s.ampers, c.I);
    EXPECT_EQ(s.charging, c.charging) << "I = " << c.I;
    EXPECT_EQ(s.charged, c.charged) << "I = " << c.I;
  }
}

}  // namespace

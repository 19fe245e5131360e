// The bang-bang solver: manoeuvre times, accelerations for a given time, and the vector it asks
// for in the cases the hands meet.
#include "character/ConstantAccelerationControl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/ExpectNear.h"

using CAC = ConstantAccelerationControl;
using engine::Vector3;
using floppet_test::ExpectNear;

// Speed v and remaining distance x are signed along one line, and v is positive when closing in.
// The result 10000 stands for no manoeuvre: in the last row, stopping from 10 at 15 takes 100 / 30
// = 3.33, more than the 1 left.
TEST(ConstantAccelerationControl, TimeFromAcceleration) {
  struct Case {
    float v, x, a, t;
  };
  const Case cases[] = {
      {0, 1, 1, 2},           // accelerate 1 s, brake 1 s
      {1, 0, 0, 0},           // already there
      {-1, 1, 0, 10000},      // coasting away never arrives
      {2, 1, 0, 0.5f},        // coasting toward it
      {0, -1, 1, 10000},      // pushing the wrong way has no manoeuvre
      {0, 1, -1, 10000},
      {10, 1, 15, 10000},     // too fast to stop: no accelerating manoeuvre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << " x " << c.x << " a " << c.a);
    // Floats near 10000 lie about 0.001 apart, so this tolerance accepts only exactly 10000 in
    // those rows.
    EXPECT_NEAR(CAC::TimeFromAcceleration(c.v, c.x, c.a), c.t, 1e-4f);
  }
}

TEST(ConstantAccelerationControl, AccelerationFromTimeInvertsTheManoeuvre) {
  EXPECT_NEAR(CAC::AccelerationFromTime(0, 1, 2), 1.0f, 1e-4f);
  EXPECT_NEAR(CAC::AccelerationFromTime(0, -1, 2), -1.0f, 1e-4f) << "a target behind: the braking root";
  // With a starting speed the peak is (3a + 1) / 2, which gives 9a² - 2a - 1 = 0 and a of about
  // 0.46; feeding it back must return the 3 s.
  const float a = CAC::AccelerationFromTime(1, 2, 3);
  EXPECT_NEAR(CAC::TimeFromAcceleration(1, 2, a), 3.0f, 1e-3f);
  // Caught by hand because the message is checked too: it must give the reason and name the
  // parameter.
  try {
    CAC::AccelerationFromTime(1, 1, 0);
    FAIL() << "t = 0 must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("t can't be 0"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("'t'"), std::string::npos);
  }
}

TEST(ConstantAccelerationControl, Solve) {
  struct Case {
    const char* name;
    Vector3 offset, velocity;
    float maxAcceleration, deadZone;
    Vector3 expected;
  };
  // Stopping in one 0.02 step takes speed / 0.02: 1 needs 50 and is capped at 15, while 0.1 needs
  // just 5. Inside the dead zone the push scales with distance: 0.05 / 0.1 * 15 = 7.5.
  const Case cases[] = {
      {"at the target, moving: brake within the step, bounded", {0, 0, 0}, {1, 0, 0}, 15, 0.1f, {-15, 0, 0}},
      {"at the target, slow: stop in one step", {0, 0, 0}, {0.1f, 0, 0}, 15, 0.1f, {-5, 0, 0}},
      {"at rest 1 away: full push toward it", {0, 0, 1}, {0, 0, 0}, 15, 0.1f, {0, 0, 15}},
      {"at rest inside the dead zone: faded", {0.05f, 0, 0}, {0, 0, 0}, 15, 0.1f, {7.5f, 0, 0}},
      {"too fast toward it: full brake", {1, 0, 0}, {10, 0, 0}, 15, 0.1f, {-15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(CAC::Solve(c.offset, c.velocity, c.maxAcceleration, c.deadZone, 0.02f), c.expected, 1e-3f);
  }
}

TEST(ConstantAccelerationControl, SolveCancelsSidewaysSpeedWithinTheBudget) {
  const Vector3 a = CAC::Solve({0, 0, 1}, {1, 0, 0}, 15, 0.1f, 0.02f);
  EXPECT_LT(a.x, 0.0f) << "against the sideways motion";
  EXPECT_GT(a.z, 0.0f) << "the rest along the line";
  // The limit holds for the whole vector, not per axis.
  EXPECT_NEAR(a.Magnitude(), 15.0f, 1e-3f);
}

TEST(ConstantAccelerationControl, SolveRefusesZeroSettingsAwayFromTheTarget) {
  // One setting is zero in each call, so either alone must be refused.
  EXPECT_THROW(CAC::Solve({1, 0, 0}, {}, 15, 0, 0.02f), std::invalid_argument);
  EXPECT_THROW(CAC::Solve({1, 0, 0}, {}, 0, 0.1f, 0.02f), std::invalid_argument);
  // At the target the settings are not needed.
  EXPECT_NO_THROW(CAC::Solve({0, 0, 0}, {}, 0, 0, 0.02f));
}

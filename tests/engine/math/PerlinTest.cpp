// The lightning's noise: its range, its lattice, its smoothness and that it varies at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Perlin.h"

namespace {

using engine::Perlin::Noise;

TEST(Perlin, StaysInTheUnitRangeAndSpansMostOfIt) {
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 100; ++j) {
      const float v = Noise(i * 0.173f - 30.0f, j * 0.291f + 1990.0f);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lo = std::fmin(lo, v);
      hi = std::fmax(hi, v);
    }
  }
  // A stroke built from it must be able to bend both ways.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST(Perlin, IsOneHalfOnTheLatticeAndSmoothBetween) {
  for (float x : {0.0f, 1.0f, -3.0f, 255.0f, 256.0f, 1000.0f})
    for (float y : {0.0f, 17.0f, -1.0f, 2000.0f}) EXPECT_FLOAT_EQ(Noise(x, y), 0.5f) << x << "," << y;
  for (int i = 0; i < 1000; ++i) {
    const float x = i * 0.0137f, y = 5.3f + i * 0.007f;
    EXPECT_NEAR(Noise(x, y), Noise(x + 1e-3f, y), 0.01f) << x;
    EXPECT_NEAR(Noise(x, y), Noise(x, y + 1e-3f), 0.01f) << x;
  }
}

TEST(Perlin, RowsDifferAndRepeatExactly) {
  // The lightning reads rows y, y + 17 and y + 27 as three unrelated axes.
  int differ = 0;
  for (int i = 0; i < 50; ++i) {
    const float u = i * 0.37f + 0.11f;
    if (std::fabs(Noise(u, 3.2f) - Noise(u, 20.2f)) > 0.05f) ++differ;
    EXPECT_EQ(Noise(u, 3.2f), Noise(u, 3.2f));
    EXPECT_NEAR(Noise(u, 3.2f), Noise(u + 256.0f, 3.2f), 1e-3f) << "the lattice repeats every 256 cells";
  }
  EXPECT_GT(differ, 25);
}

TEST(Perlin, NonFiniteInputIsTheMidValue) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Noise(std::nanf(""), 1.0f), 0.5f);
  EXPECT_EQ(Noise(1.0f, inf), 0.5f);
  EXPECT_GE(Noise(-1e9f, 3e9f), 0.0f);
}

}  // namespace

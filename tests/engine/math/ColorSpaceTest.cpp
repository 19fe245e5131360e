// Gamma (sRGB) and linear colour space: the curve's known points, its linear toe, the way back,
// and alpha left alone.
#include <gtest/gtest.h>

#include "engine/math/Color.h"

using namespace engine;

namespace {

TEST(ColorSpace, SrgbCurveKnownPointsAndRoundTrip) {
  struct Case {
    float gamma, linear;
  };
  const Case cases[] = {
      {0.0f, 0.0f},  {1.0f, 1.0f}, {0.5f, 0.21404114f},
      {0.04045f, 0.04045f / 12.92f},  // the last point of the straight toe
      {0.02f, 0.02f / 12.92f},        {0.8f, 0.60382734f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gamma);
    EXPECT_NEAR(Color::GammaToLinear(c.gamma), c.linear, 1e-5f);
    EXPECT_NEAR(Color::LinearToGamma(c.linear), c.gamma, 1e-5f);
  }
  EXPECT_EQ(Color::GammaToLinear(-0.5f), 0.0f);
  EXPECT_EQ(Color::LinearToGamma(-0.5f), 0.0f);
  EXPECT_GT(Color::GammaToLinear(1.5f), 1.0f);  // not clamped above one
}

TEST(ColorSpace, ColourConvertsItsChannelsAndKeepsAlpha) {
  const Color c(0.5f, 1.0f, 0.0f, 0.3f);
  const Color lin = c.linear();
  EXPECT_NEAR(lin.r, 0.21404114f, 1e-5f);
  EXPECT_EQ(lin.g, 1.0f);
  EXPECT_EQ(lin.b, 0.0f);
  EXPECT_EQ(lin.a, 0.3f);
  const Color back = lin.gamma();
  EXPECT_NEAR(back.r, 0.5f, 1e-5f);
  EXPECT_EQ(back.a, 0.3f);
}

}  // namespace

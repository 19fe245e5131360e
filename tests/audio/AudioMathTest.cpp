// The conversions, the loudest-window measure and the distance curves, against values worked out
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/AudioUtils.h"
#include "audio/CalculateAttenuation.h"

using engine::Curve;

TEST(AudioUtilsTest, Conversions) {
  struct Case {
    const char* what;
    float got, want, tolerance;
  };
  for (const Case& c : {
           Case{"DBToValue(-120) floor", AudioUtils::DBToValue(-120, -120), 0, 0},
           Case{"DBToValue(-130) below floor", AudioUtils::DBToValue(-130, -120), 0, 0},
           Case{"DBToValue(-119.9) above floor", AudioUtils::DBToValue(-119.9f, -120), 1.0116e-6f, 1e-9f},
           Case{"DBToValue(0)", AudioUtils::DBToValue(0, -120), 1, 0},
           Case{"DBToValue(-6)", AudioUtils::DBToValue(-6, -120), 0.501187f, 1e-5f},
           Case{"DBToValue(+6)", AudioUtils::DBToValue(6, -120), 1.995262f, 1e-5f},
           Case{"ValueToDB(1)", AudioUtils::ValueToDB(1), 0, 0},
           Case{"ValueToDB(0.5)", AudioUtils::ValueToDB(0.5f), -6.0206f, 1e-4f},
           Case{"CentsToRatio(1200)", AudioUtils::CentsToRatio(1200), 2, 0},
           Case{"CentsToRatio(-1200)", AudioUtils::CentsToRatio(-1200), 0.5f, 0},
           Case{"CentsToRatio(0)", AudioUtils::CentsToRatio(0), 1, 0},
           Case{"CentsToRatio(100)", AudioUtils::CentsToRatio(100), 1.059463f, 1e-6f},
           Case{"RatioToCents(1)", AudioUtils::RatioToCents(1), 0, 0},
           Case{"RatioToCents(2)", AudioUtils::RatioToCents(2), 1200, 1e-3f},
           Case{"RatioToCents(0.5)", AudioUtils::RatioToCents(0.5f), -1200, 1e-3f},
           Case{"ImpactToVolume(80, 40)", AudioUtils::ImpactToVolume(80, 40), 1.681793f, 1e-5f},
           Case{"VelocityToVolume(40, 10)", AudioUtils::VelocityToVolume(40, 10), 2, 1e-6f},
       }) {
    SCOPED_TRACE(c.what);
    if (c.tolerance == 0)
      EXPECT_EQ(c.got, c.want);
    else
      EXPECT_NEAR(c.got, c.want, c.tolerance);
  }
  EXPECT_TRUE(std::isinf(AudioUtils::ValueToDB(0)) && AudioUtils::ValueToDB(0) < 0);
}

TEST(AudioUtilsTest, RmsIsTheLoudestWindow) {
  constexpr int N = AudioUtils::kWindow;
  // Quiet 0.1 everywhere except one loud window of exactly N frames of 0.8 in the middle.
  std::vector<float> mono(5000, 0.1f);
  for (int i = 2000; i < 2000 + N; ++i) mono[static_cast<size_t>(i)] = 0.8f;
  EXPECT_NEAR(AudioUtils::CalculateRMS(mono, 1, 0), 0.8f, 1e-5f);
  // A loud burst shorter than the window counts with the quiet frames around it.
  std::vector<float> burst(5000, 0.0f);
  for (int i = 1000; i < 1000 + N / 2; ++i) burst[static_cast<size_t>(i)] = 1.0f;
  EXPECT_NEAR(AudioUtils::CalculateRMS(burst, 1, 0), std::sqrt(0.5f), 1e-4f);
  // The loud window at the very start and at the very end is found too.
  for (int start : {0, 5000 - N}) {
    std::vector<float> edge(5000, 0.0f);
    for (int i = start; i < start + N; ++i) edge[static_cast<size_t>(i)] = 0.5f;
    EXPECT_NEAR(AudioUtils::CalculateRMS(edge, 1, 0), 0.5f, 1e-5f) << "window at " << start;
  }
  // Stereo: channel 1 is measured on its own.
  std::vector<float> stereo;
  for (int i = 0; i < 3000; ++i) {
    stereo.push_back(0.25f);
    stereo.push_back(i < 1500 ? 0.0f : 0.5f);
  }
  EXPECT_NEAR(AudioUtils::CalculateRMS(stereo, 2, 0), 0.25f, 1e-5f);
  EXPECT_NEAR(AudioUtils::CalculateRMS(stereo, 2, 1), 0.5f, 1e-5f);
  // N frames or fewer: the plain RMS of the whole channel.
  std::vector<float> shortClip = {0.5f, -0.5f, 1.0f, -1.0f};
  EXPECT_NEAR(AudioUtils::CalculateRMS(shortClip, 1, 0), std::sqrt(0.625f), 1e-6f);
  std::vector<float> exact(N, 0.3f);
  exact[0] = 0.9f;
  EXPECT_NEAR(AudioUtils::CalculateRMS(exact, 1, 0), std::sqrt((0.81f + (N - 1) * 0.09f) / N), 1e-5f);
  EXPECT_EQ(AudioUtils::CalculateRMS(std::vector<float>{}, 1, 0), 0.0f);
}

namespace {
std::vector<float> Times(const Curve& c) {
  std::vector<float> t;
  for (const auto& k : c.Keys()) t.push_back(k.time);
  return t;
}
}  // namespace

TEST(CalculateAttenuationTest, VolumeFalloffFromToSteps) {
  const Curve c = CalculateAttenuation::VolumeFalloffFromTo(1, 0, 1, 30, 0.5f);
  ASSERT_EQ(c.Keys().size(), 18u);
  EXPECT_EQ(c.Keys().front().time, 0.0f);
  EXPECT_EQ(c.Keys().front().value, 1.0f);
  EXPECT_EQ(c.Keys().back().time, 1.0f);
  EXPECT_EQ(c.Keys().back().value, 0.0f);
  // Focus 0.5: b = sqrt(2), A = (1 - p b^8) / (1 - b^8) with p = 1/31.
  const double p = 1.0 / 31, b = std::sqrt(2.0), A = (1 - p * 16) / (1 - 16);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(c.Keys()[static_cast<size_t>(k + 1)].time, A + (p - A) * std::pow(b, k / 2.0), 1e-6);
    EXPECT_NEAR(c.Keys()[static_cast<size_t>(k + 1)].value, std::pow(2.0, -k / 2.0), 1e-6);
  }
  EXPECT_NEAR(c.Keys()[2].value, 0.70711f, 1e-5f);
  EXPECT_NEAR(c.Keys()[16].value, std::pow(2.0, -7.5), 1e-7);
  // Linear tangents: between two keys the curve is the straight line through them.
  const auto& k1 = c.Keys()[1];
  const auto& k2 = c.Keys()[2];
  for (float w : {0.25f, 0.5f, 0.8f})
    EXPECT_NEAR(c.Evaluate(k1.time + w * (k2.time - k1.time)), k1.value + w * (k2.value - k1.value), 1e-5f) << w;
  // Before the fall-off point it stays at `near`.
  EXPECT_NEAR(c.Evaluate(0.5f / 31), 1.0f, 1e-6f);

  // Focus 1: even steps from p.
  const Curve even = CalculateAttenuation::VolumeFalloffFromTo(0.5f, 0.1f, 1, 3, 1);
  ASSERT_EQ(even.Keys().size(), 18u);
  for (int k = 0; k < 16; ++k)
    EXPECT_NEAR(even.Keys()[static_cast<size_t>(k + 1)].time, 0.25 + 0.75 * k / 16.0, 1e-6) << k;
  EXPECT_NEAR(even.Keys()[3].value, 0.1 + 0.4 * 0.5, 1e-6);

  // Start at or beyond the 48 dB distance: flat.
  for (float start : {30.0f, 31.0f}) {
    const Curve flat = CalculateAttenuation::VolumeFalloffFromTo(0.7f, 0, start, 30, 0.5f);
    ASSERT_EQ(flat.Keys().size(), 2u);
    EXPECT_EQ(Times(flat), (std::vector<float>{0, 1}));
    EXPECT_EQ(flat.Keys()[1].value, 0.7f);
  }
}

TEST(CalculateAttenuationTest, LowPassFalloffKeys) {
  const Curve c = CalculateAttenuation::LowPassFalloff(2.0f / 30, 0.5f);
  // t = 2^e / 15 for e = 0, 0.5 ... while not above 1: e up to 3.5 (2^3.5/15 = 0.754), 8 keys.
  ASSERT_EQ(c.Keys().size(), 9u);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[0].value, 1.0f);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(c.Keys()[static_cast<size_t>(i + 1)].time, std::exp2(i * 0.5) / 15, 1e-6);
    EXPECT_NEAR(c.Keys()[static_cast<size_t>(i + 1)].value, std::pow(0.5, i * 0.5), 1e-6);
  }
  EXPECT_LT(c.Keys().back().time, 1.0f);  // no closing key at 1
  struct Case {
    const char* what;
    float point, power;
    std::vector<float> times;
  };
  for (const Case& k : {Case{"far and open", 30, 1, {0}}, Case{"point beyond the end", 1, 0.5f, {0, 1}},
                        Case{"power 1", 0.1f, 1, {0, 1}}}) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(Times(CalculateAttenuation::LowPassFalloff(k.point, k.power)), k.times);
  }
}

TEST(CalculateAttenuationTest, AuthoringCurves) {
  const Curve v = CalculateAttenuation::VolumeFalloff(0.25f, 0.5f);
  // t = 0.25, 0.354, 0.5, 0.707, 1 (2^2 * 0.25 = 1 is not above 1), then (1, 0).
  ASSERT_EQ(v.Keys().size(), 7u);
  EXPECT_NEAR(v.Keys()[1].value, 1.0f, 1e-6f);
  EXPECT_NEAR(v.Keys()[3].value, 0.5f * (0.5f - 1) / (0.25f - 1), 1e-6f);
  EXPECT_EQ(v.Keys().back().value, 0.0f);
  const Curve s = CalculateAttenuation::Spread(1, 0, 0.25f, 0.5f);
  // Spread stops at 1 already: keys 0, .25, .354, .5, .707, then (1, far).
  ASSERT_EQ(s.Keys().size(), 6u);
  EXPECT_NEAR(s.Keys()[3].value, 0.5f, 1e-6f);
  EXPECT_EQ(s.Keys().back().value, 0.0f);
  EXPECT_EQ(Times(CalculateAttenuation::Spread(0.3f, 0.1f, 1, 0.5f)), (std::vector<float>{0, 1}));
  EXPECT_EQ(CalculateAttenuation::Spread(0.3f, 0.1f, 1, 0.5f).Keys()[1].value, 0.3f);
}

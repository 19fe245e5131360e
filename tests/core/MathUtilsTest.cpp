/*
 * Checks value wrapping and the smoothing helpers that work on a history vector owned by the
 * caller. The smoothing calls change that vector in place, so the tests pass one history through
 * several calls and each expectation depends on the calls before it. The end that holds the newest
 * value differs: SmoothValue puts it at the front, while PushValue, Average and Unpush treat the
 * back as newest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/MathUtils.h"
#include "core/Smoothing.h"

TEST(MathUtils, WrapTable) {
  // Wrap gives 0 up to but not including size, and WrapSigned gives -size/2 up to but not
  // including size/2, so 180 of 360 becomes -180. For -370, adding two turns gives 350, which is
  // -10 in the signed form.
  struct Case { float value, size, wrap, wrapSigned; };
  const Case cases[] = {
      {-1, 360, 359, -1},
      {190, 360, 190, -170},
      {180, 360, 180, -180},
      {-180, 360, 180, -180},
      {720, 360, 0, 0},
      {-370, 360, 350, -10},
      {0.5f, 1, 0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtils::Wrap(c.value, c.size), c.wrap) << c.value;
    EXPECT_FLOAT_EQ(MathUtils::WrapSigned(c.value, c.size), c.wrapSigned) << c.value;
  }
  // Each component wraps by its own size: -1 + 360 = 359, 5 - 4 = 1 and 11 - 10 = 1.
  engine::Vector3 w = MathUtils::Wrap(engine::Vector3(-1, 5, 11), engine::Vector3(360, 4, 10));
  EXPECT_EQ(w, engine::Vector3(359, 1, 1));
  engine::Vector3 s = MathUtils::WrapSigned(engine::Vector3(190, 3, -6), engine::Vector3(360, 4, 10));
  EXPECT_EQ(s, engine::Vector3(-170, -1, 4));
}

// The expected values follow a remainder that keeps its sign: 190 + 180 = 370 leaves 10, and 10 -
// 180 = -170, but -270 + 180 = -90 stays -90 and gives -270 again. Inputs below -180 can thus stay
// below it, where WrapSigned would return 90 for -270.
TEST(MathUtils, WrapAngleKeepsTheDividendsSign) {
  struct Case { float in, out; };
  const Case cases[] = {{190, -170}, {-180, -180}, {-270, -270}, {180, -180}, {179, 179}, {540, -180}, {0, 0}, {-181, -181}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MathUtils::WrapAngle(c.in), c.out) << c.in;
}

TEST(Smoothing, Kernels) {
  auto k = Smoothing::smoothingKernel();
  ASSERT_EQ(k.size(), 4u);
  EXPECT_FLOAT_EQ(k[0], 0.4f);
  EXPECT_FLOAT_EQ(k[3], 0.1f);
  auto mid = Smoothing::smoothingKernelMid();
  ASSERT_EQ(mid.size(), 10u);
  EXPECT_EQ(mid[0], 10.0f);
  EXPECT_EQ(mid[9], 1.0f);
  auto big = Smoothing::smoothingKernelBig();
  ASSERT_EQ(big.size(), 30u);
  // The checked weights fit (30 - i)^2 * (i + 1): 29 * 29 * 2 = 1682 and 28 * 28 * 3 = 2352. They
  // rise at first, so the newest entry is not the heaviest here, and they do not add up to 1.
  EXPECT_EQ(big[0], 900.0f);
  EXPECT_EQ(big[1], 1682.0f);
  EXPECT_EQ(big[2], 2352.0f);
  EXPECT_EQ(big[29], 30.0f);
  auto decay = Smoothing::decayKernel();
  ASSERT_EQ(decay.size(), 1000u);
  EXPECT_FLOAT_EQ(decay[10], 2.0f);
}

TEST(Smoothing, SmoothValueWeightsNewestMostAndRenormalises) {
  std::vector<float> h;
  EXPECT_FLOAT_EQ(Smoothing::SmoothValue(h, 5.0f), 5.0f);
  // Two entries use only the weights 0.4 and 0.3, so the sum 2.3 is divided by 0.7. Without that
  // division a short history would pull results towards zero.
  EXPECT_FLOAT_EQ(Smoothing::SmoothValue(h, 2.0f), (0.4f * 2 + 0.3f * 5) / 0.7f);
  // Called only to add a third entry, so that the next call fills all four slots.
  Smoothing::SmoothValue(h, 3.0f);
  EXPECT_FLOAT_EQ(Smoothing::SmoothValue(h, 4.0f), 0.4f * 4 + 0.3f * 3 + 0.2f * 2 + 0.1f * 5);
  // Full: the oldest value drops out.
  EXPECT_FLOAT_EQ(Smoothing::SmoothValue(h, 1.0f), 0.4f * 1 + 0.3f * 4 + 0.2f * 3 + 0.1f * 2);
  EXPECT_EQ(h, (std::vector<float>{1, 4, 3, 2}));

  // A history filled for a bigger kernel only loses one entry per call and reads the newest.
  std::vector<float> big;
  Smoothing::FillValueBig(big, 1.0f);
  ASSERT_EQ(big.size(), 30u);
  // Just the four newest entries count: 2 with weight 0.4 and three ones with 0.3 + 0.2 + 0.1,
  // which gives 1.4.
  EXPECT_FLOAT_EQ(Smoothing::SmoothValue(big, 2.0f), 0.4f * 2 + 0.6f * 1);
  EXPECT_EQ(big.size(), 30u);

  std::vector<engine::Vector3> v;
  Smoothing::SmoothValue(v, engine::Vector3(1, 0, 0));
  engine::Vector3 r = Smoothing::SmoothValue(v, engine::Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(r.x, 0.3f / 0.7f);
  EXPECT_FLOAT_EQ(r.y, 0.4f / 0.7f);
}

TEST(Smoothing, FillPushAverageUnpush) {
  // Filling replaces whatever was there, so the 9 must be gone afterwards.
  std::vector<float> h{9};
  EXPECT_EQ(Smoothing::FillValue(h, 2.0f), 2.0f);
  EXPECT_EQ(h, (std::vector<float>(4, 2.0f)));
  Smoothing::FillValueMid(h, 1.0f);
  EXPECT_EQ(h.size(), 10u);
  // An explicit size also shrinks a longer history, here from 10 entries to 2.
  Smoothing::FillValue(h, 3.0f, 2);
  EXPECT_EQ(h, (std::vector<float>{3, 3}));

  std::vector<float> p{1, 2, 3};
  Smoothing::PushValue(p, 7, 3);
  EXPECT_EQ(p, (std::vector<float>{2, 3, 7}));
  Smoothing::PushValue(p, 8, 5);
  EXPECT_EQ(p, (std::vector<float>{2, 3, 7, 8}));
  Smoothing::PushValue(p, 9, 0);  // below 1: only the new value stays, no removal from an empty list
  EXPECT_EQ(p, (std::vector<float>{9}));

  const std::vector<float> a{1, 2, 3, 4};
  // The second argument skips the newest entries and the third says how many to average: without
  // the 4, the mean of 3 and 2 is 2.5. A skip past the start yields the oldest value, and a count
  // that is too large uses what there is.
  EXPECT_FLOAT_EQ(Smoothing::Average(a, 1, 2), 2.5f);
  EXPECT_FLOAT_EQ(Smoothing::Average(a, 4, 2), 1.0f);
  EXPECT_FLOAT_EQ(Smoothing::Average(a, 0, 10), 2.5f);
  EXPECT_FLOAT_EQ(Smoothing::Average(a, 0, 1), 4.0f);
  EXPECT_EQ(Smoothing::Average({}, 0, 2), 0.0f);
  EXPECT_EQ(Smoothing::Average(a, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(Smoothing::Average(a, -3, 2), 3.5f);  // a negative delay reads up to the newest

  std::vector<float> u{1, 2, 3};
  // Removal starts at the newest end, and asking for more than is left simply empties the list.
  Smoothing::Unpush(u, 2);
  EXPECT_EQ(u, (std::vector<float>{1}));
  Smoothing::Unpush(u, 5);
  EXPECT_TRUE(u.empty());
}

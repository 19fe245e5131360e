// The jitter filters for received poses.
#include <gtest/gtest.h>

#include "multiplayer/NetSmoothing.h"

namespace Multiplayer {
namespace {

using engine::Quaternion;
using engine::Vector3;

TEST(SmoothVector3, AtRestReturnsTheMeanOfThePreviousTargets) {
  SmoothVector3 f;
  EXPECT_EQ(f.Next({1, 0, 0}), (Vector3{1, 0, 0})) << "nothing held: the target itself";
  EXPECT_EQ(f.Next({1.004f, 0, 0}), (Vector3{1, 0, 0}));
  EXPECT_NEAR(f.Next({1.002f, 0, 0}).x, 1.002f, 1e-6f);  // mean of 1 and 1.004
  EXPECT_NEAR(f.Next({1.0f, 0, 0}).x, (1.0f + 1.004f + 1.002f) / 3, 1e-6f);
  EXPECT_EQ(f.smoothingCount, 4);
}

TEST(SmoothVector3, TheRingHoldsTenEntries) {
  SmoothVector3 f;
  for (int i = 0; i < 10; ++i) f.Next({i % 2 ? 0.004f : 0.0f, 0, 0});
  EXPECT_EQ(f.smoothingCount, 10);
  // Full: the oldest (0) is dropped first, leaving five of 0.004 and four of 0.
  EXPECT_NEAR(f.Next({0.002f, 0, 0}).x, 0.004f * 5 / 9, 1e-6f);
  EXPECT_EQ(f.smoothingCount, 10);
}

TEST(SmoothVector3, AMovedTargetRestartsTheRing) {
  SmoothVector3 one;
  one.Next({0, 0, 0});
  // With one entry held nothing is tested: the result is that entry.
  EXPECT_EQ(one.Next({5, 0, 0}), (Vector3{0, 0, 0}));

  SmoothVector3 two;
  two.Next({0, 0, 0});
  two.Next({0.001f, 0, 0});
  EXPECT_EQ(two.Next({5, 0, 0}), (Vector3{5, 0, 0}));
  EXPECT_EQ(two.smoothingCount, 1);

  // Only the entries up to the newest far one are dropped.
  SmoothVector3 mixed;
  mixed.Next({0, 0, 0});
  mixed.Next({1, 0, 0});
  mixed.Next({0, 0, 0});
  // Entry 2 is near, entry 1 is far: entries 0 and 1 go and the result is entry 2 alone.
  EXPECT_EQ(mixed.Next({0.005f, 0, 0}), (Vector3{0, 0, 0}));
  EXPECT_EQ(mixed.smoothingCount, 2);
}

TEST(SmoothQuaternion, AtRestAveragesAndRestartsWhenTurned) {
  SmoothQuaternion f;
  const Quaternion a = Quaternion::AngleAxis(10, {0, 1, 0});
  const Quaternion b = Quaternion::AngleAxis(10.2f, {0, 1, 0});
  EXPECT_EQ(f.Next(a), a);
  EXPECT_EQ(f.Next(b), a);
  Quaternion mean = f.Next(a);
  EXPECT_NEAR(Quaternion::Angle(mean, Quaternion::AngleAxis(10.1f, {0, 1, 0})), 0.0f, 0.01f);
  const Quaternion turned = Quaternion::AngleAxis(40, {0, 1, 0});
  EXPECT_EQ(f.Next(turned), turned);
  EXPECT_EQ(f.smoothingCount, 1);
}

}  // namespace
}  // namespace Multiplayer

// The bone-weight arithmetic: the four strongest bones of a weight list and the blend of two
// four-influence records, with the ties and empty inputs that decide which bone a vertex follows.
#include <gtest/gtest.h>

#include <vector>

#include "customization/BoneWeightUtils.h"

namespace {

// Weights are stored as given, with no normalising, so a test can build a record whose weights do
// not add up to 1.
engine::BoneWeight Record(std::array<int, 4> bones, std::array<float, 4> weights) {
  engine::BoneWeight w;
  w.boneIndex = bones;
  w.weight = weights;
  return w;
}

TEST(BoneWeightUtils, FindBestBonesTakesTheStrongestFourAndConsumesTheInput) {
  struct Case {
    std::vector<float> in;
    std::array<int, 4> bones;
    std::array<float, 4> weights;
  };
  // Kept weights are divided by the sum of the four picks, not of the whole list: in the six-entry
  // case that is 5 + 1 + 1 + 1 = 8, as bones 3 and 4 drop out. Once only zeros remain, a pick
  // reports bone 0 with weight 0.
  const Case cases[] = {
      {{0, 0.2f, 0.6f, 0.2f}, {2, 1, 3, 0}, {0.6f, 0.2f, 0.2f, 0}},  // first of equal weights wins
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},                    // nothing: bone 0, no division
      {{1, 1, 1, 1, 1, 5}, {5, 0, 1, 2}, {5 / 8.0f, 1 / 8.0f, 1 / 8.0f, 1 / 8.0f}},  // normalised
      {{0, 0, 0.5f}, {2, 0, 0, 0}, {1, 0, 0, 0}},
      {{}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    // The call zeroes the entries it picks, so it works on a copy and the case stays intact for
    // the size check below.
    std::vector<float> in = c.in;
    const engine::BoneWeight got = BoneWeightUtils::FindBestBones(in);
    EXPECT_EQ(got.boneIndex, c.bones);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got.weight[k], c.weights[k], 1e-6f);
    // Up to four entries are all picked and end at zero; a longer list keeps its unpicked ones.
    if (c.in.size() <= 4) {
      for (float w : in) EXPECT_EQ(w, 0.0f);
    }
  }
  const std::vector<float> ties{0.5f, 0.7f, 0.7f};
  EXPECT_EQ(BoneWeightUtils::FindBestBone(ties), 1);
  EXPECT_EQ(BoneWeightUtils::FindBestBone(std::vector<float>{-1, -2}), 0);
}

TEST(BoneWeightUtils, LerpMergesStrongestFirstWithTiesToTheSecond) {
  const engine::BoneWeight a = Record({3, 0, 0, 0}, {1, 0, 0, 0});
  const engine::BoneWeight b = Record({3, 0, 0, 0}, {1, 0, 0, 0});
  // A bone found in both records is not summed: bone 3 fills two slots of 0.5 each.
  engine::BoneWeight half = BoneWeightUtils::Lerp(a, b, 0.5f);
  EXPECT_EQ(half.boneIndex, (std::array<int, 4>{3, 3, 0, 0}));
  EXPECT_EQ(half.weight, (std::array<float, 4>{0.5f, 0.5f, 0, 0}));

  const engine::BoneWeight c = Record({1, 2, 0, 0}, {0.6f, 0.4f, 0, 0});
  const engine::BoneWeight d = Record({7, 8, 0, 0}, {0.9f, 0.1f, 0, 0});
  // The first record is scaled by 1 - 0.25, the second by 0.25, so bone 1 gets 0.6 * 0.75 = 0.45.
  engine::BoneWeight q = BoneWeightUtils::Lerp(c, d, 0.25f);
  // a: 0.45, 0.3; b: 0.225, 0.025. Merge: 1 (.45), 2 (.3), 7 (.225), 8 (.025).
  EXPECT_EQ(q.boneIndex, (std::array<int, 4>{1, 2, 7, 8}));
  EXPECT_NEAR(q.weight[0], 0.45f, 1e-6f);
  EXPECT_NEAR(q.weight[3], 0.025f, 1e-6f);

  // The ends hand back their record untouched, not renormalised.
  const engine::BoneWeight loose = Record({4, 5, 0, 0}, {0.2f, 0.2f, 0, 0});
  // These weights add up to 0.4, so renormalising would turn each 0.2 into 0.5 and fail the
  // comparison. Factors beyond 0 and 1 act like the nearest end.
  EXPECT_EQ(BoneWeightUtils::Lerp(loose, d, 0.0f), loose);
  EXPECT_EQ(BoneWeightUtils::Lerp(loose, d, -1.0f), loose);
  EXPECT_EQ(BoneWeightUtils::Lerp(d, loose, 1.0f), loose);
  EXPECT_EQ(BoneWeightUtils::Lerp(d, loose, 2.0f), loose);
}

TEST(BoneWeightUtils, SlotAccessReadsSlotThreeForAnyOtherIndex) {
  const engine::BoneWeight w = Record({10, 11, 12, 13}, {0.1f, 0.2f, 0.3f, 0.4f});
  // The three arrays run in parallel; 4 and -1 both expect slot three's 13 and 0.4.
  const int slots[] = {0, 1, 2, 3, 4, -1};
  const int bones[] = {10, 11, 12, 13, 13, 13};
  const float weights[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.4f, 0.4f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(BoneWeightUtils::GetBoneIndex(w, slots[i]), bones[i]);
    EXPECT_EQ(BoneWeightUtils::GetWeight(w, slots[i]), weights[i]);
  }
}

}  // namespace

// Bone-weight cache files: the 32-byte record layout, the exact size check, and loading one as a
// resource under the assets root (missing is not an error).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/BoneWeightCache.h"
#include "engine/scene/Resources.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// The records mix unordered bone indices, a -1, zero weights and unequal ones, so that a swapped,
// sorted or dropped field shows up.
std::vector<BoneWeight> Sample() {
  BoneWeight a;
  a.boneIndex = {2, 1, 3, 0};
  a.weight = {0.6f, 0.2f, 0.2f, 0.0f};
  BoneWeight b;
  b.boneIndex = {15, -1, 7, 4};
  b.weight = {1.0f, 0.0f, 0.0f, 0.0f};
  return {a, b};
}

TEST(BoneWeightCache, RecordLayoutIsWeightsThenIndicesLittleEndian) {
  const std::vector<uint8_t> bytes = BoneWeightCache::Encode(Sample());
  // Two records of 32 bytes, each with four 4-byte weights followed by four 4-byte indices.
  ASSERT_EQ(bytes.size(), 64u);
  // 1.0f = 0x3f800000 as the second record's first weight; bone index 15 at offset 16.
  EXPECT_EQ(bytes[32 + 3], 0x3f);
  EXPECT_EQ(bytes[32 + 2], 0x80);
  EXPECT_EQ(bytes[32 + 16], 15);
  // The low byte comes first, so the 15 is followed by zeros.
  EXPECT_EQ(bytes[32 + 17], 0);
  // -1 is all ones.
  for (int k = 20; k < 24; ++k) EXPECT_EQ(bytes[32 + k], 0xff);
  // The first record's indices begin after its 16 bytes of weights.
  EXPECT_EQ(bytes[16], 2);
  EXPECT_EQ(BoneWeightCache::Decode(bytes, 2, "x"), Sample());
}

TEST(BoneWeightCache, SizeMustBeExactlyOneRecordPerVertex) {
  std::vector<uint8_t> bytes = BoneWeightCache::Encode(Sample());
  // Two vertices need 64 bytes, so 63, 65 and 32 must all be refused, the last although it is a
  // whole record.
  for (size_t size : {bytes.size() - 1, bytes.size() + 1, size_t{32}}) {
    // The copy stops at the 64 bytes that exist; for size 65 the resize then adds a zero byte.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(std::min(size, bytes.size())));
    cut.resize(size);
    try {
      BoneWeightCache::Decode(cut, 2, "SkinWeights/builtin_Body0");
      ADD_FAILURE() << "size " << size << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Incorrect file size: SkinWeights/builtin_Body0");
    }
  }
  // No bytes for no vertices is an exact match and not an error.
  EXPECT_TRUE(BoneWeightCache::Decode({}, 0, "empty").empty());
}

TEST(BoneWeightCache, LoadsFromTheAssetsRootOrGivesNothing) {
  floppet_test::TempFolder dir;
  const auto oldRoot = Resources::AssetsRoot();
  Resources::SetAssetsRoot(dir.Path());
  std::filesystem::create_directories(dir.Path() / "SkinWeights");
  const std::vector<uint8_t> bytes = BoneWeightCache::Encode(Sample());
  // The temporary stream closes at the end of the statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir.Path() / "SkinWeights" / "builtin_Body0", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto got = BoneWeightCache::Load("SkinWeights/builtin_Body0", 2);
  EXPECT_FALSE(BoneWeightCache::Load("SkinWeights/builtin_Head0", 2).has_value());
  // Three vertices need 96 bytes and the file has 64. A file of the wrong size throws, while a
  // missing one gives an empty optional.
  EXPECT_THROW(BoneWeightCache::Load("SkinWeights/builtin_Body0", 3), std::runtime_error);
  // The root is shared by the whole process, so it is put back before an assertion can end the
  // test early.
  Resources::SetAssetsRoot(oldRoot);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, Sample());
}

}  // namespace

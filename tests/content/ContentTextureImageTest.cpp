// A content texture handed to the image codecs: each stored format becomes the picture format
// the codecs know, every channel in its place.
#include <gtest/gtest.h>

#include <vector>

#include "content/ContentTexture.h"

namespace {

TEST(ContentTextureImage, EachFormatBecomesAPictureWithItsChannelsInPlace) {
  const struct {
    const char* name;
    TextureFormatNumber format;
    std::vector<uint8_t> stored;
    engine::PixelFormat pictureFormat;
    std::vector<uint8_t> picture;
  } kCases[] = {
      // Alpha first on disk, last in the picture.
      {"ARGB32", TextureFormatNumber::ARGB32, {10, 20, 30, 40, 50, 60, 70, 80}, engine::PixelFormat::RGBA32,
       {20, 30, 40, 10, 60, 70, 80, 50}},
      {"RGBA32", TextureFormatNumber::RGBA32, {10, 20, 30, 40, 50, 60, 70, 80}, engine::PixelFormat::RGBA32,
       {10, 20, 30, 40, 50, 60, 70, 80}},
      {"RGB24", TextureFormatNumber::RGB24, {1, 2, 3, 4, 5, 6}, engine::PixelFormat::RGB24, {1, 2, 3, 4, 5, 6}},
      {"R8", TextureFormatNumber::R8, {7, 9}, engine::PixelFormat::Alpha8, {7, 9}},
  };
  for (const auto& c : kCases) {
    auto t = ContentTexture::Create(2, 1, static_cast<int32_t>(c.format));
    ASSERT_NE(t, nullptr) << c.name;
    ASSERT_TRUE(t->LoadRawData(c.stored)) << c.name;
    const engine::Picture p = t->ToImage();
    EXPECT_EQ(p.width, 2) << c.name;
    EXPECT_EQ(p.height, 1) << c.name;
    EXPECT_EQ(p.format, c.pictureFormat) << c.name;
    EXPECT_EQ(p.pixels, c.picture) << c.name;
  }
}

}  // namespace

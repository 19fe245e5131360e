/*
 * Checks ImageCodec by encoding pictures to PNG or JPEG in memory, decoding them again and
 * comparing size, format and pixels. Further tests rewrite the size fields in a valid file's
 * header, or cut and alter its bytes, and look at how the decoder refuses it. The size limits are
 * tried on both sides of their boundary, with the error text telling a refusal for size from one
 * for broken data.
 */
#include "engine/platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/Crc32.h"
#include "tests/support/TempFolder.h"

using engine::Picture;
using engine::ImageCodec;
using engine::PixelFormat;

namespace {

// Fills the picture with values that differ between neighbours and rows. Byte 7 gets 7 * 37 + 1 =
// 260, stored as 4. The `i / 7` term keeps the sequence from repeating every 256 bytes: byte 0 is
// 0, but byte 256 is 36.
Picture Pattern(int w, int h, PixelFormat f) {
  Picture img(w, h, f);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xFF);
  return img;
}

class ImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
};

// PNG is lossless, so the pixels must match exactly. A row of 13 RGB24 pixels takes 39 bytes, not
// a multiple of four, which would expose row padding.
TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
  for (PixelFormat f : {PixelFormat::RGBA32, PixelFormat::RGB24}) {
    Picture src = Pattern(13, 7, f);  // odd sizes catch stride mistakes
    auto bytes = ImageCodec::EncodePng(src);
    ASSERT_EQ(ImageCodec::Detect(bytes), engine::ImageFileType::Png);
    auto back = ImageCodec::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 7);
    EXPECT_EQ(back->format, f);
    EXPECT_EQ(back->pixels, src.pixels);
  }
}

TEST_F(ImageCodecTest, GreyPngComesBackAsRgb) {
  Picture src = Pattern(5, 3, PixelFormat::Alpha8);
  auto back = ImageCodec::DecodePng(ImageCodec::EncodePng(src));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->format, PixelFormat::RGB24);
  // The single grey value is repeated in the colour channels, so source byte i appears at 3 * i
  // and 3 * i + 2.
  for (size_t i = 0; i < src.pixels.size(); ++i) {
    EXPECT_EQ(back->pixels[3 * i], src.pixels[i]);
    EXPECT_EQ(back->pixels[3 * i + 2], src.pixels[i]);
  }
}

TEST_F(ImageCodecTest, JpegRoundTripIsClose) {
  Picture src(32, 16, PixelFormat::RGBA32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = src.Row(y) + 4 * x;
      // The gradients stay within a byte, at most 31 * 8 = 248 and 15 * 16 = 240. They are smooth
      // because JPEG loses little on gradual changes.
      p[0] = static_cast<uint8_t>(x * 8);
      p[1] = static_cast<uint8_t>(y * 16);
      p[2] = 128;
      p[3] = 10;  // alpha is dropped
    }
  auto bytes = ImageCodec::EncodeJpeg(src, 95);
  ASSERT_EQ(ImageCodec::Detect(bytes), engine::ImageFileType::Jpeg);
  auto back = ImageCodec::Decode(bytes);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->format, PixelFormat::RGB24);
  ASSERT_EQ(back->width, 32);
  int worst = 0;
  // The source has 4 bytes a pixel and the result 3, hence the different indexes. The largest
  // difference in any colour channel decides.
  for (int i = 0; i < 32 * 16; ++i)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(back->pixels[3 * i + c] - src.pixels[4 * i + c]));
  EXPECT_LE(worst, 12);
}

TEST_F(ImageCodecTest, OversizePicturesAreRefusedBeforeDecoding) {
  engine::ImageLimits small;
  small.maxWidth = 64;
  small.maxHeight = 64;
  // 4,096 pixels. The 65 x 10 picture has only 650 and is refused for its width, while 70 x 70
  // exceeds the sides and, with 4,900, the pixel count.
  small.maxPixels = 64 * 64;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    engine::ImageLimits limits;
  } cases[] = {
      {"png wider than the default cap", ImageCodec::EncodePng(Picture(9000, 1, PixelFormat::Alpha8)), {}},
      {"jpeg taller than the default cap", ImageCodec::EncodeJpeg(Picture(8, 9000, PixelFormat::RGB24)), {}},
      {"png over a caller's pixel cap", ImageCodec::EncodePng(Picture(65, 10, PixelFormat::RGB24)), small},
      {"jpeg over a caller's pixel cap", ImageCodec::EncodeJpeg(Picture(70, 70, PixelFormat::RGB24)), small},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    // Has to exist before Decode runs in order to catch the line it logs.
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes, c.limits, &error).has_value());
    EXPECT_NE(error.find("over the size limit"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("[Picture]"));
  }
}

using floppet_test::Crc32;

// Writes the lowest `bytes` bytes of `v`, highest first: 8193 is 0x2001, so two bytes give 20 01.
void PutBigEndian(uint8_t* at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// A small picture whose header claims w x h: what a hostile file looks like to the decoder.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  auto png = ImageCodec::EncodePng(Picture(1, 1, PixelFormat::Alpha8));
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, then the CRC.
  PutBigEndian(&png[16], w, 4);
  PutBigEndian(&png[20], h, 4);
  // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12. It is computed
  // after both sizes are in place; a stale one could get the file refused for its checksum and not
  // for its size.
  PutBigEndian(&png[29], Crc32(&png[12], 17), 4);
  return png;
}

std::vector<uint8_t> JpegClaiming(uint32_t w, uint32_t h) {
  auto jpeg = ImageCodec::EncodeJpeg(Picture(8, 8, PixelFormat::RGB24));
  // Starts behind the two-byte marker that opens the file. The bound keeps the writes, which reach
  // i + 8, inside the data.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      // Marker (2), length (2) and precision (1) put the height at offset 5 and the width at 7.
      // Both are 16-bit fields, so 65535 is the largest size that can be claimed.
      PutBigEndian(&jpeg[i + 5], h, 2);
      PutBigEndian(&jpeg[i + 7], w, 2);
      return jpeg;
    }
  ADD_FAILURE() << "no start-of-frame marker";
  return jpeg;
}

// The pixel count decides on its own once the sides are allowed: the header is refused before
// any pixel memory is taken, so the error names the size and not the broken data behind it.
TEST_F(ImageCodecTest, PixelCountCapDecidesOnTheHeader) {
  // The sides are opened up to 65535 while maxPixels keeps its default, which leaves the pixel
  // count as the deciding limit.
  engine::ImageLimits wideSides;
  wideSides.maxWidth = 65535;
  wideSides.maxHeight = 65535;
  ASSERT_EQ(wideSides.maxPixels, uint64_t{8192} * 8192) << "the default pixel cap";
  // The cap is inclusive: 8192 x 8192 and 16384 x 4096 both make exactly 67,108,864 pixels and
  // pass, while one more row or column of 8,192 is refused.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool withinCap;
  } cases[] = {
      {"png 8192 x 8192", PngClaiming(8192, 8192), true},
      {"png 8192 x 8193", PngClaiming(8192, 8193), false},
      {"png 8193 x 8192", PngClaiming(8193, 8192), false},
      {"png 16384 x 4096", PngClaiming(16384, 4096), true},
      {"png 65535 x 65535", PngClaiming(65535, 65535), false},
      {"jpeg 8192 x 8193", JpegClaiming(8192, 8193), false},
      {"jpeg 8193 x 8192", JpegClaiming(8193, 8192), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto img = ImageCodec::Decode(c.bytes, wideSides, &error);
    EXPECT_FALSE(img.has_value()) << "the data behind the header is a 1 x 1 picture";
    // Every row fails to decode, so the error text is what tells a refused size from broken data.
    EXPECT_EQ(error.find("over the size limit") != std::string::npos, !c.withinCap) << error;
  }
}

TEST_F(ImageCodecTest, PictureOfTheFullCapIsDecoded) {
  // Uses the default limits, so it shows that sides of 8192 are allowed as well. A grey PNG comes
  // back as RGB, which makes the decoded picture about 201 million bytes.
  auto png = ImageCodec::EncodePng(Picture(8192, 8192, PixelFormat::Alpha8));
  ASSERT_FALSE(png.empty());
  auto img = ImageCodec::Decode(png);
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 8192);
  EXPECT_EQ(img->height, 8192);
  EXPECT_TRUE(img->Valid());
}

TEST_F(ImageCodecTest, BrokenDataGivesNothing) {
  auto png = ImageCodec::EncodePng(Pattern(20, 20, PixelFormat::RGB24));
  auto jpeg = ImageCodec::EncodeJpeg(Pattern(20, 20, PixelFormat::RGB24));
  std::vector<std::vector<uint8_t>> cases = {
      {},
      {1, 2, 3, 4},
      std::vector<uint8_t>(png.begin(), png.begin() + 40),   // cut after the header
      std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30),
  };
  for (auto& bytes : cases) EXPECT_FALSE(ImageCodec::Decode(bytes).has_value());
  std::vector<uint8_t> flipped = png;
  // Starts at 60, beyond the signature and header chunk, which end at byte 33. The file still
  // looks like a PNG of normal size, and the damage lies in what follows.
  for (size_t i = 60; i < flipped.size(); i += 5) flipped[i] ^= 0x5A;
  EXPECT_FALSE(ImageCodec::Decode(flipped).has_value());
  // A picture without any pixels encodes to no bytes at all, which is how the encoder reports
  // failure.
  EXPECT_TRUE(ImageCodec::EncodePng(Picture()).empty());
}

TEST_F(ImageCodecTest, LoadsFromAFile) {
  floppet_test::TempFolder dir;
  Picture src = Pattern(4, 4, PixelFormat::RGBA32);
  ASSERT_TRUE(engine::FileStorage::WriteAllBytes(dir.Path() / "thumbnail.png", ImageCodec::EncodePng(src)));
  auto back = ImageCodec::LoadFile(dir.Path() / "thumbnail.png");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->pixels, src.pixels);
  // A missing file gives an empty result, just as undecodable data does.
  EXPECT_FALSE(ImageCodec::LoadFile(dir.Path() / "missing.png").has_value());
}

}  // namespace

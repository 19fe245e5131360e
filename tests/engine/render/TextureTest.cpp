// CPU-side textures: formats, pixel access, wrap modes, PNG encode/decode with its size cap.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "tests/support/Crc32.h"

using namespace engine;

namespace {

using floppet_test::Crc32;

// Writes pixels into textures held in memory and reads them back, directly, as raw bytes or
// through a PNG, with no renderer involved. Expected values are what the format can store, not
// what was written, so rounding and dropped channels are part of the contract. The PNG tests
// encode a texture and load the bytes into another one, which takes on the image's size. Files
// that must fail are made by cutting or patching valid ones, and a failed load has to leave the
// target as it was.
TEST(Texture2DPixels, FormatsKeepWhatTheyCanHold) {
  struct Case {
    TextureFormat format;
    Color in, out;
  };
  // In eight bits 0.5 * 255 = 127.5 is stored as 128 and 0.25 * 255 = 63.75 as 64. RGB24 has no
  // alpha and reads back 1; Alpha8 has no colour and reads back white. In four bits 0.5 * 15 = 7.5
  // becomes 8 and 3.75 becomes 4.
  const Case cases[] = {
      {TextureFormat::RGBA32, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 64 / 255.0f}},
      {TextureFormat::RGB24, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 1}},
      {TextureFormat::Alpha8, {0.2f, 0.3f, 0.4f, 0.5f}, {1, 1, 1, 128 / 255.0f}},
      // Four bits a channel: each value rounds to the nearest fifteenth.
      {TextureFormat::ARGB4444, {1, 0.5f, 0.2f, 0.25f}, {1, 8 / 15.0f, 3 / 15.0f, 4 / 15.0f}},
  };
  for (const Case& c : cases) {
    auto t = Texture2D::Create(4, 2, c.format, false);
    // The enum's numeric value doubles as the pixel size in bytes, so renumbering the formats
    // breaks this.
    EXPECT_EQ(t->BytesPerPixel(), static_cast<int>(c.format));
    // The last texel of the last row, where a wrong row stride would show.
    t->SetPixel(3, 1, c.in);
    Color got = t->GetPixel(3, 1);
    EXPECT_NEAR(got.r, c.out.r, 1e-6f);
    EXPECT_NEAR(got.g, c.out.g, 1e-6f);
    EXPECT_NEAR(got.b, c.out.b, 1e-6f);
    EXPECT_NEAR(got.a, c.out.a, 1e-6f);
  }
  EXPECT_THROW(Texture2D::Create(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D::Create(Texture2D::kMaxSize + 1, 4), std::invalid_argument);
}

TEST(Texture2DPixels, Argb4444PacksAlphaRedGreenBlueFromTheHighNibble) {
  auto t = Texture2D::Create(2, 1, TextureFormat::ARGB4444, false);
  // A new texture is opaque black, like the 32-bit one.
  EXPECT_EQ(t->GetPixel(1, 0), Color(0, 0, 0, 1));
  t->SetPixel(0, 0, Color(1 / 15.0f, 2 / 15.0f, 3 / 15.0f, 4 / 15.0f));
  ASSERT_EQ(t->RawData().size(), 4u);
  EXPECT_EQ(t->RawData()[0], 0x23);  // little-endian word 0x4123
  EXPECT_EQ(t->RawData()[1], 0x41);
  // High byte of the second texel, never written: full alpha over zero red.
  EXPECT_EQ(t->RawData()[3], 0xf0);
  // PNG carries it out and back as 8-bit channels of the same values.
  auto back = Texture2D::Create(1, 1);
  ASSERT_TRUE(back->LoadImage(t->EncodeToPNG()));
  // 255 is 17 * 15, so a nibble n becomes exactly 17n: green 2 is stored as 34, alpha 4 as 68.
  // Half an 8-bit step of tolerance is enough.
  EXPECT_NEAR(back->GetPixel(0, 0).g, 2 / 15.0f, 0.5f / 255);
  EXPECT_NEAR(back->GetPixel(0, 0).a, 4 / 15.0f, 0.5f / 255);
}

TEST(Texture2DPixels, BulkAccessWrapModesAndReadability) {
  auto t = Texture2D::Create(2, 2, TextureFormat::RGBA32);
  std::vector<Color32> px{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
  t->SetPixels32(px);
  EXPECT_EQ(t->GetPixels32(), px);
  EXPECT_EQ(t->GetPixel(0, 1), Color(0, 0, 1, 1));  // rows run bottom-up
  // The array must hold width * height entries, here 4.
  EXPECT_THROW(t->SetPixels(std::vector<Color>(3)), std::invalid_argument);
  t->SetWrapMode(TextureWrapMode::Repeat);
  // Repeat takes the coordinate modulo the width, also below zero: 2 reads column 0 and -1 reads
  // column 1.
  EXPECT_EQ(t->GetPixel(2, 0), t->GetPixel(0, 0));
  EXPECT_EQ(t->GetPixel(-1, 0), t->GetPixel(1, 0));
  t->SetWrapMode(TextureWrapMode::Clamp);
  EXPECT_EQ(t->GetPixel(5, 0), t->GetPixel(1, 0));
  // Mirror runs 0, 1, 1, 0, so column 2 reads 1 and column 3 reads 0.
  t->SetWrapMode(TextureWrapMode::Mirror);
  EXPECT_EQ(t->GetPixel(2, 0), t->GetPixel(1, 0));
  EXPECT_EQ(t->GetPixel(3, 0), t->GetPixel(0, 0));
  t->SetPixel(9, 9, Color::black());  // outside: ignored
  t->SetWrapMode(TextureWrapMode::Clamp);
  // Texel centres lie at (i + 0.5) / 2, so v = 0.25 is exactly the bottom row and u = 0.5 falls
  // midway between red and green.
  Color mid = t->GetPixelBilinear(0.5f, 0.25f);  // halfway between the two bottom texels
  EXPECT_NEAR(mid.r, 0.5f, 0.01f);
  EXPECT_NEAR(mid.g, 0.5f, 0.01f);
  t->Compress(true);
  EXPECT_TRUE(t->IsCompressed());
  EXPECT_EQ(t->GetPixel(0, 1), Color(0, 0, 1, 1));  // compression keeps the pixels here
  // The second argument gives up the CPU copy, so this comes after all the pixel checks on this
  // texture.
  t->Apply(true, true);
  EXPECT_FALSE(t->IsReadable());
  EXPECT_THROW(t->GetPixel(0, 0), std::logic_error);
  auto d = Texture2D::Create(1, 1);
  d->Destroy();
  EXPECT_TRUE(d->IsDestroyed());
  EXPECT_THROW(d->Apply(), std::logic_error);
}

TEST(Texture2DPng, RoundTripKeepsEveryPixel) {
  for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    auto t = Texture2D::Create(5, 3, f);
    // Alpha runs from 0 at the first texel to 6 / 6 = 1 at the last. The first has blue 0.5 under
    // zero alpha, so the codec must not drop the colour of transparent pixels.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) t->SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) / 6.0f));
    std::vector<uint8_t> png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = Texture2D::Create(1, 1, f);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Format(), f);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  }
}

TEST(Texture2DPng, BadOrOversizedFilesAreRefused) {
  LogCapture log;
  Log::SetEcho(false);
  auto t = Texture2D::Create(2, 2);
  t->SetPixel(0, 0, Color::red());
  std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(t->LoadImage(junk));
  EXPECT_FALSE(t->LoadImage({}));
  auto good = Texture2D::Create(3, 3)->EncodeToPNG();
  // Half of a valid file still has its signature, so this fails later than the junk does.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_FALSE(t->LoadImage(cut));
  // A header that claims 100000 x 4 pixels is refused before any pixel is decoded.
  std::vector<uint8_t> rgba(static_cast<size_t>(2) * 2 * 4, 255), wide;
  ASSERT_TRUE(renderpng::Encode(2, 2, rgba, wide));
  // The signature (8), chunk length (4) and chunk type (4) put the width at byte 16, high byte
  // first: 0x000186A0 is 100000. The height stays 2.
  wide[16] = 0, wide[17] = 1, wide[18] = 0x86, wide[19] = 0xA0;  // width field of the IHDR chunk
  // 4 bytes of type and 13 of data start at byte 12, so the checksum sits at 12 + 17 = 29. It is
  // recomputed so that the size, not a bad checksum, is the reason for refusal.
  uint32_t crc = Crc32(wide.data() + 12, 17);                     // chunk type and data
  wide[29] = crc >> 24, wide[30] = (crc >> 16) & 255, wide[31] = (crc >> 8) & 255, wide[32] = crc & 255;
  EXPECT_FALSE(t->LoadImage(wide));
  // The texture is untouched by every refusal.
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), Color::red());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Render] PNG image too large: 100000x2"));
}

TEST(Texture2DPng, SidesUpToTheLimitDecode) {
  Log::SetEcho(false);
  struct Case {
    int w, h;
    bool accepted;
  } cases[] = {{Texture2D::kMaxSize, 1, true},
               {1, Texture2D::kMaxSize, true},
               {Texture2D::kMaxSize + 1, 1, false},
               {1, Texture2D::kMaxSize + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4, 0), png;
    rgba[0] = 200;  // the first pixel, to see it arrive
    // The encoder has no such limit, which lets the test produce files one pixel too long.
    ASSERT_TRUE(renderpng::Encode(c.w, c.h, rgba, png));
    auto t = Texture2D::Create(2, 2);
    EXPECT_EQ(t->LoadImage(png), c.accepted);
    EXPECT_EQ(t->Width(), c.accepted ? c.w : 2);
    EXPECT_EQ(t->Height(), c.accepted ? c.h : 2);
    if (c.accepted) {
      // In the one-pixel-wide case this also checks the row order: a vertical flip would move the
      // marked pixel to the other end.
      EXPECT_EQ(t->GetPixels32()[0].r, 200);
    }
  }
}

}  // namespace

/*
 * Checks the raw texture format, a 32-byte little-endian header followed by the pixels, and the
 * functions that choose between it and ordinary pictures. Patterned makes textures with known
 * pixels for the round trips, while Header builds headers whose fields may contradict the data
 * behind them. Decoding has two stages: the header check looks at the data length, the magic word
 * and the image size, and the full decode then judges sides, format and pixel count. Bytes that
 * are no raw texture are tried as a picture, and the file tests show how the path's ending selects
 * the encoding.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "content/FileTools.h"
#include "engine/platform/ImageCodec.h"
#include "tests/content/ContentTestUtil.h"

using floppet_test::Bytes;
using floppet_test::StorageTest;

namespace {

// Fills the pixels with i * 37 + 11 cut to a byte: 11, 48, 85 and so on. As 37 is odd, the values
// repeat only after 256 bytes, so swapped channels or shifted rows show up. The load is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
std::shared_ptr<ContentTexture> Patterned(int w, int h, TextureFormatNumber f) {
  auto t = ContentTexture::Create(w, h, static_cast<int32_t>(f));
  std::vector<uint8_t> raw(t->RawData().size());
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37 + 11);
  EXPECT_TRUE(t->LoadRawData(raw));
  return t;
}

// imageSize and pixelBytes are separate so that a header can claim more or less than what follows.
// Bytes 20 to 31 and the pixels hold 0x5A; since such headers are accepted below, the decoder must
// not insist on the zeros that the encoder writes there.
std::vector<uint8_t> Header(int32_t magic, int32_t w, int32_t h, int32_t format, int32_t imageSize, size_t pixelBytes) {
  std::vector<uint8_t> out(32 + pixelBytes, 0x5A);
  FileTools::Lazy_FromInt(out, 0, magic);
  FileTools::Lazy_FromInt(out, 4, w);
  FileTools::Lazy_FromInt(out, 8, h);
  FileTools::Lazy_FromInt(out, 12, format);
  FileTools::Lazy_FromInt(out, 16, imageSize);
  return out;
}

}  // namespace

TEST(RawTexture, EncodesTheDocumentedBytes) {
  auto t = Patterned(2, 1, TextureFormatNumber::RGB24);
  std::vector<uint8_t> bytes = FileTools::NativeTextureEncode(t.get());
  // Magic word, width 2, height 1, format 3 and image size 6, which is two pixels of three bytes.
  // The remaining 12 header bytes are checked separately to be zero.
  const uint8_t head[20] = {'R', 'A', 'W', 'X', 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0};
  ASSERT_EQ(bytes.size(), 32u + 6u);
  EXPECT_EQ(std::memcmp(bytes.data(), head, 20), 0);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 32), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.end()),
            std::vector<uint8_t>(t->RawData().begin(), t->RawData().end()));
  EXPECT_TRUE(FileTools::NativeTextureEncode(nullptr).empty());
}

TEST(RawTexture, RoundTripKeepsEveryPixel) {
  for (auto f : {TextureFormatNumber::RGB24, TextureFormatNumber::ARGB32, TextureFormatNumber::RGBA32,
                 TextureFormatNumber::R8, TextureFormatNumber::Alpha8}) {
    // Five pixels of three bytes make rows of 15 bytes, so any padding of rows to a multiple of
    // four would break the comparison.
    auto t = Patterned(5, 3, f);
    std::vector<uint8_t> bytes = FileTools::NativeTextureEncode(t.get());
    bytes.push_back(0xEE);  // trailing bytes after the pixels are allowed
    auto back = FileTools::NativeTextureDecode(bytes, true);
    ASSERT_TRUE(back) << static_cast<int>(f);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Format(), static_cast<int32_t>(f));
    // The form of std::equal with four iterators also compares the lengths, so the extra 0xEE byte
    // must not end up in the pixels.
    EXPECT_TRUE(std::equal(back->RawData().begin(), back->RawData().end(), t->RawData().begin(), t->RawData().end()));
  }
}

// Headers that are no raw texture (tried as a picture instead) and raw textures whose sizes do
// not fit (refused without allocating what they ask for).
TEST(RawTexture, MalformedHeaders) {
  const int32_t M = FileTools::rawx_magicWord;
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    // Whether the header check alone accepts the data. The full decode has to return null in every
    // case, so a true here marks a fault that only the second stage finds.
    bool headerValid;
  };
  // One byte short of a header but with the right magic word, so only the length can be the reason
  // for the refusal.
  std::vector<uint8_t> shortData(31, 0);
  std::memcpy(shortData.data(), "RAWX", 4);
  // Sizes lie at the edges: 5 bytes claimed where 4 follow, or 15 bytes for 2 by 2 pixels that
  // need 16. The product 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then seem to
  // fit, so the size must be computed in a wider type or the sides limited first.
  const Case cases[] = {
      {"31 bytes", shortData, false},
      {"wrong magic", Header(0x58574151, 1, 1, 4, 4, 4), false},
      {"image size past the data", Header(M, 1, 1, 4, 5, 4), false},
      {"negative image size", Header(M, 1, 1, 4, -1, 4), false},
      {"huge image size", Header(M, 1, 1, 4, 0x7FFFFFFF, 4), false},
      {"exactly a header, no pixels", Header(M, 0, 0, 63, 0, 0), true},
      {"fewer pixel bytes than the size needs", Header(M, 2, 2, 4, 15, 15), true},
      {"unknown pixel format", Header(M, 1, 1, 12345, 4, 4), true},
      {"negative width", Header(M, -1, 1, 4, 4, 4), true},
      {"width over the cap", Header(M, 8193, 1, 1, 16, 16), true},
      {"sides that overflow 32 bits", Header(M, 65536, 65536, 4, 16, 16), true},
      {"too many pixels for the cap", Header(M, 8192, 8192, 4, 64, 64), true},
  };
  engine::Log::SetEcho(false);
  for (const Case& c : cases) {
    engine::LogCapture log;
    NativeTextureHeader h;
    EXPECT_EQ(FileTools::NativeTextureDecodeHeader(h, c.data), c.headerValid) << c.what;
    EXPECT_EQ(FileTools::NativeTextureDecode(c.data, true), nullptr) << c.what;
    // This also goes through the attempt to read the bytes as a picture, which must fail just as
    // quietly for the caller: null and a logged error, no exception.
    EXPECT_EQ(FileTools::TextureFromBytes("t", c.data), nullptr) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[FileTools]")) << c.what;
  }
}

TEST(RawTexture, ShortDataLeavesTheHeaderReset) {
  NativeTextureHeader h;
  // Stale values from an earlier use. The decoder has to reset the header even when the data is
  // too short to read, so a caller that ignores the result does not see the old width.
  h.width = 9;
  h.format = 3;
  std::vector<uint8_t> data = Header(FileTools::rawx_magicWord, 1, 1, 4, 0, 0);
  data.pop_back();
  EXPECT_FALSE(FileTools::NativeTextureDecodeHeader(h, data));
  EXPECT_EQ(h.width, 0);
  EXPECT_EQ(h.format, 63);
}

TEST(RawTexture, HeaderFieldsAreLittleEndian) {
  // Four different bytes in the width reveal a wrong byte order. The header check accepts this
  // width of 16909060, since limits on the sides belong to the full decode.
  std::vector<uint8_t> data = Header(FileTools::rawx_magicWord, 0x01020304, 7, 5, 0, 0);
  NativeTextureHeader h;
  ASSERT_TRUE(FileTools::NativeTextureDecodeHeader(h, data));
  EXPECT_EQ(data[4], 0x04);
  EXPECT_EQ(h.width, 0x01020304);
  EXPECT_EQ(h.height, 7);
  EXPECT_EQ(h.format, 5);
  // Only three bytes are left at this offset and an int needs four, so the read throws instead of
  // running past the end.
  EXPECT_THROW(FileTools::Lazy_ToInt(data, data.size() - 3), std::out_of_range);
}

TEST(TextureFiles, BytesThatAreNoRawTextureAreTriedAsPicture) {
  engine::Picture img(3, 2, engine::PixelFormat::RGBA32);
  // The alpha bytes vary as well, so the exact comparison below would notice colours being
  // multiplied by alpha on the way through PNG.
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint8_t>(i * 9);
  auto png = engine::ImageCodec::EncodePng(img);
  auto t = FileTools::TextureFromBytes("thumb", png);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Name(), "thumb");
  EXPECT_EQ(t->Format(), static_cast<int32_t>(TextureFormatNumber::RGBA32));
  EXPECT_EQ(std::vector<uint8_t>(t->RawData().begin(), t->RawData().end()), img.pixels);

  engine::Log::SetEcho(false);
  engine::LogCapture log;
  EXPECT_EQ(FileTools::TextureFromBytes("junk", Bytes("not a picture at all")), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot decode texture junk"));
}

TEST_F(StorageTest, WriteTextureChoosesTheEncodingByTheEnding) {
  auto t = Patterned(4, 4, TextureFormatNumber::ARGB32);
  // The upper-case ending is deliberate: endings are matched without regard to case. Further down,
  // ".tga" is written as JPEG, and a null texture still reports success.
  ASSERT_TRUE(FileTools::WriteTexture("pr:a/thumb.PNG", t.get()));
  ASSERT_TRUE(FileTools::WriteTexture("pr:a/thumb.rawx", t.get()));
  ASSERT_TRUE(FileTools::WriteTexture("pr:a/thumb.tga", t.get()));
  ASSERT_TRUE(FileTools::WriteTexture("pr:a/none.png", nullptr));
  EXPECT_EQ(engine::ImageCodec::Detect(Bytes(ReadFile(Root() / "a" / "thumb.PNG"))), engine::ImageFileType::Png);
  EXPECT_EQ(ReadFile(Root() / "a" / "thumb.rawx").substr(0, 4), "RAWX");
  EXPECT_EQ(engine::ImageCodec::Detect(Bytes(ReadFile(Root() / "a" / "thumb.tga"))), engine::ImageFileType::Jpeg);
  EXPECT_EQ(ReadFile(Root() / "a" / "none.png"), "");

  // ARGB pixels come back from the PNG as the same colours in RGBA order.
  bool isAsset = true;
  auto png = FileTools::ReadTexture("pr:a/thumb.PNG", isAsset);
  ASSERT_TRUE(png);
  // The flag started as true, so this shows that ReadTexture itself sets it to false for a file
  // from storage.
  EXPECT_FALSE(isAsset);
  EXPECT_EQ(png->Name(), "pr:a/thumb.PNG");
  engine::Picture expected = t->ToImage();
  EXPECT_EQ(std::vector<uint8_t>(png->RawData().begin(), png->RawData().end()), expected.pixels);
  auto raw = FileTools::ReadTexture("pr:a/thumb.rawx", isAsset);
  ASSERT_TRUE(raw);
  // The raw format keeps the pixel layout it was given, whereas the PNG above came back as RGBA.
  EXPECT_EQ(raw->Format(), static_cast<int32_t>(TextureFormatNumber::ARGB32));
  EXPECT_EQ(FileTools::ReadTexture("pr:a/missing.png", isAsset), nullptr);
}

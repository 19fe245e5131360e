// Pictures into textures: rows turn from top-down to bottom-up, the texture takes the picture's
// size and format, and bad pictures leave it alone.
#include "engine/media/ImageUpload.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Top row red, bottom row blue, the rest green; the top-right pixel white.
Picture Marked(int w, int h, PixelFormat f) {
  Picture img(w, h, f);
  const int bpp = BytesPerPixel(f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.Row(y) + x * bpp;
      const bool white = y == 0 && x == w - 1;
      p[0] = white || y == 0 ? 255 : 0;
      p[1] = white || (y > 0 && y < h - 1) ? 255 : 0;
      p[2] = white || y == h - 1 ? 255 : 0;
      if (bpp == 4) p[3] = 255;
    }
  return img;
}

}  // namespace

TEST(ImageUpload, RowsAreFlippedAndTheTextureTakesThePicturesShape) {
  struct Case {
    PixelFormat pixels;
    TextureFormat texture;
  };
  for (Case c : {Case{PixelFormat::RGB24, TextureFormat::RGB24}, Case{PixelFormat::RGBA32, TextureFormat::RGBA32}}) {
    SCOPED_TRACE(static_cast<int>(c.texture));
    auto tex = Texture2D::Create(1, 1, TextureFormat::RGBA32, true);
    std::vector<uint8_t> scratch;
    const uint64_t before = tex->Version();
    ASSERT_TRUE(UploadImage(Marked(5, 3, c.pixels), *tex, scratch));
    EXPECT_EQ(tex->Width(), 5);
    EXPECT_EQ(tex->Height(), 3);
    EXPECT_EQ(tex->Format(), c.texture);
    EXPECT_FALSE(tex->HasMipmaps());
    EXPECT_GT(tex->Version(), before) << "the device must upload it again";
    // Texture rows count from the bottom: the picture's top row is the texture's last.
    Color top = tex->GetPixel(0, 2), bottom = tex->GetPixel(0, 0), corner = tex->GetPixel(4, 2);
    EXPECT_EQ(top.r, 1.0f);
    EXPECT_EQ(top.b, 0.0f);
    EXPECT_EQ(bottom.b, 1.0f);
    EXPECT_EQ(bottom.r, 0.0f);
    EXPECT_EQ(tex->GetPixel(2, 1).g, 1.0f);
    EXPECT_EQ(corner.g, 1.0f);
    EXPECT_EQ(tex->GetPixel(0, 2).g, 0.0f) << "the white pixel is at the right";
  }
}

TEST(ImageUpload, BadPicturesLeaveTheTextureAlone) {
  auto tex = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
  std::vector<uint8_t> scratch;
  Picture empty;
  Picture truncated(4, 4, PixelFormat::RGBA32);
  truncated.pixels.resize(10);
  Picture huge;
  huge.width = Texture2D::kMaxSize + 1;
  huge.height = 1;
  huge.format = PixelFormat::Alpha8;
  huge.pixels.resize(static_cast<size_t>(huge.width));
  for (const Picture* img : {&empty, &truncated, &huge}) {
    EXPECT_FALSE(UploadImage(*img, *tex, scratch));
    EXPECT_EQ(tex->Width(), 2);
  }
  tex->Destroy();
  EXPECT_FALSE(UploadImage(Picture(2, 2, PixelFormat::RGBA32), *tex, scratch));
}

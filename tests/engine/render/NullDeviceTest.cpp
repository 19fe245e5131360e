// The null device's pixels: targets held as one colour until part of them changes, partial
// clears, blits and read-backs of the screen and of render textures, all headless.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

constexpr int kW = 40, kH = 30;

class NullPixels : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    renderer = RenderSystem::CreateHeadless(kW, kH);
    renderer->SetRecordDraws(true);
  }
  RenderDevice& Device() { return renderer->Device(); }
  Color32 At(RenderTexture* t, int x, int y) {
    std::vector<uint8_t> px;
    Device().ReadPixels(t, x, y, 1, 1, px);
    return {px[0], px[1], px[2], px[3]};
  }
  std::unique_ptr<RenderSystem> renderer;
};

struct Fill {
  int x, y, w, h;
  Color color;
  bool colorToo = true;  // false: a depth-only clear
};
struct Probe {
  int x, y;
  Color want;
};
struct Case {
  const char* name;
  std::vector<Fill> fills;
  std::vector<Probe> probes;
};

TEST_F(NullPixels, ClearsOfAllOrPartOfATarget) {
  const Color red = Color::red(), green = Color::green(), blue = Color::blue();
  const Case cases[] = {
      {"whole target", {{0, 0, kW, kH, red}}, {{0, 0, red}, {kW - 1, kH - 1, red}, {20, 15, red}}},
      {"left half after the whole",
       {{0, 0, kW, kH, red}, {0, 0, kW / 2, kH, green}},
       {{0, 0, green}, {kW / 2 - 1, kH - 1, green}, {kW / 2, 0, red}, {kW - 1, kH - 1, red}}},
      {"whole again after a part",
       {{0, 0, kW, kH, red}, {0, 0, kW / 2, kH, green}, {0, 0, kW, kH, blue}},
       {{0, 0, blue}, {kW - 1, 0, blue}, {10, 10, blue}}},
      {"part again after the whole that followed a part",
       {{0, 0, kW, kH, red}, {0, 0, 5, 5, green}, {0, 0, kW, kH, blue}, {kW - 5, kH - 5, 5, 5, red}},
       {{0, 0, blue}, {4, 4, blue}, {kW - 1, kH - 1, red}, {kW - 6, kH - 6, blue}}},
      {"a rectangle partly off the target is clipped",
       {{0, 0, kW, kH, red}, {-10, kH - 5, 20, 50, green}},
       {{0, kH - 1, green}, {9, kH - 5, green}, {10, kH - 1, red}, {0, kH - 6, red}}},
      {"a rectangle wholly off the target changes nothing",
       {{0, 0, kW, kH, red}, {kW, 0, 10, 10, green}, {0, -20, 10, 10, green}},
       {{kW - 1, 0, red}, {0, 0, red}}},
      {"the same colour over part of a one-colour target",
       {{0, 0, kW, kH, red}, {3, 3, 4, 4, red}},
       {{4, 4, red}, {0, 0, red}}},
      {"a depth-only clear leaves the colour",
       {{0, 0, kW, kH, red}, {0, 0, kW, kH, green, false}},
       {{5, 5, red}}},
  };
  auto rt = RenderTexture::Make(kW, kH);
  for (RenderTexture* target : {static_cast<RenderTexture*>(nullptr), rt.get()})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (target ? " (render texture)" : " (screen)"));
      for (const Fill& f : c.fills) {
        Device().SetTarget(target, nullptr, f.x, f.y, f.w, f.h);
        Device().Clear(f.colorToo, true, f.color);
      }
      for (const Probe& p : c.probes)
        EXPECT_EQ(At(target, p.x, p.y), Color32::FromColor(p.want)) << "at " << p.x << "," << p.y;
    }
}

TEST_F(NullPixels, ReadBackOfARegionPartlyOffTheTarget) {
  Device().SetTarget(nullptr, nullptr, 0, 0, kW, kH);
  Device().Clear(true, true, Color::red());
  Device().SetTarget(nullptr, nullptr, 0, 0, 1, 1);
  Device().Clear(true, true, Color::green());
  std::vector<uint8_t> px;
  Device().ReadPixels(nullptr, -1, -1, 3, 3, px);
  ASSERT_EQ(px.size(), 3u * 3 * 4);
  auto at = [&](int i, int j) {
    const uint8_t* p = px.data() + (j * 3 + i) * 4;
    return Color32(p[0], p[1], p[2], p[3]);
  };
  const Color32 none(0, 0, 0, 0), green(0, 255, 0, 255), red(255, 0, 0, 255);
  const Color32 want[3][3] = {{none, none, none}, {none, green, red}, {none, red, red}};  // [row][column]
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(i, j), want[j][i]) << "at " << i << "," << j;
}

TEST_F(NullPixels, BlitsOfOneColourAndOfTexturesIntoPartOfTheScreen) {
  auto solid = RenderTexture::Make(8, 8);
  solid->Clear(true, true, Color::blue());
  Device().SetTarget(nullptr, nullptr, 0, 0, kW, kH);
  Device().Clear(true, true, Color::red());
  // A one-colour source fills the viewport.
  Device().SetTarget(nullptr, nullptr, 10, 10, 5, 5);
  Device().DrawFullscreen(solid.get(), nullptr);
  EXPECT_EQ(At(nullptr, 12, 12), Color32(0, 0, 255, 255));
  EXPECT_EQ(At(nullptr, 9, 12), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(nullptr, 15, 15), Color32(255, 0, 0, 255));
  // A texture is sampled across the viewport: its left texel on the left half, right on the right.
  auto two = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
  two->SetPixel(0, 0, Color::green());
  two->SetPixel(1, 0, Color::white());
  Device().SetTarget(nullptr, nullptr, 20, 0, 10, 4);
  Device().DrawFullscreen(two.get(), nullptr);
  EXPECT_EQ(At(nullptr, 24, 2), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(nullptr, 25, 2), Color32(255, 255, 255, 255));
  EXPECT_EQ(At(nullptr, 30, 2), Color32(255, 0, 0, 255));
  // Read back through a texture, the screen shows both.
  auto back = Texture2D::Create(kW, kH, TextureFormat::RGBA32, false);
  back->ReadPixels(Rect(0, 0, kW, kH), 0, 0);
  EXPECT_EQ(back->GetPixel(12, 12), Color::blue());
  EXPECT_EQ(back->GetPixel(24, 2), Color::green());
  EXPECT_EQ(back->GetPixel(0, 0), Color::red());
  // A frame with no camera clears all of it black again.
  auto shot = renderer->RenderAndCapture();
  EXPECT_EQ(shot->GetPixel(12, 12), Color::black());
  EXPECT_EQ(shot->GetPixel(24, 2), Color::black());
  // Copies of a one-colour render texture carry its colour.
  auto copy = RenderTexture::Make(8, 8);
  renderer->CopyTexture(*solid, *copy);
  EXPECT_EQ(At(copy.get(), 7, 7), Color32(0, 0, 255, 255));
}

// A copy replaces every pixel of the target it goes into, edges and corners too, from a
// one-colour source as from a sampled texture.
TEST_F(NullPixels, ACopyIntoARenderTextureCoversAllOfIt) {
  // Copies go between textures of one size.
  auto solid = RenderTexture::Make(6, 4);
  solid->Clear(true, true, Color::blue());
  auto halves = Texture2D::Create(6, 4, TextureFormat::RGBA32, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) halves->SetPixel(x, y, x < 3 ? Color::green() : Color::white());
  const Color32 blue(0, 0, 255, 255), green(0, 255, 0, 255), white(255, 255, 255, 255);
  const struct {
    const char* name;
    Texture* source;
    Color32 left, right;
  } cases[] = {{"one colour", solid.get(), blue, blue}, {"a texture", halves.get(), green, white}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = RenderTexture::Make(6, 4);
    target->Clear(true, true, Color::red());
    renderer->CopyTexture(*c.source, *target);
    for (int y : {0, 3}) {
      EXPECT_EQ(At(target.get(), 0, y), c.left);
      EXPECT_EQ(At(target.get(), 2, y), c.left);
      EXPECT_EQ(At(target.get(), 3, y), c.right);
      EXPECT_EQ(At(target.get(), 5, y), c.right);
    }
  }
}

// The scene colour a post effect keeps is copied from a region of the screen: what of the region
// lies past the screen's edge leaves the target's own pixels as they were.
TEST_F(NullPixels, ACopyOfAScreenRegionPastItsEdgeTakesOnlyWhatLiesOnIt) {
  Device().SetTarget(nullptr, nullptr, 0, 0, kW, kH);
  Device().Clear(true, true, Color::red());
  auto target = RenderTexture::Make(4, 4);
  target->Clear(true, true, Color::green());
  Device().CopyTargetColor(nullptr, kW - 2, kH - 2, 4, 4, *target);
  const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255);
  const struct {
    int x, y;
    Color32 want;
  } probes[] = {{0, 0, red}, {1, 1, red}, {2, 0, green}, {3, 1, green}, {0, 2, green}, {1, 3, green}, {3, 3, green}};
  for (const auto& p : probes) EXPECT_EQ(At(target.get(), p.x, p.y), p.want) << "at " << p.x << "," << p.y;
}

}  // namespace

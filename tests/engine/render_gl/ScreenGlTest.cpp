// The screen in a window: a lower render resolution scaled up to fill the window, the display's
// DPI and mode, and keeping the display awake.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/GlFixture.h"
#include "tests/support/SdlEvents.h"

using namespace engine;

namespace {

using namespace gltest;

Color WindowPixel(RenderSystem& rs, int x, int y) {
  std::vector<uint8_t> px;
  rs.Device().ReadWindowPixels(x, y, 1, 1, px);
  return Color32(px[0], px[1], px[2], px[3]).ToColor();
}

TEST_F(GlScene, LowerRenderResolutionIsScaledUpToTheWindow) {
  Box("Red", {0, 0, 0}, "Unlit/Color", Color::red());
  Box("Right", {4, 0, 0}, "Unlit/Color", Color::green(), 1.0f);
  Screen::SetResolution(kW / 2, kH / 2, false);
  EXPECT_EQ(Screen::Width(), kW / 2);
  EXPECT_EQ(Screen::Height(), kH / 2);
  EXPECT_FALSE(Screen::FullScreen());
  EXPECT_EQ(camera->PixelRect(), Rect(0, 0, kW / 2, kH / 2));
  // The picture is drawn at the render resolution ...
  auto shot = renderer->RenderAndCapture();
  ASSERT_EQ(shot->Width(), kW / 2);
  ASSERT_EQ(shot->Height(), kH / 2);
  ExpectColor(shot->GetPixel(kW / 4, kH / 4), Color::red());
  ExpectColor(shot->GetPixel(2, 2), kSky);
  Vector3 right = camera->WorldToScreenPoint({4, 0, 0});
  ExpectColor(shot->GetPixel(static_cast<int>(right.x), static_cast<int>(right.y)), Color::green());
  // ... and the window shows it stretched over all of its pixels.
  EXPECT_EQ(renderer->GetWindow()->DrawableWidth(), kW);
  ExpectColor(WindowPixel(*renderer, kW / 2, kH / 2), Color::red());
  ExpectColor(WindowPixel(*renderer, static_cast<int>(right.x * 2), static_cast<int>(right.y * 2)), Color::green());
  ExpectColor(WindowPixel(*renderer, kW - 3, kH - 3), kSky);
  // Back at the window's own size the picture is drawn straight into it.
  Screen::SetResolution(kW, kH, false);
  EXPECT_EQ(Screen::Width(), kW);
  shot = renderer->RenderAndCapture();
  EXPECT_EQ(shot->Width(), kW);
  ExpectColor(shot->GetPixel(kW / 2, kH / 2), Color::red());
  ExpectColor(shot->GetPixel(static_cast<int>(right.x * 2), static_cast<int>(right.y * 2)), Color::green());
}

TEST_F(GlScene, DpiModeAndSleepComeFromTheDisplay) {
  floppet_test::DisplayFacts display;
  ASSERT_TRUE(floppet_test::QueryDisplay(renderer->GetWindow()->NativeHandle(), display)) << floppet_test::SdlError();
  EXPECT_FLOAT_EQ(Screen::Dpi(), display.reportsDpi ? display.dpi : Screen::kDefaultDpi);
  EXPECT_EQ(Screen::CurrentResolution(), (Resolution{display.width, display.height, display.refreshRate}));
  // Keeping the display awake switches the screen saver off; the system's setting lets it run.
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  EXPECT_TRUE(renderer->GetWindow()->ScreenSaverEnabled());
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_FALSE(renderer->GetWindow()->ScreenSaverEnabled());
  Screen::SetSleepTimeout(120);
  EXPECT_EQ(Screen::SleepTimeout(), 120);
  EXPECT_TRUE(renderer->GetWindow()->ScreenSaverEnabled());
  Screen::SetSleepTimeout(Screen::kNeverSleep);
}

}  // namespace

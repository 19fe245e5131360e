// The screen headless: the virtual screen's size, DPI and mode, a render resolution of the
// game's choosing, and the orientation and sleep settings kept and reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Gives the fixture's tests a fresh engine and a headless 320 x 240 renderer, then drives the
// static Screen calls and checks what they report. Screen works on the live renderer's state, so a
// resolution set through Screen shapes the next capture, and display modes given to the renderer
// show up in Screen. With the renderer gone, the Screen calls tried here throw. A refused value
// must leave the previous one standing, so the tests read it back after the exception.
class HeadlessScreen : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    renderer = RenderSystem::CreateHeadless(320, 240);
    // The engine gets a plain pointer; the unique_ptr in the fixture stays the owner.
    engine.AddSystem(renderer.get());
  }
  // Declared before the renderer, so it is destroyed after it: members go in reverse order.
  Engine engine;
  std::unique_ptr<RenderSystem> renderer;
};

TEST_F(HeadlessScreen, SizeDpiAndModeOfTheVirtualScreen) {
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_EQ(Screen::Height(), 240);
  EXPECT_EQ(Screen::Dpi(), 160.0f);
  EXPECT_EQ(Screen::CurrentResolution(), (Resolution{320, 240, 60}));
  EXPECT_FALSE(Screen::FullScreen());
}

TEST_F(HeadlessScreen, RenderResolutionSetsTheScreenCamerasAndScreenshots) {
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::green());
  // The rectangle is in fractions of the screen and is set before the resolution changes. At 160 x
  // 90 it must become x = 0.5 * 160 = 80, width 80 and the full height of 90.
  cam.SetRect(Rect(0.5f, 0, 0.5f, 1));
  Screen::SetResolution(160, 90, true);
  EXPECT_EQ(Screen::Width(), 160);
  EXPECT_EQ(Screen::Height(), 90);
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_EQ(cam.PixelRect(), Rect(80, 0, 80, 90));
  auto shot = renderer->RenderAndCapture();
  ASSERT_EQ(shot->Width(), 160);
  ASSERT_EQ(shot->Height(), 90);
  EXPECT_EQ(shot->GetPixel(159, 89), Color::green());
  // Column 79 is the last one left of the camera's rectangle, so no camera clears it and it stays
  // black.
  EXPECT_EQ(shot->GetPixel(79, 0), Color::black());
  // The display itself keeps its mode.
  EXPECT_EQ(Screen::CurrentResolution(), (Resolution{320, 240, 60}));
  Screen::SetResolution(640, 480, false);
  EXPECT_EQ(Screen::Width(), 640);
  EXPECT_FALSE(Screen::FullScreen());
}

TEST_F(HeadlessScreen, ResolutionsOutsideTheTextureLimitsAreRefused) {
  // Each pair has one bad side, so width and height are shown to be checked separately; 8193 is
  // one past the limit.
  const int bad[][2] = {{0, 100}, {100, 0}, {-5, 100}, {8193, 100}, {100, 8193}};
  for (const auto& s : bad) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    try {
      Screen::SetResolution(s[0], s[1], false);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid screen resolution");
    }
    EXPECT_EQ(Screen::Width(), 320);  // unchanged
  }
  // One call covers both ends of the range: the largest width and the smallest height.
  Screen::SetResolution(8192, 1, false);  // the limits themselves are fine
  EXPECT_EQ(Screen::Width(), 8192);
}

TEST_F(HeadlessScreen, OrientationAndSleepSettingsAreKept) {
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  // What the phone build sets at start: both landscapes by rotation, never sleep.
  Screen::SetAutorotateToPortrait(false);
  Screen::SetAutorotateToPortraitUpsideDown(false);
  Screen::SetAutorotateToLandscapeLeft(true);
  Screen::SetAutorotateToLandscapeRight(true);
  Screen::SetOrientation(ScreenOrientation::AutoRotation);
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  EXPECT_FALSE(Screen::AutorotateToPortrait());
  EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
  Screen::SetSleepTimeout(30);
  EXPECT_EQ(Screen::SleepTimeout(), 30);
  // The refusal comes before anything is stored, so the 30 set above is still there.
  EXPECT_THROW(Screen::SetSleepTimeout(-3), std::invalid_argument);
  EXPECT_EQ(Screen::SleepTimeout(), 30);
  // The settings belong to the renderer: a new one starts from the defaults.
  renderer.reset();
  EXPECT_THROW(Screen::Width(), std::logic_error);
  EXPECT_THROW(Screen::SetOrientation(ScreenOrientation::Portrait), std::logic_error);
  renderer = RenderSystem::CreateHeadless(320, 240);
  // This was switched off above, so reading true shows that nothing carried over from the old
  // renderer.
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
}

// A plain TEST without the fixture: a renderer made in SetUp would make the HasInstance check at
// the end fail.
TEST(NoDisplay, TheWindowIsRefusedAndTheGameRunsHeadless) {
  // Without any display SDL would fall back on an off-screen window nobody sees.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  Log::SetEcho(false);
  try {
    auto rs = RenderSystem::CreateWindowed({.title = "nobody", .hidden = true});
    ADD_FAILURE() << "a window opened without a display";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can only match at the very start, so 0 means the message
    // begins with these words, whatever follows.
    EXPECT_EQ(std::string(e.what()).rfind("No display", 0), 0u) << e.what();
  }
  // A creation that throws must not leave a half-made renderer registered as the instance.
  EXPECT_FALSE(RenderSystem::HasInstance());
}

}  // namespace

TEST_F(HeadlessScreen, AReportedDensityStandsInForTheDisplaysAndNoneMeansTheDefault) {
  struct Case {
    float reported;
    float dpi;
  } cases[] = {{320.0f, 320.0f}, {0.0f, 160.0f}, {-5.0f, 160.0f}, {NAN, 160.0f}};
  for (const Case& c : cases) {
    // The same renderer runs through every case, so the 0 that follows 320 also shows that an
    // unusable report does not leave the earlier density in force.
    Screen::SetReportedDpi(c.reported);
    EXPECT_EQ(Screen::Dpi(), c.dpi) << c.reported;
  }
  Screen::ClearReportedDpi();
  EXPECT_EQ(Screen::Dpi(), 160.0f) << "back to the virtual screen";
}

TEST_F(HeadlessScreen, TheDisplayModesComeLargestFirstEachSizeOnceAtItsFastestRate) {
  // Without a list the virtual screen's own mode is all there is to choose.
  EXPECT_EQ(Screen::Resolutions(), (std::vector<Resolution>{{320, 240, 60}}));
  // The 0 x 600 entry is dropped, 1280 x 720 keeps 144 over 60, and 1920 x 1080 keeps 60 although
  // 30 comes later. The two sizes of width 1280 are ordered by height, 1024 before 720.
  renderer->SetHeadlessDisplayModes({{1280, 720, 60}, {1920, 1080, 60}, {1280, 720, 144}, {0, 600, 60},
                                     {1280, 1024, 75}, {1920, 1080, 30}});
  EXPECT_EQ(Screen::Resolutions(),
            (std::vector<Resolution>{{1920, 1080, 60}, {1280, 1024, 75}, {1280, 720, 144}}));
  // A listed size is what SetResolution draws at.
  Screen::SetResolution(1280, 1024, true);
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 1024);
  EXPECT_TRUE(Screen::FullScreen());
}

TEST_F(HeadlessScreen, VsyncSwitchesWhileRunning) {
  EXPECT_TRUE(Screen::VSync()) << "on at start, as a window opens";
  Screen::SetVSync(false);
  EXPECT_FALSE(Screen::VSync());
  // A step with vsync off, so the second switch happens in an engine that has already run.
  engine.Step();
  Screen::SetVSync(true);
  EXPECT_TRUE(Screen::VSync());
}

TEST_F(HeadlessScreen, ShadowLevelsSetTheMapSizeAndTheShadowDistance) {
  struct Case {
    int level;
    ShadowQuality quality;
    float distance;
  };
  // Levels outside 0 to 4 are clamped: -3 acts as 0 and 9 as 4. Levels 3 and 4 share the High
  // quality and differ only in distance, 80 against 150.
  const Case cases[] = {{-3, ShadowQuality::Off, 0},   {0, ShadowQuality::Off, 0},     {1, ShadowQuality::Low, 20},
                        {2, ShadowQuality::Medium, 40}, {3, ShadowQuality::High, 80},  {4, ShadowQuality::High, 150},
                        {9, ShadowQuality::High, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(ShadowLevel::ForLevel(c.level), (ShadowLevel{c.quality, c.distance}));
    renderer->SetShadowLevel(c.level);
    EXPECT_EQ(renderer->GetShadowQuality(), c.quality);
    EXPECT_EQ(renderer->ShadowDistance(), c.distance);
  }
  // Nonsense distances mean no limit rather than no shadows.
  for (float bad : {-5.0f, std::nanf("")}) {
    // NaN fails every ordered comparison, so it is tried separately from the negative value; both
    // must read back as 0.
    renderer->SetShadowDistance(bad);
    EXPECT_EQ(renderer->ShadowDistance(), 0.0f);
  }
  renderer->SetShadowDistance(12.5f);
  EXPECT_EQ(renderer->ShadowDistance(), 12.5f);
}

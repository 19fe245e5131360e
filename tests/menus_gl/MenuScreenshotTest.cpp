// A menu screen on a real (virtual) display, caught in the middle of its swing: half faded and
// turned 30 degrees about the vertical axis, so its near edge stands taller than its far edge;
// settled, it faces the viewer square and opaque.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuSystem.h"
#include "menus/MenuTransition.h"
#include "tests/support/GlFixture.h"

namespace {

constexpr int kW = 640, kH = 480;
const engine::Color kSky{0.2f, 0.3f, 0.6f, 1};

class MenuScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    MenuSystem::ResetStatics();
    window.Open(engine, {.title = "menus", .width = kW, .height = kH, .background = kSky});
    if (IsSkipped()) return;
    engine::Object& menusObject = engine.CreateObject("Menus");
    auto& canvas = menusObject.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(window.camera);
    canvas.SetPlaneDistance(5);
    menus = &menusObject.AddComponent<MenuSystem>();
    engine::Object& so = engine.CreateObject("Screen", &menusObject);
    engine::RectOf(so).SetSizeDelta({360, 300});
    so.AddComponent<engine::CanvasGroup>();
    so.AddComponent<engine::Image>().SetColor({1, 1, 1, 1});
    screen = &so.AddComponent<MenuTransition>();
    so.SetActive(false);
  }
  /// Rows of column x that are not the sky.
  static int PanelHeightAt(const engine::Texture2D& shot, int x) {
    int n = 0;
    for (int y = 0; y < kH; ++y) {
      const engine::Color c = shot.GetPixel(x, y);
      if (std::abs(c.r - kSky.r) > 0.1f || std::abs(c.g - kSky.g) > 0.1f) ++n;
    }
    return n;
  }
  /// The outermost columns of the middle row that are not the sky.
  static std::pair<int, int> PanelColumns(const engine::Texture2D& shot) {
    int x0 = -1, x1 = -1;
    for (int x = 0; x < kW; ++x) {
      const engine::Color c = shot.GetPixel(x, kH / 2);
      if (std::abs(c.r - kSky.r) > 0.1f) {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    }
    return {x0, x1};
  }

  engine::Engine engine;
  gltest::GlWindow window;
  MenuSystem* menus = nullptr;
  MenuTransition* screen = nullptr;
};

TEST_F(MenuScreenshot, AScreenAtMidSwingIsHalfFadedAndTurned) {
  menus->FadeInForward(*screen, 1.0f);
  engine.Frame(0.25f);
  engine.Frame(0.25f);
  ASSERT_NEAR(screen->current, 0.5f, 1e-5f) << "half way through the eased swing";
  std::shared_ptr<engine::Texture2D> mid = window.Shot("menu_mid_swing.png");
  const auto [x0, x1] = PanelColumns(*mid);
  ASSERT_GE(x0, 0) << "the screen is on the picture";
  const int left = PanelHeightAt(*mid, x0 + 4), right = PanelHeightAt(*mid, x1 - 4);
  EXPECT_GT(std::abs(left - right), 10) << "one edge is nearer the camera";
  // Half transparent white over the sky.
  const engine::Color c = mid->GetPixel((x0 + x1) / 2, kH / 2);
  EXPECT_NEAR(c.r, 0.5f * (1 + kSky.r), 0.07f);
  EXPECT_NEAR(c.b, 0.5f * (1 + kSky.b), 0.07f);

  engine.Frame(1.0f);
  engine.Frame(1.0f);
  ASSERT_EQ(screen->current, 0.0f);
  std::shared_ptr<engine::Texture2D> settled = window.Shot("menu_settled.png");
  const auto [s0, s1] = PanelColumns(*settled);
  EXPECT_NEAR(PanelHeightAt(*settled, s0 + 4), PanelHeightAt(*settled, s1 - 4), 2);
  EXPECT_GT(s1 - s0, x1 - x0 + 20) << "facing the viewer it is at its widest";
  EXPECT_GT(settled->GetPixel((s0 + s1) / 2, kH / 2).r, 0.95f);
}

}  // namespace

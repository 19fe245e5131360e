// The networked pause screen of the game's menu canvas on a real (virtual) display, hosting a
// session of five players: the player list is a grid of columns of four, so the host and three
// clients fill the first column and the fifth player starts the second; every client's slot has
// its kick button, the host's own has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/PopulatePlayer.h"
#include "tests/menus/RosterFixture.h"
#include "tests/support/GlFixture.h"

namespace {

constexpr int kW = 1280, kH = 720;
const engine::Color kSky{0.1f, 0.15f, 0.3f, 1};

class PlayerListScreenshot : public floppet_test::RosterFixture {
 protected:
  void SetUp() override {
    window.Open(engine, {.title = "player list", .width = kW, .height = kH, .background = kSky});
    if (IsSkipped()) return;
    RosterFixture::SetUp();
  }
  void TearDown() override {
    if (!window.renderer) return;
    RosterFixture::TearDown();
    window.Close();
  }
  /// The shot's pixel at a point given from the screen centre in canvas pixels, y up.
  static engine::Color At(const engine::Texture2D& shot, int dx, int dy) { return shot.GetPixel(kW / 2 + dx, kH / 2 + dy); }
  static bool IsSky(const engine::Color& c) { return std::abs(c.r - kSky.r) < 0.05f && std::abs(c.b - kSky.b) < 0.05f; }
  /// The slot's own colour (templates/PlayerSlot.json).
  static bool IsSlot(const engine::Color& c) {
    return std::abs(c.r - 0.2f) < 0.04f && std::abs(c.g - 0.24f) < 0.04f && std::abs(c.b - 0.42f) < 0.04f;
  }
  static bool IsKick(const engine::Color& c) { return c.r > 0.7f && c.g < 0.45f && c.b < 0.4f; }
  /// The contrast ratio of two shown colours (relative luminances of sRGB, (L1 + 0.05) / (L2 +
  /// 0.05) with the lighter one on top), as readability guidelines measure text.
  static double Contrast(const engine::Color& a, const engine::Color& b) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const engine::Color& c) {
      return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }

  gltest::GlWindow window;
};

TEST_F(PlayerListScreenshot, FivePlayersFillOneColumnOfFourAndStartTheNext) {
  Host();
  for (const char* c : {"ann", "ben", "cat", "dan"}) Join(c, c);
  ASSERT_EQ(game->players.size(), 5u);
  engine::Object* menus = engine::SceneFile::Instantiate("MenuSystem");
  ASSERT_NE(menus, nullptr);
  auto* pause = MenuSystem::instance->GetMenu<MultiplayerPauseMenu>();
  ASSERT_NE(pause, nullptr);
  MenuSystem::instance->FadeInForward(*pause, 0);
  Run(0.5f);
  ASSERT_EQ(ChatManager::Instance->GetChatUserCount(), 5);

  std::shared_ptr<engine::Texture2D> shot = window.Shot("player-list.png");
  ASSERT_NE(shot, nullptr);
  // The panel is centred at (200, 20), 736 x 254: two columns of 360-wide slots 376 apart,
  // four rows 56 high and 66 apart from its top. A probe sits at each slot's left edge, left of
  // its name.
  const int columnLeft[] = {200 - 368 + 4, 200 - 368 + 376 + 4};
  const int rowY[] = {147 - 28, 147 - 28 - 66, 147 - 28 - 132, 147 - 28 - 198};
  const int kickDx = 360 - 4 - 96;  // inside the kick button, left of its label
  for (int col = 0; col < 2; ++col)
    for (int row = 0; row < 4; ++row) {
      const int slot = col * 4 + row;
      const engine::Color c = At(*shot, columnLeft[col], rowY[row]);
      if (slot < 5) {
        EXPECT_TRUE(IsSlot(c)) << "slot " << slot << " is shown: " << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(IsKick(At(*shot, columnLeft[col] + kickDx, rowY[row])), slot != 0) << "kick button of slot " << slot;
      } else {
        EXPECT_TRUE(IsSky(c)) << "slot " << slot << " is hidden";
      }
    }
  // The names are drawn on the slots: grey pixels along the first slot's text line.
  int written = 0;
  for (int dx = 0; dx < 200; ++dx)
    if (At(*shot, columnLeft[0] + dx, rowY[0]).r > 0.4f) ++written;
  EXPECT_GT(written, 5) << "the host's name is written on its slot";
}

}  // namespace

namespace {

// Each name stands out from its slot by at least 4.5:1 (the strongest stroke of its letters
// against the slot beside them), at rest and under the focus.
TEST_F(PlayerListScreenshot, TheNamesAreReadableOnTheirSlots) {
  Host();
  Join("ann", "ann");
  engine::Object* menus = engine::SceneFile::Instantiate("MenuSystem");
  ASSERT_NE(menus, nullptr);
  auto* pause = MenuSystem::instance->GetMenu<MultiplayerPauseMenu>();
  ASSERT_NE(pause, nullptr);
  MenuSystem::instance->FadeInForward(*pause, 0);
  Run(0.5f);
  ASSERT_EQ(ChatManager::Instance->GetChatUserCount(), 2);
  // The second slot has the focus: its name is drawn highlighted, the host's at rest.
  auto* panel = pause->GetObject().GetComponentInChildren<PopulatePlayer>(false);
  ASSERT_NE(panel, nullptr);
  engine::EventSystem::Current()->SetSelectedGameObject(&panel->m_arButtonList[1]->GetObject());
  Run(0.2f);
  std::shared_ptr<engine::Texture2D> shot = window.Shot("player-names.png");
  ASSERT_NE(shot, nullptr);
  const int left = 200 - 368 + 4;
  const int rowY[] = {147 - 28, 147 - 28 - 66};
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row == 0 ? "the host's name, at rest" : "the client's name, focused");
    const engine::Color slot = At(*shot, left, rowY[row]);
    ASSERT_TRUE(IsSlot(slot) || row == 1) << slot.r << " " << slot.g << " " << slot.b;
    double best = 1;
    for (int dx = 0; dx < 200; ++dx)
      for (int dy = -12; dy <= 12; ++dy) best = std::max(best, Contrast(At(*shot, left + dx, rowY[row] + dy), slot));
    EXPECT_GE(best, 4.5) << "the name is too faint on its slot";
  }
}

}  // namespace

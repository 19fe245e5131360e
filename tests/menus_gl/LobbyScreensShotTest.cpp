// The lobby list and the lobby screen of the game's menu canvas on a real (virtual) display: the
// list over a fake listing with the focused lobby highlighted and its host and count drawn, and
// the host's lobby screen with the level's picture filling its frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "tests/menus/LobbyScreensFixture.h"
#include "tests/support/GlFixture.h"

namespace floppet_test {
namespace {

using Multiplayer::NetGame;

constexpr int kW = 1280, kH = 720;

class LobbyScreensShot : public LobbyScreensFixture {
 protected:
  void SetUp() override {
    window.Open(engine, {.title = "lobby screens", .width = kW, .height = kH, .background = engine::Color{0.2f, 0.3f, 0.6f, 1}});
    if (IsSkipped()) return;
    // The screens as a player reads them: the game's own translation table.
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    LobbyScreensFixture::SetUp();
  }
  void TearDown() override {
    if (!window.renderer) return;
    LobbyScreensFixture::TearDown();
    LocalizationManager::StartupLanguage("");
    window.Close();
  }
  /// Pixels of the shot within `tol` of `c` in the screen rectangle [x0, x1) x [y0, y1) (y up).
  static int Count(const engine::Texture2D& shot, engine::Color c, int x0, int y0, int x1, int y1, float tol = 0.08f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const engine::Color p = shot.GetPixel(x, y);
        if (std::abs(p.r - c.r) < tol && std::abs(p.g - c.g) < tol && std::abs(p.b - c.b) < tol) ++n;
      }
    return n;
  }
  /// The screen rectangle of a widget (x0, y0, x1, y1), y up.
  static std::array<int, 4> ScreenRect(const engine::Object& o) {
    const auto corners = o.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y), static_cast<int>(corners[2].x),
            static_cast<int>(corners[2].y)};
  }
  static MultiplayerSelectLobbyMenuItem* Entry0(MultiplayerSelectLobbyMenu& l) {
    return dynamic_cast<MultiplayerSelectLobbyMenuItem*>(l.list->Items().at(0));
  }
  gltest::GlWindow window;
};

TEST_F(LobbyScreensShot, TheLobbyListShowsHostsCountsAndTheFocusedLobby) {
  auto& l = Open<MultiplayerSelectLobbyMenu>();
  transport.Deliver({FakeLobby("Ada's workshop", 2, 4), FakeLobby("Bo", 1, 8), FakeLobby("<b>Cy</b>", 3, 4)});
  Frames(30);
  ASSERT_EQ(l.list->Count(), 3);
  const auto shot = window.Shot("lobby-list.png");
  const engine::Color highlight{1, 0.85f, 0.4f, 1}, entry{0.85f, 0.85f, 0.85f, 1}, ink{0, 0, 0, 1};
  auto first = ScreenRect(l.list->Items()[0]->GetObject());
  auto second = ScreenRect(l.list->Items()[1]->GetObject());
  const int area = (first[2] - first[0]) * (first[3] - first[1]);
  EXPECT_GT(Count(*shot, highlight, first[0], first[1], first[2], first[3]), area / 2) << "the focused lobby is highlighted";
  EXPECT_LT(Count(*shot, highlight, second[0], second[1], second[2], second[3]), area / 20) << "the others are not";
  EXPECT_GT(Count(*shot, entry, second[0], second[1], second[2], second[3], 0.12f), area / 3);
  auto players = ScreenRect(Entry0(l)->labelPlayers->GetObject());
  EXPECT_GT(Count(*shot, ink, players[0], players[1], players[2], players[3], 0.3f), 20) << "the count \"2/4\" is drawn";
  auto host = ScreenRect(Entry0(l)->label->GetObject());
  EXPECT_GT(Count(*shot, ink, host[0], host[1], host[2], host[3], 0.3f), 100) << "the host's name is drawn";
}

TEST_F(LobbyScreensShot, TheHostsLobbyScreenShowsTheLevelPicture) {
  NetGame::isServer = true;
  NetGame::friendly = false;
  net->currentLevel = 0;
  auto& lobby = Open<MultiplayerLobbyMenu>();
  Frames(30);
  ASSERT_NE(lobby.Level(), nullptr);
  const auto shot = window.Shot("lobby-screen.png");
  auto frame = ScreenRect(lobby.levelThumbnail->GetObject());
  const int area = (frame[2] - frame[0]) * (frame[3] - frame[1]);
  // The picture covers its whole frame: no pixel of the frame shows the dark backing.
  EXPECT_LT(Count(*shot, engine::Color{0, 0, 0, 1}, frame[0] + 2, frame[1] + 2, frame[2] - 2, frame[3] - 2, 0.03f), area / 50);
  EXPECT_TRUE(Shown(lobby.startGameButton));
}

}  // namespace
}  // namespace floppet_test

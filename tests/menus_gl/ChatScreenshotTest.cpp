// The chat overlay of the game root's template on a real (virtual) display: two chat lines in
// their senders' colours over the dark panel at the lower left, faded in; the rest of the screen
// untouched. Once no network game runs, the panel empties and fades away.
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/NetGame.h"
#include "tests/support/GlFixture.h"

namespace {

constexpr int kW = 640, kH = 480;
const engine::Color kSky{0.2f, 0.3f, 0.6f, 1};

bool Near(const engine::Color& a, const engine::Color& b, float tolerance) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class ChatScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterUiTypes();
    Multiplayer::NetChat::RegisterType();
    Multiplayer::NetChat::ResetStatics();
    window.Open(engine, {.title = "chat", .width = kW, .height = kH, .background = kSky});
    if (IsSkipped()) return;
    ASSERT_NE(engine::SceneFile::Instantiate("Chat"), nullptr);
    ASSERT_NE(Multiplayer::NetChat::instance, nullptr);
  }
  void TearDown() override {
    Multiplayer::NetGame::isNetStarted = false;
    Multiplayer::NetChat::ResetStatics();
  }
  /// Pixels of the shot near `colour` in [x0, x1) x [y0, y1) (y up), and their mean height.
  static std::pair<int, double> Find(const engine::Texture2D& shot, const engine::Color& colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    double ySum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Near(shot.GetPixel(x, y), colour, 0.12f)) {
          ++n;
          ySum += y;
        }
    return {n, n ? ySum / n : 0.0};
  }
  engine::Engine engine;
  gltest::GlWindow window;
};

TEST_F(ChatScreenshot, ChatLinesShowInTheirSendersColoursAtTheLowerLeft) {
  Multiplayer::NetGame::isNetStarted = true;
  Multiplayer::NetChat& chat = *Multiplayer::NetChat::instance;
  ASSERT_GE(chat.colors.size(), 2u);
  Multiplayer::NetChat::Print("<#" + chat.ColorHexOf(0) + ">hank</color> Anyone at the lever?");
  Multiplayer::NetChat::Print("<#" + chat.ColorHexOf(1) + ">alice</color> On my way <b>now</b>");
  for (int i = 0; i < 5; ++i) engine.Frame(0.05f);
  EXPECT_FLOAT_EQ(chat.phase, 1.0f);
  auto shot = window.Shot("chat_lines.png");
  const engine::Color host = chat.colors[0], client = chat.colors[1];
  // The panel: 560 x 220 from (20, 80) above the bottom left, the newest line at its foot.
  const auto [hostPixels, hostY] = Find(*shot, host, 20, 80, 580, 300);
  const auto [clientPixels, clientY] = Find(*shot, client, 20, 80, 580, 300);
  EXPECT_GT(hostPixels, 20) << "the host's name in its colour";
  EXPECT_GT(clientPixels, 20) << "the client's name in its colour";
  EXPECT_GT(hostY, clientY + 10) << "the older line above the newer";
  EXPECT_LT(clientY, 140.0) << "the lines sit at the panel's foot";
  EXPECT_TRUE(Near(shot->GetPixel(300, 260), kSky * 0.55f, 0.03f)) << "the dark panel behind them";
  for (auto [x, y] : {std::pair{620, 20}, {620, kH - 20}, {320, 400}, {10, 200}})
    EXPECT_TRUE(Near(shot->GetPixel(x, y), kSky, 0.02f)) << x << "," << y << ": the rest of the screen is untouched";

  // The session ends: the panel empties, and with no line to show it fades away.
  Multiplayer::NetGame::isNetStarted = false;
  for (int i = 0; i < 80; ++i) engine.Frame(0.05f);
  EXPECT_FLOAT_EQ(chat.phase, 0.0f);
  EXPECT_EQ(Multiplayer::NetChat::Contents(), "");
  auto after = window.Shot("chat_gone.png");
  EXPECT_EQ(Find(*after, host, 0, 0, kW, kH).first, 0);
  EXPECT_TRUE(Near(after->GetPixel(300, 260), kSky, 0.02f)) << "the panel is gone";
}

}  // namespace

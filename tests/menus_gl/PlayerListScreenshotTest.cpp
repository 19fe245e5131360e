// The networked pause screen of the game's menu canvas on a real (virtual) display, hosting a
// session of five players: the player list is a grid of columns of four, so the host and three
// clients fill the first column and the fifth player starts the second; every client's slot has
// its kick button, the host's own has none.
#include <gtest/gtest.h>

#include <fstream>

#include "core/app/App.h"
#include "core/app/AppTypes.h"
#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "menus/ChatManager.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerPauseMenu.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/session/SessionMessages.h"
#include "tests/support/LeakCheckPause.h"

namespace {

constexpr int kW = 1280, kH = 720;
const engine::Color kSky{0.1f, 0.15f, 0.3f, 1};

class PlayerListScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    App::ResetStatics();
    MenuSystem::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetSessionHooks::Clear();
    ChatManager::ResetStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    try {
      LeakCheckPause pause;
      renderer = engine::RenderSystem::CreateWindowed(
          {.title = "player list", .width = kW, .height = kH, .resizable = false, .vsync = false});
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no display: " << e.what();
    }
    engine.AddSystem(renderer.get());
    engine::Object& co = engine.CreateObject("Main Camera");
    auto& camera = co.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(kSky);
    Options::SetLobbyMaxPlayers(8);
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    game = &engine.CreateObject("game").AddComponent<Multiplayer::NetGame>();
    Multiplayer::NetGame::instance = game;
    game->transport = &transport;
    engine.CreateObject("Roster").AddComponent<ChatManager>();
    game->StartLocalGame();
  }
  void TearDown() override {
    if (game) {
      Multiplayer::NetSessionHooks::Clear();
      game->DestroyEverything();
      game->StopLocalGame();
    }
    Multiplayer::NetGame::ResetStatics();
    ChatManager::ResetStatics();
    LocalizationManager::StartupLanguage("");
    LeakCheckPause pause;
    renderer.reset();
  }
  void Receive(const Multiplayer::ConnectionId& from, const std::vector<uint8_t>& bytes) {
    game->OnData(from, Multiplayer::TestUtil::Received(bytes), -1, static_cast<int>(bytes.size()));
  }
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) {
      input.Update();
      engine.Frame(dt);
    }
  }
  /// The shot's pixel at a point given from the screen centre in canvas pixels, y up.
  static engine::Color At(const engine::Texture2D& shot, int dx, int dy) { return shot.GetPixel(kW / 2 + dx, kH / 2 + dy); }
  static bool IsSky(const engine::Color& c) { return std::abs(c.r - kSky.r) < 0.05f && std::abs(c.b - kSky.b) < 0.05f; }
  /// The slot's own colour (templates/PlayerSlot.json).
  static bool IsSlot(const engine::Color& c) {
    return std::abs(c.r - 0.3f) < 0.05f && std::abs(c.g - 0.36f) < 0.05f && std::abs(c.b - 0.55f) < 0.05f;
  }
  static bool IsKick(const engine::Color& c) { return c.r > 0.7f && c.g < 0.45f && c.b < 0.4f; }

  engine::Engine engine;
  engine::Input input{false};
  std::unique_ptr<engine::RenderSystem> renderer;
  Multiplayer::TestUtil::RecordingTransport transport;
  Multiplayer::NetGame* game = nullptr;
};

TEST_F(PlayerListScreenshot, FivePlayersFillOneColumnOfFourAndStartTheNext) {
  game->HostGame({});
  ASSERT_TRUE(transport.startCallback);
  transport.startCallback("");
  for (const char* c : {"ann", "ben", "cat", "dan"}) {
    game->OnConnect(c);
    Receive(c, Multiplayer::TestUtil::ClientHeloBytes(c));
    Receive(c, Multiplayer::TestUtil::AddPlayerRequest(0, c));
  }
  ASSERT_EQ(game->players.size(), 5u);
  engine::Object* menus = engine::SceneFile::Instantiate("MenuSystem");
  ASSERT_NE(menus, nullptr);
  auto* pause = MenuSystem::instance->GetMenu<MultiplayerPauseMenu>();
  ASSERT_NE(pause, nullptr);
  MenuSystem::instance->FadeInForward(*pause, 0);
  Frames(10);
  ASSERT_EQ(ChatManager::Instance->GetChatUserCount(), 5);

  std::shared_ptr<engine::Texture2D> shot;
  {
    LeakCheckPause leaks;
    engine.Frame(0);
    shot = renderer->RenderAndCapture();
    std::vector<uint8_t> png = shot->EncodeToPNG();
    std::ofstream("player-list.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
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

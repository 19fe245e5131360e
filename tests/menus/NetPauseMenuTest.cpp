// The networked pause screen from the menu canvas: which buttons the host and a client see, and
// what last checkpoint, restart and invite do on each; and that the network statistics overlay
// keeps clear of its heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuGame.h"
#include "menus/MultiplayerPauseMenu.h"
#include "multiplayer/NetMsgId.h"
#include "tests/menus/LobbyScreensFixture.h"

namespace floppet_test {
namespace {

/// The level runner as the pause screen sees it: what it was asked to do.
class RecordingRunner : public IMenuGame {
 public:
  // Kept in the order the calls arrive, so a comparison with the whole list also checks sequence.
  // The other overrides leave no entry here.
  std::vector<std::string> calls;
  const std::vector<std::string>& Levels() const override { return levels_; }
  int LevelCount() const override { return 5; }
  int CurrentLevelNumber() const override { return 1; }
  int CurrentCheckpointNumber() const override { return 2; }
  const std::shared_ptr<WorkshopLevelMetadata>& WorkshopLevel() const override { return none_; }
  bool WorkshopLevelIsCustom() const override { return false; }
  void SetWorkshopLevelIsCustom(bool) override {}
  void Resume() override { calls.push_back("Resume"); }
  void ShowPause() override { calls.push_back("ShowPause"); }
  // The flag becomes part of the recorded text, so a restart that lost its reset would fail the
  // comparison.
  void RestartLevel(bool reset) override { calls.push_back(reset ? "RestartLevel(reset)" : "RestartLevel"); }
  void RestartCheckpoint() override { calls.push_back("RestartCheckpoint"); }
  void ReloadBundle() override {}
  void BeforeLoad() override {}
  void AfterLoad(int) override {}
  void AfterUnload() override {}

 private:
  std::vector<std::string> levels_;
  std::shared_ptr<WorkshopLevelMetadata> none_;
};

// Joins the lobby fixture's menus and recorded transport with a runner that only notes what it is
// asked, so a test can press a button and check both sides: what reached the level and what went
// out to the network.
class NetPauseMenu : public LobbyScreensFixture {
 protected:
  void SetUp() override {
    LobbyScreensFixture::SetUp();
    // The hook captures this fixture, so TearDown has to clear it before the runner is destroyed.
    MenuGame::game = [this]() -> IMenuGame* { return &runner; };
  }
  void TearDown() override {
    MenuGame::game = nullptr;
    // A test may have pointed this at a host on its own stack. That host is gone once the test
    // body returns, so the pointer is cleared before the base teardown runs.
    if (net) net->server = nullptr;
    LobbyScreensFixture::TearDown();
  }
  /// The pause screen opened as the menu system does during a networked level.
  MultiplayerPauseMenu& OpenPause(bool host) {
    // The role is set before the screen opens, because the buttons shown depend on it. The two
    // flags are kept opposite, so a test is either host or client.
    Multiplayer::NetGame::isServer = host;
    Multiplayer::NetGame::isClient = !host;
    MultiplayerPauseMenu& pause = Menu<MultiplayerPauseMenu>();
    MenuSystem::state = MenuSystemState::PauseMenu;
    menus->FadeInForward(pause, 0);
    Frame();
    // The tests click as soon as this returns, so the wait after the last action has to be over by
    // then.
    PassInvokeGap();
    return pause;
  }
  /// Requests the session game sent to its host.
  size_t RespawnRequests() const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The count covers all that the transport
    // still holds, not just what was sent since the last opening.
    for (const auto& p : transport.sent) n += p.Id() == Multiplayer::NetMsgId::RequestRespawn;
    return n;
  }
  RecordingRunner runner;
};

TEST_F(NetPauseMenu, TheHostSeesRestartAndInviteAClientTheSpacer) {
  struct Case {
    const char* name;
    bool host, invites;
    bool restart, spacer, invite;
  };
  // Restart and the spacer are opposites in each row. In the client row invitations are possible
  // and the invite button is still expected to be hidden, so the role outweighs what the transport
  // offers.
  for (const Case& c : {Case{"host", true, true, true, false, true}, Case{"host, no invitations", true, false, true, false, false},
                        Case{"client", false, true, false, true, false}}) {
    transport.invites = c.invites;
    MultiplayerPauseMenu& pause = OpenPause(c.host);
    EXPECT_TRUE(Shown(pause.checkpointButton.Get())) << c.name;
    EXPECT_EQ(Shown(pause.restartButton.Get()), c.restart) << c.name;
    EXPECT_EQ(Shown(pause.spacerButton.Get()), c.spacer) << c.name;
    EXPECT_EQ(Shown(pause.inviteButton.Get()), c.invite) << c.name;
    ASSERT_TRUE(pause.ExitText) << c.name;
    EXPECT_EQ(pause.ExitText->GetText(), ScriptLocalization::Get(c.host ? "MENU/PAUSE/EXIT TO LOBBY" : "MENU/PAUSE/EXIT TO MAIN MENU"))
        << c.name;
    // Closes the screen so that the next case opens it afresh under its own role instead of
    // finding it already up.
    MenuSystem::HideMenus();
    Frame();
  }
}

TEST_F(NetPauseMenu, LastCheckpointRestartsOnTheHostAndAsksTheHostOnAClient) {
  MultiplayerPauseMenu& hostPause = OpenPause(true);
  hostPause.LoadClick();
  // The order counts: the checkpoint is restarted first and play resumes after it.
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"RestartCheckpoint", "Resume"}));
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
  EXPECT_EQ(RespawnRequests(), 0u);

  runner.calls.clear();
  // Gives the client a host to address its request to. It is a local object, and the fixture's
  // TearDown drops the pointer to it.
  Multiplayer::NetHost server("SERVER", "host");
  server.isReady = true;
  net->server = &server;
  MultiplayerPauseMenu& clientPause = OpenPause(false);
  clientPause.LoadClick();
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"Resume"})) << "a client restarts nothing itself";
  // The host's press before this sent nothing, so this single request comes from the client's
  // click.
  EXPECT_EQ(RespawnRequests(), 1u);
}

TEST_F(NetPauseMenu, RestartIsTheHostsAndInviteSharesTheInvitation) {
  MultiplayerPauseMenu& pause = OpenPause(true);
  pause.RestartClick();
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"RestartLevel(reset)", "Resume"}));
  MultiplayerPauseMenu& again = OpenPause(true);
  again.InviteClick();
  // The transport's call list is not cleared in this test, so this first invitation is still part
  // of the total of 2 at the end.
  EXPECT_EQ(std::count(transport.calls.begin(), transport.calls.end(), "SendInvite"), 1);

  runner.calls.clear();
  MultiplayerPauseMenu& client = OpenPause(false);
  client.RestartClick();
  // The list is empty, so the press does not even resume the game, unlike the host's restart.
  EXPECT_TRUE(runner.calls.empty()) << "a client's press restarts nobody's level";
  // Within the action gate's wait a press does nothing.
  MultiplayerPauseMenu& host = OpenPause(true);
  host.InviteClick();
  host.InviteClick();
  EXPECT_EQ(std::count(transport.calls.begin(), transport.calls.end(), "SendInvite"), 2);
}

TEST_F(NetPauseMenu, ExitAsksFirstAndOnlyOnceTheGateIsOpen) {
  MultiplayerPauseMenu& pause = OpenPause(false);
  pause.ExitClick();
  Frame();
  // Checks only that the pause screen is no longer the active menu, not which menu replaced it.
  EXPECT_NE(menus->activeMenu.Get(), &pause) << "the exit confirmation took over";
  MenuSystem::HideMenus();
  Frame();
  MultiplayerPauseMenu& again = OpenPause(false);
  again.ResumeClick();
  again.ExitClick();  // within the gate's wait after the resume
  Frame();
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive) << "resumed, and the second press did nothing";
  EXPECT_EQ(leaves, 0) << "nobody left without confirming";
}

// The network statistics overlay as the game root ships it, loaded beside the menus.
std::vector<engine::Object*> LoadNetStatsOverlay() {
  const std::filesystem::path assets = std::getenv("FLOPPET_ASSETS");
  std::ifstream in(assets / "templates" / "GameRoot.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(text);
  // An unreadable document, a missing member or an absent overlay ends in an empty list, which the
  // calling test reports through its size check.
  if (!doc) return {};
  const engine::JsonValue* objects = doc->Find("objects");
  if (!objects || objects->Items().empty()) return {};
  // Only the direct children of the first root object are searched, so an overlay nested deeper
  // would not be found.
  const engine::JsonValue* children = objects->Items()[0].Find("children");
  if (!children) return {};
  for (const engine::JsonValue& child : children->Items()) {
    const engine::JsonValue* name = child.Find("name");
    if (!name || !name->AsString() || *name->AsString() != "NetStatsOverlay") continue;
    // Wraps the one child as {"objects": [child]}, the shape of a scene document, so the loader
    // builds the overlay without the rest of the game root.
    engine::JsonValue scene = engine::JsonValue::MakeObject();
    engine::JsonValue list = engine::JsonValue::MakeArray();
    list.Append(child);
    scene.Set("objects", std::move(list));
    return engine::SceneFile::Load(scene.Dump(), "netstats overlay");
  }
  return {};
}

// Screen rectangle of a rect transform (world corners of a screen-space overlay are pixels).
engine::Rect ScreenRectOf(engine::Object& o) {
  const auto c = engine::RectOf(o).GetWorldCorners();
  // Starts from the first corner and widens over the rest, so no corner order is assumed. Corners
  // from (10, 20) to (110, 50) give left 10, bottom 20, width 100 and height 30.
  float left = c[0].x, right = c[0].x, bottom = c[0].y, top = c[0].y;
  for (const auto& p : c) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  return engine::Rect(left, bottom, right - left, top - bottom);
}

TEST_F(NetPauseMenu, TheNetStatsOverlayLeavesThePlayersHeadingUncovered) {
  // Loaded once and kept through the loop, so the same objects must adapt to each screen size.
  const std::vector<engine::Object*> overlay = LoadNetStatsOverlay();
  ASSERT_EQ(overlay.size(), 1u) << "the game root ships the overlay";
  const char* parts[] = {"SendGraph", "RecvGraph", "LatencyGraph", "SendLabel", "RecvLabel", "LatencyLabel"};
  struct Screen {
    int w, h;
  };
  for (const Screen s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{1024, 768}, Screen{800, 600}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    // The size changes before the menu opens and before the layout is forced, so both the menu and
    // the overlay are measured at this size.
    input.SetScreenSize(s.w, s.h);
    MultiplayerPauseMenu& pause = OpenPause(true);
    // Brings the layout up to date at once. Without it the corners read below could still belong
    // to the previous size.
    engine::Canvas::ForceUpdateCanvases();
    engine::Object* heading = pause.GetObject().Find("PlayersHeading");
    ASSERT_NE(heading, nullptr);
    const engine::Rect headingRect = ScreenRectOf(*heading);
    // A heading without width could make the overlap check pass without proving anything. The area
    // check on each part below serves the same purpose.
    ASSERT_GT(headingRect.width, 0.0f);
    for (const char* part : parts) {
      engine::Object* o = overlay[0]->Find(part);
      ASSERT_NE(o, nullptr) << part;
      const engine::Rect r = ScreenRectOf(*o);
      EXPECT_GT(r.width * r.height, 0.0f) << part;
      EXPECT_GE(r.xMin(), 0.0f) << part << " stays on screen";
      EXPECT_LE(r.xMax(), static_cast<float>(s.w)) << part;
      EXPECT_GE(r.yMin(), 0.0f) << part;
      EXPECT_LE(r.yMax(), static_cast<float>(s.h)) << part;
      EXPECT_FALSE(r.Overlaps(headingRect)) << part << " covers the Players heading";
    }
  }
}

}  // namespace
}  // namespace floppet_test

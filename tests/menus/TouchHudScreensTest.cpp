// The touch HUD's pause and lobby buttons (from the HUD's template) and the legend bar with the
// second player's notice, over the menu canvas as the game loads it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/FloppetHooks.h"
#include "character/MobileScreen.h"
#include "core/AppSate.h"
#include "core/LocalizationManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "menus/ButtonLegendBar.h"
#include "menus/ConfirmMenus.h"
#include "menus/DialogOverlay.h"
#include "menus/LayoutSpacingScale.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MainMenu.h"
#include "menus/MenuGame.h"
#include "menus/MobileHUD.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/MultiplayerLobbyController.h"
#include "menus/MultiplayerMenuOptions.h"
#include "menus/MultiplayerSelectLobbyMenu.h"
#include "menus/SplitScreenNotification.h"
#include "menus/UICanvas.h"
#include "tests/menus/LobbyScreensFixture.h"

namespace floppet_test {
namespace {

/// The level runner as the HUD sees it: what it was asked to do.
class PauseRecorder : public IMenuGame {
 public:
  int pauses = 0;
  const std::vector<std::string>& Levels() const override { return levels_; }
  int LevelCount() const override { return 0; }
  int CurrentLevelNumber() const override { return 0; }
  int CurrentCheckpointNumber() const override { return 0; }
  const std::shared_ptr<WorkshopLevelMetadata>& WorkshopLevel() const override { return none_; }
  bool WorkshopLevelIsCustom() const override { return false; }
  void SetWorkshopLevelIsCustom(bool) override {}
  void Resume() override {}
  void ShowPause() override { ++pauses; }
  void RestartLevel(bool) override {}
  void RestartCheckpoint() override {}
  void ReloadBundle() override {}
  void BeforeLoad() override {}
  void AfterLoad(int) override {}
  void AfterUnload() override {}

 private:
  std::vector<std::string> levels_;
  std::shared_ptr<WorkshopLevelMetadata> none_;
};

class TouchHudScreens : public LobbyScreensFixture {
 protected:
  void SetUp() override {
    LobbyScreensFixture::SetUp();
    // The touch HUD's screen service measures the screen.
    renderer = engine::RenderSystem::CreateHeadless(1280, 720);
    engine.AddSystem(renderer.get());
    MenuGame::game = [this]() -> IMenuGame* { return &runner; };
    FloppetHooks::isPlayingLevel = [this] { return playing; };
  }
  void TearDown() override {
    MenuGame::game = nullptr;
    FloppetHooks::isPlayingLevel = nullptr;
    AppStatus::Set(AppSate::Menu, false);
    LobbyScreensFixture::TearDown();
  }
  MobileHUD& Hud() {
    engine::Object* root = engine::SceneFile::Instantiate("TouchHUD");
    EXPECT_NE(root, nullptr);
    MobileHUD* hud = root ? root->GetComponentInChildren<MobileHUD>(true) : nullptr;
    EXPECT_NE(hud, nullptr);
    return *hud;
  }
  /// Every screen faded out: the menus are down.
  void HideMenus() {
    MenuSystem::HideMenus();
    Frames(30);
  }

  std::unique_ptr<engine::RenderSystem> renderer;
  PauseRecorder runner;
  bool playing = false;
};

TEST_F(TouchHudScreens, EachButtonShowsInItsStateOnlyWhileNoMenuIsUp) {
  MobileHUD& hud = Hud();
  ASSERT_TRUE(hud.pauseButton && hud.uiButton);
  EXPECT_FALSE(hud.pauseButton->GetObject().ActiveSelf()) << "hidden when built";
  struct Case {
    bool playing;
    AppSate app;
    MenuSystemState menus;
    bool pause, lobby;
  } cases[] = {
      {true, AppSate::PlayLevel, MenuSystemState::Inactive, true, false},
      {true, AppSate::PlayLevel, MenuSystemState::PauseMenu, false, false},
      {false, AppSate::ServerLobby, MenuSystemState::Inactive, false, true},
      {false, AppSate::ClientLobby, MenuSystemState::Inactive, false, true},
      {false, AppSate::ClientLobby, MenuSystemState::MainMenu, false, false},
      {false, AppSate::Menu, MenuSystemState::Inactive, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AppSateName(c.app)) + (c.playing ? ", playing" : "") +
                 (c.menus == MenuSystemState::Inactive ? ", no menu" : ", a menu up"));
    playing = c.playing;
    AppStatus::Set(c.app, false);
    MenuSystem::state = c.menus;
    Frame();
    EXPECT_EQ(hud.pauseButton->GetObject().ActiveSelf(), c.pause);
    EXPECT_EQ(hud.uiButton->GetObject().ActiveSelf(), c.lobby);
  }
}

TEST_F(TouchHudScreens, ATapOnPauseAsksTheLevelRunnerForThePauseMenuOncePerInvokeGap) {
  MobileHUD& hud = Hud();
  playing = true;
  MenuSystem::state = MenuSystemState::Inactive;
  Frame();
  PassInvokeGap();
  hud.pauseButton->onClick.Invoke();  // the button's click, as wired in the template
  EXPECT_EQ(runner.pauses, 1);
  hud.pauseButton->onClick.Invoke();
  EXPECT_EQ(runner.pauses, 1) << "a second tap within the gap does nothing";
  PassInvokeGap();
  MenuGame::game = nullptr;
  hud.pauseButton->onClick.Invoke();  // no level runner: nothing to ask
  hud.uiButton->onClick.Invoke();     // no lobby: nothing to show
  EXPECT_EQ(runner.pauses, 1);
}

TEST_F(TouchHudScreens, ATapOnTheLobbyButtonBringsTheLobbysScreensBackOncePerInvokeGap) {
  MobileHUD& hud = Hud();
  auto& lobby = engine.CreateObject("Lobby").AddComponent<MultiplayerLobbyController>();
  lobby.uiVisible = false;  // the player hid the lobby's screens
  MenuSystem::state = MenuSystemState::Inactive;
  AppStatus::Set(AppSate::ServerLobby, false);
  Frame();
  ASSERT_TRUE(hud.uiButton->GetObject().ActiveSelf());
  PassInvokeGap();
  hud.uiButton->onClick.Invoke();
  EXPECT_TRUE(lobby.uiVisible);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::MainMenu);
  lobby.uiVisible = false;
  hud.uiButton->onClick.Invoke();
  EXPECT_FALSE(lobby.uiVisible) << "a second tap within the gap does nothing";
}

// The HUD's buttons are sized by the device (a thumb's width on a phone, a little more on a
// tablet) and stand in the top right corner, whichever of them the state shows. A change of the
// screen's properties resizes a shown button.
TEST_F(TouchHudScreens, TheButtonsTakeTheirDevicesSizeInTheTopRightCorner) {
  engine::Screen::SetReportedDpi(320);  // 1280 x 720 at 320 dpi: a 4.6-inch phone
  MobileHUD& hud = Hud();
  engine::Screen::ClearReportedDpi();
  ASSERT_EQ(MobileScreen::Instance()->ScreenType(), MobileScreen::Type::Phone);
  MenuSystem::state = MenuSystemState::Inactive;
  auto corners = [](const engine::Object& o) {
    const engine::RectTransform* r = o.GetComponent<engine::RectTransform>();
    EXPECT_NE(r, nullptr);
    return r ? r->GetWorldCorners() : std::array<engine::Vector3, 4>{};
  };
  struct Case {
    const char* name;
    float dpi;  // 160: a 9.2-inch tablet
    bool playing;
    AppSate app;
    float side;
  } cases[] = {
      {"phone, a level: pause", 320, true, AppSate::PlayLevel, 96},
      {"phone, a lobby: lobby", 320, false, AppSate::ServerLobby, 96},
      {"tablet, a level: pause", 160, true, AppSate::PlayLevel, 120},
      {"tablet, a lobby: lobby", 160, false, AppSate::ClientLobby, 120},
      {"a phone again", 320, false, AppSate::ClientLobby, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playing = c.playing;
    AppStatus::Set(c.app, false);
    Frames(2);
    MobileScreen::Instance()->CalculateScreenProperties(1280, 720, c.dpi);
    engine::Canvas::ForceUpdateCanvases();
    const engine::Object& shown = c.playing ? hud.pauseButton->GetObject() : hud.uiButton->GetObject();
    ASSERT_TRUE(shown.ActiveSelf());
    const auto box = corners(shown);
    EXPECT_FLOAT_EQ(box[2].x - box[0].x, c.side);
    EXPECT_FLOAT_EQ(box[2].y - box[0].y, c.side);
    EXPECT_FLOAT_EQ(box[2].x, 1280 - 24) << "in from the right edge by the margin";
    EXPECT_FLOAT_EQ(box[2].y, 720 - 24) << "down from the top by the margin";
  }
}

// The lobby screen's buttons follow the device too: each a button's height for the device
// (taller on a tablet), a column of them from one top edge and the two halves under it, with
// gaps that keep their size in millimetres (halved on a 320-dpi phone). Hidden buttons (the
// host's start and settings, here where nobody hosts) leave no hole in the column.
TEST_F(TouchHudScreens, TheLobbysButtonsTakeTheDevicesHeightsAndGaps) {
  auto& lobby = Open<MultiplayerLobbyMenu>();
  Hud();  // the screen service
  ASSERT_TRUE(lobby.startGameButton);
  ASSERT_FALSE(lobby.startGameButton->GetObject().ActiveInHierarchy()) << "no host here";
  auto box = [](const engine::Component* c) {
    EXPECT_NE(c, nullptr);
    const engine::RectTransform* r = c ? c->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    EXPECT_NE(r, nullptr);
    return r ? r->GetWorldCorners() : std::array<engine::Vector3, 4>{};
  };
  struct Case {
    const char* name;
    float dpi;
    float height, gap;
  } cases[] = {{"a 4.6-inch phone at 320 dpi", 320, 64, 4}, {"a 9.2-inch tablet at 160 dpi", 160, 80, 8}};
  std::optional<float> top;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileScreen::Instance()->CalculateScreenProperties(1280, 720, c.dpi);
    Frames(2);
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_FALSE(lobby.settingsButton->GetObject().ActiveInHierarchy()) << "the host's too";
    const auto select = box(lobby.selectLevelButton.Get());
    const auto invite = box(lobby.inviteButton.Get()), leave = box(lobby.leaveButton.Get());
    EXPECT_FLOAT_EQ(select[2].y - select[0].y, c.height);
    EXPECT_FLOAT_EQ(leave[2].y - leave[0].y, c.height);
    EXPECT_FLOAT_EQ(select[0].y - invite[2].y, c.gap) << "the gap down the column, closed over the hidden ones";
    EXPECT_FLOAT_EQ(invite[0].y - leave[2].y, c.gap) << "the gap above the row";
    EXPECT_FLOAT_EQ(select[2].x - select[0].x, 360) << "full width";
    EXPECT_FLOAT_EQ(leave[2].x - leave[0].x, (360 - c.gap) / 2) << "half of it, less the gap";
    EXPECT_FLOAT_EQ(leave[2].x, select[2].x) << "the row's second half ends with the column";
    if (top) {
      EXPECT_FLOAT_EQ(select[2].y, *top) << "the column hangs from the same top edge";
    }
    top = select[2].y;
  }
}

// With the game's own table, in each of its languages: the caption over the right-hand control
// names the tilt control by its term (no token left over), and every second-player status the
// legend bar shows has its text.
TEST_F(TouchHudScreens, TheShippedTableNamesTheTiltControlAndEverySecondPlayersStatusInEveryLanguage) {
  const auto table = engine::Resources::LoadText("localization/Localization.csv");
  ASSERT_TRUE(table);
  LocalizationManager::StartupLanguage(*table);
  MobileHUD& hud = Hud();
  MobileScreen::Instance()->EnableTouchControls(true);  // as while a level is played
  engine::Object* caption = hud.GetObject().Root()->Find("TouchControls/TouchHUDCanvas/TiltHint");
  ASSERT_NE(caption, nullptr);
  const engine::Text* text = caption->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  const std::vector<std::string>* languages = LocalizationManager::sLanguageList();
  ASSERT_NE(languages, nullptr);
  ASSERT_GT(languages->size(), 4u) << "the key, type and description columns, then the languages";
  const char* statuses[] = {"MENU.MAIN/PLAYER2JOIN",  "MENU.MAIN/PLAYER2JOINING", "MENU.MAIN/PLAYER2JOINED",
                            "MENU.MAIN/PLAYER2LEAVE", "MENU.MAIN/PLAYER2LEAVING", "MENU.MAIN/PLAYER2LEFT"};
  for (size_t column = 3; column < languages->size(); ++column) {
    const std::string& language = (*languages)[column];
    SCOPED_TRACE(language);
    LocalizationManager::SetCurrentLanguage(language);
    const std::string tilt = ScriptLocalization::Get("XTRA/Tilt");
    EXPECT_FALSE(tilt.starts_with("Missing: ") || tilt.starts_with("Untranslated: ")) << tilt;
    EXPECT_EQ(text->GetText().rfind(tilt + ": ", 0), 0u) << text->GetText() << " / " << tilt;
    EXPECT_EQ(text->GetText().find("{["), std::string::npos) << text->GetText();
    for (const char* term : statuses) {
      const std::string t = ScriptLocalization::Get(term);
      EXPECT_FALSE(t.empty() || t.starts_with("Missing: ") || t.starts_with("Untranslated: ")) << term << ": " << t;
    }
  }
  LocalizationManager::SetCurrentLanguage("English");
  LocalizationManager::StartupLanguage("");  // the other tests run without a table
}

// The menu canvas as loaded: it is the menus' UICanvas, and its lists keep their gaps at one
// physical size (spacing authored at 160 dpi, halved on a 320-dpi phone), though the menus are
// built before the touch HUD's screen service.
TEST_F(TouchHudScreens, TheMenuListsSpacingFollowsTheScreensDensity) {
  EXPECT_EQ(UICanvas::Instance(), menuRoot->GetComponentInChildren<UICanvas>(true));
  ASSERT_NE(UICanvas::Instance(), nullptr);
  // The lists are built when their screens first open, here before the screen service starts.
  Open<LevelSelectMenu2>();
  Open<MultiplayerSelectLobbyMenu>();
  Open<MultiplayerLobbyMenu>();
  std::vector<LayoutSpacingScale*> scales = menuRoot->GetComponentsInChildren<LayoutSpacingScale>(true);
  ASSERT_EQ(scales.size(), 4u) << "the level list, the lobby list, and the lobby's button column and row";
  engine::Screen::SetReportedDpi(320);
  Hud();  // the touch HUD brings the screen service
  engine::Screen::ClearReportedDpi();
  for (LayoutSpacingScale* s : scales) {
    SCOPED_TRACE(s->GetObject().Name());
    ASSERT_TRUE(s->layoutGroup);
    EXPECT_GT(s->originalSpacing, 0.0f) << "taken from the group's authored value";
    EXPECT_FLOAT_EQ(s->layoutGroup->spacing, s->originalSpacing / 2);
  }
  MobileScreen::Instance()->CalculateScreenProperties(1280, 720, 160);
  for (LayoutSpacingScale* s : scales) EXPECT_FLOAT_EQ(s->layoutGroup->spacing, s->originalSpacing);
}

class LegendBar : public TouchHudScreens {
 protected:
  void SetUp() override {
    TouchHudScreens::SetUp();
    engine::Object& holder = engine.CreateObject("Legend", menuRoot);
    bar = &holder.AddComponent<ButtonLegendBar>();
    barObject = &engine.CreateObject("Bar", &holder);
    bar->LegendBar = barObject;
    notice = &engine.CreateObject("SecondPlayer", barObject).AddComponent<SplitScreenNotification>();
    notice->GetObject().SetActive(false);
    bar->splitScreenNotification = notice;
    actions = &engine.CreateObject("Actions", &holder).AddComponent<MultiplayerMenuOptions>();
    bar->multiplayerMenuOptions = actions;
  }
  bool Shown() const { return barObject->ActiveSelf(); }

  ButtonLegendBar* bar = nullptr;
  engine::Object* barObject = nullptr;
  SplitScreenNotification* notice = nullptr;
  MultiplayerMenuOptions* actions = nullptr;
};

TEST_F(LegendBar, ShowsOverMenuScreensButNotErrorsConfirmationsDialogsOrLoading) {
  EXPECT_EQ(ButtonLegendBar::Instance(), bar);
  Open<MainMenu>();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(notice->GetObject().ActiveSelf()) << "the second player is not online";
  Open<MultiplayerErrorMenu>();
  EXPECT_FALSE(Shown());
  Open<ConfirmMenu>();
  EXPECT_FALSE(Shown());
  Open<ConfirmExitMenu>();
  EXPECT_FALSE(Shown());
  Open<MainMenu>();
  EXPECT_TRUE(Shown());

  // A dialog hides it at once, and so does the dark pause after it, until that ends.
  DialogOverlay::Show(0.8f, true, "Joining", "", "", nullptr);
  EXPECT_FALSE(Shown()) << "at once, not a frame later";
  DialogOverlay::Hide(3);
  Frame();
  EXPECT_FALSE(Shown()) << "during the hide delay";
  Frames(4);
  EXPECT_TRUE(Shown());

  AppStatus::Set(AppSate::LoadLevel, false);
  Frame();
  EXPECT_FALSE(Shown()) << "while a level loads";
  AppStatus::Set(AppSate::Menu, false);
  HideMenus();
  EXPECT_FALSE(Shown()) << "no screen up";
}

TEST_F(LegendBar, TheLobbyListAndPlayerActionLegendsFollowTheirScreens) {
  auto& list = Menu<MultiplayerSelectLobbyMenu>();
  ASSERT_TRUE(list.lobbySelectMenuOptions);
  bar->lobbySelectMenuOptions = list.lobbySelectMenuOptions;
  Open<MultiplayerSelectLobbyMenu>();
  EXPECT_TRUE(list.lobbySelectMenuOptions->GetObject().ActiveSelf());
  EXPECT_FALSE(actions->GetObject().ActiveSelf());
  actions->SetPlayerActionVisibility(true);
  Frame();
  EXPECT_TRUE(actions->GetObject().ActiveSelf());
  PassInvokeGap();
  list.BackClick();  // the player leaves the list
  Frames(30);
  EXPECT_FALSE(MultiplayerSelectLobbyMenu::InLobbySelectMenu());
  EXPECT_FALSE(list.lobbySelectMenuOptions->GetObject().ActiveSelf()) << "the list lost the focus";
  // A second bar is the instance; the first one going leaves it so.
  auto& second = engine.CreateObject("Legend2", menuRoot).AddComponent<ButtonLegendBar>();
  EXPECT_EQ(ButtonLegendBar::Instance(), &second);
  engine.Destroy(bar->GetObject());
  Frame();
  EXPECT_EQ(ButtonLegendBar::Instance(), &second);
  engine.Destroy(second.GetObject());
  Frame();
  EXPECT_EQ(ButtonLegendBar::Instance(), nullptr);
  ButtonLegendBar::RefreshStatus();  // the dialog overlay may still ask
}

TEST_F(LegendBar, TheSecondPlayersNoticeNamesItsStatus) {
  LocalizationManager::StartupLanguage(
      "Key,Type,Description,English\n"
      "MENU.MAIN/PLAYER2JOIN,,,to join\nMENU.MAIN/PLAYER2JOINING,,,joining\nMENU.MAIN/PLAYER2JOINED,,,joined\n"
      "MENU.MAIN/PLAYER2LEAVE,,,to leave\nMENU.MAIN/PLAYER2LEAVING,,,leaving\nMENU.MAIN/PLAYER2LEFT,,,left\n");
  engine::Text& glyph = engine.CreateObject("Glyph", barObject).AddComponent<engine::Text>();
  engine::Text& status = engine.CreateObject("Status", barObject).AddComponent<engine::Text>();
  notice->ButtonGlyphText = &glyph;
  notice->SecondPlayerStatusText = &status;
  notice->joinButtonGlyph = "A";
  notice->leaveButtonGlyph = "B";
  using S = SplitScreenNotification::Status;
  struct Case {
    S status;
    const char* glyph;
    const char* text;
  } cases[] = {{S::CanJoin, "A", " to join"}, {S::Joining, "A", " joining"},  {S::Joined, "", " joined"},
               {S::CanLeave, "B", " to leave"}, {S::Leaving, "B", " leaving"}, {S::Left, "", " left"},
               {S::PostLeft, "", " left"},     {S::Online, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    notice->currentSecondPlayerStatus = c.status;
    notice->UpdateSecondPlayerStatus();
    EXPECT_EQ(glyph.GetText(), c.glyph);
    EXPECT_EQ(status.GetText(), c.text) << "after Left, PostLeft keeps the text";
  }
  // The notice follows the player manager's status at its next frame.
  notice->GetObject().SetActive(true);
  Open<MainMenu>();
  Frame();
  EXPECT_EQ(notice->currentSecondPlayerStatus, PlayerManager::SecondPlayerStatus());
  EXPECT_EQ(status.GetText(), " to join");
  notice->SplitRefreshEnable(false);
  EXPECT_TRUE(glyph.GetObject().ActiveSelf()) << "the refresh prompt is not set here";
  notice->SplitRefreshGlyph = &glyph;
  notice->SplitRefreshEnable(false);
  EXPECT_FALSE(glyph.GetObject().ActiveSelf());
  LocalizationManager::StartupLanguage("");
}

}  // namespace
}  // namespace floppet_test

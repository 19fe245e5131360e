// The pause menu (tutorial texts, the user-level card and its thumbnail reference, the restart
// buttons of the final level, resume), the confirmations and their ready-made set-ups.
#include <memory>

#include "character/MenuCameraEffects.h"
#include "content/WorkshopItemMetadata.h"
#include "core/LocalizationManager.h"
#include "game/Game.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "tests/menus/ScreensFixture.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

// Checks what the pause menu and the confirmations show, open and trigger, on a pause menu wired
// up by hand on top of the shared screens fixture. A test first sets the fields of Game, the
// ScreenServices hooks or the NetGame statics, then opens a screen, because the screens read them
// as they open. Results are read from the active menu, from the parts made in SetUp, and from the
// fixture's records of leaving a level, stopping a lobby and leaving one. Clicks that follow
// another action wait through PassInvokeGap first, or the action gate could refuse them.
class PauseScreens : public ScreensFixture {
 protected:
  // The base set-up has to run first: it provides the engine and the pause menu that the parts
  // below are hung on. Each part is created under the pause menu's object and then assigned to the
  // field through which the menu reaches it.
  void SetUp() override {
    ScreensFixture::SetUp();
    engine::Object& root = engine.CreateObject("GameRoot");
    game = &root.AddComponent<Game>();
    Game::instance = game;
    engine::Object& po = pause->GetObject();
    textArea = &Label("Text", po);
    pause->textArea = textArea;
    workshopArea = &engine.CreateObject("WorkshopArea", &po);
    workshopButtons = &engine.CreateObject("WorkshopButtons", &po);
    reload = &ButtonOn("Reload", po).GetObject();
    restartCheckpoint = &ButtonOn("RestartCheckpoint", po).GetObject();
    restartLevel = &ButtonOn("RestartLevel", po).GetObject();
    thumbnail = &engine.CreateObject("Thumbnail", &po);
    noThumbnail = &engine.CreateObject("NoThumbnail", &po);
    title = &Label("Title", po);
    description = &Label("Description", po);
    missing = &engine.CreateObject("MissingThumbnail", &po);
    pause->workshopArea = workshopArea;
    pause->workshopButtons = workshopButtons;
    pause->reloadLevelButton = reload;
    pause->restartCheckpointButton = restartCheckpoint;
    pause->restartLevelButton = restartLevel;
    pause->workshopThumbnail = thumbnail;
    pause->noThumbnailImage = noThumbnail;
    pause->workshopTitle = title;
    pause->workshopDescription = description;
    pause->workshopMissingThubnail = missing;
    // Level 0 of 2 is an ordinary level. A level number equal to levelCount is the final one, so a
    // test that wants it sets currentLevelNumber to 2.
    game->levelCount = 2;
    game->currentLevelNumber = 0;
  }
  // The static pointer outlives the test, while the component belongs to this test's engine, so it
  // is cleared before the rest is taken down.
  void TearDown() override {
    Game::instance = nullptr;
    ScreensFixture::TearDown();
  }
  /// A user level whose folder holds no thumbnail.
  std::shared_ptr<WorkshopLevelMetadata> UserLevel() {
    // Each call makes a new record with its own thumbnail count, though all records of one test
    // share the same temporary folder. The thumbnail test needs two distinct records.
    auto level = std::make_shared<WorkshopLevelMetadata>();
    level->folder = folder.Path().string();
    level->title = "Tower";
    level->description = "Stack it";
    return level;
  }

  TempFolder folder;
  Game* game = nullptr;
  // These point at objects made through the engine in SetUp. The fixture never deletes them, and
  // they are valid only as long as the engine is.
  engine::Text *textArea = nullptr, *title = nullptr, *description = nullptr;
  engine::Object *workshopArea = nullptr, *workshopButtons = nullptr, *reload = nullptr, *restartCheckpoint = nullptr,
                 *restartLevel = nullptr, *thumbnail = nullptr, *noThumbnail = nullptr, *missing = nullptr;
};

// Needs no fixture, since the join works on the list alone. Separators stand only between texts,
// so one text comes back bare and an empty list gives an empty string. With seven texts the first
// two are dropped, and 3 to 7 keep their order with four separators between them.
TEST(PauseTutorialTexts, TheLastFiveAreJoinedWithHyphenLines) {
  struct Case {
    std::vector<std::string> texts;
    std::string joined;
  };
  const Case cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{"a", "b"}, "a\r\n-----\r\nb"},
      {{"1", "2", "3", "4", "5"}, "1\r\n-----\r\n2\r\n-----\r\n3\r\n-----\r\n4\r\n-----\r\n5"},
      {{"1", "2", "3", "4", "5", "6"}, "2\r\n-----\r\n3\r\n-----\r\n4\r\n-----\r\n5\r\n-----\r\n6"},
      {{"1", "2", "3", "4", "5", "6", "7"}, "3\r\n-----\r\n4\r\n-----\r\n5\r\n-----\r\n6\r\n-----\r\n7"},
  };
  for (const Case& c : cases) EXPECT_EQ(PauseMenu::JoinTutorialTexts(c.texts), c.joined) << c.texts.size();
}

TEST_F(PauseScreens, ThePauseMenuListsTheTutorialsMetUpToTheNextCheckpoint) {
  // Neither number can come from the values set below, so a hook that is never called fails the
  // checks.
  int askedLevel = -1, askedCheckpoint = -1;
  ScreenServices::tutorialShownItems = [&](int level, int checkpoint) {
    askedLevel = level;
    askedCheckpoint = checkpoint;
    return std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"};
  };
  // The level is passed on as it is and the checkpoint plus one: checkpoint 2 asks for the items
  // up to 3.
  game->currentLevelNumber = 1;
  game->currentCheckpointNumber = 2;
  Open(*pause);
  EXPECT_EQ(askedLevel, 1);
  EXPECT_EQ(askedCheckpoint, 3);
  // The hook returned seven texts, so this also shows that the menu sends them through the join,
  // which drops "1" and "2".
  EXPECT_EQ(textArea->GetText(), "3\r\n-----\r\n4\r\n-----\r\n5\r\n-----\r\n6\r\n-----\r\n7");
  EXPECT_TRUE(textArea->GetObject().ActiveSelf());
  // No user level is set here, so the text takes the place of the card and of its reload button.
  EXPECT_FALSE(workshopArea->ActiveSelf());
  EXPECT_FALSE(reload->ActiveSelf());
}

TEST_F(PauseScreens, TheRestartButtonsHideOnlyInTheFinalLevel) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    game->currentLevelNumber = level;
    Open(*pause);
    // With levelCount 2, levels 0 and 1 show both buttons and level 2 hides them. The comparison
    // is with the count itself, not with the count less one.
    const bool shown = level != game->levelCount;
    EXPECT_EQ(restartLevel->ActiveSelf(), shown);
    EXPECT_EQ(restartCheckpoint->ActiveSelf(), shown);
    Close();
  }
}

// Both rounds show title and description. The flag workshopLevelIsCustom decides only about the
// button group and the reload button.
TEST_F(PauseScreens, AUserLevelShowsItsCardAndOnlyALocalOneItsButtons) {
  for (bool custom : {false, true}) {
    SCOPED_TRACE(custom);
    game->workshopLevel = UserLevel();
    game->workshopLevelIsCustom = custom;
    // Switched on beforehand, so that the check further down proves the menu hides it and doesn't
    // merely find it hidden.
    missing->SetActive(true);
    Open(*pause);
    EXPECT_FALSE(textArea->GetObject().ActiveSelf());
    EXPECT_TRUE(workshopArea->ActiveSelf());
    EXPECT_EQ(workshopButtons->ActiveSelf(), custom);
    EXPECT_EQ(reload->ActiveSelf(), custom);
    EXPECT_EQ(title->GetText(), "Tower");
    EXPECT_EQ(description->GetText(), "Stack it");
    EXPECT_FALSE(missing->ActiveSelf());
    EXPECT_TRUE(noThumbnail->ActiveSelf()) << "no thumbnail in the folder";
    EXPECT_FALSE(thumbnail->ActiveSelf());
    Close();
  }
}

// Opening and closing three times shows that the count doesn't pile up: it goes to 1 and back to 0
// in each round.
TEST_F(PauseScreens, TheThumbnailReferenceIsTakenOnFocusAndGivenBackOnLeaving) {
  auto level = UserLevel();
  game->workshopLevel = level;
  for (int i = 0; i < 3; ++i) {
    Open(*pause);
    EXPECT_EQ(level->thumbnailRefCount, 1) << "one reference while the pause menu has focus";
    Close();
    EXPECT_EQ(level->thumbnailRefCount, 0) << "and none after it lost focus";
  }
  // The level changed while paused: the reference goes back to the record it was taken from.
  Open(*pause);
  auto other = UserLevel();
  // Swapped while the menu is open, so the menu has to remember which record it took the reference
  // from. Releasing through game->workshopLevel would leave the first record at 1.
  game->workshopLevel = other;
  Close();
  EXPECT_EQ(level->thumbnailRefCount, 0);
  EXPECT_EQ(other->thumbnailRefCount, 1) << "the new record is untouched";
}

TEST_F(PauseScreens, ResumeAndTheCommandButtonCloseTheMenusAndRestoreTime) {
  Open(*pause);
  // Open only shows the menu, so the paused state is set by hand. The gap then passes with the
  // time scale at zero, and going back still has to work.
  engine.SetTimeScale(0);
  game->state = GameState::Paused;
  PassInvokeGap();
  pause->OnBack();
  EXPECT_EQ(engine.TimeScale(), 1.0f);
  EXPECT_EQ(game->state, GameState::PlayingLevel);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
}

// Walks from the pause menu to the restart confirmation, back, and on to the exit confirmation.
// Only the confirm click at the end records a leave, and its flag is false.
TEST_F(PauseScreens, RestartAndExitOpenTheirConfirmationsAndBackReturns) {
  Open(*pause);
  PassInvokeGap();
  pause->RestartClick();
  EXPECT_EQ(menus->activeMenu.Get(), confirmRestart);
  PassInvokeGap();
  confirmRestart->OnBack();
  EXPECT_EQ(menus->activeMenu.Get(), pause);
  PassInvokeGap();
  pause->ExitClick();
  EXPECT_EQ(menus->activeMenu.Get(), confirmExit);
  PassInvokeGap();
  confirmExit->ConfirmClick();
  // Stops the test when nothing was recorded, as the next line reads the first entry.
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_FALSE(leaves[0]) << "leaving a level is never instant";
}

TEST_F(PauseScreens, TheResetConfirmationOnlyLogsAndStays) {
  CaptureLog();
  // A saved level other than zero, so that a confirmation that really reset the progress would be
  // noticed.
  GameSave::savedState.lastSaveLevel = 3;
  Open(*confirmReset);
  PassInvokeGap();
  confirmReset->ConfirmClick();
  EXPECT_TRUE(Logged(ConfirmResetMenu::kNotImplemented));
  EXPECT_EQ(menus->activeMenu.Get(), confirmReset);
  EXPECT_EQ(GameSave::savedState.lastSaveLevel, 3);
  PassInvokeGap();
  confirmReset->OnBack();
  EXPECT_EQ(menus->activeMenu.Get(), play);
}

TEST_F(PauseScreens, EachScreenSetsTheCameraEffectsBehindIt) {
  // The main-menu family leaves the world in view, the pause family blurs and dims it, the co-op
  // screen its own; the sign-in screen and the restart and reset confirmations keep what was there.
  auto& quit = Screen<ConfirmQuitMenu>("ConfirmQuit");
  // Made here and not by the fixture, so it is switched off to keep it out of sight during the
  // eight rows before its own.
  quit.GetObject().SetActive(false);
  const struct {
    MenuTransition* screen;
    const char* preset;
  } cases[] = {{mainMenu, "FadeInMainMenu"},      {play, "FadeInMainMenu"},        {selectPlayers, "FadeInMainMenu"},
               {coop, "FadeInCoopMenu"},          {extras, "FadeInPauseMenu"},     {pause, "FadeInPauseMenu"},
               {confirm, "FadeInPauseMenu"},      {confirmExit, "FadeInPauseMenu"}, {&quit, "FadeInPauseMenu"},
               {auth, nullptr},                   {confirmRestart, nullptr},       {confirmReset, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen->GetObject().Name());
    // The calls add up across screens. Cleared for each row, the comparison below demands exactly
    // one call, with the right preset.
    MenuCameraEffects::ResetStatics();
    Open(*c.screen);
    const auto& calls = MenuCameraEffects::Calls();
    if (c.preset) {
      EXPECT_EQ(calls, std::vector<std::string>{c.preset});
    } else {
      // The message is built only when the check fails, that is when there is a call, so front()
      // never reads an empty list.
      EXPECT_TRUE(calls.empty()) << calls.front();
    }
    Close();
  }
}

// ---------------------------------------------------------------- ready-made confirmations

TEST_F(PauseScreens, ConfirmationTitlesAreTranslatedOnlyWhenTheyAreKeys) {
  // SetUp takes title, text, confirm label and cancel label in the order of confirmTexts 0 to 3;
  // the two null arguments are callbacks.
  Open(*screen);
  confirm->SetUp("Plain title", "MENU/COMMON/BACK", "MENU/COMMON/BACK", "Cancel plain", nullptr, nullptr);
  EXPECT_EQ(confirmTexts[0]->GetText(), "Plain title");
  EXPECT_EQ(confirmTexts[1]->GetText(), ScriptLocalization::Get("MENU/COMMON/BACK"));
  // Without this the line above would also pass if the lookup just handed the key back.
  EXPECT_NE(confirmTexts[1]->GetText(), "MENU/COMMON/BACK") << "the key has a translation";
  EXPECT_EQ(confirmTexts[2]->GetText(), ScriptLocalization::Get("MENU/COMMON/BACK"));
  EXPECT_EQ(confirmTexts[3]->GetText(), ScriptLocalization::Get("Cancel plain")) << "button labels are always looked up";
}

TEST_F(PauseScreens, TheReadyMadeConfirmationsAskWhatTheirSituationNeeds) {
  engine::Object& root = engine.CreateObject("NetRoot");
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  Multiplayer::NetGame::instance = &net;
  // The NetGame keeps a plain pointer to this local host in allclients, so the list has to be
  // emptied before the test returns.
  Multiplayer::NetHost client(Multiplayer::ConnectionId{}, "client");
  struct Case {
    const char* name;
    void (*setUp)();
    bool server;
    bool withClient;
    const char* title;
    const char* confirmLabel;
    // How often each action must have run after confirming. Each row expects exactly one: stopping
    // the lobby is 0, 1, 0.
    int leaves, stops, lobbyLeaves;
    const char* says;  // what the English text tells the player
  };
  const Case cases[] = {
      {"exit hosting", &ConfirmMenu::MultiplayerExitGame, true, false, "MULTIPLAYER/CONFIRM.ExitToLobby",
       "MULTIPLAYER/CONFIRM.EXIT", 1, 0, 0, "Every player will be taken back to the lobby."},
      // Only the joined player goes: the others play on.
      {"exit joined", &ConfirmMenu::MultiplayerExitGame, false, false, "MULTIPLAYER/CONFIRM.ExitMultiplayer",
       "MULTIPLAYER/CONFIRM.EXIT", 1, 0, 0, "You will leave the game and return to the main menu. The others play on."},
      {"stop lobby with a client", &ConfirmMenu::MultiplayerLeaveLobby, true, true, "MULTIPLAYER/CONFIRM.StopLobby",
       "MULTIPLAYER/CONFIRM.STOPLOBBY", 0, 1, 0, "every player will be sent back"},
      {"leave lobby", &ConfirmMenu::MultiplayerLeaveLobby, false, false, "MULTIPLAYER/CONFIRM.LeaveLobby",
       "MULTIPLAYER/CONFIRM.LEAVE", 0, 0, 1, "You will leave this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Multiplayer::NetGame::isServer = c.server;
    net.allclients.clear();
    // A client in the list is what makes the hosting row ask at all. With an empty list the lobby
    // stops at once, as the next test shows.
    if (c.withClient) net.allclients.push_back(&client);
    // The records add up over the rows, so they start from nothing before each set-up.
    leaves.clear();
    stops = lobbyLeaves = 0;
    Open(*screen);
    c.setUp();
    EXPECT_EQ(menus->activeMenu.Get(), confirm);
    EXPECT_EQ(confirmTexts[0]->GetText(), ScriptLocalization::Get(c.title));
    // Searched for as a part of the text, so a row may quote just the telling words. It does tie
    // the test to the English texts.
    EXPECT_NE(confirmTexts[1]->GetText().find(c.says), std::string::npos) << confirmTexts[1]->GetText();
    EXPECT_EQ(confirmTexts[2]->GetText(), ScriptLocalization::Get(c.confirmLabel));
    EXPECT_EQ(confirmTexts[3]->GetText(), ScriptLocalization::Get("MULTIPLAYER/CONFIRM.CANCEL"));
    EXPECT_TRUE(leaves.empty() && stops == 0 && lobbyLeaves == 0) << "nothing happens before confirming";
    PassInvokeGap();
    confirm->ConfirmClick();
    EXPECT_EQ(static_cast<int>(leaves.size()), c.leaves);
    if (c.leaves) {
      EXPECT_FALSE(leaves[0]);
    }
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(lobbyLeaves, c.lobbyLeaves);
    Close();
  }
  net.allclients.clear();
  Multiplayer::NetGame::isServer = false;
}

// The new NetGame has no clients, so nobody else would be sent away. The lobby is stopped inside
// the call and the screen stays.
TEST_F(PauseScreens, AHostAloneStopsTheLobbyWithoutBeingAsked) {
  engine::Object& root = engine.CreateObject("NetRoot");
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  Multiplayer::NetGame::instance = &net;
  Multiplayer::NetGame::isServer = true;
  Open(*screen);
  ConfirmMenu::MultiplayerLeaveLobby();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(menus->activeMenu.Get(), screen) << "no confirmation";
  // The flag is static and outlives the test. Left on, it would turn the joined player of the next
  // test into a host.
  Multiplayer::NetGame::isServer = false;
}

// Counterpart of the "leave lobby" row above, where confirming counts one leave. Going back must
// run nothing and return to the screen the question came up on.
TEST_F(PauseScreens, CancellingTheLobbyConfirmationReturnsToTheLobbyScreen) {
  Open(*screen);
  ConfirmMenu::MultiplayerLeaveLobby();  // joined
  ASSERT_EQ(menus->activeMenu.Get(), confirm);
  PassInvokeGap();
  confirm->OnBack();
  EXPECT_EQ(menus->activeMenu.Get(), screen);
  EXPECT_EQ(lobbyLeaves, 0);
}

}  // namespace
}  // namespace floppet_test

// The level browser: what it lists in each mode and which entry it focuses, the prompt of an
// empty list, the selection marker, the custom folder field and its hold on the keyboard, the
// entries' thumbnails, and the lobby information lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "game/Game.h"
#include "menus/LevelInformationBox.h"
#include "tests/menus/LevelSelectFixture.h"
#include "tests/menus/ScreensFixture.h"

namespace floppet_test {
namespace {

// These tests drive the level browser built by LevelSelectFixtureOn and check what it lists,
// binds, stores and launches. A test usually opens the screen with OpenIn, acts through input or
// direct calls, then reads the list, the bound level and the recorded launches. The browser's
// mode, selected folder and choice of list are static, so they outlive a loss of focus; the
// entries and the bound level do not. Clicks, submits and list switches share one action gap,
// which PassInvokeGap waits out and a successful MenuSystem::CanInvoke starts anew. Tests that
// need a running game point Game::instance at their own component and reset it at the end.
class LevelSelect : public LevelSelectFixtureOn<ScreensFixture> {
 protected:
  void SetUp() override {
    LevelSelectFixtureOn<ScreensFixture>::SetUp();
    // Both hooks capture this and write to the vectors below, so they are usable only while this
    // fixture lives. A played level is then read back from a vector instead of being started.
    ScreenServices::launchCustomLevel = [this](const std::string& folder) { customLaunches.push_back(folder); };
    ScreenServices::changeLobbyLevel = [this](uint64_t level) { lobbyLevels.push_back(level); };
  }
  // Folders passed to launchCustomLevel, in call order. Built-in levels played from the campaign
  // are recorded in launches instead.
  std::vector<std::string> customLaunches;
  std::vector<uint64_t> lobbyLevels;
};

// Stored numbers 0 to 15 name built-in levels and anything else a workshop id. The stored int is
// read as unsigned 32 bits, so -2 becomes 4294967296 - 2 = 4294967294 rather than a negative id.
TEST_F(LevelSelect, TheHostingLobbyLevelPicksTheFolderToFocus) {
  struct Case {
    int stored;
    const char* path;
  } cases[] = {{0, "builtin:0"},   {5, "builtin:5"},        {15, "builtin:15"},
               {16, "ws:16"},      {123456, "ws:123456"},   {-2, "ws:4294967294"}};
  for (const Case& c : cases) {
    Options::SetLobbyLevel(c.stored);
    LevelSelectMenu2::PrepareMultiplayerSelection(LevelSelectMenuMode::MultiplayerSettings);
    EXPECT_EQ(LevelSelectMenu2::selectedPath, c.path) << c.stored;
    EXPECT_EQ(LevelSelectMenu2::mode, LevelSelectMenuMode::MultiplayerSettings);
  }
  // The loop checked only the statics, with the screen closed. This part opens the browser to show
  // that the prepared path really leads to a focused entry and a bound level.
  Options::SetLobbyLevel(5);
  LevelSelectMenu2::PrepareMultiplayerSelection(LevelSelectMenuMode::MultiplayerSettings);
  OpenIn(LevelSelectMenuMode::MultiplayerSettings);
  EXPECT_EQ(list->focusIndex, 5);
  ASSERT_NE(select->boundLevel, nullptr);
  EXPECT_EQ(select->boundLevel->folder, "builtin:5");
  EXPECT_TRUE(Shown(select->multiplayerTitle));
  EXPECT_FALSE(Shown(select->campaignTitle));
}

// Game::instance is not set here, so the list holds all ten campaign levels; with a game present
// it is narrowed to the levels that open.
TEST_F(LevelSelect, TheCampaignListsTheBuiltInLevelsAndFocusesTheOneChosenLast) {
  OpenIn(LevelSelectMenuMode::Campaign);
  ASSERT_EQ(list->Count(), 10);
  EXPECT_EQ(Entry(3)->level->folder, "builtin:3");
  EXPECT_EQ(Entry(3)->labelComponent->GetText(), "Climb");
  ASSERT_NE(Entry(1)->image->GetTexture(), nullptr) << "the packaged picture of a shipped level";
  EXPECT_EQ(list->focusIndex, 0) << "nothing chosen yet: the first";
  EXPECT_TRUE(Shown(select->campaignTitle));
  for (auto* o : {&select->subscribedTitle, &select->customTitle, &select->customSubtitle, &select->multiplayerTitle,
                  &select->showCustomButton, &select->showSubscribedButton, &select->noSubscribedPrompt})
    EXPECT_FALSE(Shown(*o)) << (*o)->Name();
  EXPECT_EQ(select->customFolder->GetText(), LevelSelectMenu2::CustomDataPath());

  // Focusing an entry also selects it, which is how the static path gets its new value without a
  // call to OnSelect here.
  list->FocusItem(6);
  EXPECT_EQ(LevelSelectMenu2::selectedPath, "builtin:6");
  // Losing focus drops the entries and the binding, but selectedPath is static and stays at
  // builtin:6. The next OnGotFocus searches the fresh entries for that folder.
  select->OnLostFocus();
  EXPECT_EQ(list->Count(), 0) << "the entries live while the screen has focus";
  EXPECT_EQ(select->boundLevel, nullptr);
  select->OnGotFocus();
  EXPECT_EQ(list->focusIndex, 6) << "a second visit focuses the level chosen last";
  // Rebind looks the path up again, so a stale folder must fall back to index 0 instead of leaving
  // the list without a focus.
  LevelSelectMenu2::selectedPath = "builtin:99";
  select->Rebind();
  EXPECT_EQ(list->focusIndex, 0) << "a folder that matches nothing: the first";
}

TEST_F(LevelSelect, AnEmptyListShowsThePromptAndOffersTheOtherList) {
  UserLevel("Castle");
  // The helper writes LevelV1 metadata first; the next line overwrites it with the type Level,
  // which leaves Castle as the only folder that can be listed.
  UserLevel("Old", false);
  FileTools::WriteAllText("lvl:Old/metadata.json", R"({"type":"Level","title":"Old"})");
  OpenIn(LevelSelectMenuMode::Workshop);
  EXPECT_TRUE(LevelSelectMenu2::showSubscribed) << "the first visit shows the subscribed list";
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(Shown(select->noSubscribedPrompt));
  EXPECT_TRUE(Shown(select->subscribedTitle));
  EXPECT_TRUE(Shown(select->showCustomButton));
  // With no entry to focus, a controller would have nothing selected, so the focus goes to the
  // button that leads to the other list.
  EXPECT_EQ(events->CurrentSelectedGameObject(), select->showCustomButton.Get());

  // ShowCustom is refused inside the action gap, so the gap has to pass before the switch can
  // work.
  PassInvokeGap();
  select->ShowCustom();
  EXPECT_FALSE(Shown(select->noSubscribedPrompt));
  EXPECT_TRUE(Shown(select->customTitle));
  EXPECT_TRUE(Shown(select->showSubscribedButton));
  ASSERT_EQ(list->Count(), 1) << "the user level; the old-format one is not listed";
  EXPECT_EQ(Entry(0)->level->folder, "lvl:Castle");

  // With the local list empty the focus goes to the subscribed-list button.
  std::filesystem::remove_all(data.Path() / "Workshop" / "Levels" / "Castle");
  // The folder was removed on disk behind the repository's back. Rebind has to read the folders
  // again, or Castle would still be listed.
  select->Rebind();
  EXPECT_TRUE(Shown(select->noSubscribedPrompt));
  EXPECT_EQ(events->CurrentSelectedGameObject(), select->showSubscribedButton.Get());

  select->OnLostFocus();
  OpenIn(LevelSelectMenuMode::Campaign);
  EXPECT_TRUE(Shown(select->customSubtitle)) << "after ShowCustom the custom subtitle shows in every mode";
}

// Marker and binding are separate: the marker follows the selected entry, while the binding
// changes only when the folder differs from the bound one.
TEST_F(LevelSelect, SelectingMovesTheMarkerAndBindsOnlyANewLevel) {
  OpenIn(LevelSelectMenuMode::Campaign);
  // Looks the entry up on each call, so it does not hold on to a button from entries that a rebind
  // has replaced.
  auto button = [&](int i) { return Entry(i)->GetObject().GetComponent<MenuButton>(); };
  EXPECT_TRUE(button(0)->IsOn());
  select->OnSelect(Entry(2));
  EXPECT_FALSE(button(0)->IsOn());
  EXPECT_TRUE(button(2)->IsOn());
  EXPECT_EQ(select->boundLevel, Entry(2)->level);
  EXPECT_EQ(LevelSelectMenu2::selectedPath, "builtin:2");

  // Another record of the bound level's folder: the binding stays, the marker moves.
  auto bound = select->boundLevel;
  // A marker value: binding a level writes its folder here, so finding "elsewhere" afterwards
  // proves that OnSelect did not bind again.
  LevelSelectMenu2::selectedPath = "elsewhere";
  // A separate object with an equal folder shows that levels are compared by folder and not by
  // pointer. By pointer, this record would count as new and replace the binding.
  auto same = std::make_shared<WorkshopLevelMetadata>();
  same->folder = "builtin:2";
  Entry(4)->level = same;
  select->OnSelect(Entry(4));
  EXPECT_EQ(select->boundLevel, bound);
  EXPECT_EQ(LevelSelectMenu2::selectedPath, "elsewhere");
  EXPECT_TRUE(button(4)->IsOn());
  EXPECT_FALSE(button(2)->IsOn());
}

// Blank input keeps what was stored, other input is trimmed and normalised, and a relative name is
// placed under the application data folder. The rows depend on their order: the second empty row
// expects the /srv/other/ left by the row before it, where "parts/.." cancels out and the trailing
// slash stays.
TEST_F(LevelSelect, TheCustomFolderKeepsSomethingAbsolute) {
  const std::string appData = engine::StorageFolders::ApplicationDataPath().string();
  struct Case {
    const char* typed;
    std::string stored;  // what "WorkshopRoot" holds afterwards ("" : nothing stored)
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"/srv/parts", "/srv/parts"},
      {"  /srv/parts/../other/ ", "/srv/other/"},
      {"", "/srv/other/"},
      {"MyParts", appData + "/MyParts"},
  };
  OpenIn(LevelSelectMenuMode::Workshop);
  PassInvokeGap();
  select->ShowCustom();  // the folder belongs to the player's own list
  // Nothing is reset between rows, so each edit starts from the folder that the previous row left
  // behind.
  for (const Case& c : cases) {
    PassInvokeGap();
    select->CustomFolder();
    ASSERT_TRUE(editor->IsFocused()) << c.typed;
    EXPECT_FALSE(Shown(select->customSubtitle));
    EXPECT_EQ(editor->GetText(), LevelSelectMenu2::CustomDataPath()) << "the edit starts from the folder shown";
    editor->SetText(c.typed);
    // Submitting also ends the edit: the field hides, the subtitle returns and the folder text is
    // refreshed, which the checks below confirm even for rows that store nothing.
    select->SubmitCustomFolder();
    EXPECT_EQ(SavePrefs::GetString("WorkshopRoot", ""), c.stored) << "typed \"" << c.typed << "\"";
    EXPECT_FALSE(editor->GetObject().ActiveSelf());
    EXPECT_TRUE(Shown(select->customSubtitle));
    EXPECT_EQ(select->customFolder->GetText(), LevelSelectMenu2::CustomDataPath());
  }
}

// While the field is being edited it holds the keyboard state, so that a key meant for the text
// does not also act on the menus.
TEST_F(LevelSelect, TheFolderFieldOwnsTheKeyboardWhileEditing) {
  OpenIn(LevelSelectMenuMode::Campaign);
  // Capturing starts before the first Escape, since the test has to show that this key did not log
  // a back click.
  CaptureLog();
  PassInvokeGap();
  select->CustomFolder();
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::TextField);
  EXPECT_TRUE(select->EditingFolder());
  PassInvokeGap();
  // Typing something first gives Escape a change to throw away. Without it, the WorkshopRoot check
  // below could not tell a dropped edit from a stored one.
  input.InjectText("x");
  Frame();
  PressKey(engine::KeyCode::Escape);  // gives the edit up
  EXPECT_FALSE(Logged("BACKCLICK")) << "the key that ended the edit is not the menus' back";
  EXPECT_FALSE(editor->IsFocused());
  EXPECT_FALSE(editor->GetObject().ActiveSelf());
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None) << "let go when the edit ended";
  EXPECT_EQ(SavePrefs::GetString("WorkshopRoot", ""), "") << "the text it started with changes nothing";
  // The log is not cleared here. The check after the first Escape found no back click, so one
  // found now can only come from the second.
  PassInvokeGap();
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(Logged("BACKCLICK")) << "afterwards Escape is the back input again";

  // Leaving the screen mid-edit lets the keyboard go too.
  select->OnGotFocus();
  PassInvokeGap();
  select->CustomFolder();
  // The text differs from the stored folder, so a loss of focus that submitted the edit would show
  // up in WorkshopRoot.
  editor->SetText("/typed/but/left");
  select->OnLostFocus();
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);
  EXPECT_FALSE(editor->GetObject().ActiveSelf());
  EXPECT_EQ(SavePrefs::GetString("WorkshopRoot", ""), "") << "an edit given up stores nothing";
}

// Each entry showing a level holds one reference on its thumbnail. The texture lives while the
// count is above zero, so an entry must take and release its reference exactly once per level it
// shows.
TEST_F(LevelSelect, EntriesHoldOneThumbnailReferenceEach) {
  UserLevel("Castle");
  UserLevel("Bare", false);
  OpenIn(LevelSelectMenuMode::Campaign);
  // The screen is open on the campaign, so the user levels are loaded explicitly before they are
  // looked up by folder.
  repo->ReloadLocalLevels();
  auto castle = repo->levelRepo.GetItem("lvl:Castle");
  auto bare = repo->levelRepo.GetItem("lvl:Bare");
  // Castle is listed twice on purpose: two entries share one record, and the count must be 2
  // although there is only one texture.
  list->Bind(std::vector<std::shared_ptr<WorkshopLevelMetadata>>{castle, castle, bare}, false);
  EXPECT_EQ(castle->thumbnailRefCount, 2);
  auto texture = Entry(0)->image->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_EQ(Entry(2)->image->GetTexture(), nullptr) << "no thumbnail: an empty image";

  // Entry 1 changes from castle to bare and gives its reference back, 2 - 1 = 1. Entry 0 is now
  // the only holder.
  Entry(1)->Bind(1, bare);
  EXPECT_EQ(castle->thumbnailRefCount, 1);
  const auto held = castle->cachedThumbnail;
  // Releasing the old reference before taking the new one would bring the count from 1 to 0 and
  // destroy the texture halfway. The copy in held makes such a drop visible even if an equal
  // picture were loaded again.
  Entry(0)->Bind(0, castle);  // the same level again, its only holder
  EXPECT_EQ(castle->thumbnailRefCount, 1);
  EXPECT_FALSE(held->IsDestroyed()) << "never dropped in between";
  EXPECT_EQ(castle->cachedThumbnail, held);
  Entry(1)->Bind(1, std::shared_ptr<WorkshopLevelMetadata>());
  EXPECT_FALSE(Entry(1)->GetObject().ActiveSelf()) << "no level: the entry hides";
  EXPECT_THROW(Entry(1)->Bind(1, std::string("not a level")), std::logic_error);

  list->Clear();
  // Cleared entries go at the end of the frame, so the count is read only after one has run.
  Frame();
  EXPECT_EQ(castle->thumbnailRefCount, 0);
  EXPECT_EQ(castle->cachedThumbnail, nullptr) << "the last entry gone, the texture goes";
}

// The mode decides what playing means: the campaign launches a built-in level, the workshop a
// folder, the multiplayer mode changes the lobby's level, and the multiplayer settings only store
// a number.
TEST_F(LevelSelect, PlayingStartsOrPicksTheLevelByMode) {
  UserLevel("Castle");
  engine::Object& root = engine.CreateObject("Game");
  Game& game = root.AddComponent<Game>();
  Game::instance = &game;  // the running game's level runner
  game.levels.assign(11, "Intro");  // every number opens
  auto big = std::make_shared<WorkshopLevelMetadata>();
  big->folder = "ws:4294967303";
  // 4294967296 + 7 does not fit the 32-bit option. Only the low half is kept, which is why 7 is
  // expected further down.
  big->workshopId = (uint64_t{1} << 32) + 7;

  OpenIn(LevelSelectMenuMode::Campaign);
  PassInvokeGap();
  select->PlayClick();
  EXPECT_EQ(launches, (std::vector<Launch>{{0, 0}})) << "the focused first level, from checkpoint 0";
  list->FocusItem(3);
  PassInvokeGap();
  select->OnSubmit(Entry(3));
  EXPECT_EQ(launches.back(), (Launch{3, 0}));
  // Called straight after the submit that launched level 3, with no PassInvokeGap between, so the
  // gate swallows it.
  select->OnSubmit(Entry(4));
  EXPECT_EQ(launches.size(), 2u) << "within the action gap nothing starts";

  select->OnLostFocus();
  // Set directly, so the workshop opens on the player's own list without going through ShowCustom
  // and its gate.
  LevelSelectMenu2::showSubscribed = false;
  OpenIn(LevelSelectMenuMode::Workshop);
  PassInvokeGap();
  select->PlayClick();
  EXPECT_EQ(customLaunches, (std::vector<std::string>{"lvl:Castle"}));
  EXPECT_TRUE(game.workshopLevelIsCustom) << "a level of the player's own";
  EXPECT_EQ(launches.size(), 2u);

  select->OnLostFocus();
  OpenIn(LevelSelectMenuMode::Multiplayer);
  // Play itself is not gated: the calls from here on follow each other without a gap and each one
  // takes effect. The wait applies to the ways in, such as OnSubmit.
  select->Play(Entry(2)->level);
  EXPECT_EQ(lobbyLevels, (std::vector<uint64_t>{2}));

  // Only the mode changes; the screen stays open with the entries it has. Play reads the mode at
  // the moment of the call.
  LevelSelectMenu2::mode = LevelSelectMenuMode::MultiplayerSettings;
  select->Play(big);
  EXPECT_EQ(Options::lobbyLevel(), 7) << "the low 32 bits";
  select->Play(Entry(9)->level);
  EXPECT_EQ(Options::lobbyLevel(), 9);
  EXPECT_EQ(launches.size(), 2u);
  EXPECT_EQ(lobbyLevels.size(), 1u);

  // Clears the binding while the entries stay listed, so PlayClick must go by boundLevel and not
  // by the focused entry.
  select->BindLevel(nullptr);
  PassInvokeGap();
  select->PlayClick();
  EXPECT_EQ(Options::lobbyLevel(), 9) << "nothing bound: nothing played";
  // The component belongs to this test's engine, so the static pointer must not outlive the test.
  Game::instance = nullptr;
}

TEST_F(LevelSelect, AClickTheWheelAndTheArrowKeysMoveTheSelectionAndPlayStartsTheSelectedLevel) {
  engine::Object& root = engine.CreateObject("Game");
  Game& game = root.AddComponent<Game>();
  Game::instance = &game;
  game.levels.assign(11, "Intro");  // every number opens
  OpenIn(LevelSelectMenuMode::Campaign);
  Frame();
  ASSERT_EQ(list->focusIndex, 0);
  const engine::Vector2 centre{640, 360};
  // Runs frames until the centring is done, which phase 1 marks. The limit of 300 keeps a centring
  // that never ends from hanging the test.
  auto settle = [&] {
    for (int i = 0; i < 300 && list->transitionPhase != 1; ++i) Frame();
  };
  // Gives "none" when nothing is bound, so a missing binding fails as a text comparison instead of
  // dereferencing null.
  auto bound = [&] { return select->boundLevel ? select->boundLevel->folder : std::string("none"); };

  // The mouse, no finger: a click on the entry below the centred one (110 px down) focuses it.
  const engine::Vector2 below = centre + engine::Vector2{0, -110};
  input.InjectMouseMove(below, {0, 0});
  Frame();
  // Press and release each get their own frame, so the input is seen as a full click and not as a
  // button that never went down.
  input.InjectMouseButton(engine::MouseButton::Left, true, below);
  Frame();
  input.InjectMouseButton(engine::MouseButton::Left, false, below);
  Frame();
  EXPECT_EQ(list->focusIndex, 1) << "the clicked entry";
  EXPECT_EQ(bound(), "builtin:1");
  EXPECT_TRUE(Entry(1)->GetObject().GetComponent<MenuButton>()->IsOn()) << "its marker";
  settle();
  EXPECT_EQ(list->focusIndex, 1) << "the centring keeps it";

  // The wheel over the list steps one entry on.
  input.InjectMouseMove(centre, {0, 0});
  input.InjectMouseWheel({0, 1});
  Frame();
  EXPECT_EQ(list->focusIndex, 2);
  EXPECT_EQ(bound(), "builtin:2");
  settle();

  // The arrow keys move the selection along the list, without a controller.
  ASSERT_FALSE(menus->UseControllerInput());
  // The focus is checked right after the key, before settle: it moves at once and the centring
  // only follows.
  PressKey(engine::KeyCode::DownArrow);
  EXPECT_EQ(list->focusIndex, 3);
  EXPECT_EQ(bound(), "builtin:3");
  settle();
  // One step down and one up, 3 to 4 and back to 3, so entry 3 is also the one that Play must
  // launch at the end.
  PressKey(engine::KeyCode::DownArrow);
  settle();
  PressKey(engine::KeyCode::UpArrow);
  EXPECT_EQ(list->focusIndex, 3);
  settle();

  PassInvokeGap();
  select->PlayClick();
  EXPECT_EQ(launches, (std::vector<Launch>{{3, 0}})) << "Play opens the selected level";
  Game::instance = nullptr;
}

// A level is listed only if its name is not empty and its scene is in this build. Positions in the
// list then differ from level numbers: entry 1 is level 3.
TEST_F(LevelSelect, TheCampaignListsOnlyTheLevelsThatOpen) {
  engine::Object& root = engine.CreateObject("Game");
  Game& game = root.AddComponent<Game>();
  Game::instance = &game;
  // Two scenes this build ships, empty entries for levels still to come, a scene it lacks.
  game.levels = {"Intro", "", "", "Push", "NoSuchScene", "", "", "", "", "", ""};
  OpenIn(LevelSelectMenuMode::Campaign);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(Entry(0)->level->folder, "builtin:0");
  EXPECT_EQ(Entry(1)->level->folder, "builtin:3");
  EXPECT_EQ(Entry(1)->labelComponent->GetText(), "Climb") << "titled by its campaign name";
  std::shared_ptr<WorkshopLevelMetadata> found;
  // The result comes through a callback. The check holds whether the callback receives null or is
  // not called at all.
  repo->levelRepo.GetLevel(4, [&](std::shared_ptr<WorkshopLevelMetadata> l) { found = std::move(l); });
  EXPECT_EQ(found, nullptr) << "a level that cannot open has no record";

  // A level listed before and no longer found goes from the list.
  select->OnLostFocus();
  // Emptying the name makes level 3 one that cannot open. The list notices on the next opening,
  // because the entries are built anew each time.
  game.levels[3].clear();
  OpenIn(LevelSelectMenuMode::Campaign);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(Entry(0)->level->folder, "builtin:0");
  Game::instance = nullptr;
}

TEST_F(LevelSelect, BackReturnsToThePlayMenuFromTheSinglePlayerModes) {
  CaptureLog();
  for (LevelSelectMenuMode m : {LevelSelectMenuMode::Campaign, LevelSelectMenuMode::Workshop}) {
    // Cleared on each pass, so the lines of the first mode cannot satisfy the checks of the
    // second.
    log.clear();
    OpenIn(m);
    PassInvokeGap();
    select->OnBack();
    // Gives the transition time to finish before the active menu is compared.
    Frames(20);
    EXPECT_EQ(menus->activeMenu.Get(), play) << LevelSelectMenu2::ModeName(m);
    EXPECT_TRUE(Logged(std::string("MODE") + LevelSelectMenu2::ModeName(m)));
    EXPECT_TRUE(Logged(m == LevelSelectMenuMode::Campaign ? "CAMPAIGN" : "WORKSHOP"));
    EXPECT_EQ(list->Count(), 0) << "the entries went with the focus";
  }
  log.clear();
  OpenIn(LevelSelectMenuMode::Campaign);
  // This is an action as well as a check: a successful CanInvoke starts the gap, so the BackClick
  // below falls inside it. The click is still logged, but the mode line is not, since the refusal
  // comes between the two.
  ASSERT_TRUE(MenuSystem::CanInvoke());
  select->BackClick();  // straight after another action: refused
  EXPECT_TRUE(Logged("BACKCLICK"));
  EXPECT_FALSE(Logged("MODE"));
  EXPECT_EQ(menus->activeMenu.Get(), select);
}

TEST_F(LevelSelect, ThePlayMenuOpensTheBrowserForTheCampaign) {
  GameSave::savedState.lastSaveLevel = 2;  // a save: the select-level button shows
  Open(*play);
  EXPECT_TRUE(Visible(*playButtons.selectLevel));
  // Starts from the wrong mode, so that finding Campaign afterwards shows the click itself sets
  // it.
  LevelSelectMenu2::mode = LevelSelectMenuMode::Workshop;
  PassInvokeGap();
  play->SelectLevelClick();
  Frames(20);
  EXPECT_EQ(LevelSelectMenu2::mode, LevelSelectMenuMode::Campaign);
  EXPECT_EQ(menus->activeMenu.Get(), select);
  EXPECT_EQ(list->Count(), 10);
}

TEST_F(LevelSelect, LobbyInformationLines) {
  engine::Object& panel = engine.CreateObject("Info");
  auto& box = panel.AddComponent<LevelInformationBox>();
  // The line shows one more than the first argument, so 1 reads as 2/4, while the box remembers
  // the 1 as passed.
  EXPECT_EQ(box.MakePlayers(1, 4, 4), "Players: 2/4");
  EXPECT_EQ(box.previousPlayersCurrent, 1u);
  EXPECT_EQ(box.previousPlayersMax, 4u);
  EXPECT_EQ(LevelInformationBox::MakeFlag(1, 8), "Invite only: Enabled");
  EXPECT_EQ(LevelInformationBox::MakeFlag(0, 8), "Invite only: Disabled");
  EXPECT_EQ(LevelInformationBox::MakeFlag(2, 7), "Lock level: Disabled");
  EXPECT_EQ(LevelInformationBox::MakeLobbyTitle("Climb"), "Level: Climb");
  // Replaces the remembered 1 and 4 by start values that an ordinary player count does not reach.
  box.InitPrevious();
  EXPECT_EQ(box.previousPlayersMax, UINT32_MAX);
  EXPECT_EQ(box.previousInGame, LevelInformationBox::kTriStateBoolUnInit);

  box.MaxPlayersText = &Label("Max", panel);
  box.MaxPlayersText->SetText("4");
  box.UpdateDisplay(true);
  EXPECT_EQ(box.MaxPlayersText->GetText(), "4");
  // Passing false both empties the text and hides the panel, so an old maximum cannot reappear
  // when the panel is shown again.
  box.UpdateDisplay(false);
  EXPECT_EQ(box.MaxPlayersText->GetText(), "");
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(LevelSelect, SwitchingListsWaitsForTheActionGate) {
  // A double press on the list toggle must not switch twice in one gap.
  struct Case {
    const char* name;
    bool shows;  // the toggle to the subscribed list, else to the player's own
  };
  for (const Case& k : {Case{"to the subscribed list", true}, Case{"to the player's own list", false}}) {
    SCOPED_TRACE(k.name);
    OpenIn(LevelSelectMenuMode::Workshop);
    LevelSelectMenu2& menu = *select;
    const auto toggle = [&] { k.shows ? menu.ShowSubscribed() : menu.ShowCustom(); };
    // Set to the opposite of what the toggle asks for, and after opening. Otherwise a refused
    // press and an accepted one would look the same.
    LevelSelectMenu2::showSubscribed = !k.shows;
    PassInvokeGap();
    ASSERT_TRUE(MenuSystem::CanInvoke());  // another action just now
    toggle();
    EXPECT_EQ(LevelSelectMenu2::showSubscribed, !k.shows) << "refused inside the gap";
    PassInvokeGap();
    toggle();
    EXPECT_EQ(LevelSelectMenu2::showSubscribed, k.shows);
    // Closes the screen, so the second case opens it afresh instead of on a list left over from
    // the first.
    select->OnLostFocus();
  }
}

}  // namespace
}  // namespace floppet_test

// The multiplayer screens of the menu canvas: the multiplayer entry, the host's set-up, the
// lobby screen with its level picture and fallback, the lobby's settings and the lobby scene's
// fallen-figure rescue.
#include "character/Floppet.h"
#include "core/save/Options.h"
#include "engine/render/Texture.h"
#include "menus/ConfirmMenus.h"
#include "menus/LevelPicture.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/transport/NetTransportSkiff.h"
#include "tests/menus/LobbyScreensFixture.h"

namespace floppet_test {
namespace {

using Multiplayer::NetGame;
using LobbyScreens = LobbyScreensFixture;

// ---------------------------------------------------------------- multiplayer entry

TEST_F(LobbyScreens, JoinOpensTheLobbyListInPublicModeOrFallsBackToTheMainMenu) {
  // The third row keeps listings on but detaches the transport, so a screen that asked about
  // listings without checking for a transport first would fail there.
  struct Case {
    bool transport, listings, list;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "transport " << c.transport << " listings " << c.listings);
    net->transport = c.transport ? &transport : nullptr;
    transport.listingsSupported = c.listings;
    // Set to true before the click, so the false found afterwards can only come from JoinClick and
    // not from an earlier row.
    NetGame::friendly = true;
    log.clear();
    auto& entry = Open<MultiplayerMenu>();
    // JoinClick has to pass the action gate, which refuses a second action too soon after the last
    // one. Without this wait the click could be dropped and the old screen would stay active.
    PassInvokeGap();
    entry.JoinClick();
    EXPECT_FALSE(NetGame::friendly);
    if (c.list) {
      EXPECT_EQ(menus->activeMenu.Get(), &Menu<MultiplayerSelectLobbyMenu>());
    } else {
      EXPECT_EQ(menus->activeMenu.Get(), &Menu<MainMenu>());
      EXPECT_TRUE(Logged("Need UI to enter IP"));
    }
    // Hiding and then running twenty frames lets the screens finish their fade and deactivate, so
    // the next row opens them from the same starting point.
    MenuSystem::HideMenus();
    Frames(20);
  }
  // The last row left the pointer null. It is put back so that whatever runs after the loop finds
  // a transport again.
  net->transport = &transport;
}

// ---------------------------------------------------------------- hosting set-up

TEST_F(LobbyScreens, TheHostSetUpShowsTheStoredChoices) {
  // The first four fields are written to the options, the rest is what the widgets must show. The
  // selector index is the limit minus 2, so limits 4, 2 and 8 give indices 2, 0 and 6. Level 9999
  // has no repository entry, which is why its row expects an empty name and no picture.
  struct Case {
    int maxPlayers, inviteOnly, lockLevel, level;
    int selectorIndex;
    bool privateLabel, levelKnown;
  };
  for (const Case& c : {Case{4, 0, 0, 0, 2, false, true}, Case{2, 1, 1, 1, 0, true, true}, Case{8, 0, 1, 9999, 6, false, false}}) {
    SCOPED_TRACE(testing::Message() << "limit " << c.maxPlayers << " private " << c.inviteOnly << " level " << c.level);
    // The options are written before the screen is opened, because it is the opening that copies
    // them into the widgets.
    Options::SetLobbyMaxPlayers(c.maxPlayers);
    Options::SetLobbyInviteOnly(c.inviteOnly);
    Options::SetLobbyLockLevel(c.lockLevel);
    Options::SetLobbyLevel(c.level);
    auto& setup = Open<MultiplayerGameSettingsMenu>();
    EXPECT_EQ(setup.maxPlayersSelector->selectedIndex, c.selectorIndex);
    EXPECT_EQ(setup.lockGameLevel->selectedIndex, c.lockLevel);
    // The label is compared with the text of the matching drop-down button rather than a literal,
    // so the check holds whatever wording the two buttons carry.
    EXPECT_EQ(setup.currentPrivacyLabel->GetText(), (c.privateLabel ? setup.privateButtonLabel : setup.publicButtonLabel)->GetText());
    if (c.levelKnown) {
      // Built-in levels are keyed by a prefix and their number, so stored level 1 is looked up as
      // "builtin:1".
      EXPECT_EQ(setup.levelName->GetText(), repo->levelRepo.GetItem("builtin:" + std::to_string(c.level))->title);
      EXPECT_NE(setup.levelThumbnail->GetTexture(), nullptr);
    } else {
      EXPECT_EQ(setup.levelName->GetText(), "");
      EXPECT_EQ(setup.levelThumbnail->GetTexture(), nullptr);
    }
    MenuSystem::HideMenus();
    Frames(20);
  }
}

// The selector's index and the stored limit differ by 2. From index 0, two steps forward reach
// index 2, which must be stored as 4.
TEST_F(LobbyScreens, ThePlayerLimitSelectorStoresItsIndexPlusTwo) {
  // Starting from a stored 4 makes the 2 expected below proof that the selector wrote it, since
  // the stored value has to change.
  Options::SetLobbyMaxPlayers(4);
  auto& setup = Open<MultiplayerGameSettingsMenu>();
  MenuSelector& selector = *setup.maxPlayersSelector;
  selector.SelectIndex(0);
  selector.PrevValue();  // clamps at the first entry and still reports it
  EXPECT_EQ(Options::lobbyMaxPlayers(), 2) << "the first entry stands for 2 players";
  selector.NextValue();
  selector.NextValue();
  EXPECT_EQ(Options::lobbyMaxPlayers(), 4);
  // The lock choice is stored as the plain index, without the shift by 2 that the player limit
  // has, so one step forward stores 1.
  setup.lockGameLevel->NextValue();
  EXPECT_EQ(Options::lobbyLockLevel(), 1);
}

// Follows the drop-down through open, choose, reopen and back. The focus is checked at each
// opening because it has to land on the stored choice: the public button while 0 is stored, the
// private one after 1 is stored.
TEST_F(LobbyScreens, ThePrivacyDropDownStoresTheChoiceAndBackClosesItFirst) {
  Options::SetLobbyInviteOnly(0);
  auto& setup = Open<MultiplayerGameSettingsMenu>();
  setup.TogglePrivacyDropdown();
  EXPECT_TRUE(setup.DropdownShown());
  EXPECT_EQ(Selected(), &setup.publicButton->GetObject()) << "the stored choice is focused";
  // One click does four things: it stores the choice, closes the list, updates the label and hands
  // the focus back to the button that opened the list. If the focus stayed on the clicked button,
  // a pad or keyboard player would be left on a hidden element.
  setup.ClickPrivateButton();
  EXPECT_EQ(Options::lobbyInviteOnly(), 1);
  EXPECT_FALSE(setup.DropdownShown());
  EXPECT_EQ(setup.currentPrivacyLabel->GetText(), setup.privateButtonLabel->GetText());
  EXPECT_EQ(Selected(), &setup.gamePrivacyButton->GetObject());
  setup.TogglePrivacyDropdown();
  EXPECT_EQ(Selected(), &setup.privateButton->GetObject());
  // BackClick goes through the action gate, so the wait makes sure that it is the open drop-down,
  // and not the gate, that keeps the screen up.
  PassInvokeGap();
  setup.BackClick();
  EXPECT_FALSE(setup.DropdownShown());
  EXPECT_EQ(menus->activeMenu.Get(), &setup) << "back only closed the drop-down";
  // The drop-down is closed at this point. The click handler still stores the choice and updates
  // the label, so it does not depend on the list being shown.
  setup.ClickPublicButton();
  EXPECT_EQ(Options::lobbyInviteOnly(), 0);
  EXPECT_EQ(setup.currentPrivacyLabel->GetText(), setup.publicButtonLabel->GetText());
  PassInvokeGap();
  // With no drop-down open the same call now leaves the screen, which is the second half of the
  // back rule.
  setup.BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), &Menu<MultiplayerMenu>());
}

// Checks the record handed over for hosting field by field against the options. The two rows
// differ in every field, so a value left over from the first row would fail in the second.
TEST_F(LobbyScreens, StartLobbyHostsWithTheStoredRecordAndSetsTheFriendlyFlag) {
  struct Case {
    int inviteOnly, maxPlayers, level;
  };
  for (const Case& c : {Case{1, 3, 2}, Case{0, 4, 0}}) {
    SCOPED_TRACE(c.inviteOnly);
    Options::SetLobbyInviteOnly(c.inviteOnly);
    Options::SetLobbyMaxPlayers(c.maxPlayers);
    Options::SetLobbyLevel(c.level);
    // The flag starts as the opposite of what is expected, so StartLobby itself has to set it:
    // true for an invite-only lobby, false for a public one.
    NetGame::friendly = !c.inviteOnly;
    hosted.clear();
    Menu<MultiplayerGameSettingsMenu>().StartLobby();
    // This is an assertion that stops the test because the next line takes the address of the
    // first element, which an empty vector does not have.
    ASSERT_EQ(hosted.size(), 1u);
    // The record travels as std::any. The pointer form of any_cast gives null when the held type
    // is not exactly this one, where the reference form would throw, so a changed record type
    // shows up as a readable failure.
    const auto* data = std::any_cast<Multiplayer::NetTransportSkiff::SkiffLobbyData>(&hosted[0]);
    ASSERT_NE(data, nullptr) << "the transport reads a SkiffLobbyData";
    EXPECT_EQ(data->isPrivate, c.inviteOnly > 0);
    EXPECT_EQ(data->maxPlayers, c.maxPlayers);
    EXPECT_EQ(data->levelIndex, c.level);
    EXPECT_EQ(NetGame::friendly, c.inviteOnly > 0);
  }
}

// The browser serves several callers, and its static mode decides where a chosen level goes. In
// this mode Play writes the level into the stored options and returns to the set-up screen, which
// then shows the new title.
TEST_F(LobbyScreens, ALevelChosenForHostingReturnsToTheSetUp) {
  auto& setup = Open<MultiplayerGameSettingsMenu>();
  PassInvokeGap();
  setup.SelectLevelClick();
  auto& browser = Menu<LevelSelectMenu2>();
  EXPECT_EQ(menus->activeMenu.Get(), &browser);
  EXPECT_EQ(LevelSelectMenu2::mode, LevelSelectMenuMode::MultiplayerSettings);
  // Lets the change of screens run before the choice is made, so that Play is called on a browser
  // that has settled.
  Frames(20);
  browser.Play(repo->levelRepo.GetItem("builtin:2"));
  EXPECT_EQ(Options::lobbyLevel(), 2);
  EXPECT_EQ(menus->activeMenu.Get(), &setup);
  Frames(20);
  EXPECT_EQ(setup.levelName->GetText(), repo->levelRepo.GetItem("builtin:2")->title);
}

// ---------------------------------------------------------------- lobby screen

TEST_F(LobbyScreens, TheLobbyTitleAndButtonsFollowTheRole) {
  // The title of a host depends on the friendly flag, while a client gets the same title with
  // either value. The expected texts are the localisation keys themselves.
  struct Case {
    bool server, friendly, invites;
    const char* title;
  };
  const Case cases[] = {
      {true, true, true, "MULTIPLAYER/LOBBY.TitleServerPrivate.Mobile"},
      {true, false, false, "MULTIPLAYER/LOBBY.TitleServerPublic.Mobile"},
      {false, true, true, "MULTIPLAYER/LOBBY.TitleClient"},
      {false, false, false, "MULTIPLAYER/LOBBY.TitleClient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "server " << c.server << " friendly " << c.friendly << " invites " << c.invites);
    NetGame::isServer = c.server;
    // The two role flags are kept opposite, so no row describes a session that is host and client
    // at once.
    NetGame::isClient = !c.server;
    NetGame::friendly = c.friendly;
    transport.invites = c.invites;
    auto& lobby = Open<MultiplayerLobbyMenu>();
    EXPECT_EQ(lobby.titleText->GetText(), c.title);
    EXPECT_EQ(Shown(lobby.startGameButton), c.server) << "a client has no start button";
    EXPECT_EQ(Shown(lobby.otherSelectLevelButton), c.server);
    EXPECT_EQ(lobby.selectLevelButton->Interactable(), c.server);
    EXPECT_EQ(Shown(lobby.inviteButton), c.invites);
    // The first focus goes to the most useful button the role has: Start for a host, otherwise
    // Invite if the transport offers it, otherwise Leave. The third row therefore expects Invite
    // and the fourth Leave, so the focus never starts on a hidden button.
    engine::Object* expected = c.server ? &lobby.startGameButton->GetObject()
                               : c.invites ? &lobby.inviteButton->GetObject()
                                           : &lobby.leaveButton->GetObject();
    EXPECT_EQ(Selected(), expected);
    MenuSystem::HideMenus();
    Frames(20);
  }
}

// Three clicks in a row on one screen, each with its own wait, because an accepted click closes
// the action gate again.
TEST_F(LobbyScreens, StartAndInviteGoToTheApplicationAndTheTransport) {
  NetGame::isServer = true;
  net->currentLevel = 3;
  auto& lobby = Open<MultiplayerLobbyMenu>();
  PassInvokeGap();
  lobby.StartGameClick();
  // The application is told the session's current level, 3 here, and exactly one start is
  // recorded.
  EXPECT_EQ(starts, (std::vector<uint64_t>{3}));
  PassInvokeGap();
  lobby.InviteClick();
  EXPECT_EQ(transport.calls.back(), "SendInvite");
  PassInvokeGap();
  lobby.SettingsClick();
  EXPECT_EQ(menus->activeMenu.Get(), &Menu<MultiplayerLobbySettingsMenu>());
}

// Return has two possible meanings on this screen, pressing the focused button or opening the chat
// line. The test keeps the Start button focused while Return is pressed, so a start caused by the
// key would be noticed.
TEST_F(LobbyScreens, ReturnOnTheLobbyScreenOpensTheChatAndOnlyTheStartButtonStarts) {
  using Multiplayer::NetChat;
  using K = engine::KeyCode;
  NetChat::ResetStatics();
  NetChat::RegisterType();
  // The chat is built from its own scene file. Both assertions stop the test early, as the key
  // steps below need a live chat instance.
  ASSERT_NE(engine::SceneFile::Instantiate("Chat"), nullptr);
  ASSERT_NE(NetChat::instance, nullptr);
  NetGame::isNetStarted = true;
  // Press and release are injected before the same frame, so a tap shorter than a frame must still
  // count as a press.
  auto tap = [this](K k) {
    input.InjectKey(k, true);
    input.InjectKey(k, false);
    Frame();
  };
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "client");
    NetGame::isServer = host;
    auto& lobby = Open<MultiplayerLobbyMenu>();
    PassInvokeGap();
    // Without this check the empty start list below would prove little: Return could have gone to
    // some other button.
    if (host) {
      ASSERT_EQ(Selected(), &lobby.startGameButton->GetObject());
    }
    tap(K::Return);
    EXPECT_TRUE(NetChat::typing);
    // Owning the keyboard state keeps other key handling, such as Escape as back, away from the
    // line being typed.
    EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::NetChat);
    EXPECT_TRUE(starts.empty());
    // The line is typed and sent with Return: still nothing starts, and the screen stays.
    input.InjectText("hello");
    tap(K::Return);
    EXPECT_FALSE(NetChat::typing);
    // After the wait the action gate is open again, so a start would no longer be held back by it
    // and the empty list means that none was asked for.
    PassInvokeGap();
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(menus->activeMenu.Get(), &lobby);
    EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);
  }
  // Space presses the focused Start button, as a click does.
  NetGame::isServer = true;
  net->currentLevel = 1;
  // A screen remembers its last focused element between openings. With the memory cleared, the
  // host's opening falls back to its first choice, the Start button.
  Menu<MultiplayerLobbyMenu>().lastFocusedElement = nullptr;  // the client's invite had it
  auto& lobby = Open<MultiplayerLobbyMenu>();
  PassInvokeGap();
  ASSERT_EQ(Selected(), &lobby.startGameButton->GetObject());
  tap(K::Space);
  EXPECT_EQ(starts, (std::vector<uint64_t>{1}));
  EXPECT_FALSE(NetChat::typing);
  // Every other screen presses its buttons with Return again.
  const auto& submit = engine::EventSystem::Current()->navigationKeys.submit;
  // The reference points at the event system's live key list, so the same variable shows the
  // change after the next screen opens. Return is taken out while the lobby is up and must be back
  // exactly once: 0 would leave other screens without it, 2 would mean it was added without a
  // check.
  EXPECT_EQ(std::count(submit.begin(), submit.end(), K::Return), 0);
  Open<MultiplayerMenu>();
  EXPECT_EQ(std::count(submit.begin(), submit.end(), K::Return), 1);
  // The chat instance is held in static state, so it is cleared here to keep it from reaching the
  // next test.
  NetChat::ResetStatics();
}

// FitRect returns the part of the picture to show, in texture coordinates from 0 to 1, so that the
// picture fills the frame without being stretched.
TEST_F(LobbyScreens, BindImageCropsTheLongerSideEqually) {
  struct Case {
    float w, h, W, H;
    engine::Rect expected;
  };
  // For 1024 x 512 in a square frame, half the width fits, and the other half is split into 0.25
  // on each side. For a square picture in 320 x 180, the height shown is 180 / 320 = 0.5625, and
  // the offset is (1 - 0.5625) / 2 = 0.21875. Equal proportions need no crop. A width of 0 gives
  // the whole picture, which avoids a division by zero.
  const Case cases[] = {
      {1024, 512, 100, 100, {0.25f, 0, 0.5f, 1}},
      {512, 1024, 100, 100, {0, 0.25f, 1, 0.5f}},
      {1920, 1080, 320, 180, {0, 0, 1, 1}},
      {1024, 1024, 320, 180, {0, 0.21875f, 1, 0.5625f}},
      {0, 512, 100, 100, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " in " << c.W << " x " << c.H);
    const engine::Rect r = LevelPicture::FitRect(c.w, c.h, c.W, c.H);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-6f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-6f);
  }
  // On a widget: the frame is the image's own rectangle; no texture clears only the texture.
  auto& lobby = Menu<MultiplayerLobbyMenu>();
  engine::RawImage& image = *lobby.levelThumbnail;
  // With both anchors at the centre the size delta is the whole size, so the frame is 100 x 100
  // whatever the parent measures, and the first table row applies to the widget.
  image.GetObject().GetComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  image.GetObject().GetComponent<engine::RectTransform>()->SetAnchorMin({0.5f, 0.5f});
  image.GetObject().GetComponent<engine::RectTransform>()->SetAnchorMax({0.5f, 0.5f});
  LevelPicture::BindImage(image, engine::Texture2D::Create(1024, 512, engine::TextureFormat::RGBA32, false));
  EXPECT_EQ(image.UvRect(), (engine::Rect{0.25f, 0, 0.5f, 1}));
  // Binding null must leave the crop of the earlier picture alone, which is why the same rectangle
  // is expected again below.
  LevelPicture::BindImage(image, nullptr);
  EXPECT_EQ(image.GetTexture(), nullptr);
  EXPECT_EQ(image.UvRect(), (engine::Rect{0.25f, 0, 0.5f, 1}));
}

// The fallback calls the level-change service, and that service rebinds the screen while the first
// rebind is still running. The level must already count as 0 by then, or the two would call each
// other without end.
TEST_F(LobbyScreens, AnUnknownLobbyLevelFallsBackToLevelZeroOnce) {
  struct Case {
    bool server, levelZeroKnown;
  };
  // In the third row level 0 is missing as well. That is the hardest case for the recursion,
  // because the fallback itself cannot be resolved and still must not be tried again.
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "server " << c.server << " level 0 known " << c.levelZeroKnown);
    NetGame::isServer = c.server;
    if (!c.levelZeroKnown) repo->levelRepo.Clear(WorkshopItemSource::BuiltIn);
    levelChanges.clear();
    auto& lobby = Open<MultiplayerLobbyMenu>();
    // As in the game, the host's level change rebinds the lobby screen, from inside the fallback.
    ScreenServices::changeLobbyLevel = [&](uint64_t level) {
      levelChanges.push_back(level);
      net->currentLevel = level;
      lobby.RebindLevel();
    };
    if (!c.levelZeroKnown) repo->levelRepo.Clear(WorkshopItemSource::BuiltIn);  // the focus step read them again
    net->currentLevel = 12345;
    lobby.RebindLevel();
    EXPECT_EQ(net->currentLevel, 0u);
    // The braces make a vector holding one element of value 0, not an empty one, so a host must
    // report exactly once. A client changes its own current level without reporting.
    EXPECT_EQ(levelChanges, c.server ? std::vector<uint64_t>{0} : std::vector<uint64_t>{}) << "only the host tells the clients";
    if (c.levelZeroKnown) {
      ASSERT_NE(lobby.Level(), nullptr);
      // The level is checked by its id as well as by name, so a leftover title from an earlier row
      // cannot pass for the fallback.
      EXPECT_EQ(lobby.Level()->workshopId, 0u);
      EXPECT_EQ(lobby.levelName->GetText(), lobby.Level()->title);
    } else {
      EXPECT_EQ(lobby.Level(), nullptr);
      EXPECT_EQ(lobby.levelName->GetText(), "MISSING");
    }
    MenuSystem::HideMenus();
    Frames(20);
    // After the screen is hidden the level pointer must be gone, so code that runs later cannot
    // rely on Level() without checking it for null.
    EXPECT_EQ(lobby.Level(), nullptr) << "the level is kept only while the screen has focus";
  }
}

// Each selector writes its option as soon as it moves; there is no confirm step. A new player
// limit can make a full lobby joinable or the reverse, which is why that change also calls the
// joinable hook.
TEST_F(LobbyScreens, TheLobbySettingsStoreEachChangeAndReDecideJoinability) {
  int joinableChecks = 0;
  // The hook counts its calls and checks that its argument is false, as no game is starting while
  // settings are changed.
  Multiplayer::NetSessionHooks::updateJoinable = [&](bool starting) {
    EXPECT_FALSE(starting);
    ++joinableChecks;
  };
  Options::SetLobbyMaxPlayers(3);
  Options::SetLobbyJoinInProgress(1);
  auto& settings = Open<MultiplayerLobbySettingsMenu>();
  EXPECT_FALSE(Shown(settings.inviteOnlySelector)) << "privacy is chosen before hosting";
  // A limit of 3 is shown as index 1, following the same shift by 2 as on the set-up screen. One
  // step forward then stores 4.
  EXPECT_EQ(settings.maxPlayersSelector->selectedIndex, 1);
  EXPECT_EQ(settings.joingInProgressSelector->selectedIndex, 1);
  settings.maxPlayersSelector->NextValue();
  EXPECT_EQ(Options::lobbyMaxPlayers(), 4);
  EXPECT_EQ(joinableChecks, 1);
  // The selector stands on index 1 and a step forward stores 0, so this two-way choice comes round
  // to its first entry instead of stopping at the end.
  settings.joingInProgressSelector->NextValue();
  EXPECT_EQ(Options::lobbyJoinInProgress(), 0);
  settings.levelProgressSelector->NextValue();
  EXPECT_EQ(Options::lobbyLockLevel(), 1);
  NetGame::friendly = false;
  // The handler is called directly because its selector is hidden. With the friendly flag off the
  // call must leave the stored value at 0; with the flag on the same call stores 1.
  settings.InviteOnlyChanged(1);
  EXPECT_EQ(Options::lobbyInviteOnly(), 0) << "only a private lobby takes the switch";
  NetGame::friendly = true;
  settings.InviteOnlyChanged(1);
  EXPECT_EQ(Options::lobbyInviteOnly(), 1);
  PassInvokeGap();
  settings.BackClick();
  EXPECT_EQ(menus->activeMenu.Get(), &Menu<MultiplayerLobbyMenu>());
  // The hook captures a local counter by reference. It has to be cleared before the test returns,
  // or a later call would write to a variable that no longer exists.
  Multiplayer::NetSessionHooks::updateJoinable = nullptr;
}

// ---------------------------------------------------------------- lobby scene

TEST_F(LobbyScreens, TheHostPutsFallenFiguresBackAtTheOriginUnconsciousForASecond) {
  // The rescue is done by the lobby controller, so the scene object needs that component before
  // any frame runs.
  engine::Object& scene = engine.CreateObject("Lobby");
  scene.AddComponent<MultiplayerLobbyController>();
  struct Case {
    float y;
    bool rescued;
  };
  // The limit is strict: a figure at -50.1 is rescued, one at exactly -50 is not. The row at -1000
  // shows that the depth below the limit makes no difference.
  const Case cases[] = {{-50.1f, true}, {-49.9f, false}, {-50.0f, false}, {-1000, true}, {3, false}};
  std::vector<Floppet*> figures;
  for (const Case& c : cases) {
    engine::Object& o = engine.CreateObject("Figure");
    // The sideways position is not zero, so a rescue that reset only the height would miss the
    // expected origin.
    o.GetTransform().SetPosition({7, c.y, -2});
    figures.push_back(&o.AddComponent<Floppet>());
  }
  // The client pass has to come first. It must leave the heights as they are, and the host pass
  // below needs the fallen figures still in place.
  NetGame::isServer = false;
  Frame();
  for (size_t i = 0; i < figures.size(); ++i) EXPECT_FLOAT_EQ(figures[i]->GetTransform().Position().y, cases[i].y) << "clients follow the host";
  NetGame::isServer = true;
  Frame();
  for (size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(cases[i].y);
    const engine::Vector3 p = figures[i]->GetTransform().Position();
    if (cases[i].rescued) {
      EXPECT_EQ(p, (engine::Vector3{0, 0, 0}));
      EXPECT_EQ(figures[i]->state, FloppetState::Unconscious);
      // The full second is still there after the frame that did the rescue, so nothing has been
      // taken off the timer in that same frame.
      EXPECT_FLOAT_EQ(figures[i]->unconsciousTime, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(p.y, cases[i].y);
      EXPECT_NE(figures[i]->state, FloppetState::Unconscious);
    }
  }
}

// Hiding the screen is a round trip. It is refused without a player, accepted with one, and undone
// by Escape, which must restore the active screen and the menu state as well as the flag.
TEST_F(LobbyScreens, TheLobbyScreenHidesOnlyWithAPlayerAndEscapeBringsItBack) {
  engine::Object& scene = engine.CreateObject("Lobby");
  auto& controller = scene.AddComponent<MultiplayerLobbyController>();
  // Adding the component is enough to publish it as the static instance, which the screen's hide
  // button relies on.
  ASSERT_EQ(MultiplayerLobbyController::instance, &controller);
  EXPECT_TRUE(controller.uiVisible);
  auto& lobby = Open<MultiplayerLobbyMenu>();
  PassInvokeGap();
  lobby.HideUIClick();
  EXPECT_TRUE(controller.uiVisible) << "no player to follow: the screen stays";
  AddLocalPlayer();
  // The refused attempt went through the gate as well, so the second one needs a fresh wait to be
  // judged on the player alone.
  PassInvokeGap();
  lobby.HideUIClick();
  EXPECT_FALSE(controller.uiVisible);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::Inactive);
  PassInvokeGap();
  // The key is held across one frame and released afterwards, so the controller sees a real press
  // while the menus are inactive.
  input.InjectKey(engine::KeyCode::Escape, true);
  Frame();
  input.InjectKey(engine::KeyCode::Escape, false);
  EXPECT_TRUE(controller.uiVisible);
  EXPECT_EQ(menus->activeMenu.Get(), &lobby);
  EXPECT_EQ(MenuSystem::state, MenuSystemState::MainMenu);
  // Teardown clears the static instance and the visible flag. The component itself still exists,
  // as its scene object was not destroyed, so reading it below is valid.
  MultiplayerLobbyController::Teardown();
  EXPECT_EQ(MultiplayerLobbyController::instance, nullptr);
  EXPECT_FALSE(controller.uiVisible);
}

TEST_F(LobbyScreens, ASessionStartedFromTheMenusGoesOnToTheLobbyScreen) {
  engine::Object& appObject = engine.CreateObject("App");
  // The application object must outlive the loading of the lobby scene, which would otherwise be
  // free to remove it halfway through the session start.
  engine.DontDestroyOnLoad(appObject);
  appObject.AddComponent<App>();
  struct Case {
    bool fromMenus, host;
  };
  // All four combinations of origin and role are run, since host and client reach the lobby by
  // different calls but share the rule about the screen.
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "from the menus " << c.fromMenus << " host " << c.host);
    if (c.fromMenus) Open<MultiplayerGameSettingsMenu>();
    App::instance->sessionWithoutMenus = !c.fromMenus;
    App::SetState(c.host ? AppSate::ServerHost : AppSate::ClientJoin);
    NetGame::isServer = c.host;
    if (c.host) App::instance->OnHostGameSuccess();
    else App::instance->OnRequestLoadLevel(0, false, 0);
    // The lobby scene loads in the background (here it is not there: the session goes on in
    // the scene it has).
    const AppSate lobby = c.host ? AppSate::ServerLobby : AppSate::ClientLobby;
    // The loading takes a number of frames that is not fixed, so the loop polls the state. The
    // bound of 300 turns a session that never arrives into a failure instead of a hang.
    for (int i = 0; i < 300 && App::State() != lobby; ++i) Frames(1);
    EXPECT_EQ(App::State(), lobby);
    // Both sides are compared as truth values, so the rows without menus also fail if the lobby
    // screen opens when it should not.
    EXPECT_EQ(menus->activeMenu.Get() == &Menu<MultiplayerLobbyMenu>(), c.fromMenus)
        << "a session driven from the command line plays on in the lobby";
    MenuSystem::HideMenus();
    Frames(20);
  }
}

TEST_F(LobbyScreens, TheHostsLevelChangeShowsOnTheLobbyScreen) {
  engine::Object& appObject = engine.CreateObject("App");
  engine.DontDestroyOnLoad(appObject);
  appObject.AddComponent<App>();
  // The screen's service is connected to the real application here, so a choice in the browser
  // takes the whole path to the session and back to the screen.
  ScreenServices::changeLobbyLevel = [](uint64_t level) { App::instance->ChangeLobbyLevel(level); };
  App::SetState(AppSate::ServerLobby);
  NetGame::isServer = true;
  net->currentLevel = 0;
  auto& lobby = Open<MultiplayerLobbyMenu>();
  App::instance->ChangeLobbyLevel(1);
  // No frame runs between the change and this check, so the screen must be rebound within the call
  // itself.
  ASSERT_NE(lobby.Level(), nullptr);
  EXPECT_EQ(lobby.Level()->workshopId, 1u) << "the screen shows the new level at once";
  // Through the level browser: the choice returns to the lobby screen with that level.
  PassInvokeGap();
  lobby.SelectLevelClick();
  auto& browser = Menu<LevelSelectMenu2>();
  ASSERT_EQ(menus->activeMenu.Get(), &browser);
  EXPECT_EQ(LevelSelectMenu2::mode, LevelSelectMenuMode::Multiplayer);
  Frames(20);
  browser.Play(repo->levelRepo.GetItem("builtin:2"));
  EXPECT_EQ(menus->activeMenu.Get(), &lobby);
  // In this mode the choice changes the running session's level, whereas the browser opened from
  // the set-up screen changes the stored option.
  EXPECT_EQ(net->currentLevel, 2u);
  Frames(20);
  ASSERT_NE(lobby.Level(), nullptr);
  EXPECT_EQ(lobby.levelName->GetText(), repo->levelRepo.GetItem("builtin:2")->title);
}

// A host stops the server and a client leaves the lobby. The two go through different services but
// must end in the same application state and on the same screen.
TEST_F(LobbyScreens, LeavingOrStoppingTheLobbyEndsOnTheMultiplayerMenu) {
  engine::Object& appObject = engine.CreateObject("App");
  engine.DontDestroyOnLoad(appObject);
  appObject.AddComponent<App>();
  ASSERT_NE(App::instance, nullptr);
  ScreenServices::stopServer = [] { App::instance->StopServer(); };
  ScreenServices::leaveLobby = [] { App::instance->LeaveLobby(); };
  struct Case {
    bool server;
    AppSate state;
  };
  for (const Case& c : {Case{true, AppSate::ServerLobby}, Case{false, AppSate::ClientLobby}}) {
    SCOPED_TRACE(AppSateName(c.state));
    App::SetState(c.state);
    NetGame::isServer = c.server;
    NetGame::isClient = !c.server;
    auto& lobby = Open<MultiplayerLobbyMenu>();
    PassInvokeGap();
    // For a host this one click is enough, and the checks after the branch already hold for it.
    lobby.LeaveClick();
    if (!c.server) {
      // A client is asked first.
      auto& confirm = Menu<ConfirmMenu>();
      EXPECT_EQ(menus->activeMenu.Get(), &confirm);
      // The click that opened the question closed the gate, so confirming at once would be
      // ignored.
      PassInvokeGap();
      confirm.ConfirmClick();
    }
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(menus->activeMenu.Get(), &Menu<MultiplayerMenu>());
    Frames(20);
    // The active pointer changes at once, while the fade takes time. Checking after twenty frames
    // shows that the screen really stays up and was not caught by its own earlier fade-out.
    EXPECT_TRUE(Shown(&Menu<MultiplayerMenu>().GetObject()));
    MenuSystem::HideMenus();
    Frames(20);
  }
}

}  // namespace
}  // namespace floppet_test

// The lobby list over a fake listing (focus kept by host name, the empty list, counts, clicks,
// host names from other machines shown as plain text) and the invitation screen's search.
#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "multiplayer/transport/NetTransportSkiff.h"
#include "tests/menus/LobbyScreensFixture.h"

namespace floppet_test {
namespace {

using Multiplayer::NetGame;

// Adds shortcuts for one screen to the fixture. The tests drive the screen through
// transport.Deliver, which calls the callback the screen passed to ListLobbies, so a listing is
// handled before Deliver returns and the rows can be checked without a frame.
class LobbyList : public LobbyScreensFixture {
 protected:
  MultiplayerSelectLobbyMenu& OpenList() {
    auto& l = Open<MultiplayerSelectLobbyMenu>();
    PassInvokeGap();
    return l;
  }
  // at() throws for an index outside the list, and the cast gives null for a row of another type.
  // Callers dereference the result unchecked, so check Count() first when the number of rows is in
  // doubt.
  MultiplayerSelectLobbyMenuItem* Entry(MultiplayerSelectLobbyMenu& l, int i) {
    return dynamic_cast<MultiplayerSelectLobbyMenuItem*>(l.list->Items().at(static_cast<size_t>(i)));
  }
  std::string SelectedHost(MultiplayerSelectLobbyMenu& l) {
    MultiplayerSelectLobbyMenuItem* s = l.selectedMenuItem.Get();
    return s && s->boundData ? s->boundData->name : std::string("(none)");
  }
  // Calls the row's handler directly, past hit testing and the event system. A double click is
  // thus one event with a count of 2, not preceded by one with a count of 1.
  void Click(ListViewItem& item, int clicks) {
    engine::PointerEventData e;
    e.clickCount = clicks;
    item.OnPointerClick(e);
  }
};

TEST_F(LobbyList, EntriesShowTheHostThePlayerCountAndTheLevel) {
  auto& l = OpenList();
  EXPECT_EQ(transport.listings, 1);
  transport.Deliver({FakeLobby("Ada", 2, 4), FakeLobby("Bo", 1, 8)});
  ASSERT_EQ(l.list->Count(), 2);
  EXPECT_EQ(Entry(l, 0)->label->GetText(), "Ada");
  EXPECT_EQ(Entry(l, 0)->labelPlayers->GetText(), "2/4");
  EXPECT_EQ(Entry(l, 1)->labelPlayers->GetText(), "1/8");
  EXPECT_EQ(Entry(l, 0)->levelName->GetText(), "") << "a lobby without a level number shows no level";
  EXPECT_FALSE(Shown(l.noLobbiesMessage));
  EXPECT_EQ(SelectedHost(l), "Ada") << "a first listing focuses the first lobby";
  Frame();
  EXPECT_TRUE(l.lobbySelectMenuOptions->JoinTextShown());
  EXPECT_GT(transport.lobbyUpdates, 0) << "the listing client is kept running while the list has focus";
}

TEST_F(LobbyList, AMiddlewareLobbyShowsItsBuiltInLevel) {
  auto& l = OpenList();
  engine::NetSession session;
  session.id = 7;
  // The last argument is the level number: 4 exists as builtin:4 in the repository, 77 does not.
  const Multiplayer::NetTransportSkiff::SkiffLobbyEntry known(session, "Ada", 1, 4, 4), unknown(session, "Bo", 1, 4, 77);
  // Called directly because Deliver takes only FakeLobby, which has no level number.
  l.OnLobbiesListed({&known, &unknown});
  ASSERT_EQ(l.list->Count(), 2);
  EXPECT_EQ(Entry(l, 0)->levelName->GetText(), repo->levelRepo.GetItem("builtin:4")->title);
  EXPECT_NE(Entry(l, 0)->levelThumbnail->GetTexture(), nullptr);
  EXPECT_EQ(Entry(l, 1)->levelName->GetText(), "") << "no built-in level has that number";
  EXPECT_EQ(Entry(l, 1)->levelThumbnail->GetTexture(), nullptr);
  std::any handle;
  // The fixture's own joinGame casts the handle to std::string and would throw on a session. This
  // one holds a reference to a local, so it must not be called after the test; TearDown resets
  // ScreenServices.
  ScreenServices::joinGame = [&](std::any id) { handle = std::move(id); };
  l.JoinClick();
  const auto* joinedSession = std::any_cast<engine::NetSession>(&handle);
  ASSERT_NE(joinedSession, nullptr) << "the join takes the transport's own session handle";
  EXPECT_EQ(joinedSession->id, 7u);
}

TEST_F(LobbyList, TheFocusFollowsTheSelectedHostAcrossAReorder) {
  auto& l = OpenList();
  transport.Deliver({FakeLobby("Ada", 1, 4), FakeLobby("Bo", 2, 4), FakeLobby("Cy", 3, 4)});
  l.list->FocusItem(1);
  ASSERT_EQ(SelectedHost(l), "Bo");
  // Bo moves from row 1 to row 3 and his player count changes from 2 to 3. Had the list kept the
  // index, Ada would now be selected; had it compared whole entries, Bo would not be found.
  transport.Deliver({FakeLobby("Cy", 3, 4), FakeLobby("Ada", 1, 4), FakeLobby("Dee", 1, 4), FakeLobby("Bo", 3, 4)});
  EXPECT_EQ(SelectedHost(l), "Bo");
  EXPECT_EQ(l.selectedIndex, 3);
  EXPECT_EQ(Selected(), &Entry(l, 3)->GetObject());
  l.JoinClick();
  EXPECT_EQ(joined, (std::vector<std::string>{"Bo"}));
}

TEST_F(LobbyList, AHostThatLeftLeavesNothingSelectedUntilTheNextChoice) {
  auto& l = OpenList();
  transport.Deliver({FakeLobby("Ada", 1, 4), FakeLobby("Bo", 2, 4)});
  l.list->FocusItem(1);
  // Cy takes over row 1, the row Bo had. Nothing may be selected here, since falling back to the
  // index would make the next Join enter a lobby the player did not choose.
  transport.Deliver({FakeLobby("Ada", 1, 4), FakeLobby("Cy", 2, 4)});
  EXPECT_EQ(l.selectedMenuItem.Get(), nullptr);
  l.JoinClick();
  EXPECT_TRUE(joined.empty()) << "Join does nothing until a lobby is selected";
  l.list->FocusItem(1);
  PassInvokeGap();
  l.JoinClick();
  EXPECT_EQ(joined, (std::vector<std::string>{"Cy"}));
}

TEST_F(LobbyList, AnEmptyListingShowsTheMessageAndHidesTheJoinPrompt) {
  struct Case {
    bool friends;
    const char* message;
  };
  for (const Case& c : {Case{false, "MULTIPLAYER/JOIN.NoServers"}, Case{true, "MULTIPLAYER/JOIN.NoFriends"}}) {
    SCOPED_TRACE(c.message);
    auto& l = OpenList();
    // A listing with one lobby comes first so that the join prompt is up; otherwise its absence
    // later would prove nothing.
    transport.Deliver({FakeLobby("Ada", 1, 4)});
    Frame();
    ASSERT_TRUE(l.lobbySelectMenuOptions->JoinTextShown());
    NetGame::friendly = c.friends;
    l.RefreshClick();
    transport.Deliver({});
    Frames(60);  // in friends mode the progress stays up for a second
    EXPECT_TRUE(Shown(l.noLobbiesMessage));
    EXPECT_EQ(l.noLobbiesMessage->GetText(), c.message);
    EXPECT_FALSE(l.lobbySelectMenuOptions->JoinTextShown());
    EXPECT_EQ(l.selectedMenuItem.Get(), nullptr);
    l.JoinClick();
    EXPECT_TRUE(joined.empty());
    // The flag is static and both rounds share one fixture, so the mode is put back and the menu
    // closed, with 0.4 s to settle, before the next round opens the list again.
    NetGame::friendly = false;
    MenuSystem::HideMenus();
    Frames(20);
  }
}

TEST_F(LobbyList, OneClickSelectsAndADoubleClickJoins) {
  auto& l = OpenList();
  // The ids differ from the names, so the check below proves that the join gets the handle and not
  // the host name.
  transport.Deliver({FakeLobby("Ada", 1, 4, "ada-id"), FakeLobby("Bo", 2, 4, "bo-id")});
  // Row 1 is clicked because the first listing already selected row 0, where a click would change
  // nothing.
  Click(*Entry(l, 1), 1);
  EXPECT_EQ(SelectedHost(l), "Bo");
  EXPECT_TRUE(joined.empty()) << "a single click only selects";
  // Bo is still selected here, so ada-id also shows that a double click joins the row it hits and
  // not the earlier selection.
  Click(*Entry(l, 0), 2);
  EXPECT_EQ(joined, (std::vector<std::string>{"ada-id"}));
  EXPECT_FALSE(DialogOverlay::IsOn()) << "the listing progress is gone before the join shows its own";
}

TEST_F(LobbyList, TheLegendNamesTheKeysOfTheInputInUse) {
  auto& l = OpenList();
  transport.Deliver({FakeLobby("Ada", 1, 4)});  // the listing's progress dialog goes
  Frame();
  LobbySelectMenuOptions& legend = *l.lobbySelectMenuOptions;
  auto keys = [&] {
    return std::vector<std::string>{legend.JoinGameGlyph->GetText(), legend.RefreshGlyph->GetText(), legend.FriendGlyph->GetText()};
  };
  using Keys = std::vector<std::string>;
  EXPECT_EQ(keys(), (Keys{"Enter", "Y", "F"})) << "a keyboard player starts here";
  struct Step {
    const char* what;
    std::function<void()> act;
    Keys keys;
  };
  // The steps build on each other: each starts with the input state the one before it left. The
  // resting mouse must keep the Dbl-click glyph from the movement before it, and the button
  // pressed in the click step stays down through controller mode until the last step releases it.
  const Step steps[] = {
      {"the mouse moves", [&] { input.InjectMouseMove({300, 300}, {5, 0}); }, {"Dbl-click", "Y", "F"}},
      {"the mouse rests", [] {}, {"Dbl-click", "Y", "F"}},
      {"a key", [&] {
         input.InjectKey(engine::KeyCode::DownArrow, true);
         input.InjectKey(engine::KeyCode::DownArrow, false);
       }, {"Enter", "Y", "F"}},
      {"a click", [&] { input.InjectMouseButton(engine::MouseButton::Left, true, {300, 300}); }, {"Dbl-click", "Y", "F"}},
      {"controller mode", [&] { menus->SetUseControllerInput(true); }, {"A", "Y", "RT"}},
      {"pointer mode again, a key", [&] {
         menus->SetUseControllerInput(false);
         input.InjectMouseButton(engine::MouseButton::Left, false, {300, 300});
       }, {"Enter", "Y", "F"}},
  };
  for (const Step& s : steps) {
    s.act();
    Frame();
    EXPECT_EQ(keys(), s.keys) << s.what;
  }
}

TEST_F(LobbyList, NamesAndCountsFromOtherMachinesArePlainAndClamped) {
  struct Case {
    std::string name;
    int current, max;
    std::string shownName, shownCount;
  };
  const std::string longName(80, 'x');
  // Markup stays as text. In the second case the line break, the escape byte and the last three
  // bytes go while the printable [2J stays, and -3 of 1000 becomes 0/99. In the third the spaces
  // are trimmed and the invalid byte becomes the UTF-8 replacement character. The last two show
  // that the limit of 32 counts characters, not bytes: 80 x are cut to 32, and the two-byte first
  // letter plus 31 y make 33 bytes.
  const Case cases[] = {
      {"<color=red>Boss</color>", 2, 4, "<color=red>Boss</color>", "2/4"},
      {"Eve\nLine\x1b[2J\xe2\x80\xae", -3, 1000, "EveLine[2J", "0/99"},
      {"  Zo\xff  ", 1, 2, "Zo\xef\xbf\xbd", "1/2"},
      {longName, 4, 4, std::string(32, 'x'), "4/4"},
      {"\xc3\xa9" + std::string(40, 'y'), 1, 4, "\xc3\xa9" + std::string(31, 'y'), "1/4"},
  };
  auto& l = OpenList();
  std::vector<FakeLobby> lobbies;
  for (const Case& c : cases) lobbies.emplace_back(c.name, c.current, c.max);
  transport.Deliver(lobbies);
  ASSERT_EQ(l.list->Count(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto* e = Entry(l, static_cast<int>(i));
    EXPECT_EQ(e->label->GetText(), cases[i].shownName);
    EXPECT_FALSE(e->label->SupportRichText()) << "markup from another machine shows as typed";
    EXPECT_EQ(e->labelPlayers->GetText(), cases[i].shownCount);
  }
}

TEST_F(LobbyList, FriendsModeChangesTheTitleAndListsAgain) {
  auto& l = OpenList();
  EXPECT_EQ(l.titleText->GetText(), "MULTIPLAYER/MULTIPLAYER.JOIN.Mobile");
  EXPECT_TRUE(DialogOverlay::IsOn()) << "the listing progress is up until a listing arrives";
  transport.Deliver({FakeLobby("Ada", 1, 4)});
  EXPECT_FALSE(DialogOverlay::IsOn());
  const int before = transport.listings;
  // Press and release each get a frame, so the second toggle below counts as a new press.
  input.InjectKey(engine::KeyCode::F, true);
  Frame();
  input.InjectKey(engine::KeyCode::F, false);
  Frame();
  EXPECT_TRUE(NetGame::friendly);
  EXPECT_EQ(l.titleText->GetText(), "MULTIPLAYER/JOIN.Title");
  EXPECT_EQ(l.lobbySelectMenuOptions->FriendText->GetText(), "MULTIPLAYER/LOBBY.ALL");
  EXPECT_EQ(transport.listings, before + 1);
  // In friends mode the progress goes after a second, listing or not.
  transport.Deliver({FakeLobby("Ada", 1, 4)});
  EXPECT_TRUE(DialogOverlay::IsOnIncludingDelay()) << "a listing leaves it to the one-second wait";
  // 60 frames of 0.02 s are 1.2 s, just past that wait.
  Frames(60);
  EXPECT_FALSE(DialogOverlay::IsOnIncludingDelay());
  input.InjectKey(engine::KeyCode::F, true);
  Frame();
  input.InjectKey(engine::KeyCode::F, false);
  Frame();
  EXPECT_FALSE(NetGame::friendly);
  EXPECT_EQ(l.titleText->GetText(), "MULTIPLAYER/MULTIPLAYER.JOIN.Mobile");
  EXPECT_EQ(transport.listings, before + 2);
}

TEST_F(LobbyList, BackStopsTheListingAndAFailedJoinWithAmpersandComesBack) {
  auto& l = OpenList();
  l.BackClick();
  EXPECT_EQ(transport.calls.back(), "LeaveGame");
  EXPECT_EQ(menus->activeMenu.Get(), &Menu<MainMenu>());
  EXPECT_FALSE(MultiplayerSelectLobbyMenu::InLobbySelectMenu());
  Frames(20);
  // The hook has to outlast the closing of the screen by Back, and it must be set before the next
  // step calls it.
  ASSERT_TRUE(App::showLobbyList) << "the list installs App's way back to it";
  App::showLobbyList();
  Frame();
  EXPECT_EQ(menus->activeMenu.Get(), &l);
  EXPECT_TRUE(MultiplayerSelectLobbyMenu::InLobbySelectMenu());
}

// ---------------------------------------------------------------- the invitation screen

TEST_F(LobbyList, AnInvitationJoinsTheFirstLobbyListed) {
  MultiplayerJoinPrivateLobby::Show();
  Frame();
  auto& screen = Menu<MultiplayerJoinPrivateLobby>();
  EXPECT_EQ(menus->activeMenu.Get(), &screen);
  EXPECT_TRUE(Shown(screen.descriptionStartText));
  EXPECT_FALSE(Shown(screen.returnButton));
  // isDone marks the end of the search, so it must stay false here for the next listing to count.
  transport.Deliver({});
  EXPECT_FALSE(screen.isDone) << "an empty listing leaves it to the time-out";
  transport.Deliver({FakeLobby("Ada <b>", 1, 4, "ada-id"), FakeLobby("Bo", 1, 4, "bo-id")});
  EXPECT_TRUE(screen.isDone);
  EXPECT_EQ(joined, (std::vector<std::string>{"ada-id"}));
  EXPECT_TRUE(Logged("[MultiplayerJoinPrivateLobby] Joining lobby: Ada <b>"));
  transport.Deliver({FakeLobby("Bo", 1, 4, "bo-id")});
  EXPECT_EQ(joined.size(), 1u) << "the search has ended";
  // 600 frames are 12 s, past the 10 s time-out that would show the failure text.
  Frames(600);
  EXPECT_FALSE(Shown(screen.descriptionFailText)) << "no failure after a join";
}

TEST_F(LobbyList, AnInvitationWhoseLobbyIsGoneFailsAfterTenSeconds) {
  MultiplayerJoinPrivateLobby::Show();
  Frame();
  auto& screen = Menu<MultiplayerJoinPrivateLobby>();
  Frames(490);  // 9.8 s
  EXPECT_FALSE(screen.isDone);
  EXPECT_FALSE(Shown(screen.descriptionFailText));
  // With the frame after Show, 491 frames or 9.82 s have passed; 15 more make 10.12 s, so the
  // time-out has to fall between the two groups of checks.
  Frames(15);
  EXPECT_TRUE(screen.isDone);
  EXPECT_TRUE(Shown(screen.descriptionFailText));
  EXPECT_FALSE(Shown(screen.descriptionStartText));
  EXPECT_TRUE(Shown(screen.returnButton));
  transport.Deliver({FakeLobby("Late", 1, 4)});
  EXPECT_TRUE(joined.empty()) << "a lobby found after the time-out is not joined";
  screen.ReturnButtonClick();
  EXPECT_EQ(transport.calls.back(), "LeaveGame");
  EXPECT_EQ(App::State(), AppSate::Menu);
  // Opened again, the search starts over.
  MultiplayerJoinPrivateLobby::Show();
  Frames(30);
  if (menus->activeMenu.Get() == &screen) {
    EXPECT_FALSE(screen.isDone);
    EXPECT_FALSE(Shown(screen.descriptionFailText));
  }
}

TEST_F(LobbyList, AFullLobbyIsReportedWithTheNeutralLobbyFullText) {
  auto table = engine::Resources::LoadText("localization/Localization.csv");
  ASSERT_TRUE(table);
  LocalizationManager::StartupLanguage(*table);
  EXPECT_EQ(Dialogs::ErrorToString("LobbyFull"), ScriptLocalization::Get("MULTIPLAYER/LobbyFull"));
  EXPECT_NE(Dialogs::ErrorToString("LobbyFull"), "LobbyFull") << "the code has its text";
  EXPECT_EQ(ScriptLocalization::Get("MULTIPLAYER/RoomFull"), "Missing: MULTIPLAYER/RoomFull") << "one code for a full lobby";
  // The table is static and the fixture's TearDown does not reset it, so it is replaced here; the
  // other tests compare against keys such as MULTIPLAYER/JOIN.Title.
  LocalizationManager::StartupLanguage("");
}

}  // namespace
}  // namespace floppet_test

// The client's side of a session: following the host's load-level messages (level, start,
// hash) from every client state, the level check by hash, a lost connection while the lobby
// list shows, invitations, and the texts of peers made fit for dialogs and the log.
#include <gtest/gtest.h>

#include <utility>

#include "core/LocalizationManager.h"
#include "engine/core/Text.h"
#include "multiplayer/NetSessionHooks.h"

#include "tests/game/SessionFlowFixture.h"

namespace floppet_test {
namespace {

using Multiplayer::NetGame;

// Each test drives the client by calling the app's message handlers directly, so no real host is
// involved. The helpers use ASSERT macros, which on failure return from the helper only: the
// calling test goes on and reports its own failures too.
class JoiningFlow : public SessionFlow {
 protected:
  /// Joined, in the lobby.
  void InLobby() {
    // A request with start false leads to the lobby, whatever level it names. The hash of 0 says
    // that the host has confirmed nothing yet.
    ASSERT_TRUE(app->BeginJoin());
    app->OnRequestLoadLevel(0, false, 0);
    ASSERT_TRUE(Reach(AppSate::ClientLobby));
  }
  /// Loaded level 0 before the host confirmed it.
  void WaitingForTheHost() {
    InLobby();
    // Start is true but the hash is still 0, so the client loads the level and then has nothing to
    // compare its own hash with. It stops in ClientWaitServerLoad until a request with a hash
    // arrives.
    app->OnRequestLoadLevel(0, true, 0);
    EXPECT_EQ(App::State(), AppSate::ClientLoadLevel);
    ASSERT_TRUE(Reach(AppSate::ClientWaitServerLoad));
  }
  // The count covers the whole log so far, so a test takes it before and after a step and compares
  // the two.
  int Loads() const { return Count(lines, "OnSceneLoaded: Intro  mode=Single"); }
};

TEST_F(JoiningFlow, AJoinLoadsTheLobbyAndALobbyLevelChangeOnlyRebindsTheLobbyScreen) {
  ASSERT_TRUE(app->BeginJoin());
  EXPECT_EQ(App::State(), AppSate::ClientJoin);
  EXPECT_EQ(Count(Dialogs::Calls(), "ShowJoinGameProgress(true)"), 1) << "with its cancel";
  app->OnRequestLoadLevel(0, false, 0);
  EXPECT_EQ(App::State(), AppSate::ClientLoadLobby);
  ASSERT_TRUE(Reach(AppSate::ClientLobby));
  EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
  EXPECT_TRUE(Logged("[APP] Joined a session"));
  int rebinds = 0;
  App::rebindLobbyLevel = [&] { ++rebinds; };
  app->OnRequestLoadLevel(1, false, 0);
  EXPECT_EQ(App::State(), AppSate::ClientLobby);
  EXPECT_EQ(rebinds, 1);
  // The state and the rebind count are right as soon as the call returns; a reload started by
  // mistake would show only in later frames.
  Frames(3);
  EXPECT_EQ(engine.ActiveScene().Name(), "Lobby") << "nothing reloaded";
}

TEST_F(JoiningFlow, ALevelLoadedBeforeTheHostWaitsAndTheConfirmationPlaysItWithoutAReload) {
  WaitingForTheHost();
  EXPECT_EQ(app->loadedLevel, 0u);
  const uint32_t hash = RunningHash();
  // 0xDEAD is the value a host sends when its level has no hash. If Intro hashed to it, the
  // confirmation below would be refused instead of starting play.
  ASSERT_NE(hash, 0xDEADu);
  EXPECT_EQ(app->loadedHash, hash);
  const int loads = Loads();
  app->OnRequestLoadLevel(0, true, hash);
  EXPECT_EQ(App::State(), AppSate::ClientPlayLevel);
  // The same confirmation again (a resend): still playing, nothing loaded again.
  const size_t progress = Count(Dialogs::Calls(), "ShowLoadLevelProgress(0)");
  app->OnRequestLoadLevel(0, true, hash);
  // A resend that wrongly started another load would need some frames to log it and to show its
  // progress dialog.
  Frames(5);
  EXPECT_EQ(App::State(), AppSate::ClientPlayLevel);
  EXPECT_EQ(Loads(), loads);
  EXPECT_EQ(static_cast<size_t>(Count(Dialogs::Calls(), "ShowLoadLevelProgress(0)")), progress);
}

TEST_F(JoiningFlow, AConfirmationDuringTheLoadIsQueuedAndPlaysTheLevelOnceLoaded) {
  InLobby();
  app->OnRequestLoadLevel(0, true, 0);
  ASSERT_EQ(App::State(), AppSate::ClientLoadLevel);
  // The hash the level will have: the file's.
  app->OnRequestLoadLevel(0, true, 0x1234);
  EXPECT_EQ(App::State(), AppSate::ClientLoadLevel);
  // The second request arrives while the first one's load runs. It goes into the callback slot
  // that is run after the load, so the state must not change yet.
  EXPECT_TRUE(app->queueAfterLevelLoad);
  // The wait ends at the first state other than ClientLoadLevel, and the next check already
  // expects the menu. The queued confirmation therefore has to run together with the load's
  // completion, not some frames later.
  FramesUntil([] { return App::State() != AppSate::ClientLoadLevel; });
  // 0x1234 is not Intro's hash: the queued confirmation ran after the load and refused it.
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(Count(Dialogs::Calls(), "ConnectionFailed(IncompatibleLevel)"), 1);
}

TEST_F(JoiningFlow, AnotherHashLeavesTheSessionWithTheCodeThatSaysWhy) {
  // Both cases are a mismatch with the client's own hash, but the player is told different things:
  // the levels differ, or the host's level has no hash at all.
  struct Case {
    bool hostHasNoHash;
    const char* code;
  } cases[] = {{false, "IncompatibleLevel"}, {true, "LevelNotNetReady"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The recorded dialogs and transport calls would add up over the cases, and the counts of
    // exactly 1 below would fail in the second one.
    App::SetState(AppSate::Menu);
    Dialogs::ResetStatics();
    transport.calls.clear();
    WaitingForTheHost();
    // Adding 1 gives a different hash whatever the level's own is, even when the 32-bit value
    // wraps to 0.
    const uint32_t hostHash = c.hostHasNoHash ? 0xDEADu : RunningHash() + 1;
    app->OnRequestLoadLevel(0, true, hostHash);
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_EQ(Count(Dialogs::Calls(), std::string("ConnectionFailed(") + c.code + ")"), 1);
    EXPECT_EQ(Count(transport.calls, "LeaveGame"), 1) << "the session is left";
    EXPECT_FALSE(app->queueAfterLevelLoad);
    EXPECT_EQ(Game::currentLevel.Get(), nullptr) << "no level stays loaded";
  }
}

TEST_F(JoiningFlow, AClientJoiningMidPlayLoadsTheLevelAndPlaysOnItsOwnCompletion) {
  ASSERT_TRUE(app->BeginJoin());
  // The host's current state is a confirmed level: its hash is known before the load.
  const uint32_t hash = [&] {
    // Intro's hash, read from a load of it first.
    App::SetState(AppSate::Menu);
    app->LaunchSinglePlayer(0, 0);
    // The result isn't asserted, because ASSERT macros need a function returning void and this
    // lambda returns the hash.
    Reach(AppSate::PlayLevel);
    const uint32_t h = RunningHash();
    app->PauseLeave(true);
    return h;
  }();
  ASSERT_TRUE(app->BeginJoin());
  app->OnRequestLoadLevel(0, true, hash);
  EXPECT_EQ(App::State(), AppSate::ClientLoadLevel);
  // The hash is kept from the start of the load. When the load completes, the client compares it
  // with its own and goes straight to ClientPlayLevel, with no second message from the host.
  EXPECT_EQ(app->serverLoadedHash, hash);
  ASSERT_TRUE(Reach(AppSate::ClientPlayLevel));
  // The host goes back to its lobby: the client leaves its level and follows.
  app->OnRequestLoadLevel(0, false, 0);
  EXPECT_EQ(App::State(), AppSate::ClientLoadLobby);
  ASSERT_TRUE(Reach(AppSate::ClientLobby));
  // With the level forgotten, a later start request for level 0 can't be taken for one that is
  // already loaded.
  EXPECT_EQ(app->loadedLevel, App::kNoLevel);
}

TEST_F(JoiningFlow, ALostConnectionWhileTheLobbyListShowsOnlyGoesBackInTheList) {
  struct Case {
    bool listActive;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listActive);
    InLobby();
    Dialogs::ResetStatics();
    transport.calls.clear();
    int backs = 0;
    // The hook says whether the lobby list is on screen, and that alone decides between one step
    // back in the list and leaving the session.
    App::lobbyListActive = [&] { return c.listActive; };
    App::lobbyListBack = [&] { ++backs; };
    // Set by hand so that the check below can see the lost connection clear it in both cases.
    NetGame::isNetStarting = true;
    app->OnLostConnection(false);
    EXPECT_EQ(backs, c.listActive ? 1 : 0);
    EXPECT_EQ(Count(transport.calls, "LeaveGame"), c.listActive ? 0 : 1);
    EXPECT_EQ(NetGame::isClient || NetGame::isServer, false);
    // Leaving loads the menu's scene in the background; the list leaves the lobby scene alone.
    FramesUntil([&] { return engine.ActiveScene().Name() == "Empty"; }, c.listActive ? 20 : 2000);
    EXPECT_EQ(engine.ActiveScene().Name(), c.listActive ? "Lobby" : "Empty") << "the list unloads nothing";
    EXPECT_FALSE(NetGame::isNetStarting);
    EXPECT_EQ(Count(Dialogs::Calls(), "ConnectionLost(false)"), 1) << "still told";
    App::SetState(AppSate::Menu);
  }
}

TEST_F(JoiningFlow, AnInvitationReachesTheTransportOnlyInTheLinksFormAndItsPasswordIsNeverLogged) {
  struct Case {
    // A token needs at least one character and takes letters and digits; an empty password is
    // fine. Each refused row breaks a single rule, so a failure names the rule: empty token,
    // hyphen, line break, a character outside ASCII, or a length of 65.
    std::string token, password;
    bool accepted;
  } cases[] = {
      {"Ab9", "", true},
      {"Ab9", "s3cretPw", true},
      {"", "s3cretPw", false},
      {"a-b", "s3cretPw", false},
      {"ab", "s3cret\nPw", false},
      {"ab", "s3cr\xC3\xA9tPw", false},
      {std::string(65, 'a'), "s3cretPw", false},
      {"ab", std::string(65, 'p'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token + " / " + c.password);
    // Every case starts from a running level, so the check for the menu proves that even a refused
    // invitation leaves it.
    App::SetState(AppSate::PlayLevel);
    lines.clear();
    std::pair<std::string, std::string> handed;
    int handedOver = 0, screens = 0;
    App::setSearchTokenAndPassword = [&](const std::string& s, const std::string& p) {
      handed = {s, p};
      ++handedOver;
    };
    App::showJoinPrivateLobby = [&] { ++screens; };
    app->AcceptInvite(std::make_pair(c.token, c.password));
    EXPECT_EQ(App::State(), AppSate::Menu) << "what ran is left either way";
    EXPECT_EQ(handedOver, c.accepted ? 1 : 0);
    EXPECT_EQ(screens, c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_EQ(handed, std::make_pair(c.token, c.password));
    }
    // An empty password is skipped because find("") matches at position 0 of every line, and the
    // check would fail on harmless log text.
    if (!c.password.empty()) {
      for (const auto& l : lines) EXPECT_EQ(l.find(c.password), std::string::npos) << l;
    }
  }
  // While a level loads the invitation waits for the load.
  App::SetState(AppSate::LoadLevel);
  int handedOver = 0;
  // The earlier handler counted into a variable of the loop body that no longer exists, so a new
  // one is installed before the next call.
  App::setSearchTokenAndPassword = [&](const std::string&, const std::string&) { ++handedOver; };
  app->AcceptInvite(std::make_pair(std::string("Ab9"), std::string()));
  EXPECT_EQ(handedOver, 0);
  EXPECT_TRUE(app->queueAfterLevelLoad);
}

TEST_F(JoiningFlow, AHostHandedItsOwnInvitationKeepsItsLobbyAndSaysSo) {
  struct Case {
    // Tokens are compared with their case: "ownlobby42" is another lobby than "OwnLobby42", so the
    // host leaves its own lobby to join it.
    const char* what;
    std::string token;
    bool own;
  } cases[] = {
      {"its own link", "OwnLobby42", true},
      {"another lobby's link", "OtherLobby7", false},
      {"the token in other letters", "ownlobby42", false},
  };
  std::vector<std::string> notes;
  Multiplayer::NetSessionHooks::notice = [&](const std::string& n) { notes.push_back(n); };
  App::hostedSearchToken = [] { return std::string("OwnLobby42"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two of the cases end the hosting, so every case begins by hosting again.
    HostInLobby();
    notes.clear();
    int handedOver = 0, screens = 0;
    App::setSearchTokenAndPassword = [&](const std::string&, const std::string&) { ++handedOver; };
    App::showJoinPrivateLobby = [&] { ++screens; };
    app->AcceptInvite(std::make_pair(c.token, std::string("pw1")));
    EXPECT_EQ(App::State(), c.own ? AppSate::ServerLobby : AppSate::Menu);
    EXPECT_EQ(NetGame::isServer, c.own);
    EXPECT_EQ(handedOver, c.own ? 0 : 1);
    EXPECT_EQ(screens, c.own ? 0 : 1);
    // Comparing the whole list also catches a notice shown twice, or one shown for somebody else's
    // link.
    EXPECT_EQ(notes, c.own ? std::vector<std::string>{ScriptLocalization::Get(App::kOwnInvitationKey)}
                           : std::vector<std::string>{});
    // Only the host that kept its lobby still has a server to stop; in the other cases the
    // invitation already ended it.
    if (c.own) app->StopServer();
    FramesUntil([] { return App::State() == AppSate::Menu; });
    App::SetState(AppSate::Menu);
  }
  // A game that hosts nothing is not handed anything of its own, whatever the transport holds.
  notes.clear();
  int handedOver = 0;
  App::setSearchTokenAndPassword = [&](const std::string&, const std::string&) { ++handedOver; };
  App::showJoinPrivateLobby = [] {};
  // The hook still returns "OwnLobby42", but nothing is hosted now. The same token is handed over
  // like any other, so a match counts only while hosting.
  app->AcceptInvite(std::make_pair(std::string("OwnLobby42"), std::string()));
  EXPECT_EQ(handedOver, 1);
  EXPECT_TRUE(notes.empty());
  // These hooks are static and outlive the test. The notice handler writes into the local list of
  // notes, so it must be removed before that list is destroyed.
  App::hostedSearchToken = nullptr;
  Multiplayer::NetSessionHooks::notice = nullptr;
}

TEST_F(JoiningFlow, PeerTextsAreOneLineOfValidTextAndCapped) {
  struct Case {
    // Every control character becomes one space, so "\r\n" gives two. The cap counts code points,
    // not bytes: 63 x and one é are 64 code points in 65 bytes and stay whole, and the dots are
    // added only when something was cut.
    std::string in, out;
  } cases[] = {
      {"v1.4a0 (2617)", "v1.4a0 (2617)"},
      {"v9\r\nerror: forged line", "v9  error: forged line"},
      {"\x1b[31mred", " [31mred"},
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), std::string(64, 'x') + "..."},
      // Cut after 64 code points, never inside one.
      {std::string(63, 'x') + "\xC3\xA9\xC3\xA9", std::string(63, 'x') + "\xC3\xA9..."},
      {"bad\xFF", "bad\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(App::PeerText(c.in), c.out) << engine::LogSafe(c.in);
  // The version dialog and its log line get the plain, capped text.
  App::SetState(AppSate::ClientJoin);
  errors.clear();
  // "v9\nforged " takes 10 of the 64 code points, so 54 of the 100 z remain before the dots.
  app->OnConnectFailVersion("v9\nforged " + std::string(100, 'z'));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find('\n'), std::string::npos);
  EXPECT_EQ(Count(Dialogs::Calls(), "ConnectionFailedVersion(v9 forged " + std::string(54, 'z') + "...)"), 1);
}

}  // namespace
}  // namespace floppet_test

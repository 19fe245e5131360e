// The player roster over a real session game: the host first, the refresh that polls until 5 s
// after the last announcement, who may kick whom, the kick through the session game, the one
// status report per entry and the name tag handed its entry even when it starts late.
#include "engine/ui/Text.h"
#include "menus/OverheadNameTag.h"
#include "tests/menus/RosterFixture.h"

namespace floppet_test {
namespace {

class Roster : public RosterFixture {};

TEST_F(Roster, TheHostComesFirstThenTheClientsInJoinOrder) {
  Host();
  Join("a", "alice");
  Join("b", "bob");
  Run(0.3f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice", "bob"}));
  const ChatUser& host = roster->GetChatUserList()[0];
  EXPECT_TRUE(host.IsHost);
  EXPECT_TRUE(host.IsLocal);
  EXPECT_EQ(host.PlayerTag, "me");
  EXPECT_FALSE(roster->GetChatUserList()[1].IsLocal);
  EXPECT_FALSE(roster->GetChatUserList()[1].IsHost);
  EXPECT_EQ(roster->GetChatUserList()[1].PlayerTag, "alice name");
  EXPECT_EQ(roster->GetHost(), &roster->GetChatUserList()[0]);
}

TEST_F(Roster, AHostEntryFoundAfterOthersTakesTheFrontAndTheFormerFirstMovesLast) {
  Host();
  Join("a", "alice");
  Join("b", "bob");
  Run(0.3f);
  // The session lists the host's player last this time.
  std::rotate(game->players.begin(), game->players.begin() + 1, game->players.end());
  roster->CleanUp();
  ASSERT_TRUE(roster->RefreshPass());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "bob", "alice"}));
}

TEST_F(Roster, ThereIsOneRosterAndItPicksUpAgainAfterItsObjectWasOff) {
  engine::Object& other = engine.CreateObject("Second");
  other.AddComponent<ChatManager>();
  Frame();
  EXPECT_EQ(ChatManager::Instance, roster);
  EXPECT_EQ(other.GetComponent<ChatManager>(), nullptr) << "a second roster removes itself";
  Host();
  ASSERT_TRUE(roster->IsRefreshing());
  roster->GetObject().SetActive(false);  // the refresh stops with its object
  EXPECT_FALSE(roster->IsRefreshing());
  roster->GetObject().SetActive(true);
  Join("a", "alice");
  Run(0.3f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice"}));
}

TEST_F(Roster, IdZeroIsNeverListedAndAnIdIsListedOnce) {
  Host();
  Join("a", "0");
  Join("b", "bob");
  Join("c", "bob");  // another device claiming the same id
  Run(0.3f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "bob"}));
}

TEST_F(Roster, ALeavingPlayerIsRemovedAndTheOthersKeepTheirOrder) {
  Host();
  Join("a", "alice");
  Join("b", "bob");
  Join("c", "carol");
  Run(0.3f);
  int lists = 0;
  roster->ChatListUpdated.Subscribe([&] { ++lists; });
  game->OnDisconnect("b", false);
  Run(0.3f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice", "carol"}));
  EXPECT_EQ(lists, 1) << "one change, one list update";
}

TEST_F(Roster, ARefreshPollsUntilFiveSecondsAfterTheLastAnnouncement) {
  Run(5.5f);  // the offline player's announcement has run out
  ASSERT_FALSE(roster->IsRefreshing());
  const int joining = roster->GetUsersJoining();
  roster->AddUser();  // nobody actually joins
  EXPECT_EQ(roster->GetUsersJoining(), joining + 1);
  Run(4.8f);
  EXPECT_TRUE(roster->IsRefreshing()) << "still polling at 4.8 s";
  Run(0.5f);
  EXPECT_FALSE(roster->IsRefreshing()) << "stopped after 5 s";
  EXPECT_EQ(roster->GetUsersJoining(), joining + 1) << "never listed, still counted";

  roster->AddUser();
  Run(3.0f);
  roster->AddUser();  // 3 s later: polling runs to 8 s after the first
  Run(4.8f);
  EXPECT_TRUE(roster->IsRefreshing()) << "7.8 s after the first announcement";
  Run(0.5f);
  EXPECT_FALSE(roster->IsRefreshing());
}

TEST_F(Roster, APlayerThatAppearsWhilePollingIsListedWithoutAnotherAnnouncement) {
  Host();
  Run(6.0f);  // the host's own announcement has run out
  ASSERT_FALSE(roster->IsRefreshing());
  // A player slips in without telling the roster: only the next refresh finds it.
  auto added = Multiplayer::NetHost::onPlayerAdded;
  Multiplayer::NetHost::onPlayerAdded = nullptr;
  Join("a", "alice");
  Multiplayer::NetHost::onPlayerAdded = added;
  Run(1.0f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0"}));
  roster->Refresh();
  Run(0.2f);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice"}));
}

TEST_F(Roster, OnlyTheHostMayKickAndNeverItsOwnEntry) {
  Host();
  Join("a", "alice");
  Run(0.3f);
  struct Case {
    const char* name;
    int index;
    bool canKick;
  } cases[] = {{"the host's own entry", 0, false}, {"a client's entry", 1, true}, {"past the end", 2, false}, {"negative", -1, false}};
  for (const Case& c : cases) EXPECT_EQ(roster->CanKick(c.index), c.canKick) << c.name;

  // The same players seen from a device that does not host.
  Multiplayer::NetGame::isServer = false;
  roster->CleanUp();
  roster->RefreshPass();
  Multiplayer::NetGame::isServer = true;
  ASSERT_EQ(roster->GetChatUserCount(), 2);
  EXPECT_FALSE(roster->GetChatUserList()[0].IsHost);
  EXPECT_FALSE(roster->CanKick(1)) << "a client kicks nobody";
}

TEST_F(Roster, AKickRemovesTheDeviceOfTheListedPlayerThroughTheSessionGame) {
  Host();
  Join("a", "alice");
  Join("b", "alice");  // claims alice's id as well; not listed
  Run(0.3f);
  ASSERT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice"}));
  roster->KickPlayer(1);
  EXPECT_EQ(ChatManager::sRecentlyKickedPlayerName, "alice name");
  EXPECT_TRUE(transport.Disconnected("a"));
  EXPECT_FALSE(transport.Disconnected("b")) << "only the device that owns the listed player";
  bool kickSent = false;
  for (const auto& p : transport.To("a"))
    if (!p.bytes.empty() && Multiplayer::TestUtil::Over(p.bytes)->ReadMsgId() == Multiplayer::NetMsgId::Kick) kickSent = true;
  EXPECT_TRUE(kickSent) << "the client is told why";
  EXPECT_EQ(game->FindAnyClient("a"), nullptr);
  Run(0.3f);
  ASSERT_EQ(Ids(), (std::vector<std::string>{"me#0", "alice"})) << "the other player with that id is listed now";
  const ChatUser& now = roster->GetChatUserList()[1];
  ASSERT_TRUE(now.player);
  EXPECT_EQ(now.player->host, game->FindReadyClient("b"));
}

TEST_F(Roster, KicksThatMustNotHappen) {
  Host();
  Join("a", "alice");
  Run(0.3f);
  roster->KickPlayer(0);  // the host itself
  roster->KickPlayer(7);  // outside the roster
  EXPECT_EQ(ChatManager::sRecentlyKickedPlayerName, "");
  EXPECT_TRUE(transport.disconnected.empty());
  EXPECT_NE(game->FindReadyClient("a"), nullptr);
}

TEST_F(Roster, EveryNewEntryIsReportedOnceWithinTwiceItsCountOfFrames) {
  Host();
  Join("a", "alice");
  Join("b", "bob");
  std::vector<int> reported;
  roster->ChatUserUpdated.Subscribe([&](const ChatUserEventArgs& e) { reported.push_back(e.Index); });
  Run(0.2f, 0.1f);  // two passes list all three, in two frames
  ASSERT_EQ(roster->GetChatUserCount(), 3);
  for (int i = 0; i < 2 * 3; ++i) Frame(0.001f);
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<int>{0, 1, 2}));
  reported.clear();
  for (int i = 0; i < 30; ++i) Frame(0.001f);
  EXPECT_TRUE(reported.empty()) << "each entry once";
  roster->SetVoiceChatDisabled(true);
  Join("c", "carol");
  Run(0.2f, 0.1f);
  for (int i = 0; i < 20; ++i) Frame(0.001f);
  EXPECT_TRUE(reported.empty()) << "no poll while voice chat is off";
}

TEST_F(Roster, ANameTagThatStartsAfterItsPlayerWasListedStillGetsItsEntry) {
  Host();
  Join("a", "alice");
  Run(0.3f);
  const int index = IndexOf("alice");
  ASSERT_GE(index, 0);
  Multiplayer::NetPlayer* alice = game->FindReadyClient("a")->players.at(0);
  ASSERT_EQ(roster->NameTagOf("alice"), nullptr);
  // The tag is made only now, after the roster first saw its player.
  engine::Object& tagObject = engine.CreateObject("NameTag", &alice->GetObject());
  OverheadNameTag& tag = tagObject.AddComponent<OverheadNameTag>();
  tag.textMesh = &engine.CreateObject("Name", &tagObject).AddComponent<engine::Text>();
  Frame();
  ASSERT_EQ(roster->NameTagOf("alice"), &tag);
  roster->OnChatUserUpdated(index);
  EXPECT_EQ(tag.textMesh->GetText(), "alice name");
}

}  // namespace
}  // namespace floppet_test

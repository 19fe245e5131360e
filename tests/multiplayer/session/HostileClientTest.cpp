// A host with two honest clients ("a" and "b") and one hostile one ("evil"): whatever the hostile
// client sends, the host keeps running, the honest clients stay in the session and their traffic
// still goes through, and the hostile input has only the effect the row names.
#include <gtest/gtest.h>

#include "multiplayer/NetScope.h"
#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using TestUtil::AddPlayerRequest;
using TestUtil::ChatBytes;
using TestUtil::ClientHeloBytes;
using TestUtil::Message;
using TestUtil::Over;
using TestUtil::SendSkinBytes;
using TestUtil::SentPacket;
using TestUtil::StreamPtr;

// Runs a table of attacks, each against a freshly built session, and checks after each one both
// the row's own effect and that a and b still work. SetUp hosts, joins a and b and gives a one
// player with a known skin; the hooks it installs count or record what gets through to the game. A
// row's attack runs first and its check then reads those records, the transport's sent packets and
// the host's own objects. A separate test reuses the set-up to follow the chat budget over time.
class HostileClient : public TestUtil::SessionFixture {
 protected:
  NetHost* a = nullptr;
  NetHost* b = nullptr;
  NetPlayer* aPlayer = nullptr;
  uint32_t aPlayerId = 0;
  // Neither SetUp nor the row loop zeroes these two, so they add up over the whole table. A row
  // that expects 0 therefore also relies on the rows before it having caused no respawn and no
  // move.
  int respawns = 0, moves = 0;
  std::vector<std::string> shownChat;

  void SetUp() override {
    SessionFixture::SetUp();
    NetSessionHooks::respawnAllPlayers = [this](NetHost&) { ++respawns; };
    // With no level being played the lobby shows, which is the state the respawn row needs for its
    // request to be ignored.
    NetSessionHooks::isServerPlayingLevel = [] { return false; };
    NetSessionHooks::chatReceive = [this](uint32_t id, const std::string& nick, const std::string& text) {
      shownChat.push_back(std::to_string(id) + " " + nick + ": " + text);
    };
    NetPlayerHooks::receiveMove = [this](NetPlayer&, NetStream&) { ++moves; };
    // Leaves room for the host, a, b and a hostile client with two players, so that a full lobby
    // is not what turns a request down.
    Options::SetLobbyMaxPlayers(8);
    Host();
    a = Join("a");
    b = Join("b");
    ASSERT_TRUE(a && b);
    Receive("a", AddPlayerRequest(0, "a-user"));
    ASSERT_EQ(a->players.size(), 1u);
    aPlayer = a->players[0];
    aPlayerId = aPlayer->netId;
    // The skin 7,7,7 is the known starting value; the rows that try to overwrite it send 6,6,6, so
    // any change shows.
    Receive("a", SendSkinBytes(0, "a-user", {7, 7, 7}));
    ASSERT_EQ(aPlayer->skinData, (std::vector<uint8_t>{7, 7, 7}));
  }
  void TearDown() override {
    // The hook captures this fixture and is a global, so it is cleared before the session it
    // reports on goes away.
    NetPlayerHooks::receiveMove = nullptr;
    SessionFixture::TearDown();
  }

  // Looked up afresh on each call because rows get the client dropped; the result is then null. It
  // also finds a client that is connected but has not completed its handshake, which
  // FindReadyClient would not return.
  NetHost* Evil() { return game->FindAnyClient("evil"); }
  /// Chat lines forwarded to `to`, as "sender-id nick: text".
  std::vector<std::string> ChatTo(const std::string& to) { return TestUtil::ChatLinesTo(transport, to); }
  /// A container from a client (its host expects nextLevelInstanceID).
  std::vector<uint8_t> ContainerOf(const std::vector<std::vector<uint8_t>>& messages) {
    return TestUtil::Container(NetGame::nextLevelInstanceID, 1, messages);
  }
};

TEST_F(HostileClient, TheHostAndTheOtherClientsRunOn) {
  const std::vector<uint8_t> garbage = {0x4F, 0xFF, 0xFF};  // AddPlayer request cut short
  struct Row {
    const char* name;
    std::function<void()> attack;
    std::function<void()> check;
  };
  // The lambdas reach a, aPlayer and aPlayerId through the fixture when they are called, not when
  // the table is built. That is why they see the session that SetUp has just made for their row,
  // although the table was filled while an older one was alive.
  const Row rows[] = {
      {"a message before any Helo is dropped",
       [&] { Receive("evil", AddPlayerRequest(0, "evil-user")); },
       [&] {
         EXPECT_EQ(Evil(), nullptr);
         // The host's own player and a's; b has joined but never asked for one.
         EXPECT_EQ(game->players.size(), 2u);
       }},
      {"a connected client sends nothing but Helo before its handshake",
       [&] {
         // Connecting without a ClientHelo gives the host an entry for evil that is not ready yet.
         // The check needs that entry to exist, to show that the messages were dropped and not the
         // connection.
         game->OnConnect("evil");
         Receive("evil", AddPlayerRequest(0, "evil-user"));
         Receive("evil", ChatBytes(0, "x", "early"));
       },
       [&] {
         ASSERT_NE(Evil(), nullptr);
         EXPECT_TRUE(Evil()->players.empty());
         EXPECT_TRUE(ChatTo("a").empty());
       }},
      {"one handshake per connection",
       [&] {
         Join("evil");
         // Drops the packets of the first, legitimate handshake, so that whatever is left in sent
         // would be an answer to the second Helo.
         transport.sent.clear();
         Receive("evil", ClientHeloBytes("evil again"));
       },
       [&] {
         EXPECT_TRUE(transport.sent.empty()) << "no second round of LoadLevel, AddHost, AddPlayer";
         EXPECT_EQ(Evil()->name, "evil");
       }},
      {"another protocol number is disconnected",
       [&] {
         game->OnConnect("evil");
         // Protocol 8, one above the 7 that the host's own Helo carries.
         Receive("evil", ClientHeloBytes("evil", 8));
       },
       [&] {
         EXPECT_EQ(Evil(), nullptr);
         EXPECT_TRUE(transport.Disconnected("evil"));
       }},
      {"two players per client, each seat once",
       [&] {
         Join("evil");
         // Six requests for two players: seats 0 and 1 are each granted once and refused when
         // repeated, and 2 and 7 are beyond the two seats.
         for (uint32_t seat : {0u, 0u, 1u, 1u, 2u, 7u}) Receive("evil", AddPlayerRequest(seat, "evil-user"));
       },
       [&] {
         ASSERT_NE(Evil(), nullptr);
         ASSERT_EQ(Evil()->players.size(), 2u);
         EXPECT_NE(Evil()->players[0]->coopIndex, Evil()->players[1]->coopIndex);
       }},
      {"another client's player is not removed",
       [&] {
         Join("evil");
         Receive("evil", Message(NetMsgId::RequestRemovePlayer, [&](NetStream& s) { s.WriteNetId(aPlayerId); }));
       },
       [&] { EXPECT_EQ(a->FindPlayer(aPlayerId), aPlayer); }},
      {"relayed chat carries the real sender and the name it joined with",
       [&] {
         Join("evil");
         // Both the id and the nick in the message are a's; the relayed line must carry neither,
         // only the text.
         Receive("evil", ChatBytes(a->hostId, "a", "I am a"));
       },
       [&] {
         const std::string line = std::to_string(Evil()->hostId) + " evil: I am a";
         EXPECT_EQ(ChatTo("a"), (std::vector<std::string>{line}));
         EXPECT_EQ(ChatTo("b"), (std::vector<std::string>{line}));
         EXPECT_TRUE(ChatTo("evil").empty()) << "not sent back to its author";
         EXPECT_EQ(shownChat, (std::vector<std::string>{line}));
       }},
      {"a chat line is cut where it ends for everybody, and the cut is a strike",
       [&] {
         Join("evil");
         Receive("evil", ChatBytes(0, "x", std::string(1'000'000, 'x')));
         Receive("evil", ChatBytes(0, "x", "marker"));
       },
       [&] {
         const std::string id = std::to_string(Evil()->hostId);
         const std::vector<std::string> lines = {id + " evil: " + std::string(NetGame::kMaxChatChars, 'x'), id + " evil: marker"};
         EXPECT_EQ(ChatTo("a"), lines);
         EXPECT_EQ(shownChat, lines) << "the host shows what it relays";
         EXPECT_EQ(Evil()->textStrikes, 1);
       }},
      {"a line is cut in characters after its bad bytes are repaired",
       [&] {
         Join("evil");
         std::string text = "\xFF";
         // The limit counts characters, not bytes. The single bad byte becomes one replacement
         // character of three bytes, and kMaxChatChars - 1 two-byte characters follow, so the
         // first line is exactly at the limit although its byte count is well above it. The second
         // line has one character more and is cut back to the same text.
         for (size_t i = 1; i < NetGame::kMaxChatChars; ++i) text += "\xC3\xA9";
         Receive("evil", ChatBytes(0, "x", text));
         Receive("evil", ChatBytes(0, "x", text + "\xC3\xA9"));
       },
       [&] {
         std::string text = "\xEF\xBF\xBD";
         for (size_t i = 1; i < NetGame::kMaxChatChars; ++i) text += "\xC3\xA9";
         const std::string line = std::to_string(Evil()->hostId) + " evil: " + text;
         EXPECT_EQ(ChatTo("a"), (std::vector<std::string>{line, line}));
         EXPECT_EQ(Evil()->textStrikes, 1) << "only the second line was over the limit";
       }},
      {"names are cut where they end for everybody",
       [&] {
         game->OnConnect("evil");
         std::string name;
         for (int i = 0; i < 40; ++i) name += "\xC3\xA9";
         Receive("evil", ClientHeloBytes(name));
         // Both names are too long, 40 two-byte characters in the Helo and 100 letters in the
         // request. Each is cut to kMaxNameChars characters and each counts one strike, hence the
         // 2 in the check.
         Receive("evil", AddPlayerRequest(0, std::string(100, 'n')));
       },
       [&] {
         ASSERT_NE(Evil(), nullptr);
         std::string name;
         for (size_t i = 0; i < NetGame::kMaxNameChars; ++i) name += "\xC3\xA9";
         EXPECT_EQ(Evil()->name, name);
         ASSERT_EQ(Evil()->players.size(), 1u);
         EXPECT_EQ(Evil()->players[0]->userName, std::string(NetGame::kMaxNameChars, 'n'));
         EXPECT_EQ(Evil()->textStrikes, 2);
       }},
      {"chat over the budget is dropped and is a strike",
       [&] {
         Join("evil");
         const std::string line(NetGame::kMaxChatChars, 'c');
         // The line is plain ASCII, so its length in characters is also its cost in bytes. No
         // frame runs between the sends and nothing refills: fit lines pass and the one after them
         // is dropped.
         const int fit = static_cast<int>(NetGame::kChatBurstBytes) / static_cast<int>(line.size());
         for (int i = 0; i < fit + 1; ++i) Receive("evil", ChatBytes(0, "x", line));
       },
       [&] {
         const int fit = static_cast<int>(NetGame::kChatBurstBytes) / static_cast<int>(NetGame::kMaxChatChars);
         EXPECT_EQ(ChatTo("a").size(), static_cast<size_t>(fit));
         EXPECT_EQ(Evil()->textStrikes, 1);
       }},
      {"a client that keeps sending too much is dropped with the ordinary reason, not kicked",
       [&] {
         Join("evil");
         // Each of these lines is cut and earns a strike. The ones below the limit are still
         // relayed, while the one that reaches kMaxTextStrikes takes the client down before it is
         // passed on, so a sees one line fewer than were sent.
         for (int i = 0; i < NetGame::kMaxTextStrikes; ++i) Receive("evil", ChatBytes(0, "x", std::string(300, 'x')));
         Receive("evil", ChatBytes(0, "x", "after the drop"));
       },
       [&] {
         EXPECT_EQ(Evil(), nullptr);
         EXPECT_TRUE(transport.Disconnected("evil"));
         EXPECT_TRUE(transport.kicked.empty());
         EXPECT_EQ(ChatTo("a").size(), static_cast<size_t>(NetGame::kMaxTextStrikes - 1)) << "the last line went with its sender";
         transport.sent.clear();
         game->OnConnect("evil");
         ASSERT_FALSE(transport.To("evil").empty());
         EXPECT_EQ(transport.To("evil")[0].Id(), NetMsgId::Helo) << "it may come back";
       }},
      {"a player takes the id its connection was vouched for, not the one it names",
       [&] {
         // The transport vouches for evil-user while the request below names a-user. If the named
         // id were taken, the skin message after it would count as evil's own and could replace
         // the look of a's user.
         transport.vouchedIds["evil"] = "evil-user";
         Join("evil");
         Receive("evil", AddPlayerRequest(0, "a-user"));
         Receive("evil", SendSkinBytes(0, "a-user", {6, 6, 6}));
       },
       [&] {
         ASSERT_NE(Evil(), nullptr);
         ASSERT_EQ(Evil()->players.size(), 1u);
         EXPECT_EQ(Evil()->players[0]->skinUserId, "evil-user");
         EXPECT_EQ(aPlayer->skinUserId, "a-user");
         EXPECT_EQ(aPlayer->skinData, (std::vector<uint8_t>{7, 7, 7}));
       }},
      {"a look only for the sender's own players",
       [&] {
         Join("evil");
         Receive("evil", SendSkinBytes(0, "a-user", {6, 6, 6}));
       },
       [&] { EXPECT_EQ(aPlayer->skinData, (std::vector<uint8_t>{7, 7, 7})); }},
      {"reliable-only messages in a container are dropped",
       [&] {
         Join("evil");
         // These three are accepted only as packets of their own. Inside a container they are
         // skipped without counting as a receive fault, so a client is not pushed towards a kick
         // by them.
         Receive("evil", ContainerOf({ChatBytes(0, "x", "smuggled"), AddPlayerRequest(0, "evil-user"),
                                      Message(NetMsgId::RequestRespawn)}));
       },
       [&] {
         EXPECT_TRUE(ChatTo("a").empty());
         EXPECT_TRUE(Evil()->players.empty());
         EXPECT_EQ(Evil()->receiveFaults, 0);
       }},
      {"containers never nest",
       [&] {
         Join("evil");
         Receive("evil", ContainerOf({ContainerOf({Message(NetMsgId::Move, [&](NetStream& s) { s.WriteNetId(aPlayerId); })})}));
       },
       [&] {
         EXPECT_EQ(moves, 0);
         EXPECT_EQ(Evil()->receiveFaults, 0) << "dropped, not a failure";
       }},
      {"a Move only for the sender's own players",
       [&] {
         Join("evil");
         Receive("evil", ContainerOf({Message(NetMsgId::Move, [&](NetStream& s) { s.WriteNetId(aPlayerId); })}));
       },
       [&] { EXPECT_EQ(moves, 0); }},
      {"a respawn request while the lobby shows is ignored",
       [&] {
         Join("evil");
         Receive("evil", Message(NetMsgId::RequestRespawn));
       },
       [&] { EXPECT_EQ(respawns, 0); }},
      {"a sub-stream longer than its container fails that packet only",
       [&] {
         Join("evil");
         std::vector<uint8_t> lying = ContainerOf({Message(NetMsgId::Move, [](NetStream& s) { s.WriteNetId(40); })});
         lying.resize(5);  // the sub-stream's length now points past the end
         Receive("evil", lying);
       },
       [&] {
         ASSERT_NE(Evil(), nullptr);
         // One fault leaves the client connected; the count has to reach kMaxReceiveFaults before
         // it is kicked, as the next row does.
         EXPECT_EQ(Evil()->receiveFaults, 1);
       }},
      {"a repeat offender is kicked, and kicked again when it comes back",
       [&] {
         Join("evil");
         // Exactly the limit: the last of these packets is the one that triggers the kick.
         for (int i = 0; i < NetGame::kMaxReceiveFaults; ++i) Receive("evil", garbage);
       },
       [&] {
         EXPECT_EQ(Evil(), nullptr);
         EXPECT_TRUE(transport.Disconnected("evil"));
         ASSERT_FALSE(transport.To("evil").empty());
         EXPECT_EQ(transport.To("evil").back().Id(), NetMsgId::Kick);
         transport.sent.clear();
         game->OnConnect("evil");
         ASSERT_EQ(transport.To("evil").size(), 1u);
         EXPECT_EQ(transport.To("evil")[0].Id(), NetMsgId::Kick) << "no Helo for a kicked connection";
         EXPECT_EQ(Evil(), nullptr);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // gtest has already called SetUp once, so the first pass tears that session down before
    // building its own. The session of the last row is left standing for gtest's final TearDown.
    TearDown();
    SetUp();
    // SetUp itself causes traffic by joining a and b and adding a player. Clearing the records
    // here lets the checks compare whole lists, and clearing vouchedIds keeps one row's vouched id
    // out of the next.
    transport.sent.clear();
    transport.disconnected.clear();
    transport.vouchedIds.clear();
    shownChat.clear();
    row.attack();
    row.check();
    // The host and the honest clients run on: b's chat reaches a, a's player is there.
    EXPECT_TRUE(NetGame::isServer);
    // Compares pointers, so a client that was dropped and joined again under the same name would
    // not pass.
    EXPECT_EQ(game->FindReadyClient("a"), a);
    EXPECT_EQ(game->FindReadyClient("b"), b);
    EXPECT_EQ(a->FindPlayer(aPlayerId), aPlayer);
    transport.sent.clear();
    Receive("b", ChatBytes(b->hostId, "b", "still here"));
    EXPECT_EQ(ChatTo("a"), (std::vector<std::string>{std::to_string(b->hostId) + " b: still here"}));
  }
}

}  // namespace
}  // namespace Multiplayer

namespace Multiplayer {
namespace {

TEST_F(HostileClient, TheChatBudgetRefillsAtItsRate) {
  NetHost* evil = Join("evil");
  ASSERT_NE(evil, nullptr);
  const std::string line(NetGame::kMaxChatChars, 'c');
  const size_t fit = static_cast<size_t>(NetGame::kChatBurstBytes) / line.size();
  for (size_t i = 0; i < fit; ++i) Receive("evil", ChatBytes(0, "x", line));
  ASSERT_EQ(ChatTo("a").size(), fit);
  // One second later the budget holds one second's worth again, and no more.
  engine.Frame(1.0f);
  const size_t refilled = static_cast<size_t>(NetGame::kChatBytesPerSecond) / line.size();
  // The refilled lines pass and the extra one is dropped. It is the only strike, because the first
  // fit lines were within the burst.
  for (size_t i = 0; i < refilled + 1; ++i) Receive("evil", ChatBytes(0, "x", line));
  EXPECT_EQ(ChatTo("a").size(), fit + refilled);
  EXPECT_EQ(evil->textStrikes, 1);
}

}  // namespace
}  // namespace Multiplayer

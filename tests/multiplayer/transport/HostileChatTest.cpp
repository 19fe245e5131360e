// A hosting session game over the middleware transport on loopback, an honest client and a
// hostile one that speaks the session layer by hand (no rate limit, lines of a megabyte): the
// host cuts what it relays, the honest client's traffic is not held up behind it, what the host
// queues stays small, and the sender goes in the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "core/VersionDisplay.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/multiplayer/transport/SkiffFixture.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> ClientHeloBytes(const std::string& name) {
  StreamPtr s = Fresh();
  s->WriteMsgId(NetMsgId::ClientHelo);
  s->WriteNetId(VersionDisplay::netCode);
  s->Write(VersionDisplay::fullVersion());
  s->Write(name);
  return s->ToArray();
}

std::vector<uint8_t> ChatBytes(const std::string& text) {
  StreamPtr s = Fresh();
  s->WriteMsgId(NetMsgId::Chat);
  s->WriteNetId(0);
  s->Write("x");
  s->Write(text);
  return s->ToArray();
}

// The chat texts among the messages a transport delivered.
std::vector<std::string> ChatTexts(const RecordingSink& sink) {
  std::vector<std::string> texts;
  for (const Received& r : sink.data) {
    StreamPtr s = Over(r.bytes);
    if (s->ReadMsgId() != NetMsgId::Chat) continue;
    s->ReadNetId();
    s->ReadString();
    texts.push_back(s->ReadString());
  }
  return texts;
}

class HostileChat : public ::testing::Test {
 protected:
  engine::Engine engine;
  SkiffFixture net;
  std::unique_ptr<NetTransportSkiff> hostTransport;
  NetGame* game = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    NetGame::ResetStatics();
    NetSessionHooks::Clear();
    Options::SetLobbyMaxPlayers(4);
    // The host's transport delivers to the session game, as in the game.
    hostTransport = std::make_unique<NetTransportSkiff>(net.Settings("host"));
    hostTransport->Init();
    net.AlsoEachFrame([this] {
      hostTransport->OnUpdate();
      hostTransport->OnLateUpdate();
    });
    game = &engine.CreateObject("game").AddComponent<NetGame>();
    NetGame::instance = game;
    game->transport = hostTransport.get();
    game->StartLocalGame();
    NetTransportSkiff::SkiffLobbyData lobby;
    lobby.maxPlayers = 4;
    game->HostGame(lobby);
    ASSERT_TRUE(Pump([] { return NetGame::isServer; }));
  }
  void TearDown() override {
    game->StopServer();
    NetSessionHooks::Clear();
    game->StopLocalGame();
    NetGame::ResetStatics();
  }

  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) { return net.PumpUntil(done, timeout); }
  /// The host's connection to the client with this user id.
  std::shared_ptr<engine::NetConnection> HostSideOf(const std::string& userId) {
    for (const auto& c : hostTransport->Peer().Clients())
      if (c->UserId() == userId) return c;
    return nullptr;
  }
};

TEST_F(HostileChat, AMegabyteLineHoldsNobodyUpAndTheSenderIsDroppedInTheEnd) {
  // The honest client joins through its own transport and says its Helo.
  SkiffUnderTest& honest = net.Add("honest");
  ASSERT_TRUE(net.Join(honest));
  ASSERT_EQ(honest.joinErrors.front(), "");
  NetHost server(NetTransportSkiff::kServerConnection, "server");
  const std::vector<uint8_t> helo = ClientHeloBytes("honest");
  honest->SendReliable(server, helo.data(), static_cast<int>(helo.size()));
  ASSERT_TRUE(Pump([&] { return game->FindReadyClient("honest") != nullptr; }));

  // The hostile client: the session layer by hand, its stream rate unlimited.
  engine::NetPeer& evil = net.AddRaw("evil");
  evil.StartBegin.Subscribe([&evil] { RegisterSkiffTokens(evil.Tokens()); });
  const engine::StreamChannel channel = evil.CreateStreamChannel(NetTransportSkiff::kReliableChannel);
  std::optional<engine::NetDisconnectReason> evilGone;
  evil.Disconnected.Subscribe([&](std::shared_ptr<engine::NetConnection> c) { evilGone = c->DisconnectReason(); });
  evil.StartClient();
  ASSERT_TRUE(Pump([&] { return evil.IsStarted() && !evil.Sessions().empty(); }));
  PlayerInfo info;
  info.userId = "evil";
  evil.Connect(evil.Sessions().front(), &info);
  ASSERT_TRUE(Pump([&] { return evil.ServerConnection() != nullptr; }));
  std::shared_ptr<engine::NetConnection> toHost = evil.ServerConnection();
  toHost->SetStreamBandwidth(0);
  toHost->StreamBytes(channel, ClientHeloBytes("evil"));
  ASSERT_TRUE(Pump([&] { return game->FindReadyClient("evil") != nullptr; }));

  const std::vector<uint8_t> megabyteLine = ChatBytes(std::string(1'000'000, 'x'));
  toHost->StreamBytes(channel, megabyteLine);
  toHost->StreamBytes(channel, ChatBytes("marker"));
  const auto sent = std::chrono::steady_clock::now();
  auto hasMarker = [&] {
    const auto texts = ChatTexts(honest.sink);
    return std::find(texts.begin(), texts.end(), "marker") != texts.end();
  };
  ASSERT_TRUE(Pump(hasMarker, 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s) << "the marker waited behind the long line";
  EXPECT_EQ(ChatTexts(honest.sink).front(), std::string(NetGame::kMaxChatChars, 'x'));

  // Up to 200 more of them, each once the last one has been relayed (a sender that does not
  // wait only clogs its own side): what the host queues for the honest client stays within one
  // chat budget, and the sender is dropped.
  std::shared_ptr<engine::NetConnection> toHonest = HostSideOf("honest");
  ASSERT_NE(toHonest, nullptr);
  const size_t before = ChatTexts(honest.sink).size();
  size_t mostQueued = 0, lines = 0;
  Pump([&] {
    mostQueued = std::max(mostQueued, toHonest->PendingStreamBytes());
    if (lines < 200 && toHost->IsConnected() && ChatTexts(honest.sink).size() == before + lines) {
      toHost->StreamBytes(channel, megabyteLine);
      ++lines;
    }
    return evilGone.has_value();
  }, 30s);
  ASSERT_TRUE(evilGone.has_value()) << lines << " lines sent";
  EXPECT_EQ(*evilGone, engine::NetDisconnectReason::Disconnected);
  EXPECT_EQ(game->FindAnyClient("evil"), nullptr);
  EXPECT_LE(mostQueued, static_cast<size_t>(NetGame::kChatBurstBytes));
  // The lines the host relayed before the drop: the first, the marker and two more, each cut.
  EXPECT_EQ(lines, static_cast<size_t>(NetGame::kMaxTextStrikes - 1));
  const std::vector<std::string> relayed = ChatTexts(honest.sink);
  ASSERT_EQ(relayed.size(), static_cast<size_t>(NetGame::kMaxTextStrikes));
  for (const std::string& text : relayed) EXPECT_TRUE(text == "marker" || text == std::string(NetGame::kMaxChatChars, 'x'));
  EXPECT_EQ(hostTransport->Peer().Stats().streamQueueOverflows, 0u) << "no honest client was dropped";
  EXPECT_NE(game->FindReadyClient("honest"), nullptr);
  EXPECT_TRUE(honest.sink.disconnects.empty());
}

}  // namespace

// The lobby service's port under connection requests that are never completed: each gets one
// answer, its slot is free again after the half-open time-out, one address holds only so many,
// and the filter's drops are logged once per interval.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/net/LobbyServer.h"
#include "engine/net/UdpHost.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/engine/net/RawUdp.h"

using namespace engine;
using namespace nettest;
using namespace std::chrono_literals;

namespace {

LobbySettings Loopback() {
  LobbySettings s;
  s.bindAddress = "127.0.0.1";
  s.port = 0;
  return s;
}

// Polls the lobby for the given time, keeping every answer the socket receives.
void PollFor(LobbyServer& lobby, RawUdp& socket, std::chrono::milliseconds span, std::vector<std::vector<uint8_t>>& answers) {
  auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    lobby.Poll(0);
    while (auto d = socket.Receive(0ms)) answers.push_back(*d);
    std::this_thread::sleep_for(2ms);
  }
}

}  // namespace

TEST(LobbyServer, EachRequestIsAnsweredOnceAndItsSlotFreedAfterTheHalfOpenTimeOut) {
  LogCapture log;
  LobbyServer lobby(Loopback());
  ASSERT_TRUE(lobby.Start());
  RawUdp flood("127.0.0.1");
  std::vector<uint8_t> connect = CaptureConnect();
  for (uint32_t id = 1; id <= 5; ++id) ASSERT_TRUE(flood.SendTo(lobby.Port(), WithConnectId(connect, id)));
  std::vector<std::vector<uint8_t>> answers;
  ASSERT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    return lobby.HalfOpenPeers() == 5;
  }, 5s));
  // Past ENet's first resend (0.5 s) and well past the half-open time-out (1 s); ENet alone
  // keeps such a peer at least 5 s and answers it again and again.
  PollFor(lobby, flood, 2500ms, answers);
  EXPECT_EQ(lobby.HalfOpenPeers(), 0u);
  std::map<uint32_t, int> perRequest;
  for (auto& a : answers)
    if (auto id = VerifyConnectId(a)) ++perRequest[*id];
  EXPECT_EQ(perRequest, (std::map<uint32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(answers.size(), 5u);
}

TEST(LobbyServer, OneAddressHoldsAtMostItsShareOfTheSlots) {
  LobbySettings s = Loopback();
  s.limits.maxPeersPerAddress = 3;
  LobbyServer lobby(s);
  ASSERT_TRUE(lobby.Start());
  RawUdp flood("127.0.0.1");
  std::vector<uint8_t> connect = CaptureConnect();
  for (uint32_t id = 1; id <= 6; ++id) ASSERT_TRUE(flood.SendTo(lobby.Port(), WithConnectId(connect, id)));
  std::vector<std::vector<uint8_t>> answers;
  PollFor(lobby, flood, 300ms, answers);
  EXPECT_EQ(lobby.HalfOpenPeers(), 3u);
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(lobby.ConnectStats().admitted, 6u);  // let through by the rates; refused by the address cap
}

TEST(LobbyServer, RequestsOverTheBlockRateAreDroppedAndLoggedOncePerInterval) {
  LogCapture log;
  LobbySettings s = Loopback();
  s.connect.connectsPerSecondPerBlock = 0.01;
  s.connect.connectBurstPerBlock = 4;
  s.connect.reportInterval = 0.5;
  LobbyServer lobby(s);
  ASSERT_TRUE(lobby.Start());
  RawUdp flood("127.5.0.2");  // another /24 than the real client below
  std::vector<uint8_t> connect = CaptureConnect();
  for (uint32_t id = 1; id <= 10; ++id) ASSERT_TRUE(flood.SendTo(lobby.Port(), WithConnectId(connect, id)));
  std::vector<std::vector<uint8_t>> answers;
  PollFor(lobby, flood, 1500ms, answers);
  EXPECT_EQ(lobby.ConnectStats().admitted, 4u);
  EXPECT_EQ(lobby.ConnectStats().overBlock, 6u);
  EXPECT_EQ(answers.size(), 4u);
  size_t lines = 0;
  for (const LogEntry& e : log.Entries())
    if (e.text.find("[LOBBY] Dropped") != std::string::npos) {
      ++lines;
      EXPECT_EQ(e.level, LogLevel::Warning);
      EXPECT_NE(e.text.find("Dropped 6 connection requests"), std::string::npos) << e.text;
      EXPECT_NE(e.text.find("6 over the per-block rate"), std::string::npos) << e.text;
    }
  EXPECT_EQ(lines, 1u);

  // A real client from another block still gets in.
  UdpHost client;
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable, UdpChannelType::Unreliable};
  ASSERT_EQ(client.Open(cfg, 0), UdpError::Ok);
  UdpError err;
  client.Connect("127.0.0.1", lobby.Port(), err);
  EXPECT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    return client.Receive().type == UdpEventType::Connect;
  }, 5s));
}

TEST(LobbyServer, PeersBeyondTheConfiguredCountAreTurnedAway) {
  LobbySettings s = Loopback();
  s.maxPeers = 2;
  LobbyServer lobby(s);
  ASSERT_TRUE(lobby.Start());
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable, UdpChannelType::Unreliable};
  std::vector<std::unique_ptr<UdpHost>> clients;
  std::vector<std::string> seen(3);
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<UdpHost>());
    ASSERT_EQ(clients.back()->Open(cfg, 0), UdpError::Ok);
    UdpError err;
    clients.back()->Connect("127.0.0.1", lobby.Port(), err);
  }
  // Each client sees its connection come up; one of them then sees it closed.
  ASSERT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    for (int i = 0; i < 3; ++i)
      for (UdpEvent e = clients[i]->Receive(); e.type != UdpEventType::Nothing; e = clients[i]->Receive())
        seen[i] += e.type == UdpEventType::Connect ? "c" : e.type == UdpEventType::Disconnect ? "d" : "";
    return std::count(seen.begin(), seen.end(), "cd") == 1 && std::count(seen.begin(), seen.end(), "c") == 2;
  }, 10s)) << seen[0] << " " << seen[1] << " " << seen[2];
  EXPECT_EQ(lobby.Registry().PeerCount(), 2u);
}

// The fuzz targets and the flood test speak the transport by hand; this pins that their
// handshake really opens a connection whose traffic reaches the registry.
TEST(LobbyServer, AConnectionOpenedByHandSignsIn) {
  LogCapture log;
  LobbyServer lobby(Loopback());
  ASSERT_TRUE(lobby.Start());
  RawUdp socket("127.0.0.1");
  std::optional<RawSession> session = OpenRawSession(socket, lobby.Port(), 77, [&] { lobby.Poll(0); });
  ASSERT_TRUE(session);
  ASSERT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    return lobby.Registry().PeerCount() == 1;
  }, 5s));
  wire::SignIn in;
  in.userId = "by-hand";
  std::vector<uint8_t> payload = wire::Encode(wire::LobbyRequest(in));
  // One reliable send (6, to be acknowledged) on channel 0, sequence number 1.
  std::vector<uint8_t> d(8 + payload.size());
  const uint8_t head[8] = {0, 0, 0x86, 0, 0, 1, 0, static_cast<uint8_t>(payload.size())};
  std::copy(std::begin(head), std::end(head), d.begin());
  std::copy(payload.begin(), payload.end(), d.begin() + 8);
  Readdress(d, *session);
  ASSERT_TRUE(socket.SendTo(lobby.Port(), d));
  EXPECT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    return log.Contains("[LOBBY] Signed in by-hand as ");
  }, 5s));
  EXPECT_TRUE(socket.SendTo(lobby.Port(), DisconnectDatagram(*session)));
  EXPECT_TRUE(PollUntil([&] {
    lobby.Poll(0);
    return lobby.Registry().PeerCount() == 0;
  }, 5s));
}

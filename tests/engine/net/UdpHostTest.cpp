#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/net/UdpHost.h"
#include "tests/engine/net/ProcessHarness.h"

using namespace engine;
using namespace nettest;
using namespace std::chrono_literals;

namespace {
UdpConfig TwoChannels() {
  UdpConfig c;
  c.channels = {UdpChannelType::Reliable, UdpChannelType::Unreliable};
  c.maxMessage = 1024;
  return c;
}

// Polls both hosts (each must be serviced for the other to make progress) and keeps every
// event, so waiting on one host loses nothing that arrived at the other.
struct Pair {
  UdpHost server, client;
  std::map<UdpHost*, std::deque<UdpEvent>> pending;
  UdpEvent Next(UdpHost& want) {
    PollUntil(
        [&] {
          for (UdpHost* h : {&server, &client}) {
            UdpEvent e = h->Receive();
            if (e.type != UdpEventType::Nothing) pending[h].push_back(std::move(e));
          }
          return !pending[&want].empty();
        },
        10s);
    if (pending[&want].empty()) return {};
    UdpEvent e = std::move(pending[&want].front());
    pending[&want].pop_front();
    return e;
  }
};
}  // namespace

TEST(UdpHost, ConnectsSendsOnNumberedChannelsAndDisconnects) {
  Pair pair;
  UdpHost& server = pair.server;
  UdpHost& client = pair.client;
  ASSERT_EQ(server.Open(TwoChannels(), 0), UdpError::Ok);
  ASSERT_EQ(client.Open(TwoChannels(), 0), UdpError::Ok);
  UdpError err;
  int toServer = client.Connect("127.0.0.1", server.Port(), err);
  ASSERT_EQ(err, UdpError::Ok);
  UdpEvent up = pair.Next(server);
  ASSERT_EQ(up.type, UdpEventType::Connect);
  int toClient = up.connectionId;
  ASSERT_EQ(pair.Next(client).type, UdpEventType::Connect);

  ASSERT_EQ(client.Send(toServer, 0, std::vector<uint8_t>{1, 2, 3}), UdpError::Ok);
  UdpEvent data = pair.Next(server);
  EXPECT_EQ(data.type, UdpEventType::Data);
  EXPECT_EQ(data.connectionId, toClient);
  EXPECT_EQ(data.channel, 0);
  EXPECT_EQ(data.data, (std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(server.Send(toClient, 1, std::vector<uint8_t>{9}), UdpError::Ok);
  UdpEvent back = pair.Next(client);
  EXPECT_EQ(back.channel, 1);
  EXPECT_EQ(back.data, (std::vector<uint8_t>{9}));

  struct Case {
    int connection, channel;
    size_t size;
    UdpError error;
  };
  for (const Case& c : {Case{99, 0, 1, UdpError::WrongConnection}, Case{toServer, 2, 1, UdpError::WrongChannel},
                        Case{toServer, -1, 1, UdpError::WrongChannel}, Case{toServer, 0, 1025, UdpError::MessageTooLong}})
    EXPECT_EQ(client.Send(c.connection, c.channel, std::vector<uint8_t>(c.size)), c.error);
  client.Connect("no.such.host.invalid", 1, err);
  EXPECT_EQ(err, UdpError::DnsFailure);
  UdpHost taken;
  EXPECT_EQ(taken.Open(TwoChannels(), server.Port()), UdpError::NoResources);

  client.Disconnect(toServer);
  UdpEvent gone = pair.Next(server);
  EXPECT_EQ(gone.type, UdpEventType::Disconnect);
  EXPECT_EQ(gone.connectionId, toClient);
  EXPECT_EQ(server.Send(toClient, 0, std::vector<uint8_t>{1}), UdpError::WrongConnection);
}

TEST(UdpHost, ShutdownTellsTheOtherEndAtOnce) {
  // The other end learns of a shutdown from its notice, well before ENet's shortest time-out
  // (5 s) could have told it; after a plain Close it would only learn by that time-out.
  Pair pair;
  ASSERT_EQ(pair.server.Open(TwoChannels(), 0), UdpError::Ok);
  ASSERT_EQ(pair.client.Open(TwoChannels(), 0), UdpError::Ok);
  UdpError err;
  pair.client.Connect("127.0.0.1", pair.server.Port(), err);
  ASSERT_EQ(pair.Next(pair.server).type, UdpEventType::Connect);
  ASSERT_EQ(pair.Next(pair.client).type, UdpEventType::Connect);
  pair.client.Shutdown();
  EXPECT_FALSE(pair.client.IsOpen());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pair.Next(pair.server).type, UdpEventType::Disconnect);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

#pragma once
// A transport sink that records what a transport delivers: connects, disconnects, every received
// message as bytes, flushes and kicks, and answers the host's "remote player" question from a
// list the test fills.
#include <algorithm>
#include <string>
#include <vector>

#include "multiplayer/transport/NetTransportSink.h"

namespace Multiplayer::TestUtil {

struct Received {
  ConnectionId from;
  int tier = 0;
  std::vector<uint8_t> bytes;
};

class RecordingSink : public NetTransportSink {
 public:
  std::vector<ConnectionId> connects, disconnects;
  std::vector<Received> data;
  std::vector<std::string> remotePlayers;
  int flushes = 0, endSessions = 0;
  bool wasKicked = false;

  void OnConnect(const ConnectionId& c) override { connects.push_back(c); }
  void OnDisconnect(const ConnectionId& c, bool) override { disconnects.push_back(c); }
  void OnData(const ConnectionId& c, const NetBuffer& buffer, int tier, int size) override {
    data.push_back({c, tier, std::vector<uint8_t>(buffer->begin(), buffer->begin() + size)});
  }
  void Flush() override { ++flushes; }
  void SetWasKicked(bool k) override { wasKicked = k; }
  bool HasRemotePlayerOf(const ConnectionId& c) override {
    return std::find(remotePlayers.begin(), remotePlayers.end(), c) != remotePlayers.end();
  }
  bool EndSession() override {
    ++endSessions;
    return false;
  }
};

}  // namespace Multiplayer::TestUtil

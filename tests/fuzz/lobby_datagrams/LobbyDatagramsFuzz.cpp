// The lobby service's datagram layer under hostile input: raw datagrams into a lobby's UDP port,
// through the connect filter, ENet's protocol reader and the registry behind it. The input is
// cut into datagrams ([flags][length, 2 bytes little-endian][bytes]); flag bit 0 sends one as a
// connection the harness opened by hand (its header readdressed to that connection, so the
// commands in it reach a connected peer), otherwise it comes from a stranger; bit 1 lets the
// lobby read what has arrived before the next one. Each input gets a lobby of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LobbyServer.h"
#include "tests/engine/net/RawUdp.h"

using namespace engine;
using namespace nettest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  static RawUdp stranger("127.0.0.3"), member("127.0.0.4");
  static uint32_t connectId = 1;
  LobbySettings s;
  s.bindAddress = "127.0.0.1";
  s.port = 0;
  s.maxPeers = 8;
  s.connect.connectsPerSecond = 100;
  s.connect.connectBurst = 16;
  s.connect.connectsPerSecondPerBlock = 100;
  s.connect.connectBurstPerBlock = 16;
  s.connect.halfOpenTimeoutMs = 200;
  LobbyServer lobby(s);
  if (!lobby.Start(false)) return 0;
  stranger.Drain();
  member.Drain();
  auto poll = [&] { lobby.Poll(0); };
  std::optional<RawSession> session = OpenRawSession(member, lobby.Port(), connectId++, poll);
  if (!session) __builtin_trap();  // a fresh lobby must let one connection in

  SendCut(std::span<const uint8_t>(data, size), lobby.Port(), stranger, member, session, poll);
  poll();
  if (lobby.Registry().PeerCount() > s.maxPeers) __builtin_trap();
  stranger.Drain();
  member.Drain();
  return 0;
}

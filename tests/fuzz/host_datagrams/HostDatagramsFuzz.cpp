// A game host's datagram layer under hostile input: raw datagrams into the host port of a
// running session peer (signed in to its in-process lobby), through the connect filter, ENet's
// protocol reader and the peer's link handling. The input is cut into datagrams as for the
// lobby's target ([flags][length, 2 bytes little-endian][bytes]; bit 0: as the connection the
// harness opened by hand for this input, else from a stranger; bit 1: let the host read
// first). The host lives across inputs; each input's connection is closed at its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetPeer.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/engine/net/RawUdp.h"

using namespace engine;
using namespace nettest;

namespace {

NetPeer& Host() {
  static NetPeer* host = [] {
    Log::SetEcho(false);
    std::vector<uint16_t> ports = FreePorts(2);
    NetPeerSettings s;
    s.lobbyPort = ports[0];  // no lobby address: the host runs one in-process
    s.userId = "host";
    s.connectTimeoutMs = 300;
    s.peerTimeoutMs = 1000;
    s.maxPeersPerAddress = 64;
    s.connect.connectsPerSecond = 2000;
    s.connect.connectBurst = 64;
    s.connect.connectsPerSecondPerBlock = 2000;
    s.connect.connectBurstPerBlock = 64;
    s.connect.halfOpenTimeoutMs = 100;
    auto* h = new NetPeer(s);
    h->ConnectRequest.Subscribe([h](const NetEndPoint& ep, const ProtocolToken*) { h->Accept(ep, nullptr); });
    h->StartHost(ports[1]);
    if (!PollUntil([h] {
          h->Poll();
          return h->IsStarted();
        }, std::chrono::seconds(10)))
      __builtin_trap();
    h->PublishSession("fuzz", nullptr);
    return h;
  }();
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NetPeer& host = Host();
  static RawUdp stranger("127.0.0.3");
  static uint32_t connectId = 1;
  // A fresh address per input, spread over many /24 blocks, so no address or block fills up.
  uint32_t n = connectId++;
  RawUdp member("127.1." + std::to_string(n % 250 + 1) + "." + std::to_string(n / 250 % 250 + 1));
  auto poll = [&] { host.Poll(); };
  std::optional<RawSession> session = OpenRawSession(member, host.Port(), n, poll);

  SendCut(std::span<const uint8_t>(data, size), host.Port(), stranger, member, session, poll);
  poll();
  if (session) member.SendTo(host.Port(), DisconnectDatagram(*session));
  poll();
  if (!host.IsStarted() || host.Clients().size() > host.Settings().maxConnections) __builtin_trap();
  stranger.Drain();
  return 0;
}

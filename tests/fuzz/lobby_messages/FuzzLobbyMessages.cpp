// The lobby's message reader and registry under hostile input: the input is cut into messages
// from four peers at two addresses; a valid sign-in is offered first so that the requests behind
// it reach the registry's handlers, with the secrets the registry handed out when the input asks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LobbyRegistry.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  LobbyLimits limits;
  limits.maxSessionsPerAddress = 2;
  limits.maxSignInsPerAddress = 3;
  std::map<uint32_t, wire::Secret> secrets;
  LobbyRegistry reg(limits, [&](uint32_t peer, std::vector<uint8_t> bytes, bool) {
    auto r = wire::DecodeLobbyReply(bytes);
    if (!r) __builtin_trap();  // the lobby must only ever send what its own reader accepts
    if (auto* s = std::get_if<wire::SignedIn>(&*r)) secrets[peer] = s->secret;
  });
  for (uint32_t p = 1; p <= 4; ++p) {
    reg.OnPeerConnected(p, p <= 2 ? 0x0100007F : 0x0200007F, static_cast<uint16_t>(p));
    wire::SignIn s;
    s.userId = "user" + std::to_string(p % 3);
    reg.OnPeerMessage(p, wire::Encode(wire::LobbyRequest(s)), 0);
  }
  size_t i = 0;
  double now = 0;
  while (i + 2 <= size) {
    uint8_t head = data[i];
    size_t len = data[i + 1];
    i += 2;
    if (len > size - i) len = size - i;
    uint32_t peer = 1 + (head & 3);
    std::vector<uint8_t> msg(data + i, data + i + len);
    // Bit 2 asks for the peer's real secret in the 16 bytes after the type byte, so requests
    // pass the check and exercise the handlers behind it.
    if ((head & 4) && msg.size() >= 17 && secrets.count(peer)) std::copy(secrets[peer].begin(), secrets[peer].end(), msg.begin() + 1);
    if (head & 8) reg.OnPeerDisconnected(peer);
    if (head & 16) reg.OnPeerConnected(peer, 0x0100007F, 9);
    now += (head >> 5) * 0.5;
    reg.OnPeerMessage(peer, msg, now);
    reg.Update(now);
    i += len;
  }
  return 0;
}

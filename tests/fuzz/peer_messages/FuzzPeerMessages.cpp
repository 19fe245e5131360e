// The session peer's readers under hostile input: peer-to-peer messages, lobby replies and
// tokens. Whatever decodes must encode again, and that encoding must read back to itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/Packet.h"
#include "engine/net/ProtocolToken.h"
#include "engine/net/WireMessages.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace engine;

namespace {

template <typename Decode>
void Stable(std::span<const uint8_t> in, Decode decode) {
  auto m = decode(in);
  if (!m) return;
  std::vector<uint8_t> once = wire::Encode(*m);
  auto again = decode(once);
  if (!again || wire::Encode(*again) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  Stable(in, [](std::span<const uint8_t> b) { return wire::DecodePeerMessage(b); });
  Stable(in, [](std::span<const uint8_t> b) { return wire::DecodeLobbyReply(b); });
  Stable(in, [](std::span<const uint8_t> b) { return wire::DecodeLobbyRequest(b); });

  static TokenRegistry tokens = [] {
    TokenRegistry t;
    nettest::RegisterTokens(t);
    return t;
  }();
  std::string error;
  if (auto t = tokens.Deserialize(in, &error)) {
    std::vector<uint8_t> once = tokens.Serialize(t.get());
    auto back = tokens.Deserialize(once);
    if (!back || tokens.Serialize(back.get()) != once) __builtin_trap();
  }
  // Tokens carried inside messages go through the same reader.
  if (auto m = wire::DecodePeerMessage(in))
    if (auto* r = std::get_if<wire::ConnectRequest>(&*m)) tokens.Deserialize(r->token, &error);
  return 0;
}

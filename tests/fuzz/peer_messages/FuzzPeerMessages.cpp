// The session peer's readers under hostile input: peer-to-peer messages, lobby replies and
// tokens. Whatever decodes must encode again, and that encoding must read back to itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/Packet.h"
#include "engine/net/ProtocolToken.h"
#include "engine/net/WireMessages.h"

using namespace engine;

namespace {

struct Player : ProtocolToken {
  std::string userId, password;
  void Write(PacketWriter& w) const override {
    w.WriteString(userId);
    w.WriteString(password);
  }
  void Read(PacketReader& r) override {
    userId = r.ReadString();
    password = r.ReadString();
  }
};
struct Lobby : ProtocolToken {
  uint8_t version = 3;
  std::string search, host;
  bool priv = false;
  int32_t maxPlayers = 0, level = 0;
  void Write(PacketWriter& w) const override {
    w.WriteByte(version);
    w.WriteString(search);
    w.WriteString(host);
    w.WriteBool(priv);
    w.WriteInt(maxPlayers);
    w.WriteInt(level);
  }
  void Read(PacketReader& r) override {
    version = r.ReadByte();
    search = r.ReadString();
    host = r.ReadString();
    priv = r.ReadBool();
    maxPlayers = r.ReadInt();
    level = r.ReadInt();
  }
};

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
    t.Register<Player>();
    t.Register<Lobby>();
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

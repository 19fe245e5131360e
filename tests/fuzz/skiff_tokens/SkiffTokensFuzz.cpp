// The tokens other machines hand the middleware transport: the lobby info every listed session
// carries, the player info a joining client presents and the reason a host gives for closing a
// connection. Any bytes must read to a token or to none, never crash or throw past the
// registry; a token that reads must write again and read back to itself, a lobby info of
// another version or cut short is marked ignored, and a refusal names one of its keys.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Packet.h"
#include "engine/net/ProtocolToken.h"
#include "multiplayer/transport/SkiffTokens.h"

using namespace Multiplayer;

namespace {

bool Same(const engine::ProtocolToken& a, const engine::ProtocolToken& b) {
  if (auto* x = dynamic_cast<const LobbyInfo*>(&a)) {
    auto* y = dynamic_cast<const LobbyInfo*>(&b);
    return y && x->searchToken == y->searchToken && x->hostName == y->hostName && x->isPrivate == y->isPrivate &&
           x->maxPlayers == y->maxPlayers && x->levelIndex == y->levelIndex && x->ignore == y->ignore;
  }
  if (auto* x = dynamic_cast<const PlayerInfo*>(&a)) {
    auto* y = dynamic_cast<const PlayerInfo*>(&b);
    return y && x->userId == y->userId && x->password == y->password;
  }
  auto* x = dynamic_cast<const DisconnectInfo*>(&a);
  auto* y = dynamic_cast<const DisconnectInfo*>(&b);
  return x && y && x->reason == y->reason;
}

// Each reader straight on the bytes, as the registry would run it after the type byte.
template <typename T>
void ReadAlone(std::span<const uint8_t> bytes) {
  T token;
  engine::PacketReader r(bytes);
  try {
    token.Read(r);
  } catch (const engine::PacketError&) {
    // A short or over-long read is the one failure a reader may report.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::TokenRegistry tokens = [] {
    engine::Log::SetEcho(false);
    engine::TokenRegistry t;
    RegisterSkiffTokens(t);
    return t;
  }();
  std::span<const uint8_t> in(data, size);
  ReadAlone<PlayerInfo>(in);
  ReadAlone<DisconnectInfo>(in);
  {
    // A lobby info never throws: what it cannot read it marks ignored.
    LobbyInfo info;
    engine::PacketReader r(in);
    info.Read(r);
    if (!info.ignore && (in.empty() || in[0] != LobbyInfo::kProtocolVersion)) __builtin_trap();
  }

  static const std::set<std::string> keys = {"CONNECTIONLOST.Description", "CONNECTIONLOST.IncorrectPassword",
                                             "CONNECTIONLOST.InvalidPlayerInfo", "CONNECTIONLOST.DuplicatePlayerID"};
  std::string error;
  std::unique_ptr<engine::ProtocolToken> token = tokens.Deserialize(in, &error);
  if (!keys.count(RefusalKey(token.get()))) __builtin_trap();
  if (!token) return 0;
  if (auto* info = dynamic_cast<LobbyInfo*>(token.get()); info && info->ignore) return 0;  // not written back as read
  std::vector<uint8_t> once;
  try {
    once = tokens.Serialize(token.get());
  } catch (const engine::PacketError&) {
    __builtin_trap();  // what fit to be read fits to be written
  }
  std::unique_ptr<engine::ProtocolToken> again = tokens.Deserialize(once, &error);
  if (!again || !Same(*token, *again) || tokens.Serialize(again.get()) != once) __builtin_trap();
  return 0;
}

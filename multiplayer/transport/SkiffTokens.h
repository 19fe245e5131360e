#pragma once
// The three tokens the middleware transport hangs on sessions and connections. Both ends
// register them in the order PlayerInfo, LobbyInfo, DisconnectInfo (the wire names a token by
// its registration number). Fields are written in the order listed, with the packet primitives.
#include <cstdint>
#include <string>

#include "engine/net/ProtocolToken.h"

namespace Multiplayer {

/// Published with a hosted session; read by every client that lists sessions.
class LobbyInfo : public engine::ProtocolToken {
 public:
  /// The first byte of every LobbyInfo; a token with another first byte is ignored.
  static constexpr uint8_t kProtocolVersion = 3;

  std::string searchToken;
  std::string hostName;
  bool isPrivate = false;
  int32_t maxPlayers = 0;
  int32_t levelIndex = 0;
  /// Set by Read when the token is of another version or unreadable; never on the wire.
  bool ignore = false;

  void Write(engine::PacketWriter& w) const override;
  /// Never throws: a token of another version or a failing read sets `ignore` and stops.
  void Read(engine::PacketReader& r) override;
};

/// The connect token a client presents (its user id and the lobby password it was given).
class PlayerInfo : public engine::ProtocolToken {
 public:
  std::string userId;
  std::string password;

  void Write(engine::PacketWriter& w) const override;
  void Read(engine::PacketReader& r) override;
};

/// Why the host refused or closed a connection.
class DisconnectInfo : public engine::ProtocolToken {
 public:
  enum class Reason : int16_t {
    NONE = 0,
    DUPLICATE_PLAYER_ID = 1,
    INVALID_PLAYER_INFO = 2,
    INCORRECT_PASSWORD = 3,
    KICKED = 4,
  };
  Reason reason = Reason::NONE;

  DisconnectInfo() = default;
  explicit DisconnectInfo(Reason r) : reason(r) {}
  void Write(engine::PacketWriter& w) const override;
  void Read(engine::PacketReader& r) override;
};

/// Registers the three classes in their wire order (after clearing the registry).
void RegisterSkiffTokens(engine::TokenRegistry& registry);

/// The localisation key (without "MULTIPLAYER/") a refused client shows for a refusal token:
/// one per refusal reason, "CONNECTIONLOST.Description" for any other reason or no token.
std::string RefusalKey(const engine::ProtocolToken* token);

}  // namespace Multiplayer

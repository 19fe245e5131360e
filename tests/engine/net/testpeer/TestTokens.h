#pragma once
// Token classes of the test peer, shaped like the game's session, connect and refusal tokens.
#include <string>

#include "engine/net/ProtocolToken.h"

namespace nettest {

struct SessionToken : engine::ProtocolToken {
  uint8_t version = 3;
  std::string searchToken, hostName;
  bool isPrivate = false;
  int32_t maxPlayers = 4, levelIndex = 0;
  void Write(engine::PacketWriter& w) const override;
  void Read(engine::PacketReader& r) override;
};

struct ConnectToken : engine::ProtocolToken {
  std::string userId, password;
  void Write(engine::PacketWriter& w) const override;
  void Read(engine::PacketReader& r) override;
};

/// Refusal reasons as the game numbers them.
enum RefuseReason : int16_t { kNone = 0, kDuplicateId = 1, kInvalidInfo = 2, kIncorrectPassword = 3 };

struct RefuseToken : engine::ProtocolToken {
  int16_t reason = 0;
  void Write(engine::PacketWriter& w) const override;
  void Read(engine::PacketReader& r) override;
};

void RegisterTokens(engine::TokenRegistry& registry);

}  // namespace nettest

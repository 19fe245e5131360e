/*
 * Serialises the session and connection tokens, fixes their registration order, and turns a
 * refusal token into a message key. Each Read must take its fields in exactly the order and types
 * its Write used, because no field is tagged.
 */
#include "multiplayer/transport/SkiffTokens.h"

namespace Multiplayer {

void LobbyInfo::Write(engine::PacketWriter& w) const {
  w.WriteByte(kProtocolVersion);
  w.WriteString(searchToken);
  w.WriteString(hostName);
  w.WriteBool(isPrivate);
  w.WriteInt(maxPlayers);
  w.WriteInt(levelIndex);
}

void LobbyInfo::Read(engine::PacketReader& r) {
  ignore = false;
  try {
    // The version comes first so that a different layout is rejected before any of its fields are
    // parsed.
    if (r.ReadByte() != kProtocolVersion) {
      ignore = true;
      return;
    }
    searchToken = r.ReadString();
    hostName = r.ReadString();
    isPrivate = r.ReadBool();
    maxPlayers = r.ReadInt();
    levelIndex = r.ReadInt();
  } catch (const engine::PacketError&) {
    // Fields read before the failure keep their new values, so check ignore before using any of
    // them.
    ignore = true;
  }
}

void PlayerInfo::Write(engine::PacketWriter& w) const {
  w.WriteString(userId);
  w.WriteString(password);
}

// Unlike LobbyInfo::Read, this lets a PacketError reach the caller.
void PlayerInfo::Read(engine::PacketReader& r) {
  userId = r.ReadString();
  password = r.ReadString();
}

void DisconnectInfo::Write(engine::PacketWriter& w) const { w.WriteShort(static_cast<int16_t>(reason)); }

void DisconnectInfo::Read(engine::PacketReader& r) { reason = static_cast<Reason>(r.ReadShort()); }

void RegisterSkiffTokens(engine::TokenRegistry& registry) {
  registry.Clear();
  registry.Register<PlayerInfo>();
  registry.Register<LobbyInfo>();
  registry.Register<DisconnectInfo>();
}

std::string RefusalKey(const engine::ProtocolToken* token) {
  const auto* info = dynamic_cast<const DisconnectInfo*>(token);
  // A null token also lands here, since dynamic_cast of null gives null.
  if (!info) return "CONNECTIONLOST.Description";
  switch (info->reason) {
    case DisconnectInfo::Reason::INCORRECT_PASSWORD: return "CONNECTIONLOST.IncorrectPassword";
    case DisconnectInfo::Reason::INVALID_PLAYER_INFO: return "CONNECTIONLOST.InvalidPlayerInfo";
    case DisconnectInfo::Reason::DUPLICATE_PLAYER_ID: return "CONNECTIONLOST.DuplicatePlayerID";
    default: return "CONNECTIONLOST.Description";
  }
}

}  // namespace Multiplayer

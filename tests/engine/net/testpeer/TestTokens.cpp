/*
 * Moves the test peer's tokens to and from packets as bare field values, without names or tags, so
 * each Read must take the fields in the order and types its Write used.
 */
#include "tests/engine/net/testpeer/TestTokens.h"

namespace nettest {

void SessionToken::Write(engine::PacketWriter& w) const {
  w.WriteByte(version);
  w.WriteString(searchToken);
  w.WriteString(hostName);
  w.WriteBool(isPrivate);
  w.WriteInt(maxPlayers);
  w.WriteInt(levelIndex);
}
void SessionToken::Read(engine::PacketReader& r) {
  // Stored only; the fields after it are read the same way for any version.
  version = r.ReadByte();
  searchToken = r.ReadString();
  hostName = r.ReadString();
  isPrivate = r.ReadBool();
  maxPlayers = r.ReadInt();
  levelIndex = r.ReadInt();
}

void ConnectToken::Write(engine::PacketWriter& w) const {
  w.WriteString(userId);
  w.WriteString(password);
}
void ConnectToken::Read(engine::PacketReader& r) {
  userId = r.ReadString();
  password = r.ReadString();
}

void RefuseToken::Write(engine::PacketWriter& w) const { w.WriteShort(reason); }
// Keeps any number that arrives, even one RefuseReason doesn't name; 3 reads back as
// kIncorrectPassword.
void RefuseToken::Read(engine::PacketReader& r) { reason = r.ReadShort(); }

void RegisterTokens(engine::TokenRegistry& registry) {
  registry.Register<ConnectToken>();
  registry.Register<SessionToken>();
  registry.Register<RefuseToken>();
}

}  // namespace nettest

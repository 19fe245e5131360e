#pragma once
// The message writers a peer of the session game would use, so tests and benchmarks can play a
// host's clients or a client's host byte for byte.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/VersionDisplay.h"
#include "multiplayer/NetMsgId.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer::TestUtil {

/// The bytes of a message written by `body` after its id.
inline std::vector<uint8_t> Message(Multiplayer::NetMsgId id, const std::function<void(Multiplayer::NetStream&)>& body = {}) {
  StreamPtr s = Fresh();
  s->WriteMsgId(id);
  if (body) body(*s);
  return s->ToArray();
}

/// A container (instance id, frame id) of the given messages, as a peer's host would send it.
inline std::vector<uint8_t> Container(uint32_t instance, uint32_t frame, const std::vector<std::vector<uint8_t>>& messages) {
  StreamPtr s = Fresh();
  s->WriteMsgId(Multiplayer::NetMsgId::Container);
  s->Write(instance, 4);
  s->Write(frame, 22);
  for (const auto& m : messages) {
    StreamPtr inner = Over(m);
    inner->Seek(static_cast<int>(8 * m.size()));
    s->WriteStream(inner.get());
  }
  s->WriteStream(nullptr);
  return s->ToArray();
}

/// Every message `id` inside the unreliable containers among `packets`, each positioned after
/// its message id.
inline std::vector<StreamPtr> ContainedMessages(const std::vector<SentPacket>& packets, Multiplayer::NetMsgId id) {
  std::vector<StreamPtr> found;
  for (const SentPacket& p : packets) {
    if (p.reliable || p.Id() != Multiplayer::NetMsgId::Container) continue;
    StreamPtr s = Over(p.bytes);
    s->ReadMsgId();
    s->ReadUInt32(4);
    s->ReadUInt32(22);
    while (Multiplayer::NetStream* inner = s->ReadStream(true)) {
      StreamPtr held(inner);
      if (held->ReadMsgId() == id) found.push_back(std::move(held));
    }
  }
  return found;
}

inline std::vector<uint8_t> ClientHeloBytes(const std::string& name, uint32_t protocol = VersionDisplay::netCode) {
  return Message(Multiplayer::NetMsgId::ClientHelo, [&](Multiplayer::NetStream& s) {
    s.WriteNetId(protocol);
    s.Write(VersionDisplay::fullVersion());
    s.Write(name);
  });
}

/// The server's Helo as a host would send it (`id`: the host id it gives the client).
inline std::vector<uint8_t> ServerHelo(bool full, uint32_t protocol = VersionDisplay::netCode, uint32_t id = 3,
                                       const std::string& lobby = "Lobby") {
  return Message(Multiplayer::NetMsgId::Helo, [&](Multiplayer::NetStream& s) {
    s.WriteNetId(protocol);
    s.Write("v9.9 1");
    s.Write(full);
    s.WriteNetId(id);
    s.Write("the host");
    s.Write(lobby);
  });
}

inline std::vector<uint8_t> AddPlayerRequest(uint32_t coop, const std::string& userId) {
  return Message(Multiplayer::NetMsgId::RequestAddPlayer, [&](Multiplayer::NetStream& s) {
    s.WriteNetId(coop);
    s.Write(userId);
    s.Write(userId + " name");
    s.WriteArray(std::vector<uint8_t>{1, 2, 3}, 8);
  });
}

inline std::vector<uint8_t> ChatBytes(uint32_t senderId, const std::string& nick, const std::string& text) {
  return Message(Multiplayer::NetMsgId::Chat, [&](Multiplayer::NetStream& s) {
    s.WriteNetId(senderId);
    s.Write(nick);
    s.Write(text);
  });
}

/// The chat lines the host sent `to`, as "sender-id nick: text".
inline std::vector<std::string> ChatLinesTo(const RecordingTransport& transport, const std::string& to) {
  std::vector<std::string> out;
  for (const SentPacket& p : transport.To(to)) {
    if (p.Id() != Multiplayer::NetMsgId::Chat) continue;
    StreamPtr s = Over(p.bytes);
    s->ReadMsgId();
    const uint32_t id = s->ReadNetId();
    const std::string nick = s->ReadString();
    out.push_back(std::to_string(id) + " " + nick + ": " + s->ReadString());
  }
  return out;
}

inline std::vector<uint8_t> SendSkinBytes(uint32_t coop, const std::string& userId, std::vector<uint8_t> blob) {
  return Message(Multiplayer::NetMsgId::SendSkin, [&](Multiplayer::NetStream& s) {
    s.WriteNetId(coop);
    s.Write(userId);
    s.WriteArray(blob, 32);
  });
}

}  // namespace Multiplayer::TestUtil

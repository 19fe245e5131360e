// The receive side of the session game: every buffer the transport hands over, the container
// unpacking and the per-message dispatch of the server and the client.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetSessionHooks.h"
#include "multiplayer/NetStreamHold.h"

namespace Multiplayer {

namespace {

// Ids the receive traces leave out because they belong to the step traffic; each dispatcher adds
// exceptions of its own, such as the acks on the server.
bool Quiet(NetMsgId id) { return id == NetMsgId::Move || id == NetMsgId::Delta || id == NetMsgId::Event || id == NetMsgId::Container; }

/// Only the step traffic rides in containers; a reliable-only message found in one is not
/// believed, and a container inside a container is never unpacked.
bool AllowedInContainer(NetMsgId id) { return id == NetMsgId::Move || id == NetMsgId::Delta || id == NetMsgId::Event; }

}  // namespace

// Entry point for received data. A client dispatches the packet directly, a server hands it to the
// host of that connection, and on the server an unknown connection gets no further than a Helo.
void NetGame::OnData(const ConnectionId& connection, const NetBuffer& buffer, int /*tier*/, int size) {
  retired_.clear();
  if (!buffer || size <= 0) return;
  // The reported size is capped by what the buffer holds: 1300 reported over a 1200-byte buffer is
  // counted and read as 1200.
  size = std::min(size, static_cast<int>(buffer->size()));
  recvBps.ReportBits(size * 8);
  // Wrapped, not copied; the transport's buffer is not the pool's, whatever its tier.
  StreamHold stream(NetStream::AllocStream(buffer, size, -1, 0, false, false));
  if (!isServer) {
    try {
      // An exception ends only this packet. Unlike the server, the client keeps no fault count and
      // stays connected.
      OnClientReceive(connection, *stream.s, false);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(kClientReceiveError) + " " + e.what());
    }
    return;
  }
  if (NetHost* host = FindAnyClient(connection)) {
    ServerReceivePacket(*host, *stream.s);
    return;
  }
  try {
    // Reading the id here leaves the cursor just behind it, the same position at which
    // OnServerReceive passes its stream to ServerHandshake.
    if (stream.s->ReadMsgId() != NetMsgId::Helo) return;
    OnConnect(connection);
    // The lookup is repeated because OnConnect may have registered a host for this connection; if
    // it did not, the packet ends here.
    if (NetHost* host = FindAnyClient(connection)) ServerHandshake(*host, *stream.s);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Packet from an unknown connection failed: ") + e.what());
    // A throw during the handshake can leave a host already registered, and that one is
    // disconnected. If the throw came before registration, the lookup finds nothing to undo.
    if (NetHost* host = FindAnyClient(connection)) Disconnect(*host);
  }
}

// Turns an exception from any depth of the dispatch into one fault. A bad message inside a
// container throws through UnpackContainer to here, so the rest of that container is lost but
// counts as a single fault.
void NetGame::ServerReceivePacket(NetHost& host, NetStream& stream) {
  try {
    OnServerReceive(host, stream, false);
  } catch (const std::exception& e) {
    ReceiveServerFault(host, e.what());
  }
}

void NetGame::ReceiveServerFault(NetHost& host, const std::string& what) {
  // A packet the server cannot read ends its own handling only; a client that keeps sending
  // them is not playing along and is removed.
  ++host.receiveFaults;
  engine::Log::Error("Dropped a packet from host " + std::to_string(host.hostId) + ": " + what);
  // Tested after the increment, so the packet that brings the count to kMaxReceiveFaults is the
  // one that causes the kick. Successful packets do not lower the count here.
  if (host.receiveFaults >= kMaxReceiveFaults) {
    engine::Log::Warning("Host " + std::to_string(host.hostId) + " kicked after " + std::to_string(host.receiveFaults) +
                         " failed packets");
    Kick(host);
  }
}

// Returns true while the host may stay. False means it has just been disconnected, so the caller
// must stop working for it.
bool NetGame::Strike(NetHost& host, const std::string& why) {
  ++host.textStrikes;
  engine::Log::Warning("Host " + std::to_string(host.hostId) + ": " + why);
  if (host.textStrikes < kMaxTextStrikes) return true;
  // Not a kick: nothing it sent was unreadable, it only kept sending more than a player types.
  engine::Log::Warning("Host " + std::to_string(host.hostId) + " dropped after " + std::to_string(host.textStrikes) +
                       " over-long or too frequent texts");
  Disconnect(host);
  return false;
}

// Shortens the text in place. An over-long text costs a strike but is still usable: the result is
// false only when that strike disconnected the host.
bool NetGame::TakeClientText(NetHost& host, std::string& text, size_t maxChars, const char* what) {
  bool cut = false;
  std::string taken = engine::CutUtf8(text, maxChars, &cut);
  // Taken before the text is replaced, so the log names the length that arrived. It is in bytes,
  // while the limit counts characters.
  const size_t received = text.size();
  text = std::move(taken);
  if (!cut) return true;
  return Strike(host, std::string(what) + " of " + std::to_string(received) + " bytes cut to " + std::to_string(maxChars) +
                          " characters");
}

// A refilling allowance: elapsed time adds kChatBytesPerSecond per second up to kChatBurstBytes,
// and each accepted line takes its bytes away. With 40 left after 2 seconds, the allowance becomes
// 40 + 2 * kChatBytesPerSecond, or the cap if that is lower.
bool NetGame::TakeChatBudget(NetHost& host, size_t bytes) {
  const double now = engine::Engine::HasInstance() ? engine::Engine::Instance().UnscaledTime() : 0.0;
  // The initial -1 marks a host that has not chatted yet; it starts with the full burst whatever
  // the clock says.
  if (host.chatAllowance < 0) {
    host.chatAllowance = kChatBurstBytes;
  } else {
    // A clock reading earlier than the last refill, such as the 0.0 used without an engine, adds
    // nothing instead of taking allowance away.
    host.chatAllowance = std::min(kChatBurstBytes, host.chatAllowance + std::max(0.0, now - host.chatRefilledAt) * kChatBytesPerSecond);
  }
  // The refill time never moves back, or the same seconds would be credited twice. After a refill
  // at 50, a reading of 0 leaves it at 50, and a reading of 51 then credits one second.
  host.chatRefilledAt = std::max(host.chatRefilledAt, now);
  // A refused line is not charged, so a shorter one may still pass straight afterwards.
  if (static_cast<double>(bytes) > host.chatAllowance) return false;
  host.chatAllowance -= static_cast<double>(bytes);
  return true;
}

// Expects the message id to be consumed already, then reads the 4-bit level instance, the 22-bit
// frame id and sub-streams until the null one that ends the container.
void NetGame::UnpackContainer(NetStream& stream, uint8_t expectedInstance, NetHost& sender,
                              const std::function<void(NetStream&)>& dispatch) {
  // The bit is valid for this container only. Restore puts the earlier value back even when a
  // dispatch throws, and it touches just this bit, so changes to other bits of the mask during
  // dispatch survive.
  const uint32_t remembered = ignoreDeltasMask & kIgnoreDeltasOtherInstance;
  ignoreDeltasMask &= ~kIgnoreDeltasOtherInstance;
  struct Restore {
    uint32_t& mask;
    uint32_t bit;
    ~Restore() { mask = (mask & ~kIgnoreDeltasOtherInstance) | bit; }
  } restore{ignoreDeltasMask, remembered};
  const uint32_t instanceId = stream.ReadUInt32(4);
  // A container of another level instance is still unpacked; StaleFilter then withholds its
  // messages from scopes that are not player scopes.
  if (instanceId != expectedInstance) ignoreDeltasMask |= kIgnoreDeltasOtherInstance;
  // Must be set before the first dispatch, because the frame ids in the messages are relative to
  // the container's and the handlers are given this value.
  sender.readFrameId = static_cast<int32_t>(stream.ReadUInt32(NetHost::Container_FrameIdBits));
  while (NetStream* sub = stream.ReadStream(false)) {
    // Holds the sub-stream for the length of its dispatch, so it is let go on a throw as well.
    StreamHold held(sub);
    dispatch(*sub);
  }
}

// Finds the scope a message is meant for, or null when the message must be dropped. Any set bit in
// ignoreDeltasMask blocks it, not only the other-instance one; player scopes are exempt.
NetScope* NetGame::StaleFilter(uint32_t scopeId) {
  NetScope* scope = NetScope::Find(scopeId);
  if (!scope) return nullptr;
  if (ignoreDeltasMask != 0 && !scope->IsPlayerScope()) return nullptr;
  return scope;
}

// Server dispatch of one message. The gates run before any payload is read: the container rule
// first, then the handshake. A container is therefore not unpacked for a client whose handshake is
// still open.
void NetGame::OnServerReceive(NetHost& host, NetStream& stream, bool inContainer) {
  if (!isServer) return;
  const NetMsgId id = stream.ReadMsgId();
  if (!Quiet(id) && id != NetMsgId::EventAck && id != NetMsgId::DeltaAck)
    Trace("OnServerReceive msg " + std::to_string(static_cast<int>(id)));
  if (inContainer && !AllowedInContainer(id)) return;
  // Until its Helo is handled a client may send nothing else.
  if (!host.handshakeDone && id != NetMsgId::ClientHelo) return;
  switch (id) {
    case NetMsgId::ClientHelo:
      ServerHandshake(host, stream);
      break;
    case NetMsgId::RequestAddPlayer:
      OnServerAddPlayer(host, stream);
      break;
    case NetMsgId::RequestRemovePlayer: {
      // The search covers the sender's own players only, so the id of another host's player yields
      // null and the request has no effect. Move relies on the same lookup.
      NetPlayer* p = host.FindPlayer(stream.ReadNetId());
      if (p) RemoveServerPlayer(*p);
      break;
    }
    case NetMsgId::Move: {
      NetPlayer* p = host.FindPlayer(stream.ReadNetId());
      if (p && NetPlayerHooks::receiveMove) NetPlayerHooks::receiveMove(*p, stream);
      break;
    }
    case NetMsgId::DeltaAck:
    case NetMsgId::EventAck: {
      if (host.isDyingForScopes) break;
      NetScope* scope = StaleFilter(stream.ReadNetId());
      if (!scope) break;
      if (id == NetMsgId::DeltaAck) scope->OnReceiveAck(host, stream, host.readFrameId);
      else scope->OnReceiveEventAck(host, stream, host.readFrameId);
      break;
    }
    case NetMsgId::LoadLevelAck:
      host.activeLevel = stream.ReadUInt32(4, 32);
      break;
    case NetMsgId::RequestSkin:
      OnRequestSkinServer(host, stream);
      break;
    case NetMsgId::SendSkin:
      OnReceiveSkin(&host, stream);
      break;
    case NetMsgId::Container:
      // The server compares against nextLevelInstanceID, the client against
      // currentLevelInstanceID. Passing true marks the sub-messages as contained, which stops a
      // nested container at the gate above.
      UnpackContainer(stream, nextLevelInstanceID, host, [&](NetStream& sub) { OnServerReceive(host, sub, true); });
      break;
    case NetMsgId::Chat:
      OnServerChat(host, stream);
      break;
    case NetMsgId::RequestRespawn:
      // Ignored unless both hooks are set and the server reports that it is playing a level.
      if (NetSessionHooks::isServerPlayingLevel && NetSessionHooks::isServerPlayingLevel() && NetSessionHooks::respawnAllPlayers)
        NetSessionHooks::respawnAllPlayers(host);
      break;
    default:  // AddHost, RemoveHost, Achievement and 0 are never a client's to send
      break;
  }
}

// Reads the whole request first, then refuses it without a reply if a check fails. An over-long
// name is cut and the join goes on, unless that strike disconnected the host.
void NetGame::OnServerAddPlayer(NetHost& host, NetStream& stream) {
  const uint32_t coop = stream.ReadNetId();
  std::string userId = stream.ReadString();
  std::string userName = stream.ReadString();
  const std::vector<uint8_t> crc = stream.ReadArray(8);
  // Where the transport confirmed who is on the connection, that id is the player's: a client
  // naming another's id (or none) would hide from the roster, dodge a kick or take a look that
  // is not its own.
  if (std::string verified = transport ? transport->VerifiedUserId(host) : std::string{}; !verified.empty()) userId = std::move(verified);
  // The name goes to every client in the AddPlayer announcement.
  if (!TakeClientText(host, userName, kMaxNameChars, "a player name")) return;
  // Two seats per device, each once.
  if (host.players.size() >= kMaxPlayersPerHost || coop >= kMaxPlayersPerHost) return;
  // With two seats, indices 0 and 1 are accepted, 2 is refused by the check above, and a second
  // request for 0 is refused here.
  if (std::any_of(host.players.begin(), host.players.end(), [&](const NetPlayer* p) { return p->coopIndex == coop; })) return;
  AddServerPlayer(&host, false, userId, userName, coop, crc);
}

// Checks a chat line, shows it on the server through the hook and relays it to the clients.
void NetGame::OnServerChat(NetHost& host, NetStream& stream) {
  // The id and the name are discarded but must still be read, because the text lies behind them in
  // the stream.
  stream.ReadNetId();
  stream.ReadString();  // the name the client typed in: not believed
  std::string text = stream.ReadString();
  if (!TakeClientText(host, text, kMaxChatChars, "a chat line")) return;
  // Charged after the cut, so only the bytes that would be relayed count. A line that is both too
  // long and over budget earns two strikes.
  if (!TakeChatBudget(host, text.size())) {
    Strike(host, "a chat line over its chat budget dropped");
    return;
  }
  // Relayed under the sender's own id and the name it joined with: a client cannot speak for
  // another, take another's colour or slip past a mute of its own id.
  const std::string& nick = host.name;
  if (NetSessionHooks::chatReceive) NetSessionHooks::chatReceive(host.hostId, nick, text);
  NetStream* out = BeginMessage(NetMsgId::Chat);
  // Broadcast does not take the stream over as SendAndRelease does, so the hold lets it go when
  // the function ends.
  StreamHold held(out);
  out->WriteNetId(host.hostId);
  out->Write(nick);
  out->Write(text);
  Broadcast(*out, &host);
}

// Answers from the looks the server already holds. For a player whose look has not arrived, the
// asking host is queued, and OnReceiveSkin serves that queue later.
void NetGame::OnRequestSkinServer(NetHost& host, NetStream& stream) {
  const uint32_t coop = stream.ReadNetId();
  const std::string userId = stream.ReadString();
  for (NetPlayer* p : players) {
    if (p->skinUserId != userId) continue;
    if (!p->HasSkin() || p->skinData.empty()) {
      // A host asking again while it waits is not queued twice, so it gets one answer from the
      // queue.
      if (std::find(p->skinQueue.begin(), p->skinQueue.end(), &host) == p->skinQueue.end()) p->skinQueue.push_back(&host);
      continue;
    }
    NetStream* out = BeginMessage(NetMsgId::SendSkin);
    out->WriteNetId(coop);
    out->Write(userId);
    out->WriteArray(p->skinData, 32);
    Trace("OnRequestSkinServer>SendSkin " + engine::LogSafe(userId) + " " + std::to_string(coop) + " (size: " + std::to_string(out->UseBuffedSize()) + " bytes)");
    SendAndRelease(host, out);
  }
}

// Shared by both sides: the server passes the sending client as the source, the client passes its
// server host. A look for a player not in the list is dropped.
void NetGame::OnReceiveSkin(NetHost* from, NetStream& stream) {
  const uint32_t coop = stream.ReadNetId();
  const std::string userId = stream.ReadString();
  std::vector<uint8_t> blob = stream.ReadArray(32);
  Trace("OnReceiveSkin " + engine::LogSafe(userId) + " " + std::to_string(coop) + " (size: " + std::to_string(blob.size()) + " bytes)");
  auto it = std::find_if(players.begin(), players.end(),
                         [&](const NetPlayer* p) { return p->skinUserId == userId && p->coopIndex == coop; });
  if (it == players.end()) return;
  NetPlayer& player = **it;
  // On the server a look is taken only from the device that owns the player.
  if (isServer && player.host != from) return;
  player.ApplySkin(blob);
  if (!isServer) return;
  NetStream* out = BeginMessage(NetMsgId::SendSkin);
  StreamHold held(out);
  out->WriteNetId(coop);
  out->Write(userId);
  // Sends the player's stored data rather than the received blob, so waiting hosts get what later
  // requests will get from OnRequestSkinServer.
  out->WriteArray(player.skinData, 32);
  // The queue is emptied before the sends, so each waiting host is served once and a later look
  // does not go to it again from here.
  const std::vector<NetHost*> waiting = std::move(player.skinQueue);
  player.skinQueue.clear();
  for (NetHost* h : waiting) SendReliable(*h, *out);
}

// Client dispatch of one message. Handlers that depend on the server host check for it, since it
// does not exist until the connection is set up.
void NetGame::OnClientReceive(const ConnectionId& connection, NetStream& stream, bool inContainer) {
  const NetMsgId id = stream.ReadMsgId();
  if (!Quiet(id) && id != NetMsgId::DeltaAck && id != NetMsgId::Achievement)
    Trace("OnClientReceive msg " + std::to_string(static_cast<int>(id)));
  if (inContainer && !AllowedInContainer(id)) return;
  if (!isClient) {
    bool starting;
    {
      // The flag is copied under the lock, which is released before the dispatch, so no handler
      // runs while stateLock is held.
      std::lock_guard lock(stateLock);
      starting = isNetStarting;
    }
    if (!starting || (id != NetMsgId::Helo && id != NetMsgId::Container)) return;
  }
  switch (id) {
    case NetMsgId::Helo:
      // Once the client is running, a repeated Helo is ignored instead of setting up the session
      // again.
      if (!isClient) ClientHelo(connection, stream);
      break;
    case NetMsgId::AddHost:
      OnClientAddHost(stream);
      break;
    case NetMsgId::RemoveHost: {
      NetHost* h = FindAnyHost(stream.ReadNetId());
      // A message can remove neither the server host nor this device's own. The host's objects go
      // first, because destroying them still needs the host.
      if (h && h != server && h != local) {
        DestroyHostObjects(*h);
        DeleteHost(h);
      }
      break;
    }
    case NetMsgId::AddPlayer:
      OnClientAddPlayer(stream);
      break;
    case NetMsgId::RemovePlayer: {
      // The cast yields null for an unknown id and also for a scope that is not a player, so this
      // message cannot despawn other scopes.
      auto* p = dynamic_cast<NetPlayer*>(NetScope::Find(stream.ReadNetId()));
      if (p) {
        // The player leaves both lists before it despawns, so neither keeps a pointer to it
        // afterwards.
        std::erase(players, p);
        if (p->host) p->host->RemovePlayer(*p);
        p->DespawnPlayer();
      }
      break;
    }
    case NetMsgId::MoveAck: {
      NetPlayer* p = local ? local->FindPlayer(stream.ReadNetId()) : nullptr;
      if (p && NetPlayerHooks::receiveMoveAck) NetPlayerHooks::receiveMoveAck(*p, stream);
      break;
    }
    case NetMsgId::Delta:
    case NetMsgId::Event: {
      NetScope* scope = StaleFilter(stream.ReadNetId());
      // Without a server host there is no container frame id to read the message against, so it is
      // dropped.
      if (!scope || !server) break;
      if (id == NetMsgId::Delta) scope->OnReceiveDelta(stream, server->readFrameId);
      else scope->OnReceiveEvents(stream, server->readFrameId);
      break;
    }
    case NetMsgId::LoadLevel:
      OnClientLoadLevel(stream);
      break;
    // The server asks for the look of one of this device's seats. The reply is sent even without a
    // transport or a skin hook, with an empty user id or empty data in their place.
    case NetMsgId::RequestSkin: {
      const uint32_t coop = stream.ReadNetId();
      if (!server || coop >= kMaxPlayersPerHost) break;
      NetStream* out = BeginMessage(NetMsgId::SendSkin);
      out->WriteNetId(coop);
      const std::string userId = transport ? transport->getUserId(static_cast<int>(coop)) : std::string{};
      out->Write(userId);
      out->WriteArray(NetPlayerHooks::localSkinData ? NetPlayerHooks::localSkinData(coop) : std::vector<uint8_t>{}, 32);
      Trace("OnRequestSkinClient>SendSkin " + userId + " " + std::to_string(coop));
      SendAndRelease(*server, out);
      break;
    }
    case NetMsgId::SendSkin:
      OnReceiveSkin(server, stream);
      break;
    case NetMsgId::Container: {
      NetHost* from = server;
      if (!from) {
        // Before the Helo there is no server host yet; only a Helo inside would count, and
        // containers carry none.
        break;
      }
      UnpackContainer(stream, currentLevelInstanceID, *from, [&](NetStream& sub) { OnClientReceive(connection, sub, true); });
      break;
    }
    case NetMsgId::Chat: {
      const uint32_t hostId = stream.ReadNetId();
      const std::string nick = stream.ReadString();
      const std::string text = stream.ReadString();
      if (NetSessionHooks::chatReceive) NetSessionHooks::chatReceive(hostId, nick, text);
      break;
    }
    case NetMsgId::Kick:
      // The host's word is the reason, whatever the closing connection reports afterwards.
      wasKicked = true;
      // wasKicked is already set when the hook runs, so a listener can tell a kick from a lost
      // connection.
      if (NetSessionHooks::onLostConnection) NetSessionHooks::onLostConnection(false);
      break;
    case NetMsgId::Achievement: {
      if (!isClient) break;
      const uint32_t achievement = stream.ReadNetId();
      // The amount travels as an integer of fullBits bits, so both ends must use the same range
      // and bit count.
      const float amount = NetFloat::Dequantize(stream.ReadInt32(encoder.fullBits), encoder.range, encoder.fullBits);
      if (NetSessionHooks::notifyUnlockAchievement) NetSessionHooks::notifyUnlockAchievement(achievement, amount);
      break;
    }
    default:
      break;
  }
}

// Reads pairs of id and name until an id of 0, which therefore cannot belong to a host. Receiving
// the message also marks the server as ready.
void NetGame::OnClientAddHost(NetStream& stream) {
  if (server) server->isReady = true;
  for (uint32_t id = stream.ReadNetId(); id != 0; id = stream.ReadNetId()) {
    const std::string name = stream.ReadString();
    if (local && id == local->hostId) {
      // Finding its own id in the list makes this device ready. The test keeps it from entering
      // readyclients again when a later list repeats it.
      if (!local->isReady) {
        local->isReady = true;
        readyclients.push_back(local);
      }
      continue;
    }
    // A host announced again only has its name refreshed, so it gets no second entry in the lists.
    if (NetHost* known = FindAnyHost(id)) {
      known->name = name;
      continue;
    }
    // Another client seen from here has no connection of its own, hence the empty one.
    NetHost& h = NewHost({}, name);
    h.hostId = id;
    h.isReady = true;
    allclients.push_back(&h);
    readyclients.push_back(&h);
  }
}

// Reads player records until a network id of 0. Each record is read completely before it can be
// skipped, since a skip halfway would make the next record start at the wrong place.
void NetGame::OnClientAddPlayer(NetStream& stream) {
  for (uint32_t netId = stream.ReadNetId(); netId != 0; netId = stream.ReadNetId()) {
    NetPlayerInfo info;
    info.netId = netId;
    const uint32_t ownerId = stream.ReadNetId();
    info.coopIndex = stream.ReadNetId();
    info.skinUserId = stream.ReadString();
    info.userName = stream.ReadString();
    info.skinCRC = stream.ReadArray(8);
    NetHost* owner = FindAnyHost(ownerId);
    // The owner must have been announced by AddHost before its players; otherwise the record is
    // skipped and not kept for later.
    if (!owner || !owner->isReady) continue;
    if (NetScope::Find(netId)) continue;  // announced twice
    info.host = owner;
    NetPlayer& player = NetPlayer::SpawnPlayer(engine::Engine::Instance(), info, &GetObject());
    // The player joins its host and the session list before StartNetwork, so it can already be
    // found through both when its networking starts.
    owner->AddPlayer(player);
    players.push_back(&player);
    player.StartNetwork(true);
    // Without a look, the server is asked for one. OnReceiveSkin matches the reply by this same
    // index and user id.
    if (!player.HasSkin() && server) {
      NetStream* req = BeginMessage(NetMsgId::RequestSkin);
      req->WriteNetId(info.coopIndex);
      req->Write(info.skinUserId);
      SendAndRelease(*server, req);
    }
  }
}

}  // namespace Multiplayer

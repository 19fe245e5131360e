/*
 * Keeps a lobby's state in memory: connected peers, published sessions, single-use join tickets
 * and relays between a client and a host. OnPeerMessage decodes a request and charges the sender's
 * address for it, then Handle acts on it and answers through the send callback. Everything but
 * SignIn must repeat the secret handed out at sign-in. Sessions, tickets and relays refer to peers
 * by id, so removing a peer or session also removes what depends on it. Update must be called
 * regularly: it expires tickets, drops peers that never signed in and pushes changed session
 * lists.
 */
#include "engine/net/LobbyRegistry.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

wire::Secret RandomSecret() {
  static std::random_device rd;
  wire::Secret s;
  // Each 32-bit draw fills four bytes, low byte first: 0x11223344 becomes 44 33 22 11. The
  // secret's size must be a multiple of 4, or the last draw would write past its end.
  for (size_t i = 0; i < s.size(); i += 4) {
    uint32_t v = rd();
    for (size_t k = 0; k < 4; ++k) s[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  return s;
}

// Folds the differences of all bytes together instead of stopping at the first, so the time taken
// does not depend on how much of a secret matched.
bool SecretsEqual(const wire::Secret& a, const wire::Secret& b) {
  uint8_t diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

// The send callback is called unchecked and must be set; drop may be empty.
LobbyRegistry::LobbyRegistry(LobbyLimits limits, SendFn send, DropFn drop)
    : limits_(std::move(limits)), send_(std::move(send)), drop_(std::move(drop)) {}

template <typename T>
void LobbyRegistry::Send(uint32_t peer, T msg, bool reliable) {
  send_(peer, wire::Encode(wire::LobbyReply(std::move(msg))), reliable);
}

// A peer over the address limit is never entered in peers_, so later messages or a disconnect
// under its id are ignored.
void LobbyRegistry::OnPeerConnected(uint32_t peer, uint32_t address, uint16_t port, double now) {
  size_t atAddress = std::count_if(peers_.begin(), peers_.end(), [&](const auto& kv) { return kv.second.address == address; });
  if (atAddress >= limits_.maxPeersPerAddress) {
    ++stats_.droppedPeers;
    if (drop_) drop_(peer);
    return;
  }
  Peer p;
  p.address = address;
  p.port = port;
  p.connectedAt = now;
  peers_[peer] = p;
}

void LobbyRegistry::OnPeerDisconnected(uint32_t peerId) {
  auto it = peers_.find(peerId);
  if (it == peers_.end()) return;
  // Goes first, while the peer is still in peers_: it closes the relays of the hosted session,
  // which leaves the loop below those the peer opened as a client.
  if (it->second.sessionId) RemoveSession(it->second.sessionId);
  std::vector<uint32_t> relays;
  for (auto& [id, r] : relays_)
    if (r.client == peerId || r.host == peerId) relays.push_back(id);
  for (uint32_t id : relays) {
    const Relay& r = relays_[id];
    CloseRelay(id, r.client == peerId ? r.host : r.client);
  }
  std::erase_if(tickets_, [&](const auto& kv) { return kv.second.peer == peerId; });
  peers_.erase(it);
}

// Token bucket: a new one starts full, then refills with time up to burst. With rate 5 and burst
// 10, an emptied bucket holds 5 tokens after one second and 10 after two or more. A clock that
// steps back adds nothing, and a cost above burst can never pass.
bool LobbyRegistry::Take(Bucket& b, double cost, double rate, double burst, double now) {
  if (b.last < 0) {
    b.tokens = burst;
  } else {
    b.tokens = std::min(burst, b.tokens + std::max(0.0, now - b.last) * rate);
  }
  b.last = std::max(b.last, now);
  if (b.tokens < cost) return false;
  b.tokens -= cost;
  return true;
}

// Returns null, and counts the attempt, for an unknown peer, one not signed in or a wrong secret.
// Callers then return without sending an answer.
LobbyRegistry::Peer* LobbyRegistry::Authorised(uint32_t peerId, const wire::Secret& secret) {
  auto it = peers_.find(peerId);
  if (it == peers_.end() || !it->second.signedIn || !SecretsEqual(it->second.secret, secret)) {
    ++stats_.unauthorised;
    return nullptr;
  }
  return &it->second;
}

void LobbyRegistry::OnPeerMessage(uint32_t peerId, std::span<const uint8_t> bytes, double now) {
  auto it = peers_.find(peerId);
  if (it == peers_.end()) return;
  std::optional<wire::LobbyRequest> req = wire::DecodeLobbyRequest(bytes);
  if (!req) {
    ++stats_.malformed;
    return;
  }
  // Relay traffic pays by encoded size from its own bucket, so it cannot use up the tokens for
  // ordinary requests: a 1200-byte relay message costs 1200 there, a ticket request costs 1 here.
  // Both buckets belong to the address, so peers sharing one share its allowance, and reconnecting
  // does not refill it.
  if (std::holds_alternative<wire::RelayData>(*req)) {
    if (!Take(relayBuckets_[it->second.address], static_cast<double>(bytes.size()), limits_.relayBytesPerSecondPerAddress,
              limits_.relayBurstBytesPerAddress, now)) {
      ++stats_.relayDropped;
      return;
    }
  } else if (!Take(buckets_[it->second.address], 1, limits_.requestsPerSecondPerAddress, limits_.requestBurstPerAddress, now)) {
    ++stats_.rateLimited;
    return;
  }
  Handle(peerId, it->second, *req, now);
}

// Tries the request types in turn, each branch ending in a return. p must be the entry of peerId
// in peers_, because changes to it have to last.
void LobbyRegistry::Handle(uint32_t peerId, Peer& p, const wire::LobbyRequest& req, double now) {
  if (auto* m = std::get_if<wire::SignIn>(&req)) {
    if (p.signedIn) return;
    uint8_t reason = 0;
    size_t atAddress = std::count_if(peers_.begin(), peers_.end(), [&](const auto& kv) {
      return kv.second.signedIn && kv.second.address == p.address;
    });
    using R = wire::SignInRefused;
    // The first failing check decides the reason, and 0 means accepted. The asking peer is not in
    // atAddress yet, so with a limit of 2 and one peer signed in, a second still gets in. A
    // refused peer may try again until Update drops it.
    if (m->version != wire::kProtocolVersion) reason = R::kWrongVersion;
    else if (m->userId.empty()) reason = R::kNoUserId;
    // A user id is shown to other players and written to logs: it must be plain text.
    else if (!IsValidUtf8(m->userId) || HasControlCharacters(m->userId)) reason = R::kUnprintableUserId;
    else if (atAddress >= limits_.maxSignInsPerAddress) reason = R::kTooManySignIns;
    else if (!limits_.applicationId.empty() && m->applicationId != limits_.applicationId) reason = R::kWrongApplication;
    if (reason) {
      ++stats_.refusedSignIns;
      Send(peerId, wire::SignInRefused{reason});
      return;
    }
    p.signedIn = true;
    p.signInId = nextSignIn_++;
    p.secret = RandomSecret();
    p.userId = m->userId;
    Log::Info("[LOBBY] Signed in " + LogSafe(p.userId) + " as " + std::to_string(p.signInId));
    Send(peerId, wire::SignedIn{p.signInId, p.secret});
    return;
  }
  if (auto* m = std::get_if<wire::PublishSession>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    // A peer owns at most one session. Publishing again edits it in place, keeping its id and
    // connection count, so tickets and relays stay valid.
    if (p.sessionId) {
      Session& s = sessions_[p.sessionId];
      s.name = m->name;
      s.port = m->port;
      s.token = m->token;
      listDirty_ = true;
      Send(peerId, wire::SessionCreated{p.sessionId});
      return;
    }
    size_t atAddress = 0;
    // An owner is in peers_ for as long as its session exists; otherwise operator[] would insert a
    // blank peer here.
    for (auto& [id, s] : sessions_)
      if (peers_[s.owner].address == p.address) ++atAddress;
    if (sessions_.size() >= limits_.maxSessions || atAddress >= limits_.maxSessionsPerAddress) {
      ++stats_.refusedSessions;
      Log::Warning("[LOBBY] Session refused: too many sessions");
      Send(peerId, wire::SessionCreationFailed{1});
      return;
    }
    uint32_t id = nextSession_++;
    sessions_[id] = Session{peerId, m->name, m->port, m->token, 0};
    p.sessionId = id;
    listDirty_ = true;
    Log::Info("[LOBBY] Session " + std::to_string(id) + " created by " + std::to_string(p.signInId));
    Send(peerId, wire::SessionCreated{id});
    return;
  }
  if (auto* m = std::get_if<wire::UnpublishSession>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    if (p.sessionId) RemoveSession(p.sessionId);
    return;
  }
  if (auto* m = std::get_if<wire::Subscribe>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    p.subscribed = true;
    PushList(peerId);
    return;
  }
  if (auto* m = std::get_if<wire::ConnectionCount>(&req)) {
    if (!Authorised(peerId, m->secret) || !p.sessionId) return;
    sessions_[p.sessionId].connectionCount = m->count;
    listDirty_ = true;
    return;
  }
  if (auto* m = std::get_if<wire::TicketRequest>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    // Expired tickets count too until the next Update removes them.
    size_t held = std::count_if(tickets_.begin(), tickets_.end(), [&](const auto& kv) { return kv.second.peer == peerId; });
    if (!sessions_.count(m->sessionId) || held >= limits_.maxTicketsPerSignIn) {
      Send(peerId, wire::TicketRefused{m->requestId});
      return;
    }
    wire::Secret t = RandomSecret();
    tickets_[t] = TicketInfo{peerId, p.userId, m->sessionId, now + limits_.ticketLifetime};
    // The host first: its door then knows the request before the client can make it.
    Send(sessions_[m->sessionId].owner, wire::ConnectExpected{wire::ConnectCookie(t)});
    Send(peerId, wire::Ticket{m->requestId, t});
    return;
  }
  if (auto* m = std::get_if<wire::VerifyTicket>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    bool ok = false;
    auto t = tickets_.find(m->ticket);
    if (t != tickets_.end()) {
      const TicketInfo& info = t->second;
      // The asker must own the session the ticket was issued for, and the client must still be
      // connected under the claimed user id. A ticket expiring exactly now still passes, matching
      // the sweep in Update.
      ok = info.expires >= now && p.sessionId != 0 && info.sessionId == p.sessionId && info.userId == m->claimedUserId &&
           peers_.count(info.peer) != 0;
      tickets_.erase(t);  // one use only, whatever the verdict
    }
    if (!ok) Log::Warning("[LOBBY] A host asked about a client whose ticket does not match");
    Send(peerId, wire::TicketVerdict{m->requestId, ok});
    return;
  }
  if (auto* m = std::get_if<wire::RelayOpen>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    auto s = sessions_.find(m->sessionId);
    size_t held = std::count_if(relays_.begin(), relays_.end(), [&](const auto& kv) { return kv.second.client == peerId; });
    if (s == sessions_.end() || s->second.owner == peerId || held >= limits_.maxRelaysPerSignIn) {
      // A refusal is the same reply with relay id, address and port all zero.
      Send(peerId, wire::RelayOpened{m->requestId, 0, 0, 0});
      return;
    }
    uint32_t id = nextRelay_++;
    relays_[id] = Relay{peerId, s->second.owner, m->sessionId};
    const Peer& host = peers_[s->second.owner];
    // The host made no request, so its request id is 0. It learns the client's address and port as
    // the lobby sees them, while the client gets the host's address with the port published for
    // the session.
    Send(s->second.owner, wire::RelayOpened{0, id, p.address, p.port});
    Send(peerId, wire::RelayOpened{m->requestId, id, host.address, s->second.port});
    return;
  }
  if (auto* m = std::get_if<wire::RelayData>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    auto r = relays_.find(m->relayId);
    if (r == relays_.end() || (r->second.client != peerId && r->second.host != peerId) || m->channel > 2) return;
    // The payload goes to the other end: with client 7 and host 3, data from 7 goes to 3 and data
    // from 3 to 7. Channels 0 and 1 are delivered reliably, channel 2 is not.
    uint32_t to = r->second.client == peerId ? r->second.host : r->second.client;
    Send(to, wire::RelayDelivered{m->relayId, m->channel, m->payload}, m->channel != 2);
    return;
  }
  if (auto* m = std::get_if<wire::RelayClose>(&req)) {
    if (!Authorised(peerId, m->secret)) return;
    auto r = relays_.find(m->relayId);
    if (r == relays_.end() || (r->second.client != peerId && r->second.host != peerId)) return;
    CloseRelay(m->relayId, r->second.client == peerId ? r->second.host : r->second.client);
    return;
  }
}

// Tells only the notify peer, and only if it is still connected; the side that closed or left gets
// no message.
void LobbyRegistry::CloseRelay(uint32_t relayId, uint32_t notify) {
  relays_.erase(relayId);
  if (peers_.count(notify)) Send(notify, wire::RelayClosed{relayId});
}

void LobbyRegistry::RemoveSession(uint32_t sessionId) {
  auto it = sessions_.find(sessionId);
  if (it == sessions_.end()) return;
  auto owner = peers_.find(it->second.owner);
  if (owner != peers_.end()) owner->second.sessionId = 0;
  // Ids are collected first because CloseRelay erases from relays_, which would invalidate the
  // iterator of a running loop.
  std::vector<uint32_t> relays;
  for (auto& [id, r] : relays_)
    if (r.sessionId == sessionId) relays.push_back(id);
  for (uint32_t id : relays) CloseRelay(id, relays_[id].client);
  std::erase_if(tickets_, [&](const auto& kv) { return kv.second.sessionId == sessionId; });
  sessions_.erase(it);
  listDirty_ = true;
  Log::Info("[LOBBY] Session " + std::to_string(sessionId) + " removed");
}

void LobbyRegistry::PushList(uint32_t peerId) {
  wire::SessionList list;
  for (auto& [id, s] : sessions_) {
    // Sessions beyond the wire limit are left out of the list.
    if (list.sessions.size() >= wire::kMaxListedSessions) break;
    wire::SessionEntry e;
    e.sessionId = id;
    e.kind = 1;    // a lobby session
    e.source = 1;  // from the lobby service
    e.name = s.name;
    e.connectionCount = s.connectionCount;
    e.address = peers_[s.owner].address;
    e.port = s.port;
    e.token = s.token;
    list.sessions.push_back(std::move(e));
  }
  Send(peerId, std::move(list));
}

void LobbyRegistry::Update(double now) {
  std::erase_if(tickets_, [&](const auto& kv) { return kv.second.expires < now; });
  std::vector<uint32_t> late;
  for (auto& [id, p] : peers_)
    if (!p.signedIn && now - p.connectedAt > limits_.signInTimeout) late.push_back(id);
  for (uint32_t id : late) {
    ++stats_.droppedPeers;
    // Without a sign-in a peer cannot own sessions, tickets or relays, so erasing the entry is
    // enough. It goes before the callback, so a disconnect reported from inside drop_ finds
    // nothing left to do.
    peers_.erase(id);
    if (drop_) drop_(id);
  }
  // Changes between two updates are merged: a new session and three count changes cost each
  // subscriber one list, not four.
  if (!listDirty_) return;
  listDirty_ = false;
  for (auto& [id, p] : peers_)
    if (p.subscribed) PushList(id);
}

}  // namespace engine

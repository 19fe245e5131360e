/*
 * Runs the lobby on one UDP port by translating between ENet and the registry, which never sees a
 * socket. Start opens the port and gives the registry two callbacks, one to send and one to drop a
 * peer; Poll then feeds it connects, messages and disconnects and lets it push its updates. What
 * ties the two together is a numeric peer id, held in the ENet peer's data pointer and in a map
 * that leads back to the peer. Stop undoes Start, and Start may follow it again.
 */
#include "engine/net/LobbyServer.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/Enet.h"

namespace engine {
namespace {
double Now() {
  using namespace std::chrono;
  // Steady clock: setting the system time does not move sign-in or ticket deadlines.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// The data pointer holds the id itself, not an address; null reads as 0, a peer the registry does
// not know.
uint32_t PeerId(ENetPeer* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->data)); }
}  // namespace

struct LobbyServer::Impl {
  ENetHost* host = nullptr;
  std::map<uint32_t, ENetPeer*> peers;
  uint32_t nextPeer = 1;
  bool acquired = false;
};

LobbyServer::LobbyServer(LobbySettings settings)
    : settings_(std::move(settings)), filter_(settings_.connect), impl_(std::make_unique<Impl>()) {}

LobbyServer::~LobbyServer() { Stop(); }

bool LobbyServer::IsRunning() const { return impl_->host != nullptr; }

size_t LobbyServer::HalfOpenPeers() const { return impl_->host ? enet::HalfOpenPeers(impl_->host) : 0; }

bool LobbyServer::Start(bool reportFailure) {
  Impl& m = *impl_;
  if (m.host) return true;
  // A failed Start leaves ENet acquired; the flag keeps a retry from acquiring it twice, and Stop
  // releases it once.
  if (!m.acquired) {
    enet::Acquire();
    m.acquired = true;
  }
  ENetAddress addr{};
  addr.host = ENET_HOST_ANY;
  if (!settings_.bindAddress.empty() && !enet::Resolve(settings_.bindAddress, addr.host)) {
    Log::Error("[LOBBY] Cannot resolve bind address " + settings_.bindAddress);
    return false;
  }
  addr.port = settings_.port;
  // Beside the real peers, room for the half-open connections the filter lets in.
  size_t slots = std::min<size_t>(settings_.maxPeers + filter_.HalfOpenRoom(), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  m.host = enet_host_create(&addr, slots, 2, 0, 0);
  if (!m.host) {
    if (reportFailure) Log::Error("[LOBBY] Cannot open port " + std::to_string(settings_.port));
    return false;
  }
  enet::Guard(m.host, settings_.limits.maxPeersPerAddress);
  // For port 0 the system picks one; storing it here is what makes Port() report it.
  settings_.port = m.host->address.port;
  // Peers are looked up by id, so a message for a peer that has gone is simply dropped.
  registry_ = std::make_unique<LobbyRegistry>(settings_.limits, [this](uint32_t id, std::vector<uint8_t> bytes, bool reliable) {
    auto it = impl_->peers.find(id);
    if (it != impl_->peers.end()) enet::SendPacket(it->second, reliable ? 0 : 1, bytes, reliable);
  }, [this](uint32_t id) {
    auto it = impl_->peers.find(id);
    if (it != impl_->peers.end()) enet_peer_disconnect(it->second, 0);
  });
  Log::Info("[LOBBY] Listening on port " + std::to_string(settings_.port));
  return true;
}

void LobbyServer::Stop() {
  Impl& m = *impl_;
  if (m.host) {
    // Destroying the host tells nobody, so connected peers are notified first, at once and without
    // waiting for an answer.
    for (size_t i = 0; i < m.host->peerCount; ++i)
      if (m.host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&m.host->peers[i], 0);
    enet_host_destroy(m.host);
    m.host = nullptr;
    registry_.reset();
    m.peers.clear();
  }
  if (m.acquired) {
    enet::Release();
    m.acquired = false;
  }
}

void LobbyServer::Poll(int waitMs) {
  Impl& m = *impl_;
  if (!m.host) return;
  ENetEvent ev;
  int timeout = waitMs;
  while (m.host && enet::Service(m.host, &filter_, &ev, static_cast<enet_uint32>(timeout)) > 0) {
    // Only the first wait may block; the rest of the batch is drained without waiting.
    timeout = 0;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        if (m.peers.size() >= settings_.maxPeers) {  // the slots beyond are for half-open peers only
          // Id 0 keeps this peer's later events away from the registry.
          ev.peer->data = nullptr;
          enet_peer_disconnect(ev.peer, 0);
          break;
        }
        uint32_t id = m.nextPeer++;
        // After wrapping, 0 is skipped because it means no id.
        if (m.nextPeer == 0) m.nextPeer = 1;
        ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet_peer_timeout(ev.peer, 0, static_cast<enet_uint32>(settings_.peerTimeoutMs),
                          static_cast<enet_uint32>(settings_.peerTimeoutMs));
        m.peers[id] = ev.peer;
        registry_->OnPeerConnected(id, ev.peer->address.host, ev.peer->address.port, Now());
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        if (PeerId(ev.peer) != 0)
          registry_->OnPeerMessage(PeerId(ev.peer), std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength), Now());
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (PeerId(ev.peer) != 0) {
          // The map entry goes first, so whatever the registry still sends to this id is dropped.
          m.peers.erase(PeerId(ev.peer));
          registry_->OnPeerDisconnected(PeerId(ev.peer));
        }
        ev.peer->data = nullptr;
        break;
      default:
        break;
    }
  }
  double now = Now();
  if (registry_) registry_->Update(now);
  std::string report = filter_.TakeReport(now);
  if (!report.empty()) Log::Warning("[LOBBY] " + report);
  if (m.host) enet_host_flush(m.host);
}

}  // namespace engine

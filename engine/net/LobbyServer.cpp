#include "engine/net/LobbyServer.h"

#include <enet/enet.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/net/Enet.h"

namespace engine {
namespace {
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
uint32_t PeerId(ENetPeer* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->data)); }
}  // namespace

LobbyServer::LobbyServer(LobbySettings settings) : settings_(std::move(settings)) {}

LobbyServer::~LobbyServer() { Stop(); }

bool LobbyServer::Start(bool reportFailure) {
  if (host_) return true;
  if (!acquired_) {
    enet::Acquire();
    acquired_ = true;
  }
  ENetAddress addr{};
  addr.host = ENET_HOST_ANY;
  if (!settings_.bindAddress.empty() && !enet::Resolve(settings_.bindAddress, addr.host)) {
    Log::Error("[LOBBY] Cannot resolve bind address " + settings_.bindAddress);
    return false;
  }
  addr.port = settings_.port;
  host_ = enet_host_create(&addr, settings_.maxPeers, 2, 0, 0);
  if (!host_) {
    if (reportFailure) Log::Error("[LOBBY] Cannot open port " + std::to_string(settings_.port));
    return false;
  }
  // Peers are looked up by id, so a message for a peer that has gone is simply dropped.
  registry_ = std::make_unique<LobbyRegistry>(settings_.limits, [this](uint32_t id, std::vector<uint8_t> bytes, bool reliable) {
    auto it = peers_.find(id);
    if (it != peers_.end()) enet::SendPacket(it->second, reliable ? 0 : 1, bytes, reliable);
  }, [this](uint32_t id) {
    auto it = peers_.find(id);
    if (it != peers_.end()) enet_peer_disconnect(it->second, 0);
  });
  Log::Info("[LOBBY] Listening on port " + std::to_string(settings_.port));
  return true;
}

void LobbyServer::Stop() {
  if (host_) {
    for (size_t i = 0; i < host_->peerCount; ++i)
      if (host_->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&host_->peers[i], 0);
    enet_host_destroy(host_);
    host_ = nullptr;
    registry_.reset();
    peers_.clear();
  }
  if (acquired_) {
    enet::Release();
    acquired_ = false;
  }
}

void LobbyServer::Poll(int waitMs) {
  if (!host_) return;
  ENetEvent ev;
  int timeout = waitMs;
  while (host_ && enet_host_service(host_, &ev, static_cast<enet_uint32>(timeout)) > 0) {
    timeout = 0;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        uint32_t id = nextPeer_++;
        if (nextPeer_ == 0) nextPeer_ = 1;
        ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet_peer_timeout(ev.peer, 0, static_cast<enet_uint32>(settings_.peerTimeoutMs),
                          static_cast<enet_uint32>(settings_.peerTimeoutMs));
        peers_[id] = ev.peer;
        registry_->OnPeerConnected(id, ev.peer->address.host, ev.peer->address.port, Now());
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        registry_->OnPeerMessage(PeerId(ev.peer), std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength), Now());
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        peers_.erase(PeerId(ev.peer));
        registry_->OnPeerDisconnected(PeerId(ev.peer));
        ev.peer->data = nullptr;
        break;
      default:
        break;
    }
  }
  if (registry_) registry_->Update(Now());
  if (host_) enet_host_flush(host_);
}

}  // namespace engine

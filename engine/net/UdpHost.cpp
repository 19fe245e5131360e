#include "engine/net/UdpHost.h"

#include <enet/enet.h>

#include "engine/net/Enet.h"

namespace engine {
namespace {
int IdOf(ENetPeer* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p->data)); }
}  // namespace

const char* ToString(UdpError e) {
  switch (e) {
    case UdpError::Ok: return "Ok";
    case UdpError::WrongHost: return "WrongHost";
    case UdpError::WrongConnection: return "WrongConnection";
    case UdpError::WrongChannel: return "WrongChannel";
    case UdpError::NoResources: return "NoResources";
    case UdpError::MessageTooLong: return "MessageTooLong";
    case UdpError::DnsFailure: return "DnsFailure";
  }
  return "?";
}

UdpHost::~UdpHost() { Close(); }

UdpError UdpHost::Open(const UdpConfig& config, uint16_t port) {
  if (host_) return UdpError::WrongHost;
  if (config.channels.empty() || config.channels.size() > 255) return UdpError::WrongChannel;
  if (!acquired_) {
    enet::Acquire();
    acquired_ = true;
  }
  config_ = config;
  ENetAddress a{};
  a.host = ENET_HOST_ANY;
  a.port = port;
  host_ = enet_host_create(&a, config.maxConnections, config.channels.size(), 0, 0);
  if (!host_) return UdpError::NoResources;
  port_ = host_->address.port;
  return UdpError::Ok;
}

void UdpHost::Close() {
  if (host_) enet_host_destroy(host_);
  host_ = nullptr;
  peers_.clear();
  if (acquired_) enet::Release();
  acquired_ = false;
}

ENetPeer* UdpHost::Peer(int id) const {
  auto it = peers_.find(id);
  return it == peers_.end() ? nullptr : it->second;
}

int UdpHost::Connect(const std::string& address, uint16_t port, UdpError& error) {
  error = UdpError::Ok;
  if (!host_) {
    error = UdpError::WrongHost;
    return 0;
  }
  ENetAddress a{};
  if (!enet::Resolve(address, a.host)) {
    error = UdpError::DnsFailure;
    return 0;
  }
  a.port = port;
  ENetPeer* p = enet_host_connect(host_, &a, config_.channels.size(), 0);
  if (!p) {
    error = UdpError::NoResources;
    return 0;
  }
  int id = nextId_++;
  p->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
  peers_[id] = p;
  return id;
}

UdpError UdpHost::Send(int connectionId, int channel, std::span<const uint8_t> bytes) {
  if (!host_) return UdpError::WrongHost;
  ENetPeer* p = Peer(connectionId);
  if (!p) return UdpError::WrongConnection;
  if (channel < 0 || static_cast<size_t>(channel) >= config_.channels.size()) return UdpError::WrongChannel;
  if (bytes.size() > config_.maxMessage) return UdpError::MessageTooLong;
  bool reliable = config_.channels[static_cast<size_t>(channel)] == UdpChannelType::Reliable;
  if (!enet::SendPacket(p, static_cast<uint8_t>(channel), bytes, reliable)) return UdpError::NoResources;
  enet_host_flush(host_);
  return UdpError::Ok;
}

void UdpHost::Disconnect(int connectionId) {
  if (ENetPeer* p = Peer(connectionId)) enet_peer_disconnect_later(p, 0);
}

UdpEvent UdpHost::Receive() {
  UdpEvent out;
  if (!host_) return out;
  ENetEvent ev;
  while (enet_host_service(host_, &ev, 0) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        int id = IdOf(ev.peer);
        if (id == 0) {  // an incoming connection
          id = nextId_++;
          ev.peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
          peers_[id] = ev.peer;
        }
        out.type = UdpEventType::Connect;
        out.connectionId = id;
        return out;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        bool fits = ev.packet->dataLength <= config_.maxMessage;
        if (fits) {
          out.type = UdpEventType::Data;
          out.connectionId = IdOf(ev.peer);
          out.channel = ev.channelID;
          out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        }
        enet_packet_destroy(ev.packet);
        if (fits) return out;
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        int id = IdOf(ev.peer);
        peers_.erase(id);
        ev.peer->data = nullptr;
        out.type = UdpEventType::Disconnect;
        out.connectionId = id;
        return out;
      }
      default:
        break;
    }
  }
  return out;
}

}  // namespace engine

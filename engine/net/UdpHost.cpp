/*
 * Wraps one ENet host and names its peers by integer ids, so callers never hold ENet pointers. A
 * peer carries its id in its data field and the peers map leads from the id back to the peer, so
 * the two must change together. Open has to succeed before Connect, Send or Receive can do
 * anything. Receive must be polled regularly, because it also drives ENet's handshakes, resends
 * and time-outs.
 */
#include "engine/net/UdpHost.h"

#include <map>

#include "engine/net/Enet.h"

namespace engine {
namespace {
// The data pointer holds the id itself, not an address; null reads as 0, meaning no id yet.
int IdOf(ENetPeer* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p->data)); }
}  // namespace

struct UdpHost::Impl {
  ENetHost* host = nullptr;
  std::map<int, ENetPeer*> peers;
  // Not reset by Close, so an id kept from before a reopen does not name a new connection.
  int nextId = 1;
  bool acquired = false;

  ENetPeer* Peer(int id) const {
    auto it = peers.find(id);
    return it == peers.end() ? nullptr : it->second;
  }
};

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

UdpHost::UdpHost() : impl_(std::make_unique<Impl>()) {}

UdpHost::~UdpHost() { Close(); }

bool UdpHost::IsOpen() const { return impl_->host != nullptr; }

UdpError UdpHost::Open(const UdpConfig& config, uint16_t port) {
  if (impl_->host) return UdpError::WrongHost;
  if (config.channels.empty() || config.channels.size() > 255) return UdpError::WrongChannel;
  // Taken once and held even if creating the host fails below, so a second Open does not acquire
  // again; Close gives it back in either case.
  if (!impl_->acquired) {
    enet::Acquire();
    impl_->acquired = true;
  }
  config_ = config;
  ENetAddress a{};
  a.host = ENET_HOST_ANY;
  a.port = port;
  impl_->host = enet_host_create(&a, config.maxConnections, config.channels.size(), 0, 0);
  if (!impl_->host) return UdpError::NoResources;
  // ENet would otherwise reassemble messages of up to 32 MiB before Receive could refuse them.
  impl_->host->maximumPacketSize = config.maxMessage;
  // Read back from the host because port 0 lets the system choose.
  port_ = impl_->host->address.port;
  return UdpError::Ok;
}

void UdpHost::Close() {
  if (impl_->host) enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  // ENet owns the peers and frees them with the host, so these pointers are dead from here on.
  impl_->peers.clear();
  if (impl_->acquired) enet::Release();
  impl_->acquired = false;
}

void UdpHost::Shutdown() {
  if (!impl_->host) return;
  for (auto& [id, p] : impl_->peers)
    if (p) enet_peer_disconnect_now(p, 0);
  enet_host_flush(impl_->host);
  Close();
}

int UdpHost::Connect(const std::string& address, uint16_t port, UdpError& error) {
  error = UdpError::Ok;
  if (!impl_->host) {
    error = UdpError::WrongHost;
    return 0;
  }
  ENetAddress a{};
  if (!enet::Resolve(address, a.host)) {
    error = UdpError::DnsFailure;
    return 0;
  }
  a.port = port;
  ENetPeer* p = enet_host_connect(impl_->host, &a, config_.channels.size(), 0);
  if (!p) {
    error = UdpError::NoResources;
    return 0;
  }
  // The id is set before any event can arrive for this peer, which is how Receive tells an
  // outgoing connection from an incoming one.
  int id = impl_->nextId++;
  p->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
  impl_->peers[id] = p;
  return id;
}

UdpError UdpHost::Send(int connectionId, int channel, std::span<const uint8_t> bytes) {
  if (!impl_->host) return UdpError::WrongHost;
  ENetPeer* p = impl_->Peer(connectionId);
  if (!p) return UdpError::WrongConnection;
  if (channel < 0 || static_cast<size_t>(channel) >= config_.channels.size()) return UdpError::WrongChannel;
  if (bytes.size() > config_.maxMessage) return UdpError::MessageTooLong;
  bool reliable = config_.channels[static_cast<size_t>(channel)] == UdpChannelType::Reliable;
  if (!enet::SendPacket(p, static_cast<uint8_t>(channel), bytes, reliable)) return UdpError::NoResources;
  // Sends now instead of waiting for the next Receive to service the host.
  enet_host_flush(impl_->host);
  return UdpError::Ok;
}

void UdpHost::Disconnect(int connectionId) {
  // Lets packets already queued go out first. The id stays in the map until Receive reports the
  // Disconnect event.
  if (ENetPeer* p = impl_->Peer(connectionId)) enet_peer_disconnect_later(p, 0);
}

UdpEvent UdpHost::Receive() {
  UdpEvent out;
  if (!impl_->host) return out;
  ENetEvent ev;
  // A time-out of 0 makes this return at once when nothing is waiting. The loop goes on only past
  // events that yield nothing for the caller, such as an oversized message.
  while (enet_host_service(impl_->host, &ev, 0) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        int id = IdOf(ev.peer);
        if (id == 0) {  // an incoming connection
          id = impl_->nextId++;
          ev.peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
          impl_->peers[id] = ev.peer;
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
          // The bytes are copied out because the packet is destroyed just below, whether it fits
          // or not.
          out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        }
        enet_packet_destroy(ev.packet);
        if (fits) return out;
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        int id = IdOf(ev.peer);
        impl_->peers.erase(id);
        // ENet reuses peer slots. With an old id left here, the next incoming connection in this
        // slot would be taken for an outgoing one and never enter the map.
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

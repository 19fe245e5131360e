#include "engine/net/Enet.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

namespace engine::enet {
namespace {
std::mutex gMutex;
int gUsers = 0;

// The host being serviced on this thread and its filter. ENet's intercept callback carries no
// user pointer, and it only ever runs inside enet_host_service, which Service wraps.
struct Active {
  ENetHost* host = nullptr;
  ConnectFilter* filter = nullptr;
  double now = 0;
  bool admitted = false;
};
thread_local Active gActive;

int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
  Active& a = gActive;
  if (host != a.host || !a.filter) return 0;
  std::span<const uint8_t> datagram(host->receivedData, host->receivedDataLength);
  bool connect = ConnectFilter::Classify(datagram) == ConnectFilter::Kind::Connect;
  if (!a.filter->Admit(datagram, host->receivedAddress.host, a.now)) return 1;  // dropped here
  if (connect) a.admitted = true;
  return 0;
}

// A half-open peer would resend its VERIFY_CONNECT answer on ENet's usual schedule (after
// 0.5 s, then doubling) and hold its slot for up to 30 s. Give its one answer the whole
// half-open time before it counts as lost, and make that first loss end the peer: one answer
// per request, and the slot is free again after the time-out.
void ShortenHalfOpen(ENetHost* host, uint32_t ms) {
  for (size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& p = host->peers[i];
    if (p.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) continue;
    p.timeoutLimit = 1;
    p.timeoutMinimum = ms;
    p.timeoutMaximum = ms;
    for (ENetList* list : {&p.sentReliableCommands, &p.outgoingCommands})
      for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
        auto* c = reinterpret_cast<ENetOutgoingCommand*>(it);
        if ((c->command.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) continue;
        c->roundTripTimeout = ms;
        c->roundTripTimeoutLimit = ms;
      }
  }
}

}  // namespace

void Acquire() {
  std::lock_guard lock(gMutex);
  if (gUsers++ == 0 && enet_initialize() != 0) {
    gUsers = 0;
    throw std::runtime_error("ENet initialisation failed");
  }
}

void Release() {
  std::lock_guard lock(gMutex);
  if (gUsers > 0 && --gUsers == 0) enet_deinitialize();
}

bool Resolve(const std::string& text, uint32_t& address) {
  ENetAddress a{};
  if (enet_address_set_host(&a, text.c_str()) != 0) return false;
  address = a.host;
  return true;
}

bool SendPacket(ENetPeer* peer, uint8_t channel, std::span<const uint8_t> bytes, bool reliable) {
  if (!peer) return false;
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                     reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (!p) return false;
  if (enet_peer_send(peer, channel, p) != 0) {
    enet_packet_destroy(p);
    return false;
  }
  return true;
}

void Guard(ENetHost* host, size_t peersPerAddress) {
  host->intercept = &Intercept;
  host->duplicatePeers = std::max<size_t>(1, peersPerAddress);
}

int Service(ENetHost* host, ConnectFilter* filter, ENetEvent* event, uint32_t timeoutMs) {
  using namespace std::chrono;
  Active saved = gActive;
  gActive = Active{host, filter, duration<double>(steady_clock::now().time_since_epoch()).count(), false};
  int r = enet_host_service(host, event, timeoutMs);
  bool admitted = gActive.admitted;
  gActive = saved;
  if (admitted && filter) ShortenHalfOpen(host, static_cast<uint32_t>(filter->Limits().halfOpenTimeoutMs));
  return r;
}

size_t HalfOpenPeers(const ENetHost* host) {
  size_t n = 0;
  for (size_t i = 0; i < host->peerCount; ++i)
    if (host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) ++n;
  return n;
}

}  // namespace engine::enet

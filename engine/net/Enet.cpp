#include "engine/net/Enet.h"

#include <enet/enet.h>

#include <mutex>
#include <stdexcept>

namespace engine::enet {
namespace {
std::mutex gMutex;
int gUsers = 0;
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

std::string AddressText(uint32_t address) {
  char buf[64] = {};
  ENetAddress a{};
  a.host = address;
  if (enet_address_get_host_ip(&a, buf, sizeof buf) != 0) return "?";
  return buf;
}

bool Resolve(const std::string& text, uint32_t& address) {
  ENetAddress a{};
  if (enet_address_set_host(&a, text.c_str()) != 0) return false;
  address = a.host;
  return true;
}

bool SendPacket(_ENetPeer* peer, uint8_t channel, std::span<const uint8_t> bytes, bool reliable) {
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

}  // namespace engine::enet

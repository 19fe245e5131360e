#pragma once
// Small helpers around the ENet library shared by the lobby server, the session peer and the
// low-level UDP host: process-wide initialisation (reference counted) and address texts.
#include <cstdint>
#include <span>
#include <string>

struct _ENetPeer;
struct _ENetHost;

namespace engine::enet {

/// Initialises ENet on first use; the library stays up until the last user releases it.
void Acquire();
void Release();

/// "a.b.c.d" of an IPv4 address kept in network order.
std::string AddressText(uint32_t address);
/// Resolves a host name or dotted address; false when it does not resolve.
bool Resolve(const std::string& text, uint32_t& address);
/// Sends one packet: reliable on the given channel, or unsequenced and unreliable.
bool SendPacket(_ENetPeer* peer, uint8_t channel, std::span<const uint8_t> bytes, bool reliable);

}  // namespace engine::enet

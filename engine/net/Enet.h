#pragma once
// Internal to engine/net: the ENet side shared by the lobby server, the session peer and the
// low-level UDP host. Process-wide initialisation (reference counted), address resolution,
// packet sends, and the guard that puts a ConnectFilter in front of a host's peer slots.
// Nothing outside this folder includes it.
#include <enet/enet.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/net/ConnectFilter.h"

namespace engine::enet {

/// Initialises ENet on first use; the library stays up until the last user releases it.
void Acquire();
void Release();

/// Resolves a host name or dotted address; false when it does not resolve.
bool Resolve(const std::string& text, uint32_t& address);
/// Sends one packet: reliable on the given channel, or unsequenced and unreliable.
bool SendPacket(ENetPeer* peer, uint8_t channel, std::span<const uint8_t> bytes, bool reliable);

/// Makes host answer connection requests only through a filter (see Service) and admit at
/// most peersPerAddress peers from one IPv4 address. Call once, right after creating the host.
void Guard(ENetHost* host, size_t peersPerAddress);
/// enet_host_service with filter deciding on every datagram that arrives for host. A request
/// the filter lets through becomes a half-open peer that is answered once and dropped when it
/// is not completed within the filter's half-open time-out. filter may be null (no filter).
int Service(ENetHost* host, ConnectFilter* filter, ENetEvent* event, uint32_t timeoutMs);
/// Peers that asked to connect and have not completed the handshake yet.
size_t HalfOpenPeers(const ENetHost* host);

}  // namespace engine::enet

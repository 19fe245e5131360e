/*
 * Runs sessions over plain UDP connections that the engine's UDP host numbers, turning those
 * numbers into text as connection ids for the game and back again for sending. StartServer and
 * JoinGame both open the one socket owner, udp_, and report through their callback before
 * returning. After that OnUpdate must be called regularly, since received events reach the sink
 * only from there. StopServer and LeaveGame close the socket, and opening again first drops
 * whatever was open.
 */
#include "multiplayer/transport/NetTransportLanlink.h"

#include <charconv>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/transport/NetTransportSink.h"

namespace Multiplayer {
namespace {

constexpr const char* kSocketFailed = "Server socket creation failed!";

// The whole text must be a number: "12" gives 12, while "12x", empty text and a number too large
// for int give 0, which here stands for no connection.
int IdOf(const ConnectionId& c) {
  int id = 0;
  const auto r = std::from_chars(c.data(), c.data() + c.size(), id);
  return r.ec == std::errc{} && r.ptr == c.data() + c.size() ? id : 0;
}

}  // namespace

bool NetTransportLanlink::UseLanTransport() { return SavePrefs::GetInt("lanTransport", 0) != 0; }

NetTransportLanlink::NetTransportLanlink(NetTransportSink* sink, uint16_t port, std::string name)
    : sink_(sink ? sink : &NetTransportSink::Game()), port_(port), name_(std::move(name)) {}

NetTransportLanlink::~NetTransportLanlink() { udp_.Shutdown(); }

bool NetTransportLanlink::Open(uint16_t port) {
  udp_.Shutdown();
  engine::UdpConfig config;
  // The order sets the channel numbers, so it must match kReliableChannel (0) and
  // kUnreliableChannel (1).
  config.channels = {engine::UdpChannelType::Reliable, engine::UdpChannelType::Unreliable};
  config.maxConnections = kMaxConnections;
  config.maxMessage = kMaxReliableBytes;
  return udp_.Open(config, port) == engine::UdpError::Ok;
}

void NetTransportLanlink::Close() {
  udp_.Shutdown();
  serverConnectionId_ = 0;
}

void NetTransportLanlink::StartServer(OnStartHost callback, std::any) {
  KeepRunningInBackground();
  const bool ok = Open(port_);
  if (callback) callback(ok ? std::string{} : std::string(kSocketFailed));
}

void NetTransportLanlink::StopServer() { Close(); }

void NetTransportLanlink::JoinGame(std::any serverAddress, OnJoinGame callback) {
  const std::string address = std::any_cast<std::string>(serverAddress);  // throws for anything else
  KeepRunningInBackground();
  // A client opens with port 0 because port_ is the host's port here, used by Connect below.
  if (!Open(0)) {
    if (callback) callback({}, kSocketFailed);
    return;
  }
  engine::UdpError error = engine::UdpError::Ok;
  serverConnectionId_ = udp_.Connect(address, port_, error);
  if (error != engine::UdpError::Ok) {
    Close();
    if (callback) callback({}, std::string("Error: ") + engine::ToString(error));
    return;
  }
  if (callback) callback(std::to_string(serverConnectionId_), {});
}

void NetTransportLanlink::LeaveGame() { Close(); }

void NetTransportLanlink::DisconnectPeer(NetHost& host) {
  // Text that is not a number parses as 0 and is skipped, so a host without a valid id disconnects
  // nobody.
  if (const int id = IdOf(host.connection)) udp_.Disconnect(id);
}

bool NetTransportLanlink::ConnectionEquals(const ConnectionId& connection, const NetHost& host) {
  return !connection.empty() && connection == host.connection;
}

void NetTransportLanlink::Send(NetHost& host, int channel, const uint8_t* data, int len, int cap) {
  if (!data || len <= 0) return;
  if (len > cap) {
    engine::Log::Error("[LANLINK] Message of " + std::to_string(len) + " bytes is too long; dropped");
    return;
  }
  const engine::UdpError e = udp_.Send(IdOf(host.connection), channel, std::span<const uint8_t>(data, static_cast<size_t>(len)));
  if (e != engine::UdpError::Ok) engine::Log::Error(std::string("Error: ") + engine::ToString(e));
}

void NetTransportLanlink::SendReliable(NetHost& host, const uint8_t* data, int len) {
  Send(host, kReliableChannel, data, len, kMaxReliableBytes);
}

void NetTransportLanlink::SendUnreliable(NetHost& host, const uint8_t* data, int len) {
  Send(host, kUnreliableChannel, data, len, MaxDatagramBytes());
}

void NetTransportLanlink::OnUpdate() {
  // Drains the queue in one call, so messages do not pile up behind the frame rate.
  for (;;) {
    engine::UdpEvent e = udp_.Receive();
    if (e.type == engine::UdpEventType::Nothing) return;
    const ConnectionId id = std::to_string(e.connectionId);
    switch (e.type) {
      case engine::UdpEventType::Connect: sink_->OnConnect(id); break;
      case engine::UdpEventType::Disconnect:
        if (e.connectionId == serverConnectionId_) serverConnectionId_ = 0;
        sink_->OnDisconnect(id, false);
        break;
      case engine::UdpEventType::Data: {
        if (e.data.empty()) break;
        if (e.channel == kUnreliableChannel && e.data.size() > static_cast<size_t>(MaxDatagramBytes())) {
          engine::Log::Warning("[LANLINK] Dropped a datagram of " + std::to_string(e.data.size()) + " bytes");
          break;
        }
        // Taken before the data is moved into the shared buffer, as the moved-from vector no
        // longer tells the size.
        const int size = static_cast<int>(e.data.size());
        sink_->OnData(id, std::make_shared<std::vector<uint8_t>>(std::move(e.data)), -1, size);
        break;
      }
      default: break;
    }
  }
}

}  // namespace Multiplayer

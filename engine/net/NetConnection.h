#pragma once
// One connection between a host and a client, direct or relayed by the lobby. The peer that
// made it owns it and hands out shared handles: after the connection is gone a handle still
// answers (IsConnected false) and sending through it does nothing.
#include <any>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetTypes.h"
#include "engine/net/ProtocolToken.h"

namespace engine {

class NetPeer;

class NetConnection {
 public:
  uint32_t Id() const { return id_; }
  bool IsConnected() const { return connected_; }
  bool IsRelayed() const { return relayed_; }
  const std::string& RemoteAddress() const { return address_; }
  uint16_t RemotePort() const { return port_; }
  /// Host side: the client's user id as the lobby confirmed it. Empty on a client.
  const std::string& UserId() const { return userId_; }

  /// Host side: the token the client connected with. Client side: the host's accept token.
  const ProtocolToken* ConnectToken() const { return connectToken_.get(); }
  /// The token the other side disconnected this connection with, if any.
  const ProtocolToken* DisconnectToken() const { return disconnectToken_.get(); }
  NetDisconnectReason DisconnectReason() const { return disconnectReason_; }

  std::any& UserData() { return userData_; }
  void SetUserData(std::any v) { userData_ = std::move(v); }

  /// Bytes per second this connection's streams may send; 0 or less for no limit.
  void SetStreamBandwidth(int bytesPerSecond) { bandwidth_ = bytesPerSecond; }
  int StreamBandwidth() const { return bandwidth_; }
  /// Queues one message on a stream channel; it arrives whole, in order, within the bandwidth.
  /// A message that would take the queue past its bound (NetPeerSettings::streamQueueSeconds)
  /// closes the connection instead; nothing is queued on a connection that is closing.
  void StreamBytes(const StreamChannel& channel, std::span<const uint8_t> bytes);
  size_t PendingStreamBytes() const;
  /// The bytes queued behind the message being sent (what the queue's bound counts).
  size_t StreamBacklog() const;

  void SendUnreliable(std::span<const uint8_t> bytes);
  /// What this connection has carried so far (its own counters, from the connect on).
  const NetTraffic& Traffic() const { return traffic_; }
  /// Moves the oldest received datagram into out; false when there is none.
  bool PollDatagram(std::vector<uint8_t>& out);

  void Disconnect() { Disconnect(nullptr, NetDisconnectReason::Disconnected); }
  void Disconnect(const ProtocolToken* token, NetDisconnectReason reason);

 private:
  friend class NetPeer;
  struct OutMessage {
    uint32_t channelId;
    std::vector<uint8_t> data;
    size_t offset = 0;
    bool started = false;
  };
  struct InMessage {
    std::vector<uint8_t> data;
    uint32_t expected = 0;
    bool active = false;
  };

  NetPeer* owner_ = nullptr;
  uint32_t id_ = 0;
  uint32_t linkId_ = 0;
  bool connected_ = false;
  bool relayed_ = false;
  std::string address_;
  uint16_t port_ = 0;
  std::string userId_;
  std::shared_ptr<const ProtocolToken> connectToken_;
  std::shared_ptr<const ProtocolToken> disconnectToken_;
  NetDisconnectReason disconnectReason_ = NetDisconnectReason::Unknown;
  std::any userData_;
  int bandwidth_ = 0;
  double allowance_ = 0;
  std::deque<OutMessage> outStreams_;
  std::map<uint32_t, InMessage> inStreams_;
  std::deque<std::vector<uint8_t>> datagrams_;
  NetTraffic traffic_;
};

}  // namespace engine

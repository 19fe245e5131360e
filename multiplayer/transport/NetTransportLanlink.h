#pragma once
// A developer transport straight over the engine's UDP layer: no lobby, relay or tokens. A host
// listens on one port (8888 unless set) for at most four clients; a client joins by the host's
// address text. Channel 0 is reliable, channel 1 unreliable. Connection ids are the layer's
// integer ids as text. It lists no lobbies.
//
// It is chosen only by the developer option "lanTransport" (see UseLanTransport); the game
// otherwise always uses the middleware transport. Unlike a transport that cannot stop, it ends
// sessions as the game expects: StopServer and LeaveGame tell every connection and close, and a
// new session can start after either.
#include <any>
#include <memory>
#include <string>

#include "engine/net/UdpHost.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer {

class NetTransportSink;

class NetTransportLanlink : public NetTransport {
 public:
  static constexpr uint16_t kPort = 8888;
  static constexpr size_t kMaxConnections = 4;
  /// The longest reliable message taken or sent; datagrams are capped by MaxDatagramBytes().
  static constexpr int kMaxReliableBytes = 1024 * 1024;
  static constexpr int kReliableChannel = 0;
  static constexpr int kUnreliableChannel = 1;

  /// Whether the developer option "lanTransport" (a stored setting, 0 by default) is on.
  static bool UseLanTransport();

  /// `port`: where a host listens and where a client connects; `name`: this device's name.
  explicit NetTransportLanlink(NetTransportSink* sink = nullptr, uint16_t port = kPort, std::string name = {});
  ~NetTransportLanlink() override;

  void SendReliable(NetHost& host, const uint8_t* data, int len) override;
  void SendUnreliable(NetHost& host, const uint8_t* data, int len) override;
  void Init() override {}
  /// Opens the host port; reports "Server socket creation failed!" when it cannot.
  void StartServer(OnStartHost callback, std::any sessionArgs) override;
  void StopServer() override;
  /// serverAddress: the host's address as std::string (anything else throws
  /// std::bad_any_cast). Reports the connection id at once; OnConnect follows when connected.
  void JoinGame(std::any serverAddress, OnJoinGame callback) override;
  void StartThread() override {}
  void LeaveGame() override;
  /// Hands every received event to the sink.
  void OnUpdate() override;
  bool ConnectionEquals(const ConnectionId& connection, const NetHost& host) override;
  std::string GetMyName() override { return name_; }
  void DisconnectPeer(NetHost& host) override;
  bool SupportsLobbyListings() override { return false; }
  bool IsOpen() const { return udp_.IsOpen(); }

 private:
  bool Open(uint16_t port);
  void Send(NetHost& host, int channel, const uint8_t* data, int len, int cap);
  void Close();

  engine::UdpHost udp_;
  NetTransportSink* sink_;
  uint16_t port_;
  std::string name_;
  int serverConnectionId_ = 0;
};

}  // namespace Multiplayer

#pragma once
// A transport that carries nothing: it records every reliable message and datagram the session
// game hands it (with the host it was meant for), every disconnect it was asked for and every
// lobby call, and names connections by their text. Tests read what was sent and feed bytes back
// through NetGame::OnData.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/NetHost.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer::TestUtil {

struct SentPacket {
  Multiplayer::ConnectionId to;
  uint32_t hostId = 0;
  bool reliable = true;
  std::vector<uint8_t> bytes;
  /// The message id at the start of the bytes.
  Multiplayer::NetMsgId Id() const {
    return bytes.empty() ? Multiplayer::NetMsgId::None : static_cast<Multiplayer::NetMsgId>(bytes[0] >> 4);
  }
};

class RecordingTransport : public Multiplayer::NetTransport {
 public:
  std::vector<SentPacket> sent;
  std::vector<Multiplayer::ConnectionId> disconnected;
  std::vector<std::string> calls;
  std::string myName = "me";
  std::string invitation;
  int maxDatagram = kDefaultMaxDatagramBytes;
  bool relayed = false;
  /// Per connection: the user id the lobby vouched for (none by default).
  std::map<Multiplayer::ConnectionId, std::string> vouchedIds;
  OnStartHost startCallback;
  OnJoinGame joinCallback;

  void SendReliable(Multiplayer::NetHost& host, const uint8_t* data, int len) override {
    sent.push_back({host.connection, host.hostId, true, std::vector<uint8_t>(data, data + len)});
  }
  void SendUnreliable(Multiplayer::NetHost& host, const uint8_t* data, int len) override {
    sent.push_back({host.connection, host.hostId, false, std::vector<uint8_t>(data, data + len)});
  }
  void Init() override { calls.push_back("Init"); }
  void StartServer(OnStartHost callback, std::any) override {
    calls.push_back("StartServer");
    startCallback = std::move(callback);
  }
  void StopServer() override { calls.push_back("StopServer"); }
  void JoinGame(std::any, OnJoinGame callback) override {
    calls.push_back("JoinGame");
    joinCallback = std::move(callback);
  }
  void StartThread() override { calls.push_back("StartThread"); }
  void LeaveGame() override { calls.push_back("LeaveGame"); }
  int updates = 0, lateUpdates = 0, stepFlushes = 0;
  void OnUpdate() override { ++updates; }
  void OnLateUpdate() override { ++lateUpdates; }
  void FlushTxBufers(bool fixedUpdate) override {
    if (fixedUpdate) ++stepFlushes;
  }
  bool ConnectionEquals(const Multiplayer::ConnectionId& c, const Multiplayer::NetHost& host) override {
    return !c.empty() && c == host.connection;
  }
  std::string GetMyName() override { return myName; }
  void DisconnectPeer(Multiplayer::NetHost& host) override { disconnected.push_back(host.connection); }
  /// A kick closes the connection too, with the kick as its reason.
  void KickPlayer(const std::string& userId) override {
    kicked.push_back(userId);
    disconnected.push_back(userId);
  }
  std::vector<Multiplayer::ConnectionId> kicked;
  /// Every joinable flag handed over, in order.
  std::vector<bool> joinable;
  void SetJoinable(bool j) override { joinable.push_back(j); }
  int MaxDatagramBytes() const override { return maxDatagram; }
  std::string VerifiedUserId(const Multiplayer::NetHost& client) override {
    const auto it = vouchedIds.find(client.connection);
    return it == vouchedIds.end() ? std::string{} : it->second;
  }
  std::string getUserId(int seat) override { return myName + "#" + std::to_string(seat); }
  std::string getUserName(int seat) override { return seat == 0 ? myName : myName + " 2"; }
  void LobbyConnectedFixup() override { calls.push_back("LobbyConnectedFixup"); }
  bool IsRelayed(const Multiplayer::NetHost&) override { return relayed; }
  std::string FetchLaunchInvitation() override { return invitation; }

  /// What was sent to `to`, in order.
  std::vector<SentPacket> To(const Multiplayer::ConnectionId& to) const {
    std::vector<SentPacket> out;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(out), [&](const SentPacket& p) { return p.to == to; });
    return out;
  }
  bool Disconnected(const Multiplayer::ConnectionId& c) const {
    return std::find(disconnected.begin(), disconnected.end(), c) != disconnected.end();
  }
};

/// The bytes as a received buffer (not pooled).
inline Multiplayer::NetBuffer Received(const std::vector<uint8_t>& bytes) {
  return std::make_shared<std::vector<uint8_t>>(bytes);
}

}  // namespace Multiplayer::TestUtil

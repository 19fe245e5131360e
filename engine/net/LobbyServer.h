#pragma once
// The lobby service on a UDP port: the LobbyRegistry behind an ENet host. floppet-lobby runs one
// in its own process; the session peer starts one in-process for local play when no lobby
// address is configured. Poll it from one thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/LobbyRegistry.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

struct LobbySettings {
  std::string bindAddress;  ///< empty: every interface
  uint16_t port = 60010;
  size_t maxPeers = 1024;
  int peerTimeoutMs = 5000;  ///< a silent peer is dropped after this long
  LobbyLimits limits;
};

class LobbyServer {
 public:
  explicit LobbyServer(LobbySettings settings);
  ~LobbyServer();
  LobbyServer(const LobbyServer&) = delete;
  LobbyServer& operator=(const LobbyServer&) = delete;

  /// Opens the port; false when it cannot be bound (logged as an error when reportFailure).
  bool Start(bool reportFailure = true);
  void Stop();
  bool IsRunning() const { return host_ != nullptr; }
  /// Handles everything that arrived, waiting up to waitMs for the first event.
  void Poll(int waitMs = 0);

  uint16_t Port() const { return settings_.port; }
  const LobbyRegistry& Registry() const { return *registry_; }

 private:
  LobbySettings settings_;
  _ENetHost* host_ = nullptr;
  std::unique_ptr<LobbyRegistry> registry_;
  std::map<uint32_t, _ENetPeer*> peers_;
  uint32_t nextPeer_ = 1;
  bool acquired_ = false;
};

}  // namespace engine

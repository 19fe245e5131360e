#pragma once
// The lobby service on a UDP port: the LobbyRegistry behind an ENet host. floppet-lobby runs one
// in its own process; the session peer starts one in-process for local play when no lobby
// address is configured. Poll it from one thread.
//
// Connection requests pass a ConnectFilter before they take a peer slot: a flood of requests
// that are never completed is dropped at the door (and logged once per report interval), and
// the half-open connections that do get in are answered once and dropped after the filter's
// half-open time-out, so the slots stay free for real peers.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/ConnectFilter.h"
#include "engine/net/LobbyRegistry.h"

namespace engine {

struct LobbySettings {
  std::string bindAddress;  ///< empty: every interface
  uint16_t port = 60010;    ///< 0: any free port (see Port)
  size_t maxPeers = 1024;   ///< connected peers at once, signed in or not
  int peerTimeoutMs = 5000;  ///< a silent peer is dropped after this long
  LobbyLimits limits;        ///< limits.maxPeersPerAddress also caps connections from one address
  ConnectLimits connect;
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
  bool IsRunning() const;
  /// Handles everything that arrived, waiting up to waitMs for the first event.
  void Poll(int waitMs = 0);

  /// The port it listens on (the bound one when the settings asked for any port).
  uint16_t Port() const { return settings_.port; }
  const LobbyRegistry& Registry() const { return *registry_; }
  /// Connections that asked to be opened and are not completed yet; 0 when not running.
  size_t HalfOpenPeers() const;
  const ConnectFilterStats& ConnectStats() const { return filter_.Stats(); }

 private:
  struct Impl;  // the ENet host and its peers
  LobbySettings settings_;
  ConnectFilter filter_;
  std::unique_ptr<LobbyRegistry> registry_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
// Where a transport delivers what happens on its connections. The game's one sink forwards to
// NetGame::instance (and does nothing while there is none); tests put a recording sink in its
// place, so a transport can be driven and checked without a session game.
#include <string>

#include "multiplayer/NetStream.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer {

class NetTransportSink {
 public:
  virtual ~NetTransportSink() = default;
  /// A peer is connected and may exchange data (host: a client's id; client: the host's).
  virtual void OnConnect(const ConnectionId& connection);
  virtual void OnDisconnect(const ConnectionId& connection, bool suppressMessage);
  /// One received datagram or reliable message; `buffer` is not kept after the call.
  virtual void OnData(const ConnectionId& connection, const NetBuffer& buffer, int tier, int size);
  /// The per-peer containers are due to be sent.
  virtual void Flush();
  /// Client: whether the host's last disconnect was a kick.
  virtual void SetWasKicked(bool kicked);
  /// Host: whether a remote player of the session belongs to the connection `connection`.
  virtual bool HasRemotePlayerOf(const ConnectionId& connection);
  /// Ends the session the game runs (host: stops it, client: leaves it), if any; true when there
  /// was one.
  virtual bool EndSession();

  /// The sink that forwards to NetGame::instance.
  static NetTransportSink& Game();
};

}  // namespace Multiplayer

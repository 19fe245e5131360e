#pragma once
// Which transport the session game gets: the middleware transport, unless the developer option
// "lanTransport" asks for the LAN transport. Whoever builds the game root calls Create once and
// keeps the result alive as long as NetGame uses it.
#include <memory>

#include "engine/net/NetTypes.h"
#include "multiplayer/NetTransport.h"

namespace Multiplayer {

class NetTransportSink;

struct NetTransportChoice {
  /// A new transport, Init already called. `middleware`: the session layer's settings (the
  /// signed-in user's id and name, the lobby's address, the relay application id).
  static std::unique_ptr<NetTransport> Create(const engine::NetPeerSettings& middleware, NetTransportSink* sink = nullptr);
};

}  // namespace Multiplayer

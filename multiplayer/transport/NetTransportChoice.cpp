/*
 * Builds whichever transport the LAN option selects and hands its ownership to the caller.
 */
#include "multiplayer/transport/NetTransportChoice.h"

#include "multiplayer/transport/NetTransportLanlink.h"
#include "multiplayer/transport/NetTransportSkiff.h"

namespace Multiplayer {

std::unique_ptr<NetTransport> NetTransportChoice::Create(const engine::NetPeerSettings& middleware, NetTransportSink* sink) {
  std::unique_ptr<NetTransport> t;
  if (NetTransportLanlink::UseLanTransport())
    t = std::make_unique<NetTransportLanlink>(sink, NetTransportLanlink::kPort, middleware.displayName);
  else
    t = std::make_unique<NetTransportSkiff>(middleware, sink);
  // Init runs before the transport is handed out, because the Skiff one subscribes to its peer's
  // events there.
  t->Init();
  return t;
}

}  // namespace Multiplayer

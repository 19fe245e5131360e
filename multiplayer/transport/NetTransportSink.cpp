/*
 * Passes a transport's events and questions straight to the current session game.
 * NetGame::instance is looked up afresh on every call, so the sink holds no state and one shared
 * object serves however often the game object is replaced.
 */
#include "multiplayer/transport/NetTransportSink.h"

#include <algorithm>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"

namespace Multiplayer {

void NetTransportSink::OnConnect(const ConnectionId& connection) {
  if (NetGame::instance) NetGame::instance->OnConnect(connection);
}

void NetTransportSink::OnDisconnect(const ConnectionId& connection, bool suppressMessage) {
  if (NetGame::instance) NetGame::instance->OnDisconnect(connection, suppressMessage);
}

void NetTransportSink::OnData(const ConnectionId& connection, const NetBuffer& buffer, int tier, int size) {
  if (NetGame::instance) NetGame::instance->OnData(connection, buffer, tier, size);
}

void NetTransportSink::Flush() {
  if (NetGame::instance) NetGame::instance->Flush();
}

void NetTransportSink::SetWasKicked(bool kicked) {
  if (NetGame::instance) NetGame::instance->wasKicked = kicked;
}

// Local players are left out and an empty id matches nobody, so players without a connection are
// not mistaken for a match.
bool NetTransportSink::HasRemotePlayerOf(const ConnectionId& connection) {
  if (!NetGame::instance || connection.empty()) return false;
  const auto& players = NetGame::instance->players;
  return std::any_of(players.begin(), players.end(), [&](const NetPlayer* p) {
    return p && p->host && !p->host->isLocal && p->host->connection == connection;
  });
}

bool NetTransportSink::EndSession() {
  if (!NetGame::instance) return false;
  // The server flag is tested first, so with both flags set the session is stopped as a host.
  if (NetGame::isServer) {
    NetGame::instance->StopServer();
    return true;
  }
  if (NetGame::isClient) {
    NetGame::instance->LeaveGame();
    return true;
  }
  return false;
}

NetTransportSink& NetTransportSink::Game() {
  static NetTransportSink sink;
  return sink;
}

}  // namespace Multiplayer

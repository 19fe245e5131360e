#pragma once
// The engine, the session game and a transport that carries nothing, shared by the two session
// fuzz targets. The rig lives for the whole run; every input starts from a fresh session.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VersionDisplay.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

class NullTransport : public NetTransport {
 public:
  OnStartHost started;
  void SendReliable(NetHost&, const uint8_t*, int) override {}
  void SendUnreliable(NetHost&, const uint8_t*, int) override {}
  void Init() override {}
  void StartServer(OnStartHost callback, std::any) override { started = std::move(callback); }
  void StopServer() override {}
  void JoinGame(std::any, OnJoinGame) override {}
  void StartThread() override {}
  void LeaveGame() override {}
  void OnUpdate() override {}
  bool ConnectionEquals(const ConnectionId& c, const NetHost& host) override { return !c.empty() && c == host.connection; }
  std::string GetMyName() override { return "rig"; }
  void DisconnectPeer(NetHost&) override {}
};

struct SessionFuzzRig {
  engine::Engine engine;
  NullTransport transport;
  NetGame* game = nullptr;

  SessionFuzzRig() {
    engine::Log::SetEcho(false);
    Options::SetLobbyMaxPlayers(8);
    game = &engine.CreateObject("game").AddComponent<NetGame>();
    NetGame::instance = game;
    game->transport = &transport;
    game->StartLocalGame();
  }

  /// A hosted session with one honest client that completed its handshake.
  void StartHost() {
    game->DestroyEverything();
    NetGame::kickedUsers.clear();
    game->HostGame({});
    transport.started("");
    game->OnConnect("honest");
    NetStream* helo = NetStream::AllocStream(0);
    helo->WriteMsgId(NetMsgId::ClientHelo);
    helo->WriteNetId(VersionDisplay::netCode);
    helo->Write(VersionDisplay::fullVersion());
    helo->Write("honest");
    const std::vector<uint8_t> bytes = helo->ToArray();
    helo->Release();
    Deliver("honest", bytes.data(), bytes.size());
  }

  /// A session being joined, waiting for the host's Helo.
  void StartJoin() {
    game->DestroyEverything();
    game->JoinGame({});
  }

  void Deliver(const ConnectionId& from, const uint8_t* data, size_t size) {
    // A copy of exactly the received size: any read past it is an access outside the buffer.
    auto buffer = std::make_shared<std::vector<uint8_t>>(data, data + size);
    game->OnData(from, buffer, -1, static_cast<int>(size));
  }

  /// Cuts the input into packets: [length][bytes], the last one taking what is left.
  void Feed(const ConnectionId& from, const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at < size) {
      const size_t len = std::min<size_t>(data[at], size - at - 1);
      ++at;
      if (len > 0) Deliver(from, data + at, len);
      at += len;
    }
  }
};

}  // namespace Multiplayer

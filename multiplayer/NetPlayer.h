#pragma once
// One player of a session: a player scope owned by a host, with its co-op index, its platform
// user id and name, and its look (the serialised preset blob and the checksum that names it).
//
// The session game creates and removes players only through SpawnPlayer and DespawnPlayer; what
// a player is in the scene (the figure, its camera rig and input) comes from the hooks in
// `NetPlayerHooks`, which the character side installs. Without them a player is a bare scope
// object, which is all the session bookkeeping needs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/NetScope.h"

namespace engine {
class Engine;
class Object;
}

namespace Multiplayer {

class NetHost;
class NetPlayer;

/// Who the new player is: its scope id, owner, co-op index, user id and name, skin checksum.
struct NetPlayerInfo {
  uint32_t netId = 0;
  NetHost* host = nullptr;
  uint32_t coopIndex = 0;
  std::string skinUserId;
  std::string userName;
  std::vector<uint8_t> skinCRC;
};

struct NetPlayerHooks {
  /// Gives a freshly spawned player its figure, camera rig and input (the player template).
  static inline std::function<void(NetPlayer&)> dressPlayer;
  /// Undoes dressPlayer before the player's object goes.
  static inline std::function<void(NetPlayer&)> undressPlayer;
  /// The player's own work after every physics step, after the scope's: the figure's standing
  /// contacts of the step become the current ones.
  static inline std::function<void(NetPlayer&)> postStep;
  /// A Move from the player's owner (server) / a MoveAck from the server (client): the body
  /// after the player's network id.
  static inline std::function<void(NetPlayer&, NetStream&)> receiveMove;
  static inline std::function<void(NetPlayer&, NetStream&)> receiveMoveAck;
  /// Whether a look with this checksum is cached on this device (it then needs no SendSkin).
  static inline std::function<bool(const std::vector<uint8_t>& skinCRC)> hasCachedSkin;
  /// The look of local seat `coopIndex`: its checksum and its serialised preset.
  static inline std::function<std::vector<uint8_t>(uint32_t coopIndex)> localSkinCRC;
  static inline std::function<std::vector<uint8_t>(uint32_t coopIndex)> localSkinData;
};

class NetPlayer : public NetScope {
 public:
  NetHost* host = nullptr;
  uint32_t coopIndex = 0;
  std::string skinUserId;
  std::string userName;
  std::vector<uint8_t> skinCRC;
  /// The serialised preset; empty until this device has the player's look.
  std::vector<uint8_t> skinData;
  /// Server: hosts that asked for the look before it arrived.
  std::vector<NetHost*> skinQueue;

  bool IsPlayerScope() const override { return true; }
  bool HasSkin() const;
  /// Stores the received look.
  void ApplySkin(std::vector<uint8_t> blob) { skinData = std::move(blob); }

  /// Creates the player's object (named "Player <id>", below `parent` so it outlives scene
  /// loads) in `engine` with this component and dresses it; the scope id is `info.netId`.
  static NetPlayer& SpawnPlayer(engine::Engine& engine, const NetPlayerInfo& info, engine::Object* parent);
  /// The scope's per-step work, then the player's (`NetPlayerHooks::postStep`).
  void PostFixedUpdate() override;
  /// Leaves the session's lists when the object goes (a scene teardown included).
  void OnDestroyed() override;
  /// Undresses the player and destroys its object.
  void DespawnPlayer();
};

}  // namespace Multiplayer

#pragma once
// One player of a session: a player scope owned by a host, with its co-op index, its platform
// user id and name, and its look (the serialised preset blob and the checksum that names it).
//
// The session game creates and removes players only through SpawnPlayer and DespawnPlayer; what
// a player is in the scene (the figure, its camera rig and input) comes from the hooks in
// `NetPlayerHooks`, which the character side installs. Without them a player is a bare scope
// object, which is all the session bookkeeping needs.
//
// A dressed player replicates thirteen parts of its figure (kBodyParts: the ball, the hips and
// the head with their positions, every part's rotation; hands and feet are left to the physics).
// Host and clients build the same table, so both sides agree on every field width.
#include <array>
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

class NetBody;
class NetHost;
class NetPlayer;

/// One replicated part of a player's figure, in the order that gives its scene id (from 1).
struct NetPlayerBodyPart {
  /// The figure's part, by its field name on the ragdoll.
  const char* segment;
  /// Position and rotation are measured from the hips (false: in world space).
  bool relativeToHips;
  bool position, rotation;
  /// Extra bits of the body's encoders (before the per-mode adjustment of RegisterBody).
  int precision;
};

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
  /// The player's own work before every physics step (its input path: NetPlayerMoves).
  static inline std::function<void(NetPlayer&)> preStep;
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
  /// The rigid-body objects of the dressed player's figure in kBodyParts order (a missing part
  /// null); empty when the player has no figure. Read once, right after dressPlayer.
  static inline std::function<std::vector<engine::Object*>(NetPlayer&)> figureBodies;
  /// A look was stored for the player (its own device's, or one a peer sent): the figure wears it.
  static inline std::function<void(NetPlayer&)> skinApplied;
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
  /// The player's overhead name tag (menus), set by the tag when it starts; none before.
  engine::Ref<engine::Component> overHeadNameTag;

  static constexpr int kBodyCount = 13;
  /// Index of the hips in kBodyParts: the reference of every relative part.
  static constexpr int kHipsPart = 1;
  /// Range (units) of an absolutely synchronised position, and of one relative to the hips.
  static constexpr float kAbsoluteRange = 4000.0f, kRelativeRange = 2.0f;
  static const std::array<NetPlayerBodyPart, kBodyCount> kBodyParts;

  /// Scene id of the next registered body; 1 for a fresh player.
  int nextIdentityId = 1;

  /// A figure at rest costs the clients nothing: its scope may leave out unchanged frames.
  NetPlayer() { SetAllowSuspendCollect(true); }

  bool IsPlayerScope() const override { return true; }
  /// Nothing: a player's identities are registered only by SetupBodies.
  void Populate() override {}
  bool HasSkin() const;
  /// Stores the received look and has the figure wear it (NetPlayerHooks::skinApplied).
  void ApplySkin(std::vector<uint8_t> blob) {
    skinData = std::move(blob);
    if (NetPlayerHooks::skinApplied) NetPlayerHooks::skinApplied(*this);
  }

  /// Creates the player's object (named "Player <id>", below `parent` so it outlives scene
  /// loads) in `engine` with this component, dresses it and registers its figure's bodies
  /// (SetupBodies of NetPlayerHooks::figureBodies); the scope id is `info.netId`. The caller
  /// starts the scope (StartNetwork).
  static NetPlayer& SpawnPlayer(engine::Engine& engine, const NetPlayerInfo& info, engine::Object* parent);
  /// Registers the figure's parts of kBodyParts: `bodies` holds their rigid-body objects in that
  /// order (kBodyCount of them; the hips are the reference of the relative ones). A null part
  /// is logged and skipped, keeping the others' scene ids; a list of another length registers
  /// nothing (logged). Call once, before the scope starts.
  void SetupBodies(const std::vector<engine::Object*>& bodies);
  /// Adds a NetIdentity (scene id nextIdentityId, which then counts on) and a NetBody to the
  /// body object `segment`: never despawned by height, no sleep damping, position and rotation
  /// synchronised (`pos`, `rot`) relative to `relativeTo` or absolutely without one, `precision`
  /// extra bits (an absolute position: range kAbsoluteRange and 2 bits more; relative to a part:
  /// range kRelativeRange and 2 bits fewer, not below 0). The identity joins this scope and the
  /// body's set-up runs at once. On a client a body with a synchronised position has its object
  /// deactivated until its first received state. Returns the body.
  NetBody& RegisterBody(engine::Object& segment, engine::Object* relativeTo, bool pos, bool rot, int precision);
  /// The player's input of the step (`NetPlayerHooks::preStep`).
  void PreFixedUpdate() override;
  /// The scope's per-step work, then the player's (`NetPlayerHooks::postStep`).
  void PostFixedUpdate() override;
  /// Leaves the session's lists when the object goes (a scene teardown included).
  void OnDestroyed() override;
  /// Undresses the player and destroys its object.
  void DespawnPlayer();
};

}  // namespace Multiplayer

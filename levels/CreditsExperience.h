#pragma once
// The end credits: the players' figures fall from the sky through slabs of solid letters, one
// slab per paragraph of the credits text, 20 m apart; slabs appear ahead of the falling group and
// vanish behind it, each steered under the group while still far below. At the bottom a floor
// with a trap door waits; once the lowest figure has fallen 20 m through it the screen fades out
// and the game leaves the level.
//
// Only the host (or the offline game) decides: which slabs exist, where they go, when the state
// moves on and when the ground opens. Clients get the state and the ground flag from this
// component's replicated state (2 bits + 1 bit; a delta is one 0 bit when nothing changed, else
// a 1 bit and both), and the slabs through the run-time letter scopes. Every peer applies the
// look, the drag and the ending itself.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levels/CreditsBlockBucket.h"
#include "levels/CreditsSteering.h"
#include "multiplayer/INetBehavior.h"

namespace engine {
class Object;
}
class Floppet;

namespace FloppetAPI {

class CreditsBlock;
class CreditsBlockBucket;
class CreditsGround;
class CreditsText;

class CreditsExperience : public engine::Component, public Multiplayer::INetBehavior {
 public:
  using State = CreditsState;
  static constexpr int bitsForState = 2;
  static constexpr float kFallingDrag = 0.4f;
  static constexpr float kLandingDrag = 0.05f;

  engine::Ref<engine::Object> startupDoor;
  float startupDoorY = 0;
  float topY = 0;
  float currentDrag = kFallingDrag;
  std::vector<engine::Ref<Floppet>> floppetsInLevel;
  std::vector<std::unique_ptr<CreditsBlockBucket>> buckets;
  bool hasFinishedCredits = false;
  bool parsed = false;
  bool skipDrag = false;
  bool snapAlign = false;
  State state = State::Falling;
  engine::Ref<engine::Object> spawn;
  engine::Vector3 originalSpawn;
  bool cloudsFiddled = false;
  bool canSetClounds = false;
  bool lastDrag = true;
  bool fadeRunning = false;
  engine::Ref<CreditsGround> ground;
  engine::Ref<CreditsText> ctext;
  float blockSpacing = 20;
  float showAhead = 100;
  float showBehind = 100;
  float spawnAbove = 20;
  /// The credits text resource (a name under assets/); its text is read into `content` when
  /// the content is parsed and `content` is still empty.
  std::string ActiveContent;
  std::string content;
  uint32_t ContentHash = 0;
  std::vector<engine::Ref<CreditsBlock>> blocks;

  /// Builds every block and scope once (later calls do nothing).
  void ParseContent();
  /// Host, every frame: each scope follows whether any of its blocks is shown.
  void CheckScopes();

  void StartingPlaces(bool initDoor);
  void ReinitDoor(bool init);
  void UpdateFromState();
  void SetCloudState(bool newState);
  void ClearDrag();

  struct Group {
    Floppet* low = nullptr;
    Floppet* high = nullptr;
    engine::Vector3 center, avgSpeed;
  };
  /// Over the members: the lowest and highest (the first of equals), mean position and velocity.
  Group AnalyzeFloppets() const;
  void Spawn(const engine::Vector3& lowPos, const engine::Vector3& highPos);
  void Despawn(const engine::Vector3& highPos);
  void Align(Floppet& low, Floppet& high);
  /// Steers the object under the group (see AlignCredits).
  void AlignTransform(engine::Transform& t, Floppet& low, Floppet& high, bool snap);
  /// The handler run just before the game leaves the level.
  void AboutToQuit();
  /// The level's notice before it respawns all players.
  void PreRespawn(int checkpoint, bool startingLevel);
  bool IsMember(const Floppet& f) const;

  /// The frame's work on this peer (the FrameTick body).
  void Tick();
  /// The physics step's work on the host (the PhysicsTick body).
  void PhysicsStep();

  void OnBuilt() override;
  void OnFirstFrame() override;
  void FrameTick() override { Tick(); }
  void PhysicsTick() override { PhysicsStep(); }
  void OnDestroyed() override;

  // INetBehavior
  void StartNetwork(Multiplayer::NetIdentity&) override { ParseContent(); }
  void SetMaster(bool) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return 4; }
  void ResetState(int checkpoint) override;

 private:
  void ApplyReplicated(State s, bool groundOpen);
  bool GroundOpen() const;
  void PackBuckets();
};

}  // namespace FloppetAPI

#pragma once
// The signal graph's general zone: a trigger collider of the object notices matching colliders
// entering and leaving, sends `outputValueInside` / `outputValueOutside` and switches objects on
// and off on the transitions. The occupied flag is replicated as one bit; the zone hooks run on
// every peer too, and a received flag only runs the actions on a transition.
//
// Matching: `colliderToCheckFor`, or any collider whose object is or lies below one of
// `additionalColliders`; with neither set, the figures' own colliders. With `trackColliders`
// the zone counts: the first collider in occupies it, the last one out empties it. A counted
// collider that is switched off or destroyed inside leaves the zone (the physics layer sends its
// exit), also when it no longer matches by then (a figure already gone from the figure list):
// the zone remembers which colliders it counted.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

class TriggerVolume : public Node, public Multiplayer::INetBehavior {
 public:
  NodeOutput output;
  engine::Ref<engine::Collider> colliderToCheckFor;
  std::vector<engine::Ref<engine::Object>> additionalColliders;
  float outputValueInside = 1;
  float outputValueOutside = 0;
  std::vector<engine::Ref<engine::Object>> activateOnEnter;
  std::vector<engine::Ref<engine::Object>> deactivateOnExit;
  bool runExitLogicAtStartup = false;
  bool trackColliders = true;
  /// Matching colliders inside (counted with trackColliders).
  int colliderCount = 0;
  /// The zone is occupied: the replicated state.
  bool isActive = false;

  /// Whether `c` triggers this zone.
  bool Matches(const engine::Collider& c) const;
  /// isActive, the inside value, activateOnEnter switched on in array order.
  void EnterActions();
  /// isActive cleared, the outside value, deactivateOnExit switched off in array order.
  void ExitActions();
  /// The replicated flag: the enter actions when it rises, the exit actions when it falls.
  void ApplyFlag(bool inside);

  void OnFirstFrame() override;
  void OnDeactivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  /// A counted collider that died without an exit (destroyed with the physics layer off) leaves.
  void PhysicsTick() override;

  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder_.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  /// Switches every object of `list` to `on`, logging empty entries.
  void Switch(const std::vector<engine::Ref<engine::Object>>& list, bool on);
  /// One collider counted in: the handle tells whether it still lives, the address recognises
  /// it on its exit whatever it matches by then.
  struct Inside {
    engine::Ref<engine::Collider> ref;
    const engine::Collider* address;
  };
  /// Removes `c` from the counted colliders and runs the leaving rule; false when not counted.
  bool Leave(const engine::Collider* c);
  std::vector<Inside> inside_;
  Multiplayer::NetBoolEncoder encoder_;
};

}  // namespace FloppetAPI

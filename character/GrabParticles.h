#pragma once
// The local player's hand feedback: a burst where a hand grabs and, with touch controls, a glow
// on each hand while its arm is held out to grab and a flash when an arm locks. The six
// particle systems are assets of the figure; this only moves, plays, stops and clears them.
// The ragdoll calls Initialize when it sets up the hands.
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}
class Floppet;
class Ragdoll;

class GrabParticles : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> leftGrabSystem, rightGrabSystem;
  engine::Ref<engine::ParticleSystem> leftArmExtendSystem, rightArmExtendSystem;
  engine::Ref<engine::ParticleSystem> leftArmLockSystem, rightArmLockSystem;
  engine::Ref<Floppet> floppet;
  engine::Ref<Ragdoll> ragdoll;
  /// The lock flash of a side has played since its arm locked.
  bool playedLeftLockParticle = false;
  bool playedRightLockParticle = false;

  /// Remembers the ragdoll and listens to both hands' grabs.
  void Initialize(Ragdoll& ragdoll);
  /// A hand grabbed at `position` (world): for the local player, that side's burst plays there.
  void HandleLeftGrab(const engine::Vector3& position);
  void HandleRightGrab(const engine::Vector3& position);

  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  bool IsLocal() const;
  void Burst(engine::ParticleSystem* system, const engine::Vector3& position) const;
  void UpdateExtend(engine::ParticleSystem* system, engine::Object* hand, bool grabbing) const;
  void UpdateLock(engine::ParticleSystem* system, engine::Object* hand, bool locked, bool& played) const;
};

#pragma once
// A slab hung in the level on two joints that gives way under the players: it wears while
// figures stand on it or hang from it and recovers while they leave it alone. Below half
// strength it sags at its lower end, at zero it falls; a hard load that breaks a joint drops it
// at once or leaves it hanging on the other joint. The wear runs on the authoritative side only
// (the host or the offline game, never during a replay); the joints' existence travels as two
// bits (left, right), so clients remove and recreate joints to match.
//
// A restart brings the slab back whole: strengths, pose, joints, and also whether it has sagged
// and how many joint breaks it has seen, so a restarted slab sags again before it falls.
//
// The same slab serves as a plain component (CrumblingFloor, with its crack and fall sounds) and
// as a level-script node (ScriptCrumblingFloorWS1, which reports broken joints on its outputs):
// `Base` is the component class it stands on. Main thread only.
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace engine {
class ConfigurableJoint;
}

/// What every kind of slab shares beyond its base.
struct CrumblingSlabRules {
  /// Picks the joint the first break destroys: true for the left one. Default: a fair coin from
  /// the shared generator.
  static std::function<bool()> pickLeft;
  /// The longest axis of a box of this size, with the length along it.
  static engine::Vector3 LongestAxis(const engine::Vector3& size);
};

template <class Base>
class CrumblingSlab : public Base, public Multiplayer::INetBehavior, public CrumblingSlabRules {
 public:
  /// Seconds of standing that wear the stand strength from 1 to 0, and of rest that restore it.
  float standTime = 0.2f;
  float standRecovery = 2;
  float hangTime = 3;
  float hangRecovery = 3;
  /// Break force of each joint.
  float breakForce = 10000;

  // --- state ---
  float hangHealth = 1;
  float standHealth = 1;
  bool moved = false;
  /// The box's longest local axis with its length; the joints sit at -axis/3 and +axis/3.
  engine::Vector3 axis;
  engine::Ref<engine::ConfigurableJoint> leftJoint;
  engine::Ref<engine::ConfigurableJoint> rightJoint;
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  bool showDebug = false;
  int brokenCount = 0;

  void OnActivated() override;
  engine::ConfigurableJoint* AddJoint(const engine::Vector3& pos);
  void PhysicsTick() override;
  void OnJointBroken(float breakForce) override;
  /// Brings the joints to the replicated bits (a dropped joint cracks first).
  void ApplyState(bool left, bool right);

  // --- replication: two bits, left then right ---
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return 2; }
  void SetMaster(bool) override {}
  void ResetState(int checkpoint) override;

 protected:
  /// A crack or fall sound of the slab; silent unless the kind has sounds.
  virtual void Play(float /*volume*/, float /*pitch*/) {}
  /// A joint-break event destroyed that side's joint.
  virtual void BrokeJoint(bool /*left*/) {}
  void Trace(const char* text) const;

 private:
  void DestroyJoint(engine::Ref<engine::ConfigurableJoint>& joint);
  void DestroyJoints();
  Multiplayer::NetBoolEncoder encoder_;
};

extern template class CrumblingSlab<engine::Component>;
extern template class CrumblingSlab<FloppetAPI::Node>;

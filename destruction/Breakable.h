#pragma once
// A level object held to another body (or to the world) by a fixed joint that this component
// makes itself, and that breaks off in three ways: a signal above `signalTreshold`, impacts
// (weighted by the hitter's hardness: one step's weighted impulse, or two consecutive steps'
// sum, above `breakTreshold`, or a lifetime sum above `accumulatedBreakTreshold`; plain lengths,
// strict comparisons), and pulling (while figures hold it and walk along the world pull
// direction, the joint's break force falls from grabbedBreakForce by pullRelief per unit of
// relief until the engine breaks it). It plays its sound, sets `broken` to 1 and replicates its
// broken flag as one bit.
//
// Every peer runs the breaking logic on what it sees; on a client the replicated bit then brings
// the object into line with the host, breaking it or resetting it (joint made again, bodies
// respawned), so the host's flag always wins. The joint is not stored with the level: the
// reset at the level's start makes it. Contacts from objects whose name begins with "Lock" are
// ignored (the locks that hold it). Main thread only.
#include "character/IGrabbable.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace engine {
class FixedJoint;
class RigidBody;
}  // namespace engine
class Sound2;

class Breakable : public FloppetAPI::Node, public Multiplayer::INetBehavior, public IGrabbable {
 public:
  // --- settings ---
  /// The body the joint holds this object to; none holds it to the world.
  engine::Ref<engine::RigidBody> connectedBody;
  /// Played once when the object breaks.
  engine::Ref<Sound2> sound;
  bool showDebug = false;
  bool collideWithConnected = false;
  FloppetAPI::NodeInput breakSignal;
  /// 0 while intact, 1 once broken.
  FloppetAPI::NodeOutput broken;
  float signalTreshold = 0.5f;
  bool breakOnImpact = false;
  /// Impulses in N s.
  float impulseTreshold = 10;
  float breakTreshold = 100;
  float accumulatedBreakTreshold = 300;
  /// Weight of a figure's impulses; 0: figures cannot knock it off.
  float floppetHardness = 0;
  bool breakOnPull = false;
  /// Break force and torque while held (N, N m), and the force taken off per unit of relief.
  float grabbedBreakForce = 1500;
  float grabbedBreakTorque = 1500;
  float pullRelief = 1500;
  /// Break force and torque while nobody holds it.
  float breakForce = engine::kInfinity;
  float breakTorque = engine::kInfinity;
  /// The pull direction in the object's space.
  engine::Vector3 breakNormal{0, 0, 1};

  // --- state ---
  bool shattered = false;
  engine::Ref<engine::FixedJoint> joint;
  float accumulatedImpact = 0;
  engine::Vector3 adjustedImpulse;
  engine::Vector3 lastFrameImpact;
  bool grabbed = false;
  /// Current pull relief, in hands (each pulling hand adds up to 1).
  float usedForceRelief = 0;

  /// Breaks the object now: sound, joint gone, `broken` 1. Level content may call it; it does
  /// not look at `shattered` first.
  void Shatter();
  /// Adds the fixed joint with this component's settings and returns it.
  engine::FixedJoint& CreateJoint();
  /// Gathers one contact's weighted impulse (the impact rule's input).
  void HandleCollision(const engine::Contact& contact);
  /// The relief one hand gives: 0 unless it holds this object; else
  /// max(0, InverseLerp(0.5, 0.9, dot(world pull direction, walkDirection))).
  float HandRelief(bool holds, const engine::Vector3& walkDirection) const;
  /// The sum of every figure's two hands' relief.
  float PullTarget() const;
  /// Brings the object to the replicated flag.
  void ApplyShatter(bool shatter);

  // --- hooks ---
  void Process() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void OnJointBroken(float force) override;
  /// Impact, then pull.
  void PhysicsTick() override;
  void OnGrab() override;
  void OnRelease() override;

  // --- replication: one bit ---
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  /// Back to intact: flag and output cleared, both bodies respawned, the joint made when gone,
  /// the impact and pull state cleared.
  void ResetState(int checkpoint) override;

 private:
  void Trace(const std::string& text) const;
  void ImpactStep();
  void PullStep();
  Multiplayer::NetBoolEncoder encoder_;
};

/// A lock holding a door or a lid: a Breakable by another name.
class BreakableLock : public Breakable {};
/// Something players pull off: a Breakable by another name.
class BreakableOnPull : public Breakable {};

/// Hands the contacts of its own collider to a lock (a bigger or separate hit zone).
class BreakableLockSensor : public engine::Component {
 public:
  engine::Ref<BreakableLock> theLock;
  bool showDebug = false;

  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
};

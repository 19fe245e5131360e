#pragma once
// A magnet (a node on a rigid body, with a trigger volume for its reach): its MagneticPoint
// children are the poles that push and pull the other magnets' bodies. It can be switched by
// its input, can stop attracting a body that touches it, and can lock one chosen body to itself
// once that body has touched it, unheld, for `timeToFix` seconds (a lock that then stays).
//
// The poles act only where the simulation is authoritative; the locking and contact book-keeping
// run on every peer. Main thread.
#include <vector>

#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class Joint;
class RigidBody;
}  // namespace engine
class MagneticPoint;

namespace FloppetAPI {

class MagneticBody : public Node {
 public:
  /// Switch signal, used with toggleViaSignal: on while |value| >= 0.5.
  NodeInput input;

  // --- settings ---
  bool ToggleViaSignal() const { return toggleViaSignal_; }
  void SetToggleViaSignal(bool on) { toggleViaSignal_ = on; }
  /// Unlike poles stop attracting a body that touches this magnet.
  bool DisableOnContact() const { return disableOnContact_; }
  void SetDisableOnContact(bool on) { disableOnContact_ = on; }
  bool FixInPlace() const { return fixInPlace_; }
  void SetFixInPlace(bool on) { fixInPlace_ = on; }
  bool DisableOnFix() const { return disableOnFix_; }
  void SetDisableOnFix(bool on) { disableOnFix_ = on; }
  engine::Ref<engine::RigidBody> BodyToFix() const { return bodyToFix_; }
  void SetBodyToFix(engine::Ref<engine::RigidBody> b) { bodyToFix_ = b; }
  /// Seconds of uninterrupted, unheld touching before the lock.
  float TimeToFix() const { return timeToFix_; }
  void SetTimeToFix(float t) { timeToFix_ = t; }
  bool ShowDebug() const { return showDebug_; }
  void SetShowDebug(bool on) { showDebug_ = on; }

  // --- run time ---
  bool magnetActive = true;
  /// Bodies of other magnets touching this one (one entry per contact begun).
  std::vector<engine::Ref<engine::RigidBody>> contactMagnetBodies;
  engine::Ref<engine::Joint> fixJoint;
  float fixTimer = 0;
  std::vector<engine::Ref<MagneticPoint>> magneticPoints;
  /// Poles of other magnets inside the trigger (duplicates possible).
  std::vector<engine::Ref<MagneticPoint>> nearbyMagnetics;

  /// The rigid body on the magnet's object or above it.
  engine::RigidBody* Body() const { return body_.Get(); }
  /// nearbyMagnetics without duplicates, in first-seen order.
  std::vector<MagneticPoint*> NearbyMagnetics() const;
  bool Started() const { return started_; }

  void OnFirstFrame() override;
  void Process() override;
  void CalculateMagnetActive();
  bool IsInContact(const engine::RigidBody* body) const;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
  /// The lock of bodyToFix.
  void PhysicsTick() override;

 private:
  void Trace(const char* text) const;
  MagneticBody* OtherMagnet(const engine::Contact& contact) const;
  bool toggleViaSignal_ = false, disableOnContact_ = false, fixInPlace_ = false, disableOnFix_ = false;
  engine::Ref<engine::RigidBody> bodyToFix_;
  float timeToFix_ = 0;
  bool showDebug_ = false;
  engine::Ref<engine::RigidBody> body_;
  bool started_ = false;
};

}  // namespace FloppetAPI

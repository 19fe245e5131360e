#pragma once
// A lock that draws its powered key in and opens when the key touches it. Its trigger volume is
// its reach: while the key is inside and powered up, the key's body is pulled toward the lock by
// attractionForce (only where the simulation is authoritative, as every pushed body is; clients
// follow the key through its replication). The first touch of the powered key deactivates
// objectToDisable, which nothing brings back: a touch before the key is powered opens nothing.
// Main thread.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}
class MagicKey;

class MagicLock : public engine::Component {
 public:
  // --- settings ---
  engine::Ref<MagicKey> MagicKeyRef() const { return magicKey_; }
  void SetMagicKey(engine::Ref<MagicKey> key) { magicKey_ = key; }
  engine::Ref<engine::Object> ObjectToDisable() const { return objectToDisable_; }
  void SetObjectToDisable(engine::Ref<engine::Object> o) { objectToDisable_ = o; }
  float AttractionForce() const { return attractionForce_; }
  void SetAttractionForce(float f) { attractionForce_ = f; }
  bool ShowDebug() const { return showDebug_; }
  void SetShowDebug(bool on) { showDebug_ = on; }

  // --- run time ---
  /// The key is inside the lock's trigger volume.
  bool magnetActive = false;
  /// The key's rigid body (on the key's object or above it), found at the first frame.
  engine::Ref<engine::RigidBody> keyBody;
  /// The powered key has touched the lock and its object is deactivated.
  bool opened = false;

  /// The pull on the key this step: toward the lock, of length attractionForce; zero while the
  /// key is out of reach or unpowered, or sits exactly at the lock's position.
  engine::Vector3 Pull() const;

  void OnFirstFrame() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  void PhysicsTick() override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  bool IsKey(const engine::Object* o, const engine::RigidBody* body) const;
  bool KeyPowered() const;
  void Trace(const char* text) const;
  engine::Ref<MagicKey> magicKey_;
  engine::Ref<engine::Object> objectToDisable_;
  float attractionForce_ = 0;
  bool showDebug_ = false;
};

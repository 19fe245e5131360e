/*
 * Pulls one chosen key toward the lock and opens once on its touch. Trigger events set
 * magnetActive, the physics step turns that into a force through Pull, and a contact with the
 * powered key sets opened. The key has to be assigned before the first frame, where its body is
 * looked up.
 */
#include "power/MagicLock.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/MagicKey.h"

void MagicLock::Trace(const char* text) const {
  if (showDebug_) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

bool MagicLock::KeyPowered() const {
  const MagicKey* key = magicKey_.Get();
  return key && key->isPoweredUp;
}

bool MagicLock::IsKey(const engine::Object* o, const engine::RigidBody* body) const {
  const MagicKey* key = magicKey_.Get();
  if (!key) return false;
  if (o == &key->GetObject()) return true;
  // A key built of several colliders below its body counts by its body.
  return body && body == keyBody.Get();
}

void MagicLock::OnFirstFrame() {
  MagicKey* key = magicKey_.Get();
  keyBody.Reset(key ? key->GetObject().GetComponentInParent<engine::RigidBody>(true) : nullptr);
  Trace(" Started ");
}

void MagicLock::OnZoneEnter(engine::Collider& other) {
  if (!IsKey(&other.GetObject(), other.AttachedRigidBody())) return;
  // Set for an unpowered key too; Pull checks the power itself, so a key powered up while already
  // inside is drawn from the next step.
  magnetActive = true;
  Trace(" Magic Key Entered range ");
}

void MagicLock::OnZoneExit(engine::Collider& other) {
  if (!IsKey(&other.GetObject(), other.AttachedRigidBody())) return;
  magnetActive = false;
  Trace(" Magic Key Lef Range ");
}

engine::Vector3 MagicLock::Pull() const {
  if (!magnetActive || !KeyPowered() || !keyBody) return {};
  const engine::Vector3 d = GetObject().GetTransform().Position() - magicKey_->GetObject().GetTransform().Position();
  const float length = d.Magnitude();
  if (length <= 0) return {};
  // Scales the offset to a fixed length whatever the distance: 4 units away with a force of 10, d
  // is multiplied by 2.5.
  return d * (attractionForce_ / length);
}

void MagicLock::PhysicsTick() {
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  const engine::Vector3 f = Pull();
  if (f == engine::Vector3::zero()) return;
  keyBody.Get()->AddForce(f);
}

void MagicLock::OnContactEnter(const engine::Contact& contact) {
  // Runs when a contact begins, so a key powered up while already resting on the lock has to touch
  // it anew.
  if (opened || !KeyPowered() || !IsKey(contact.object, contact.rigidBody)) return;
  opened = true;
  if (engine::Object* o = objectToDisable_.Get()) o->SetActive(false);
  Trace(" Magic key powered and unlocked me ");
}

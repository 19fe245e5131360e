/*
 * Measures at build time how far a group's respawn place shifts, and on a checkpoint respawn
 * resets the listed restartables before the listed bodies.
 */
#include "game/level/Respawning.h"

#include <algorithm>

#include "core/RespawnRoot.h"
#include "core/level/RestartableRigid.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void RespawningBodyOverride::OnBuilt() {
  Multiplayer::NetBody* target = netBody.Get();
  if (!target) return;
  const engine::Transform& from = target->GetTransform();
  // A point keeps its coordinates relative to the target: with no rotation or scale, a target at x
  // = 2 and this object at x = 10 send x = 3 to x = 11.
  initialToNewLocationMatrtix = GetTransform().LocalToWorldMatrix() * from.WorldToLocalMatrix();
  initialToNewLocationRotation = GetTransform().Rotation() * engine::Quaternion::Inverse(from.Rotation());
  for (Multiplayer::NetBody* b : target->GetObject().GetComponentsInChildren<Multiplayer::NetBody>()) b->AddOverride(*this);
}

int RespawningBodyOverride::OverrideCheckpoint() const {
  const Checkpoint* c = checkpoint.Get();
  return c ? c->number : INT32_MAX;
}

void RespawnRigidsCheckpoint::RespawnHere() {
  Checkpoint::RespawnHere();
  for (const auto& r : restartList)
    if (RestartableRigid* rigid = r.Get()) rigid->Reset(engine::Vector3::zero());
  for (const auto& ref : bodies) {
    Multiplayer::NetBody* b = ref.Get();
    if (!b) continue;
    // Two listed bodies under one root make that root respawn twice.
    if (RespawnRoot* root = RespawnRoot::Above(b->GetObject())) root->Respawn(engine::Vector3::zero());
    else b->Respawn(engine::Vector3::zero());
  }
}

void Respawnable::OnDeactivated() { std::erase(all, this); }

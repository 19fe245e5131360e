/*
 * Each physics step collects whether the player's figure holds something, its walk speed and its
 * distance, and passes them to Advance. Advance updates standForce and returns the forces without
 * touching a body; PhysicsTick then applies them.
 */
#include "character/StandingRagdoll.h"

#include <algorithm>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/GrabManager.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void StandingRagdoll::OnActivated() { ragdoll = GetObject().GetComponent<Ragdoll>(); }

StandingRagdoll::Forces StandingRagdoll::Advance(float dt, bool playerHolds, float walkSpeed, float distance) {
  Forces f;
  if (playerHolds) {
    // Below zero the forces would turn round and pull the head down: a spent prop stays at 0.
    if (walkSpeed > 0.0f) standForce = std::max(0.0f, standForce - kWeakenPerSecond * dt);
  } else if (standForce < kFullForce) {
    // Reached when nothing is held and some strength is already lost: 994 goes to 0, while an
    // untouched 1000 skips this branch. Nothing here raises standForce again.
    standForce = 0.0f;
    return f;
  }
  if (standForce == 0.0f) return f;
  f.apply = true;
  f.head = Vector3::up() * standForce;
  f.handLift = distance < kHandLiftDistance;
  // At full strength this is (-10, 50, 0) along the world axes, shrinking as the prop weakens.
  if (f.handLift) f.hand = Vector3(-0.2f, 1.0f, 0.0f) * (standForce * 0.05f);
  // Half on each foot, so 500 down twice balances the head's 1000 up.
  f.foot = Vector3::down() * (standForce / 2.0f);
  return f;
}

void StandingRagdoll::PhysicsTick() {
  Floppet* player = Floppet::instance.Get();
  // Before any player's figure exists nobody can hold on or walk: the prop stands at full strength.
  bool holds = false;
  float walkSpeed = 0.0f;
  // Equal to the threshold, which is tested with a strict less-than, so the hand stays down
  // without a player.
  float distance = kHandLiftDistance;
  if (player) {
    GrabManager* grabs = player->grabManager.Get();
    holds = grabs && grabs->hasGrabbed();
    if (FloppetControls* controls = player->controls.Get()) walkSpeed = controls->walkSpeed;
    distance = (player->GetTransform().Position() - GetTransform().Position()).Magnitude();
  }
  const float dt = engine::Engine::Instance().fixedDeltaTime;
  const Forces f = Advance(dt, holds, walkSpeed, distance);
  Ragdoll* r = ragdoll.Get();
  // Tested after Advance, so the strength keeps weakening even when the ragdoll is gone.
  if (!f.apply || !r) return;
  if (engine::RigidBody* head = r->partHead.rigidbody.Get()) SafeForces::SafeAddForce(*head, f.head);
  if (f.handLift)
    if (engine::RigidBody* hand = r->partRightHand.rigidbody.Get()) SafeForces::SafeAddForce(*hand, f.hand);
  if (engine::RigidBody* foot = r->partLeftFoot.rigidbody.Get()) SafeForces::SafeAddForce(*foot, f.foot);
  if (engine::RigidBody* foot = r->partRightFoot.rigidbody.Get()) SafeForces::SafeAddForce(*foot, f.foot);
}

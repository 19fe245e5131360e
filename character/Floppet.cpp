#include "character/Floppet.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"

std::vector<Floppet*> Floppet::all;

void Floppet::OnActivated() {
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Floppet::OnDeactivated() { std::erase(all, this); }

void Floppet::SpawnAt(const engine::Transform& spawnPoint, const engine::Vector3& offset) {
  // The bodies under the figure move with its transform; the physics world picks the new
  // poses up before its next step.
  GetTransform().SetPosition(spawnPoint.Position() + offset);
  Reset();
  ++spawns_;
}

void Floppet::Reset() {
  std::vector<engine::RigidBody*> bodies;
  GetObject().GetComponentsInChildren(bodies, true);
  for (engine::RigidBody* b : bodies) {
    b->SetVelocity(engine::Vector3::zero());
    b->SetAngularVelocity(engine::Vector3::zero());
  }
}

void Floppet::ReleaseGrab(int /*hands*/) {
  // The hands and their grab joints come with the figure's body.
}

/*
 * Ties a level scene to the running game and keeps its physics bodies in place. Building records
 * each body with its ancestors' bodies; activation reports the level to the game and then indexes
 * the checkpoints. Each frame, except on a client, the recorded chains are used to hold sleeping
 * bodies still. BeginLevel and CompleteLevel flip isActive, which the level's trigger objects
 * consult before they act.
 */
#include "game/level/Level.h"

#include <stdexcept>
#include <string>

#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "core/level/ResetWalk.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/level/LevelObjects.h"
#include "multiplayer/NetGame.h"

void Level::OnBuilt() { BuildChains(); }

void Level::BuildChains() {
  chains_.clear();
  std::vector<engine::RigidBody*> bodies;
  GetObject().GetComponentsInChildren(bodies);
  for (engine::RigidBody* b : bodies) {
    Chain chain;
    // The body itself must come first: AfterFrameTick treats the front entry as the one to hold
    // and the rest as what might carry it.
    chain.bodies.emplace_back(b);
    for (engine::Object* p = b->GetObject().Parent(); p; p = p->Parent())
      if (auto* pb = p->GetComponent<engine::RigidBody>()) chain.bodies.emplace_back(pb);
    // The starting pose is stored at once, so a body that is asleep from the first frame already
    // has a valid pose to return to.
    chain.cachedPos = b->GetTransform().Position();
    chain.cachedRot = b->GetTransform().Rotation();
    chains_.push_back(std::move(chain));
  }
}

void Level::OnActivated() {
  const auto& render = engine::RenderSettings::Current();
  fogColor = render.fogColor;
  fogDensity = render.fogDensity;
  // A level is played inside the game; a scene of one opened on its own (a lobby scene, say)
  // has nobody to report to, which is said plainly instead of the registry's bare miss.
  if (!Dependencies::IsInitialized<IGame>()) {
    const engine::Scene* scene = GetObject().GetScene();
    throw std::runtime_error("the scene " + (scene ? scene->Name() : std::string("?")) +
                             " is played inside the game and has no game root to report to: open it from the game");
  }
  // The checkpoints are collected only after this call, so while LevelLoaded runs the list is
  // empty or left from an earlier activation.
  isClient = Dependencies::Get<IGame>()->LevelLoaded(*this);
  CollectCheckpoints();
}

void Level::CollectCheckpoints() {
  std::vector<Checkpoint*> found;
  GetObject().GetComponentsInChildren(found);
  // The count fixes the allowed range. Three checkpoints numbered 0, 1 and 3 leave entry 2 empty,
  // and so do 0, 1 and 1, since a duplicate takes a place without filling another; both throw for
  // checkpoint 2.
  const int n = static_cast<int>(found.size());
  checkpoints.assign(static_cast<size_t>(n), nullptr);
  std::vector<bool> filled(static_cast<size_t>(n), false);
  for (Checkpoint* c : found) {
    // A number outside 0..N-1 fills no entry, so the first gap is reported below.
    if (c->number < 0 || c->number >= n) continue;
    checkpoints[static_cast<size_t>(c->number)] = &c->GetObject();
    filled[static_cast<size_t>(c->number)] = true;
  }
  for (int i = 0; i < n; ++i)
    if (!filled[static_cast<size_t>(i)]) throw std::logic_error("Checkpoint " + std::to_string(i) + " missing");
}

engine::Object* Level::GetCheckpoint(int checkpoint) const {
  if (checkpoint < 0 || checkpoint >= CheckpointCount()) return nullptr;
  return checkpoints[static_cast<size_t>(checkpoint)].Get();
}

void Level::AfterFrameTick() {
  if (Multiplayer::NetGame::isClient) return;
  for (Chain& c : chains_) {
    engine::RigidBody* first = c.bodies.front().Get();
    if (!first) continue;
    // The pose is renewed on each frame the body is awake, so the cache holds the last one seen
    // before it fell asleep.
    if (!first->IsSleeping()) {
      c.cachedPos = first->GetTransform().Position();
      c.cachedRot = first->GetTransform().Rotation();
      continue;
    }
    bool otherAwake = false;
    for (size_t i = 1; i < c.bodies.size(); ++i)
      if (engine::RigidBody* b = c.bodies[i].Get(); b && !b->IsSleeping()) otherAwake = true;
    // A sleeping body under a moving one would be carried along by its parent's transform.
    if (otherAwake) first->GetTransform().SetPositionAndRotation(c.cachedPos, c.cachedRot);
  }
}

void Level::Reset(int checkpoint) {
  ResetUnder(GetObject(), checkpoint);
}

void Level::BeginLevel() { isActive = true; }

void Level::CompleteLevel() {
  isActive = false;
  std::vector<engine::Collider*> colliders;
  GetObject().GetComponentsInChildren(colliders);
  // Solid colliders are left alone, so the level's ground and walls still hold.
  for (engine::Collider* c : colliders)
    if (c->IsTrigger() && c->Enabled()) c->SetEnabled(false);
}

/*
 * Turns contacts inside a level into calls on the game: checkpoints reached, falls and the pass
 * zone. The handlers that report to the game first ask LevelObject::Active, so nothing is reported
 * before the level begins or after it completes. DeliverCheckpoint keeps its own tally of bodies
 * and reports through the inherited Pass.
 */
#include "game/level/LevelObjects.h"

#include "core/Dependencies.h"
#include "core/level/FloppetBase.h"
#include "core/level/IGame.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/Level.h"
#include "multiplayer/NetScope.h"

namespace {
IGame* Game() { return Dependencies::Get<IGame>(); }
}  // namespace

void LevelObject::OnActivated() {
  level = GetObject().GetComponentInParent<Level>(true);
  if (!level) engine::Log::Error("LevelObject must be placed in a level", GetObject().Path());
}

bool LevelObject::Active() {
  // The lookup is repeated when activation found no level or has not run yet, so an object placed
  // under a level later still works.
  if (!level) level = GetObject().GetComponentInParent<Level>(true);
  return level && IsActiveAndEnabled() && level->isActive;
}

void Checkpoint::OnZoneEnter(engine::Collider& other) {
  if (Active() && other.GetObject().CompareTag("Player")) Game()->EnterCheckpoint(number);
}

void Checkpoint::Pass() {
  if (Active()) Game()->EnterCheckpoint(number);
}

void FallTrigger::OnZoneEnter(engine::Collider& other) {
  if (!Active()) return;
  if (auto* figure = other.GetObject().GetComponentInParent<FloppetAPI::FloppetBase>(true)) Game()->Fall(figure, false);
}

void LevelPassTrigger::OnZoneEnter(engine::Collider& other) {
  if (Active() && other.GetObject().CompareTag("Player")) Game()->EnterPassZone();
}

void DeliverCheckpoint::OnBuilt() { delivered.assign(requiredBodies.size(), false); }

void DeliverCheckpoint::OnZoneEnter(engine::Collider& other) {
  // The list of required bodies may have changed size since building; resizing keeps the marks
  // already made.
  if (delivered.size() != requiredBodies.size()) delivered.resize(requiredBodies.size(), false);
  auto* body = other.GetObject().GetComponentInParent<engine::RigidBody>(true);
  if (!body) return;
  bool marked = false;
  for (size_t i = 0; i < requiredBodies.size(); ++i)
    if (requiredBodies[i].Get() == body && !delivered[i]) {
      // The loop goes on after a match, so a body listed twice fills both entries and counts as
      // two.
      delivered[i] = true;
      marked = true;
    }
  if (!marked) return;
  int count = 0;
  for (bool d : delivered) count += d ? 1 : 0;
  // With requiredCount 2 the second delivery passes; with 0 a single one is enough. A body already
  // marked returned earlier, so only a new delivery gets this far.
  if ((requiredCount > 0 && count >= requiredCount) || (requiredCount == 0 && count > 0)) Pass();
}

void SetStateOnReset::ResetState(int /*checkpoint*/) {
  // A replicated body's visibility comes with the network bodies; every other object is simply
  // switched to match.
  GetObject().SetActive(activeOnReset);
}

void DisableOnExit::ExitingLevel(Level& level) {
  std::vector<DisableOnExit*> found;
  level.GetObject().GetComponentsInChildren(found);
  for (DisableOnExit* d : found)
    if (d->IsActiveAndEnabled()) d->GetObject().SetActive(false);
  Multiplayer::NetScope::ExitingLevel(level.GetObject());
}

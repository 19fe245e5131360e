/*
 * Decides when a zone is occupied and runs the enter or exit actions. Zone hooks record matching
 * colliders in inside_, and with trackColliders the count picks out the first entry and the last
 * exit. PhysicsTick sends colliders that have died through the same Leave path as a normal exit.
 * Replication carries isActive alone; a received flag goes through ApplyFlag, which leaves inside_
 * and the count untouched.
 */
#include "levelkit/TriggerVolume.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "levelkit/FigureQueries.h"

namespace FloppetAPI {

bool TriggerVolume::Matches(const engine::Collider& c) const {
  if (colliderToCheckFor || !additionalColliders.empty()) {
    if (colliderToCheckFor.Get() == &c) return true;
    const engine::Object& o = c.GetObject();
    for (const auto& ref : additionalColliders)
      if (const engine::Object* a = ref.Get(); a && (&o == a || o.IsChildOf(*a))) return true;
    return false;
  }
  return FigureQueries::IsFigureCollider(c);
}

void TriggerVolume::Switch(const std::vector<engine::Ref<engine::Object>>& list, bool on) {
  for (const auto& ref : list) {
    if (engine::Object* o = ref.Get()) {
      o->SetActive(on);
    } else {
      engine::Log::Error("Trigger Volume error @ Object " + (HasObject() ? GetObject().Name() : std::string()),
                         HasObject() ? GetObject().Path() : std::string());
    }
  }
}

void TriggerVolume::EnterActions() {
  isActive = true;
  output.SetValue(outputValueInside);
  Switch(activateOnEnter, true);
}

void TriggerVolume::ExitActions() {
  isActive = false;
  output.SetValue(outputValueOutside);
  Switch(deactivateOnExit, false);
}

void TriggerVolume::ApplyFlag(bool inside) {
  // Acting only when the flag differs from isActive keeps repeated received states from switching
  // the objects again.
  if (inside && !isActive) EnterActions();
  else if (!inside && isActive) ExitActions();
}

void TriggerVolume::OnFirstFrame() {
  // The output starts at the outside value in either case; runExitLogicAtStartup adds the
  // switching of deactivateOnExit.
  output.SetValue(outputValueOutside);
  if (runExitLogicAtStartup) ExitActions();
}

void TriggerVolume::OnDeactivated() {
  // The physics layer sends the exits of what was inside while the zone's collider goes off,
  // but this node may already be off by then: start counting afresh on the next activation.
  inside_.clear();
  colliderCount = 0;
  Node::OnDeactivated();
}

void TriggerVolume::OnZoneEnter(engine::Collider& other) {
  if (!Matches(other)) return;
  // Matched by address, so a repeated enter of the same collider is neither stored nor counted
  // twice.
  const bool counted = std::any_of(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.address == &other; });
  if (!counted) inside_.push_back({engine::Ref<engine::Collider>(&other), &other});
  // Without tracking, each matching enter runs the actions again. With it, A and then B entering
  // count 1 and 2, and only A's entry gets past the checks.
  if (trackColliders) {
    if (counted) return;
    colliderCount += 1;
    if (colliderCount != 1) return;
  }
  EnterActions();
}

bool TriggerVolume::Leave(const engine::Collider* c) {
  // The address is only compared, never dereferenced, so it may belong to a collider that no
  // longer exists.
  auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.address == c; });
  if (it == inside_.end()) return false;
  inside_.erase(it);
  if (trackColliders) {
    // With two inside, the first exit leaves a count of 1 and returns early; the second reaches 0
    // and runs the exit actions. Both return true, which keeps OnZoneExit from applying its plain
    // rule as well.
    colliderCount = std::max(0, colliderCount - 1);
    if (colliderCount != 0) return true;
  }
  ExitActions();
  return true;
}

void TriggerVolume::OnZoneExit(engine::Collider& other) {
  if (Leave(&other)) return;
  // Not counted in (entered before this node was active): the plain rule.
  if (!trackColliders && Matches(other)) ExitActions();
}

void TriggerVolume::PhysicsTick() {
  for (size_t i = 0; i < inside_.size();) {
    // Leave erases the entry and the next one slides into slot i, so the index moves on only past
    // live colliders.
    if (!inside_[i].ref) Leave(inside_[i].address);
    else ++i;
  }
}

void TriggerVolume::CollectState(Multiplayer::NetStream& stream) { encoder_.CollectState(stream, isActive); }

void TriggerVolume::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  ApplyFlag(encoder_.ApplyLerpedState(state0, state1, mix));
}

void TriggerVolume::ApplyState(Multiplayer::NetStream& state) { ApplyFlag(encoder_.ApplyState(state)); }

void TriggerVolume::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                   Multiplayer::NetStream& delta) {
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void TriggerVolume::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                             Multiplayer::NetStream& result) {
  encoder_.AddDelta(state0, &delta, result, false);
}

}  // namespace FloppetAPI

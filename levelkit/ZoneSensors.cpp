/*
 * Zone and contact hooks filter what touched the object by tag, figure collider or object list,
 * then set an output or switch an object. ContactSignal alone reacts to an exit, and it counts
 * touches to find the last one. In the two classes with a FrameTick, one arms its zone hook there
 * and the other runs down the countdown its zone hook started.
 */
#include "levelkit/ZoneSensors.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/NodeClock.h"

namespace FloppetAPI {

namespace {

// A null object matches nothing, and empty list entries are skipped.
bool IsOrBelowAny(const engine::Object* o, const std::vector<engine::Ref<engine::Object>>& list) {
  if (!o) return false;
  for (const auto& ref : list)
    if (const engine::Object* a = ref.Get(); a && (o == a || o->IsChildOf(*a))) return true;
  return false;
}

}  // namespace

void SignalTrigger::OnZoneEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag("Player")) output.SetValue(1);
}

void CollisionScriptDetectPlayer1::FrameTick() {
  if (startChecking.value >= 0.5f) checkingNow = true;
}

void CollisionScriptDetectPlayer1::OnZoneEnter(engine::Collider& other) {
  // The test is made at the moment of entry, so a collider that came in before checking began is
  // not reported later by this hook.
  if (!checkingNow && !alwaysCheck) return;
  if (FigureQueries::IsFigureCollider(other)) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Player entered");
    playerEntered.SetValue(1);
  }
}

bool ContactSignal::Matches(const engine::Object* o) const { return IsOrBelowAny(o, contactObjects); }

void ContactSignal::OnContactEnter(const engine::Contact& contact) {
  if (!Matches(contact.object)) return;
  contacts += 1;
  value.SetValue(1);
  engine::Log::Info("OCEn", GetObject().Name());
}

void ContactSignal::OnContactExit(const engine::Contact& contact) {
  if (!Matches(contact.object)) return;
  // Taken before the decrement: with two touches, the first exit sees 2 and keeps the value, the
  // second sees 1 and may clear it.
  const bool last = contacts == 1;
  contacts -= 1;
  if (last && !OneShotOn) {
    engine::Log::Info("OCEx", GetObject().Name());
    value.SetValue(0);
  }
}

void EnableTimedTrigger::OnZoneEnter(engine::Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  if (engine::Object* t = triggerToControl.Get()) t->SetActive(true);
  enableCountdown = enableTime;
}

void EnableTimedTrigger::FrameTick() {
  // Zero or below means no countdown is running, so the object is switched off once, on the frame
  // that uses up the time, and not on each frame after.
  if (enableCountdown <= 0) return;
  enableCountdown -= NodeClock::FrameTime();
  if (enableCountdown <= 0)
    if (engine::Object* t = triggerToControl.Get()) t->SetActive(false);
}

void EnableTimedTrigger::ResetState(int) {
  if (engine::Object* t = triggerToControl.Get()) t->SetActive(false);
}

}  // namespace FloppetAPI

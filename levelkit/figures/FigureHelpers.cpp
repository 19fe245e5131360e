/*
 * Connects the level kit to the figures in Floppet::all. FigureHolds and AnyFigureNear do the
 * searching: Knockout uses the first to spare a carrier, and the two distance components ask the
 * second on every physics step. RegisterLevelKitFigureTypes makes the component types and their
 * fields known by name and installs the callbacks through which FigureQueries reaches the figures.
 */
#include "levelkit/figures/FigureHelpers.h"

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "core/CollisionExtensions.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/figures/GrabAware.h"
#include "levelkit/figures/GrabSignals.h"

namespace FloppetAPI {

using engine::Vector3;

namespace {

// Climbs from the held object through its parents, so holding a child part counts as holding the
// item, but holding the item's parent does not. A null held object gives false.
bool IsAtOrBelow(const engine::Object* held, const engine::Object& item) {
  for (const engine::Object* o = held; o; o = o->Parent())
    if (o == &item) return true;
  return false;
}

}  // namespace

// One hand is enough. A figure without a ragdoll, or a hand without a sensor, holds nothing.
bool FigureHolds(const Floppet& figure, const engine::Object& item) {
  const Ragdoll* r = figure.ragdoll.Get();
  if (!r) return false;
  for (const FloppetSegment* hand : {&r->partLeftHand, &r->partRightHand})
    if (const CollisionSensor* s = hand->sensor.Get(); s && IsAtOrBelow(s->grabObject.Get(), item)) return true;
  return false;
}

bool AnyFigureNear(const Vector3& point, float distance) {
  for (const auto& ref : Floppet::all) {
    const Floppet* f = ref.Get();
    if (!f || !f->ragdoll) continue;
    const engine::Object* chest = f->ragdoll->partChest.transform.Get();
    // Comparing squares avoids a square root. With distance 5, a chest offset by 3 and 4 on two
    // axes gives 25, which is not below 25, so a figure exactly at the distance is not near.
    if (chest && (chest->GetTransform().Position() - point).SqrMagnitude() < distance * distance) return true;
  }
  return false;
}

// --- Knockout ---

void Knockout::Debug(const char* text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void Knockout::OnContactEnter(const engine::Contact& contact) {
  Debug(" Entered Collision ");
  HandleCollision(contact);
}

void Knockout::OnContactStay(const engine::Contact& contact) {
  Debug(" Stayed inside collision ");
  // A lasting touch takes the same path as a new one, so it can deliver a further hit on each stay
  // call.
  HandleCollision(contact);
}

void Knockout::HandleCollision(const engine::Contact& contact) {
  Debug(" Handling Collision ");
  if (contact.contacts.empty() || !contact.object) return;
  const CollisionSensor* sensor = contact.object->GetComponent<CollisionSensor>();
  // The sensor's knockdown multiplies the hit below, so a value of 0 could only give an empty hit
  // and ends the work early.
  if (!sensor || sensor->knockdown == 0) return;
  // The contact is with one body part, while the figure component is searched for from there up
  // through the parents.
  Floppet* figure = contact.object->GetComponentInParent<Floppet>(true);
  if (!figure || FigureHolds(*figure, GetObject())) return;  // a carried log spares its carrier
  const engine::RigidBody* part = contact.rigidBody;
  // The mass is a divisor below, so a missing body or a mass of 0 has to stop here.
  if (!part || part->Mass() <= 0) return;
  CollisionReport report;
  // Only the first contact point goes into the report, together with the impulse of the contact as
  // a whole.
  report.contacts.push_back({contact.contacts[0].point, contact.contacts[0].normal});
  report.impulse = contact.impulse;
  // Impulse over mass is a change of velocity. An impulse of length 20 on a part of mass 4 with
  // knockdown 2 gives a hit of length 10, pointing against the computed impulse.
  figure->ReceiveHit(-CollisionExtensions::GetImpulse(report) / part->Mass() * sensor->knockdown);
}

// --- distance components ---

void DistanceBodyFreezer::OnFirstFrame() {
  // PhysicsTick puts these back when a figure comes near, so they must be read before the first
  // freeze replaces them.
  if (engine::RigidBody* b = toFreeze.Get()) originalConstraints = b->Constraints();
}

void DistanceBodyFreezer::PhysicsTick() {
  engine::RigidBody* b = toFreeze.Get();
  if (!b) return;
  // The distance is measured from this component's own position, not from the body, which may be
  // elsewhere.
  b->SetConstraints(AnyFigureNear(GetTransform().Position(), freezeDistance) ? originalConstraints : engine::kFreezeAll);
}

void DistanceDisabler::PhysicsTick() {
  engine::Object* o = toDisable.Get();
  if (!o) return;
  // Active while a figure is near and inactive otherwise; with no figure in the list the answer is
  // false, so the object goes off.
  o->SetActive(AnyFigureNear(GetTransform().Position(), disableDistance));
}

void RegisterLevelKitFigureTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<Knockout>("FloppetAPI::Knockout").Field("showDebug", &Knockout::showDebug);
  r.Register<DistanceBodyFreezer>("FloppetAPI::DistanceBodyFreezer")
      .Field("toFreeze", &DistanceBodyFreezer::toFreeze)
      .Field("freezeDistance", &DistanceBodyFreezer::freezeDistance);
  r.Register<DistanceDisabler>("FloppetAPI::DistanceDisabler")
      .Field("toDisable", &DistanceDisabler::toDisable)
      .Field("disableDistance", &DistanceDisabler::disableDistance);
  RegisterGrabAwareTypes();
  r.Register<SignalBroadcastLookAngleOnGrab>("SignalBroadcastLookAngleOnGrab")
      .Base<SignalBase>()
      .Field("grabTarget", &SignalBroadcastLookAngleOnGrab::grabTarget)
      .Field("referenceTransform", &SignalBroadcastLookAngleOnGrab::referenceTransform)
      .Field("referenceAxis", &SignalBroadcastLookAngleOnGrab::referenceAxis)
      .Field("steerMode", &SignalBroadcastLookAngleOnGrab::steerMode, {"Steer", "Acceleration"});
  r.Register<SignalButton>("SignalButton")
      .Base<SignalBase>()
      .Field("toggle", &SignalButton::toggle)
      .Field("inverse", &SignalButton::inverse)
      .Field("toggleOnRelease", &SignalButton::toggleOnRelease);
  // Neither callback captures anything; both walk Floppet::all on each call, so figures that join
  // or leave later are taken into account.
  FigureQueries::isGrabbedAny = [](const engine::Object& item) {
    for (const auto& ref : Floppet::all)
      if (const Floppet* f = ref.Get(); f && FigureHolds(*f, item)) return true;
    return false;
  };
  FigureQueries::isFigureCollider = [](const engine::Collider& c) {
    // Only the collider found on the figure's own object matches, compared by address; colliders
    // on its child objects do not count.
    for (const auto& ref : Floppet::all)
      if (const Floppet* f = ref.Get(); f && f->GetObject().GetComponent<engine::Collider>() == &c) return true;
    return false;
  };
}

}  // namespace FloppetAPI

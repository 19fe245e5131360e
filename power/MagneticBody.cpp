/*
 * Keeps the lists that a magnet's poles work from: its own poles, foreign poles within reach and
 * foreign bodies in contact. Trigger and contact events fill and empty the last two, the input and
 * the lock decide magnetActive, and the physics step times an unheld touch until it joins the
 * chosen body to this one. The first frame must have run before other magnets can list this one's
 * poles.
 */
#include "power/MagneticBody.h"

#include <algorithm>
#include <cmath>

#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "power/MagneticPoint.h"

namespace FloppetAPI {

void MagneticBody::Trace(const char* text) const {
  if (showDebug_) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void MagneticBody::OnFirstFrame() {
  Trace(" OnFirstFrame");
  body_ = GetObject().GetComponentInParent<engine::RigidBody>(true);
  magneticPoints.clear();
  for (MagneticPoint* p : GetObject().GetComponentsInChildren<MagneticPoint>(true)) {
    p->magneticBody = this;
    magneticPoints.emplace_back(p);
  }
  started_ = true;
}

std::vector<MagneticPoint*> MagneticBody::NearbyMagnetics() const {
  std::vector<MagneticPoint*> out;
  // A foreign magnet with two colliders in the trigger lists its poles twice; without this check a
  // pole would be pushed twice in a step. A, B, A comes out as A, B.
  for (const auto& r : nearbyMagnetics)
    if (MagneticPoint* p = r.Get(); p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

void MagneticBody::Process() {
  Node::Process();
  Trace(" Process ");
  CalculateMagnetActive();
}

void MagneticBody::CalculateMagnetActive() {
  Trace(" Magnet Active");
  // The sign of the signal is ignored: -0.7 switches on, 0.4 off. Without toggleViaSignal the
  // input has no say.
  magnetActive = (!toggleViaSignal_ || std::fabs(input.value) >= 0.5f) && (!disableOnFix_ || !fixJoint);
}

bool MagneticBody::IsInContact(const engine::RigidBody* body) const {
  return body && std::any_of(contactMagnetBodies.begin(), contactMagnetBodies.end(),
                             [&](const auto& b) { return b.Get() == body; });
}

void MagneticBody::OnZoneEnter(engine::Collider& other) {
  MagneticBody* m = other.GetObject().GetComponentInParent<MagneticBody>(true);
  if (!m || !m->Started()) return;
  Trace(" Other Magnet ");
  for (const auto& p : m->magneticPoints)
    if (MagneticPoint* q = p.Get(); q && q->IsActiveAndEnabled()) nearbyMagnetics.emplace_back(q);
}

void MagneticBody::OnZoneExit(engine::Collider& other) {
  MagneticBody* m = other.GetObject().GetComponentInParent<MagneticBody>(true);
  if (!m || !m->Started()) return;
  for (const auto& p : m->magneticPoints) {
    MagneticPoint* q = p.Get();
    if (!q || !q->IsActiveAndEnabled()) continue;
    Trace(" Magnet Gone ");
    // Takes out one entry per exit, so a pole that entered through two colliders stays listed
    // until both have left.
    auto it = std::find_if(nearbyMagnetics.begin(), nearbyMagnetics.end(), [&](const auto& r) { return r.Get() == q; });
    if (it != nearbyMagnetics.end()) nearbyMagnetics.erase(it);
  }
}

MagneticBody* MagneticBody::OtherMagnet(const engine::Contact& contact) const {
  if (!contact.rigidBody) return nullptr;
  return contact.rigidBody->GetObject().GetComponentInChildren<MagneticBody>(true);
}

void MagneticBody::OnContactEnter(const engine::Contact& contact) {
  MagneticBody* m = OtherMagnet(contact);
  if (!m || m == this || !m->Body()) return;
  Trace(" Adding Magnet ");
  contactMagnetBodies.emplace_back(m->Body());
}

void MagneticBody::OnContactExit(const engine::Contact& contact) {
  MagneticBody* m = OtherMagnet(contact);
  if (!m) return;
  Trace(" Removing Magnet ");
  auto it = std::find_if(contactMagnetBodies.begin(), contactMagnetBodies.end(),
                         [&](const auto& b) { return b.Get() == m->Body(); });
  // With two contacts open to the same body, ending one leaves IsInContact true.
  if (it != contactMagnetBodies.end()) contactMagnetBodies.erase(it);
}

void MagneticBody::PhysicsTick() {
  engine::RigidBody* target = bodyToFix_.Get();
  if (!fixInPlace_ || fixJoint || !target) return;
  const bool touching = IsInContact(target) && !GrabManager::IsGrabbedAny(&target->GetObject());
  if (!touching) {
    fixTimer = 0;
    return;
  }
  fixTimer += engine::Time::FixedDeltaTime();
  // A timeToFix of 0 locks on the first touching step.
  if (fixTimer >= timeToFix_) {
    auto& joint = target->GetObject().AddComponent<engine::FixedJoint>();
    joint.SetConnectedBody(body_.Get());
    fixJoint = &joint;
    // fixJoint has to be set by now: it is what lets disableOnFix switch the magnet off, and no
    // input change need follow to trigger the recalculation.
    CalculateMagnetActive();
    fixTimer = 0;
  }
}

}  // namespace FloppetAPI

/*
 * Wears a joint out through sustained impacts: the contact callbacks keep the strongest impulse
 * since the last tick, and PhysicsTick turns it into one entry of a sliding window whose running
 * sum decides the break.
 */
#include "destruction/BreakOnImpact.h"

#include <algorithm>

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

void BreakOnImpact::OnActivated() {
  if (!jointToBreak) jointToBreak.Reset(GetObject().GetComponent<engine::Joint>());
}

void BreakOnImpact::OnContactEnter(const engine::Contact& contact) {
  if (!broken) maxImpactThisFrame = std::max(maxImpactThisFrame, contact.impulse.Magnitude());
}

void BreakOnImpact::OnContactStay(const engine::Contact& contact) { OnContactEnter(contact); }

void BreakOnImpact::PhysicsTick() {
  if (broken) return;
  // Strongest impulses of 0, 500 and 90 in successive steps count as 0, 0 and 90: a single spike
  // adds nothing.
  const float v = std::clamp(std::min(lastImpact, maxImpactThisFrame), 0.0f, clampImpact);
  lastImpact = maxImpactThisFrame;
  impacts.push_back(v);
  total += v;
  if (total > treshold) {
    broken = true;
    if (engine::Joint* j = jointToBreak.Get()) engine::Engine::Instance().Destroy(*j);
  }
  maxTotal = std::max(maxTotal, total);
  if (impacts.size() > kWindow) {
    total -= impacts.front();
    impacts.pop_front();
  }
  maxImpactThisFrame = 0;
}

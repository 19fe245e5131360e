#include "power/LightningCollector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "power/Circuit.h"
#include "power/PowerOutlet.h"

namespace {
bool IsOrb(engine::Collider& c) { return c.GetObject().GetComponent<LightningOrb>() != nullptr; }
}  // namespace

void LightningTerminal::OnZoneEnter(engine::Collider& other) {
  if (IsOrb(other)) ++orbContacts_;
}

void LightningTerminal::OnZoneExit(engine::Collider& other) {
  // Never below zero: a collider that was inside before the terminal woke up may still leave.
  if (IsOrb(other) && orbContacts_ > 0) --orbContacts_;
}

bool LightningCollector::Powered() const {
  if (!(input.value > 0.5f)) return false;
  for (const auto& t : terminals_) {
    // A terminal gone from the level touches nothing.
    if (!t || !t->IsActive()) return false;
  }
  return true;
}

void LightningCollector::FrameTick() {
  const bool powered = Powered();
  if (powered == active_) return;
  active_ = powered;
  if (PowerOutlet* o = outlet_.Get()) {
    o->SetVoltage(powered ? voltage_ : 0.0f);
    Circuit::Refresh(*o);
  }
}

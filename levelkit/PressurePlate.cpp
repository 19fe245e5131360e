#include "levelkit/PressurePlate.h"

#include "engine/physics/RigidBody.h"
#include "levelkit/NodeClock.h"

bool PlateRule::Frame(bool on, float y, float dt) {
  timer -= dt;
  if (on && y > releaseTreshold && timer <= 0) {
    on = false;
    timer = holdState;
  }
  if (!on && y < pressTreshold && timer <= 0) {
    on = true;
    timer = holdState;
  }
  return on;
}

namespace {

template <typename Plate>
bool RunRule(Plate& p, bool on) {
  engine::Object* s = p.sensor.Get();
  if (!s) return on;
  PlateRule rule{p.pressTreshold, p.releaseTreshold, p.holdState, p.timer};
  on = rule.Frame(on, s->GetTransform().LocalPosition().y, FloppetAPI::NodeClock::FrameTime());
  p.timer = rule.timer;
  return on;
}

}  // namespace

void PressurePlate2::OnFirstFrame() {
  if (engine::Object* s = sensor.Get())
    if (auto* body = s->GetComponent<engine::RigidBody>()) body->SetSleepThreshold(body->SleepThreshold() * 0.1f);
}

void PressurePlate2::FrameTick() {
  const bool on = boolValue();
  const bool now = RunRule(*this, on);
  if (now != on) SetValue(now);
  // A pressed top at rest falls asleep, and nothing wakes it when its load is taken away (a crate
  // lifted off, a figure gone): kept awake while on, it springs back and the plate releases.
  if (now)
    if (engine::Object* s = sensor.Get())
      if (auto* body = s->GetComponent<engine::RigidBody>()) body->WakeUp();
}

void PressurePlate::FrameTick() { isPressed = RunRule(*this, isPressed); }

/*
 * Presses target when the stick's vector has jumped outward since the update before; the new
 * vector must be stored after the test, because GetTriggerState reads the old one.
 */
#include "character/TriggerOnQuickSwipe.h"

#include "engine/input/TouchStick.h"
#include "engine/scene/Object.h"

using engine::Vector3;

void TriggerOnQuickSwipe::CreateControl() {
  if (!touchStick) touchStick = GetObject().GetComponent<engine::TouchStick>();
}

bool TriggerOnQuickSwipe::GetTriggerState(Vector3 movement) const {
  float m1 = movement.Magnitude();
  float m0 = previousStickMovement.Magnitude();
  // Also keeps zero lengths out of the divisions below.
  if (m1 < 1.0f || m0 < 1.0f) return false;
  float dot = Vector3::Dot(movement / m1, previousStickMovement / m0);
  if (dot < swipeLinearityThreshold) return false;
  // With the default 0.4, going from 1.1 to 1.6 triggers and going from 1.1 to 1.4 does not.
  return m1 - m0 > swipeSpeedThreshold;
}

void TriggerOnQuickSwipe::SubmitControlState(engine::VirtualController& device, double) {
  const engine::TouchStick* stick = touchStick.Get();
  Vector3 movement{};
  if (stick && stick->WorldKnobRange() > 0.0f) {
    engine::Vector2 v = stick->StickVector() / stick->WorldKnobRange();
    movement = {v.x, v.y, 0.0f};
  }
  device.SubmitControl(target, GetTriggerState(movement) ? 1.0f : 0.0f);
  previousStickMovement = movement;
}

void TriggerOnQuickSwipe::CommitControlState(engine::VirtualController& device) {
  device.CommitControl(target);
}

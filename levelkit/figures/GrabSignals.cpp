/*
 * Turns figures' grabs into signal values. The steering signal polls both hands of each figure in
 * every physics step, adds up hand count, forward score and look angles, and hands the three
 * totals to Apply, which alone sets the value. The button does no polling and changes its value
 * only inside the grab callbacks.
 */
#include "levelkit/figures/GrabSignals.h"

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "core/Math2d.h"
#include "engine/math/Quaternion.h"

void SignalBroadcastLookAngleOnGrab::OnBuilt() {
  if (!grabTarget) grabTarget.Reset(&GetObject());
}

float SignalBroadcastLookAngleOnGrab::HorizontalAngle(const engine::Vector3& ref, const engine::Vector3& look) {
  return Math2d::SignedAngle({ref.x, ref.z}, {look.x, look.z});
}

void SignalBroadcastLookAngleOnGrab::PhysicsTick() {
  const engine::Object* ro = referenceTransform.Get();
  const engine::Vector3 ref = ro ? ro->GetTransform().TransformDirection(referenceAxis) : referenceAxis;
  const engine::Object* target = grabTarget.Get();
  int count = 0;
  float sum = 0, angleSum = 0;
  for (const auto& ref_f : Floppet::all) {
    const Floppet* f = ref_f.Get();
    const FloppetControls* controls = f ? f->controls.Get() : nullptr;
    const Ragdoll* ragdoll = f ? f->ragdoll.Get() : nullptr;
    if (!controls || !ragdoll || !target) continue;
    // Only the yaw counts, so looking up or down does not change the signal.
    const engine::Vector3 look = engine::Quaternion::Euler({0, controls->targetYawAngle, 0}) * engine::Vector3(0, 0, 1);
    const float angle = HorizontalAngle(ref, look);
    // Exactly 90 degrees to either side counts as backward.
    const float g = angle > -90 && angle < 90 ? 1.0f : -1.0f;
    for (const CollisionSensor* hand : {ragdoll->partLeftHand.sensor.Get(), ragdoll->partRightHand.sensor.Get()}) {
      // The held object must be grabTarget itself; holding one of its children does not count
      // here.
      if (hand && hand->grabObject.Get() == target) {
        count += 1;
        sum += g;
        angleSum += angle;
      }
    }
  }
  Apply(count, sum, angleSum);
}

void SignalBroadcastLookAngleOnGrab::Apply(int count, float sum, float angleSum) {
  if (steerMode == SteerMode::Acceleration) {
    SetValue(sum < 2 ? sum * 0.25f : sum);
    return;
  }
  if (count < 1) return;
  const float mean = angleSum / float(count);
  // Two hands at 40 degrees give 40 / 2 = 20, one hand gives 40. Seen from behind, a mean of 120
  // gives 180 - 120 = 60 and -120 gives -60. One forward and one backward hand sum to 0 and take
  // this first branch.
  if (sum >= 0) SetValue(mean / float(count));
  else SetValue((mean < -90 ? -180.0f : 180.0f) - mean);
}

void SignalButton::OnGrab() {
  if (toggle) SetValue(1 - value);
  else SetValue(inverse ? 0.0f : 1.0f);
}

void SignalButton::OnRelease() {
  if (!toggleOnRelease) return;
  if (toggle) SetValue(1 - value);
  else SetValue(inverse ? 1.0f : 0.0f);
}

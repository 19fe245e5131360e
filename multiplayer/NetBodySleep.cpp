/*
 * Turns one body's motion between two calls into the drags it gets for the next step. The
 * constructor derives the thresholds and rest drags from the mass, then lets an override component
 * replace them; HandleSleep compares the pose with the one stored by its previous call and blends
 * the drags by the result. That stored pose is the only state carried between calls, so the
 * measure holds only when calls come one physics step apart.
 */
#include "multiplayer/NetBodySleep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"

namespace Multiplayer {

NetBodySleep::NetBodySleep(engine::RigidBody& b) : body(&b) {
  mass = b.Mass();
  usable = std::isfinite(mass) && mass > kMinMass;
  if (!usable) {
    engine::Log::Warning("NetBodySleep: body without a usable mass is not damped", b.GetObject().Path());
    return;
  }
  const float k = 5.0f / mass;
  sleepTreshold = std::max(0.005f * k, 0.001f);
  dampFrom = 0.005f * k;
  dampTo = 0.05f * k;
  // The rest drags start from the (still zero) own drags and are capped.
  const float a = 2.0f / std::sqrt(mass);
  // With 100 kg, a is 0.2, so the rest drags are 0.2 and 0.1.
  freezeDrag = std::min(drag + (1.0f - drag) * a, maxDrag);
  freezeDragAngular = std::min(angularDrag + (0.5f - angularDrag) * a, maxAngularDrag);
  drag = b.Drag();
  angularDrag = b.AngularDrag();
  // Resting must not lower a drag the body already had, even one above the cap.
  freezeDrag = std::max(freezeDrag, drag);
  freezeDragAngular = std::max(freezeDragAngular, angularDrag);
  if (auto* o = b.GetObject().GetComponentInParent<NetBodySleepOverride>(true)) {
    sleepTreshold = o->sleepTreshold;
    dampFrom = o->dampFrom;
    dampTo = o->dampTo;
    freezeDrag = o->freezeDrag;
    freezeDragAngular = o->freezeDragAngular;
  }
  b.SetSleepThreshold(sleepTreshold);
  inertia = b.InertiaTensor();
  inertiaRotation = b.InertiaTensorRotation();
}

void NetBodySleep::HandleSleep() {
  engine::RigidBody* b = body.Get();
  if (!b || !usable || NetGame::isClient || b->IsSleeping()) return;
  const engine::Vector3 pos = b->GetTransform().Position();
  const engine::Quaternion rot = b->GetTransform().Rotation();
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.02f;
  const float d2 = (pos - freezePos).SqrMagnitude();

  float angle = 0.0f;
  engine::Vector3 axis;
  (rot * engine::Quaternion::Inverse(freezeRot)).ToAngleAxis(angle, axis);
  const engine::Vector3 omega = axis * (angle / dt * 0.017453292f);
  const engine::Vector3 local = b->GetTransform().InverseTransformVector(omega);
  // In the principal axes the inertia is diagonal, so a product per component is enough.
  const engine::Vector3 principal = engine::Quaternion::Inverse(inertiaRotation) * local;
  const engine::Vector3 l{inertia.x * principal.x, inertia.y * principal.y, inertia.z * principal.z};
  energyOverMass = 0.5f * d2 / dt + 0.5f * l.SqrMagnitude() / mass;

  // The first measurement after set-up compares with nothing; an unusable measure counts as
  // moving (the body keeps its own drags).
  float t = std::isfinite(energyOverMass) ? engine::Mathf::InverseLerp(dampTo, dampFrom, energyOverMass) : 0.0f;
  // With a window of 0.005 to 0.05, a measure of 0.0275 gives t = 0.5: half of the extra drag, but
  // a quarter of the extra angular drag.
  b->SetDrag(drag + (freezeDrag - drag) * t);
  b->SetAngularDrag(angularDrag + (freezeDragAngular - angularDrag) * t * t);
  freezeRot = rot;
  freezePos = pos;
}

}  // namespace Multiplayer

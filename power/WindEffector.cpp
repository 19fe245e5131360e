/*
 * Process stores the input that sets the reach, while each push recomputes the wind from the live
 * input. Push filters the bodies, takes the force from FanForce, which uses Fall for the fade, and
 * adds the figure's steering. worldWind and normal are shared working values that FanForce may
 * bend for one body.
 */
#include "power/WindEffector.h"

#include <cmath>

#include "character/SafeForces.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "power/Wind2.h"

namespace FloppetAPI {

namespace {
constexpr float kZeroSqr = 1e-10f;
}  // namespace

void WindEffector::OnActivated() {
  Node::OnActivated();
  IgnoreWindParents(GetObject(), ignoreParents_);
}

// FanForce calls this for each collider, which also undoes the bend left by the one before.
void WindEffector::RefreshWind() {
  engine::Transform& t = GetTransform();
  worldWind = t.TransformVector(wind_) * input.value;
  normal = worldWind.Normalized();
  D = engine::Vector3::Dot(t.Position(), normal);
}

void WindEffector::Process() {
  Node::Process();
  RefreshWind();
  storedValue = input.value;
}

float WindEffector::Fall(float along) const {
  // The reach follows the processed strength; before the node has processed its input there is
  // no reach at all (rather than a division by nothing).
  const float reach = maxDist_ * std::fabs(storedValue);
  if (!(reach > 0)) return 0;
  const float v = along / reach;
  // With maxDist 5 and stored input 0.5 the reach is 2.5; at along = -1, v is -0.4 and the base
  // 0.6, which distPower 0.7 raises to about 0.70.
  const float base = engine::Mathf::Clamp01(v > 0 ? 1 - v : 1 + v);
  return engine::Mathf::Clamp01(std::pow(base, distPower_));
}

engine::Vector3 WindEffector::FanForce(const engine::RigidBody& body, const engine::Collider& other) {
  RefreshWind();
  if (worldWind.SqrMagnitude() < kZeroSqr) return {};
  const engine::Vector3 com = body.WorldCenterOfMass();
  const float along = engine::Vector3::Dot(com, normal) - D;
  const float fall = Fall(along);
  if (centerBend_ > 0) {
    const engine::Vector3 radial = com - normal * along - GetTransform().Position();
    const float speed = worldWind.Magnitude();
    // Subtracting the outward offset tilts the wind inwards, more so far from the axis and near
    // the fan; the speed is kept.
    normal = (normal - radial / centerBend_ * fall).Normalized();
    worldWind = normal * speed;
  }
  const float vn = engine::Vector3::Dot(body.Velocity(), normal);
  const float rel = fall * worldWind.Magnitude() - vn;
  // Squaring loses the sign, so it is put back: a body faster than the faded wind is braked.
  float drag = rel * rel * coefDrag_ * engine::Mathf::Sign(rel);
  if (applyAcceleration_) drag *= WindMass(body);
  // Dividing by the step time makes one step change the speed by -vn * cDamp: 0.5 takes away half.
  const float damp = -vn * body.Mass() * cDamp_ / engine::Time::FixedDeltaTime();
  if (respectArea_) {
    const engine::Vector3 size = other.WorldBounds().size();
    // The squared diagonal of the world bounds scales the drag but not the damping: a 1 x 2 x 2
    // box gives 9.
    return normal * (damp + drag * size.SqrMagnitude());
  }
  return normal * (damp + drag);
}

void WindEffector::Push(engine::Collider& other) {
  engine::RigidBody* body = other.GetObject().GetComponentInParent<engine::RigidBody>(true);
  if (!body || body == ignoreFan_.Get() || body->IsKinematic()) return;
  const engine::Vector3 force = FanForce(*body, other);
  if (worldWind.SqrMagnitude() < kZeroSqr) return;
  if (respectArea_) SafeForces::SafeAddForce(*body, force);
  else body->AddForce(force);
  WindSteerFigure(*body, floppetFlyForce_);
}

}  // namespace FloppetAPI

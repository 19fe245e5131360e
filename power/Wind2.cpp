/*
 * PhysicsTick empties the list of pushed bodies, and the zone callbacks then feed colliders to
 * Push, which computes the force with WindForce and applies it. WindForce also leaves the current
 * wind in worldWind, normal and D, and Push reads worldWind afterwards. The three free functions
 * at the top hold what this node shares with WindEffector.
 */
#include "power/Wind2.h"

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/GrabManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

namespace {
// Compared with a squared length, so winds slower than 1e-5 count as none.
constexpr float kZeroSqr = 1e-10f;
/// Above this push per unit of mass the figures lose their grip on the body.
constexpr float kReleaseAcceleration = 10;
constexpr float kRegrabDelay = 0.2f;
}  // namespace

void IgnoreWindParents(engine::Object& self, const std::vector<engine::Ref<engine::Object>>& parents) {
  engine::Collider* own = self.GetComponent<engine::Collider>();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!own || !world) return;
  for (const auto& p : parents)
    if (engine::Object* o = p.Get())
      for (engine::Collider* c : o->GetComponentsInChildren<engine::Collider>(true))
        if (c != own) world->IgnoreCollision(*own, *c);
}

float WindMass(const engine::RigidBody& body) {
  // A figure of mass 60 with 15 bodies gives 4 for each; the check for an empty list avoids a
  // division by zero.
  if (const Floppet* f = body.GetObject().GetComponent<Floppet>(); f && !f->rigidbodies.empty())
    return f->mass / static_cast<float>(f->rigidbodies.size());
  return body.Mass();
}

void WindSteerFigure(engine::RigidBody& body, float flyForce) {
  const Floppet* f = body.GetObject().GetComponent<Floppet>();
  if (!f || !f->controls) return;
  body.AddForce(f->controls->walkDirection * flyForce);
}

void Wind2::OnActivated() {
  Node::OnActivated();
  IgnoreWindParents(GetObject(), ignoreParents_);
}

void Wind2::Process() {
  Node::Process();
  storedValue = input.value;
}

void Wind2::PhysicsTick() { bodiesAffected.clear(); }

engine::Vector3 Wind2::WindForce(const engine::RigidBody& body, float m) {
  engine::Transform& t = GetTransform();
  worldWind = t.TransformVector(wind_) * input.value;
  // A negative input flips this normal as well, so distances along the wind are measured the way
  // it blows.
  normal = worldWind.Normalized();
  D = engine::Vector3::Dot(t.Position(), normal);
  if (worldWind.SqrMagnitude() < kZeroSqr) return {};
  const engine::Vector3 com = body.WorldCenterOfMass();
  const float along = engine::Vector3::Dot(com, normal) - D;
  const engine::Vector3 radial = com - normal * along - t.Position();
  // The bounds run from outer to inner, so the factor falls with distance: with core 1 and falloff
  // 1, a radius of 1.5 gives 0.5. The next line does the same along the wind.
  const float fR = engine::Mathf::InverseLerp(coreRadius_ + radialFalloff_, coreRadius_, radial.Magnitude());
  const float fD = engine::Mathf::InverseLerp(dist_ + distFalloff_, dist_, along);
  const engine::Vector3 velocity = body.Velocity();
  const engine::Vector3 rel = worldWind - velocity;
  // Multiplying by the length makes the drag quadratic while keeping its direction, so a body
  // faster than the wind is slowed.
  engine::Vector3 force = rel * rel.Magnitude() * cDrag_ * m;
  if (radial.Magnitude() > 0.1f) {
    // The centring works on the body's own mass, also for a figure's part.
    force += radial * (-body.Mass() * centeringSpring_) +
             engine::Vector3::Project(-velocity, radial) * body.Mass() * centeringDamper_;
  }
  // The fades come after the centring, so the spring and damper weaken at the edges too, and the
  // limit below caps the sum.
  force = force * (fR * fD);
  return engine::Vector3::ClampMagnitude(force, m * maxAcceleration_);
}

void Wind2::Push(engine::Collider& other) {
  engine::RigidBody* body = other.GetObject().GetComponentInParent<engine::RigidBody>(true);
  if (!body || body->IsKinematic()) return;
  // A body with several colliders in the trigger arrives here once for each; the first one does
  // the work.
  for (const auto& b : bodiesAffected)
    if (b.Get() == body) return;
  bodiesAffected.emplace_back(body);
  const float m = WindMass(*body);
  const engine::Vector3 force = WindForce(*body, m);
  // WindForce has just refreshed worldWind, so this test must follow it; without wind the figure
  // gets no steering either.
  if (worldWind.SqrMagnitude() < kZeroSqr) return;
  if (m > 0 && force.Magnitude() / m > kReleaseAcceleration && GrabManager::IsGrabbedAny(&body->GetObject()))
    GrabManager::Release(&body->GetObject(), kRegrabDelay);
  body->AddForce(force);
  WindSteerFigure(*body, floppetFlyForce_);
}

}  // namespace FloppetAPI

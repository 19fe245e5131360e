/*
 * Applies one pole's force to the bodies of foreign poles near its magnet. PhysicsTick takes the
 * candidates from the owning MagneticBody, ForceOn decides reach, strength and direction, and the
 * result acts on the other body alone; the force on this magnet's own body comes from the other
 * side's poles in their own steps.
 */
#include "power/MagneticPoint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/MagneticBody.h"

engine::Vector3 MagneticPoint::WorldPoint() const { return GetTransform().TransformPoint(magneticPointOffset_); }

engine::Vector3 MagneticPoint::ForceOn(const MagneticPoint& other, bool& reached) const {
  reached = false;
  const engine::Vector3 d = WorldPoint() - other.WorldPoint();  // from the other pole toward this one
  const float distSqr = d.SqrMagnitude();
  const float rangeSqr = range_ * range_;
  if (distSqr > rangeSqr) return {};
  const engine::Vector3 n = d.Normalized();
  if (angle_ < 360) {
    // The clamp keeps rounding from pushing the cosine past 1, where acos yields NaN. An angle of
    // 90 accepts directions up to 45 degrees off forward.
    const float cosine = engine::Mathf::Clamp(engine::Vector3::Dot(-n, GetTransform().Forward()), -1.0f, 1.0f);
    if (std::acos(cosine) * 57.29578f > angle_ / 2) return {};
  }
  reached = true;
  // At distance 2 in a range of 4 this is 1 - 4 / 16 = 0.75; strengths 3 and -1 then pull with (3
  // + 1) * 0.75 = 3.
  const float falloff = rangeSqr > 0 ? 1 - distSqr / rangeSqr : 0.0f;
  const engine::Vector3 F = n * ((std::fabs(magnetism_) + std::fabs(other.magnetism_)) * falloff);
  // Like poles push the other away, unlike ones pull it in (0 counts as positive).
  return engine::Mathf::Sign(magnetism_) == engine::Mathf::Sign(other.magnetism_) ? -F : F;
}

void MagneticPoint::PhysicsTick() {
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  FloppetAPI::MagneticBody* own = magneticBody.Get();
  if (!own) {
    if (!saidNoMagnet_)
      engine::Log::Error("Magnetics need a parent MagneticBody to function: " + GetObject().Name(), GetObject().Name());
    saidNoMagnet_ = true;
    return;
  }
  magnetActive = false;
  if (magnetism_ == 0 || !own->magnetActive) return;
  for (MagneticPoint* q : own->NearbyMagnetics()) {
    FloppetAPI::MagneticBody* theirs = q->magneticBody.Get();
    if (!theirs || theirs == own) continue;
    bool reached = false;
    const engine::Vector3 f = ForceOn(*q, reached);
    if (!reached) continue;
    // Raised for a pole in reach even if the checks below then withhold the force.
    magnetActive = true;
    engine::RigidBody* body = theirs->Body();
    if (!body) continue;
    const bool attracts = engine::Mathf::Sign(magnetism_) != engine::Mathf::Sign(q->Magnetism());
    if (attracts && own->DisableOnContact() && own->IsInContact(body)) continue;
    body->AddForceAtPosition(f, q->WorldPoint());
  }
}

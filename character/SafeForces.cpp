/*
 * Tests each vector before it reaches the physics body. A failed test ends the call with a log
 * line naming the body, which stays untouched; the three apply methods differ in the limits and
 * log prefixes they use.
 */
#include "character/SafeForces.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

namespace {

// Spells NaN out because the C library's text for it varies by platform; 64 bytes hold even the
// largest float at one decimal.
std::string Component(float v) {
  if (std::isnan(v)) return "NaN";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// Built only on the rejecting path, so the valid path formats nothing.
void Report(const char* prefix, const engine::Vector3& v, const engine::RigidBody& body) {
  engine::Log::Info(std::string(prefix) + "(" + Component(v.x) + ", " + Component(v.y) + ", " + Component(v.z) +
                    ")" + " for " + body.GetObject().Name());
}

}  // namespace

// Compares squares to avoid a root: 500000 squared is 2.5e11. A vector exactly at the limit
// passes.
bool SafeForces::IsValid(const engine::Vector3& v, float maxSqr) {
  if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) return false;
  return v.SqrMagnitude() <= maxSqr;
}

void SafeForces::SafeAddForce(engine::RigidBody& body, const engine::Vector3& force, engine::ForceMode mode) {
  if (!IsValid(force, kMaxForceSqr)) return Report("invalid force ", force, body);
  body.AddForce(force, mode);
}

void SafeForces::SafeAddForceAtPosition(engine::RigidBody& body, const engine::Vector3& force,
                                        const engine::Vector3& position, engine::ForceMode mode) {
  if (!IsValid(force, kMaxForceSqr)) return Report("invalid force ", force, body);
  // A NaN position would spin the body by a NaN torque just as surely as a NaN force.
  if (!IsValid(position, kMaxPositionSqr)) return Report("invalid position ", position, body);
  body.AddForceAtPosition(force, position, mode);
}

void SafeForces::SafeAddTorque(engine::RigidBody& body, const engine::Vector3& torque, engine::ForceMode mode) {
  if (!IsValid(torque, kMaxTorqueSqr)) return Report("invalid torque ", torque, body);
  body.AddTorque(torque, mode);
}

/*
 * Computes the shape of a wound rope and optionally passes motion between the drum and a body at
 * the rope's end. ReadData turns the wind count and target position into cached values: the exit
 * point, the wound share straightT and the straight part's frame. GetPoint then only evaluates
 * those, so it needs a ReadData first. AfterFrameTick lets the base class go first and uses the
 * same cached points for the rope's direction, along with the length change left by the last read.
 */
#include "mechanisms/CatapultRope.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
}

// For t = (2, 0) and r = 1, alpha is 60 degrees and the result is (0.5, -0.866), where the line to
// t is perpendicular to the radius.
Vector3 CatapultRope::TangentPoint(const Vector3& t, float r) {
  const Vector3 flat(t.x, t.y, 0);
  const float len = flat.Magnitude();
  if (len <= 1e-6f) return Vector3(0, r, 0);
  // Inside the drum acos would be NaN and poison every vertex of the tube.
  const float alpha = len > r ? std::acos(r / len) : 0.0f;
  const float c = std::cos(alpha), s = std::sin(alpha);
  const Vector3 q(flat.x * c + flat.y * s, -flat.x * s + flat.y * c, 0);
  return q * (r / len);
}

float CatapultRope::TurnFraction(const Vector3& q) {
  // Negating x makes the angle grow counter-clockwise from +Y: (-1, 0) gives 0.25 and (1, 0) gives
  // 0.75 after the wrap.
  float a = std::atan2(-q.x, q.y);
  if (a < 0) a += kTwoPi;
  return a / kTwoPi;
}

float CatapultRope::Turns(float count, float g) { return g + std::round(count - g) + 2.0f; }

// Lets the angle build up over several turns: -170 after 175 becomes 190. This holds only while
// the drum turns less than half a turn between reads.
float CatapultRope::Unwrap(float a, float previous) {
  while (a - previous > 180.0f) a -= 360.0f;
  while (a - previous < -180.0f) a += 360.0f;
  return a;
}

void CatapultRope::OnActivated() {
  engine::Transform& tr = GetTransform();
  if (autoWind) {
    // The largest float marks that no length has been measured yet; ReadData tests for it.
    totalLen = std::numeric_limits<float>::max();
    initialWorldVectorX = tr.Right();
    windAngle = 0;
    if (showDebug) engine::Log::Info(GetObject().Name() + " Enable ");
  }
  // Starting from the current position keeps the first frame from seeing a large false movement
  // that would spin the wheel.
  if (engine::RigidBody* b = attachedBody.Get()) prevAttachedBodyPos = b->Position();
  lengthChange = 0;
  RopeRender::OnActivated();
}

void CatapultRope::CheckDirty() {
  if (isDynamic || dataWindCount != catapultWindCount) isDirty = true;
}

void CatapultRope::ReadData() {
  engine::Transform& tr = GetTransform();
  float a = catapultWindCount;
  if (autoWind) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Auto Wind Compare vectors");
    a = Unwrap(Vector3::SignedAngle(tr.Right(), initialWorldVectorX, tr.Forward()), windAngle);
    windAngle = a;
    catapultWindCount = a / 360.0f;
  }
  dataWindCount = a;
  windRadius = windCoreRadius + radius;
  if (engine::Object* t = target.Get()) localTargetPos = tr.InverseTransformPoint(t->GetTransform().Position());
  const Vector3 T(localTargetPos.x, localTargetPos.y, 0);
  const Vector3 Q = TangentPoint(T, windRadius);
  const float g = TurnFraction(Q);
  const float turns = Turns(catapultWindCount, g);
  exitWindPos = Vector3(Q.x, Q.y, turns * windThickness);
  const float wound = turns * kTwoPi * windRadius;
  if (autoWind) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Auto Wind Calc Total Length");
    straightT = 0.9f;
    // The wound part is fixed at 90 percent of the tube's parameter range, so the nominal length
    // follows from it. Winding on makes newLen grow and lengthChange negative, the sign
    // AfterFrameTick looks for.
    const float newLen = wound / 0.9f;
    // The first read after activation has no previous length to compare with.
    lengthChange = totalLen == std::numeric_limits<float>::max() ? 0.0f : totalLen - newLen;
    totalLen = newLen;
  } else {
    // Here the length is fixed and the wound share varies. A share of 1 or more leaves no straight
    // part, and GetPoint then stays on the helix, which also avoids dividing by zero.
    straightT = totalLen > 0 ? wound / totalLen : 1.0f;
  }
  straightNormal = Q.Normalized();
  Vector3 along = T - Q;
  along.z = 0;
  // For a target outside the drum this equals the helix's binormal (0, 0, -1), so the tube does
  // not twist where it leaves the drum.
  straightBinormal = Vector3::Cross(along.Normalized(), straightNormal);
}

void CatapultRope::GetPoint(float dist, Vector3& pos, Vector3& normal, Vector3& binormal) {
  if (dist < straightT || straightT >= 1.0f) {
    // At dist = straightT this angle is turns * 2 pi, so the helix meets exitWindPos without a
    // gap.
    const float theta = windRadius > 0 ? totalLen * dist / windRadius : 0.0f;
    normal = Vector3(-std::sin(theta), std::cos(theta), 0);
    binormal = Vector3(0, 0, -1);
    pos = normal * windRadius + Vector3(0, 0, theta / kTwoPi * windThickness);
    return;
  }
  pos = exitWindPos + (localTargetPos - exitWindPos) * ((dist - straightT) / (1.0f - straightT));
  normal = straightNormal;
  binormal = straightBinormal;
}

void CatapultRope::AfterFrameTick() {
  RopeRender::AfterFrameTick();
  engine::RigidBody* body = attachedBody.Get();
  engine::RigidBody* drum = wheel.Get();
  if (!body || !drum) return;
  engine::Transform& tr = GetTransform();
  const Vector3 e = tr.TransformPoint(exitWindPos);
  const Vector3 t = tr.TransformPoint(localTargetPos);
  const Vector3 ropeDir = (t - e).Normalized();
  if (applyForceToWheel) {
    const Vector3 now = body->Position();
    const Vector3 moved = now - prevAttachedBodyPos;
    if (moved.SqrMagnitude() > 0) {
      const float m = Vector3::Dot(moved.Normalized(), ropeDir) * moved.Magnitude();
      const float r = radius + windCoreRadius;
      // Only movement away from the drum turns the wheel; a slackening rope cannot push it. With r
      // = 0.25, a pull of 0.157 turns it by about 36 degrees.
      if (m > 0 && r > 0) {
        const float degrees = m / (kTwoPi * r) * 360.0f;
        drum->MoveRotation(drum->Rotation() * engine::Quaternion::AngleAxis(degrees, Vector3::up()));
      }
    }
    prevAttachedBodyPos = now;
  }
  if (applyForceToAttachedBody && lengthChange < 0) {
    body->MovePosition(body->Position() + ropeDir * lengthChange);
    // Each read's change is applied once: an off-screen tube is not re-read, and repeating the
    // last change every frame would drag the body into the drum.
    lengthChange = 0;
    prevAttachedBodyPos = body->Position();
  }
}

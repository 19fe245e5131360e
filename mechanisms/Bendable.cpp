/*
 * Carries a hit from a contact to a dent. The segment on a bone keeps the strongest impulse of the
 * step, its PhysicsTick adds that to a running sum, and past the threshold it calls ReportBend on
 * the bar. ReportBend moves the bones first and then calls SyncRotation, which takes its
 * directions from the moved positions.
 */
#include "mechanisms/Bendable.h"

#include <cmath>

#include "character/ContactReport.h"
#include "core/CollisionExtensions.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {
/// 1 at 0, 0 at 1, smooth at both ends.
float Falloff(float x) { return 2.0f * x * x * x - 3.0f * x * x + 1.0f; }
}  // namespace

void Bendable::DebugBendable(const char* label) const {
  if (showDebugBendable) engine::Log::Info(GetObject().Name() + label);
}

// With 8 bones, bone 0 gives Falloff(1) = 0, bone 4 gives Falloff(0) = 1 and bone 7 gives
// Falloff(0.75) = 0.16, so the two ends are not weighted alike. `bones` must not be 0.
float Bendable::PositionWeight(int bone, int bones) {
  return Falloff(static_cast<float>(std::abs(bones - 2 * bone)) / static_cast<float>(bones));
}

void Bendable::OnActivated() {
  // Read before the base call, which builds the rope. A later activation stops at the return
  // below, so no bone gets a second segment.
  const bool built = initialized;
  Rope::OnActivated();
  if (built) return;
  DebugBendable(" Enabled ");
  for (int i = 0; i < BoneCount(); ++i) {
    engine::Object* b = bones[static_cast<size_t>(i)].Get();
    if (!b) continue;
    if (engine::RigidBody* body = BoneBody(i)) body->SetIsKinematic(true);
    auto& seg = b->AddComponent<BendableSegment>();
    seg.bandable = this;
    seg.index = i;
    // A copy: a later SetTreshold on the bar does not reach the segments.
    seg.treshold = treshold;
  }
}

void Bendable::CheckDirty() {
  Rope::CheckDirty();
  // Done after the base check, so that nothing it does to isDirty can drop the request held in
  // meshDirty.
  if (meshDirty) {
    isDirty = true;
    meshDirty = false;
  }
}

void Bendable::ResetState(int checkpoint) {
  DebugBendable(" Reset State ");
  Rope::ResetState(checkpoint);
  isBent = false;
  isDirty = true;
  meshDirty = true;
}

void Bendable::ReportBend(int index, const Vector3& impulse) {
  DebugBendable(" Report Bend ");
  isDirty = true;
  const int n = BoneCount();
  for (int a = 0; a < n; ++a) {
    const float wPos = PositionWeight(a, n);
    if (wPos <= 0.0f) continue;
    // In a bar of 8 bones hit at bone 4, bone 2 has wPos 0.5 and wHit 0.84, so before clamping it
    // takes 0.42 of the push that bone 4 takes.
    const float wHit = Falloff(static_cast<float>(std::abs(index - a)) / static_cast<float>(n));
    if (wHit <= 0.0f) continue;
    engine::Object* b = bones[static_cast<size_t>(a)].Get();
    if (!b) continue;
    const Vector3 v = Vector3::ClampMagnitude(impulse * (bendMultiplier * wPos * wHit), radius * 0.25f);
    const Vector3 origin = originalPositions[static_cast<size_t>(a)];
    // Measured from the first placement, not from the present one, so repeated hits add up only to
    // the limit: 0.25 for a bone with wPos 0.5.
    const Vector3 off = Vector3::ClampMagnitude(b->GetTransform().Position() + v - origin, wPos * 0.5f);
    b->GetTransform().SetPosition(origin + off);
    if (off.Magnitude() > 0.1f) isBent = true;
  }
  SyncRotation();
}

void Bendable::SyncRotation() {
  DebugBendable(" Sync Rotation ");
  const int n = BoneCount();
  // The end bones lack a neighbour and keep their rotation. Going upwards, each bone takes its up
  // direction from the one just turned, which carries the roll along the bar.
  for (int k = 1; k + 1 < n; ++k) {
    engine::Object* prev = bones[static_cast<size_t>(k - 1)].Get();
    engine::Object* cur = bones[static_cast<size_t>(k)].Get();
    engine::Object* next = bones[static_cast<size_t>(k + 1)].Get();
    if (!prev || !cur || !next) continue;
    const Vector3 along = next->GetTransform().Position() - prev->GetTransform().Position();
    // Neighbours at the same point give no direction to look along.
    if (along.SqrMagnitude() == 0.0f) continue;
    cur->GetTransform().SetRotation(engine::Quaternion::LookRotation(along, prev->GetTransform().Up()));
  }
}

void Bendable::BendBone(int index, const Vector3& impulse) {
  DebugBendable(" Bend Bone ");
  const int n = BoneCount();
  if (index < 0 || index >= n) return;
  engine::RigidBody* body = BoneBody(index);
  if (!body) return;
  // Linear, unlike the smooth falloff of ReportBend: with 8 bones, bone 2 gets w = 0.5 and a
  // quarter of the push. No limit is applied, and isBent and isDirty stay as they are.
  const float w = 1.0f - static_cast<float>(std::abs(n - 2 * index)) / static_cast<float>(n);
  body->MovePosition(bones[static_cast<size_t>(index)]->GetTransform().Position() + impulse * (bendMultiplier * w * w));
}

void BendableSegment::OnContactEnter(const engine::Contact& contact) { Collect(ToCollisionReport(contact), contact.rigidBody); }

void BendableSegment::OnContactStay(const engine::Contact& contact) { Collect(ToCollisionReport(contact), contact.rigidBody); }

void BendableSegment::Collect(const CollisionReport& report, const engine::RigidBody* other) {
  if (report.contacts.empty()) return;
  point = report.contacts.front().point;
  if (!other) return;
  Vector3 j = CollisionExtensions::GetImpulse(report);
  // Scaled before the comparison, so a tool with multiplier 2 and an impulse of 60 outranks a
  // plain hit of 100.
  if (const BendableTool* tool = other->GetObject().GetComponent<BendableTool>()) j = j * tool->forceMultiplier;
  const float m = j.Magnitude();
  if (m > maxImpactThisFrame) {
    maxImpactThisFrame = m;
    maxImpactVector = j;
  }
}

void BendableSegment::PhysicsTick() {
  // An impact counts only as far as it lasted over two consecutive steps.
  const float v = engine::Mathf::Clamp(std::fmin(lastImpact, maxImpactThisFrame), 0.0f, clampImpact);
  // The raw impact is kept, not the clamped one. Impacts of 0, 900, 900 count as 0, 0, 130, and
  // four counts of 130 make 520, past a threshold of 500.
  lastImpact = maxImpactThisFrame;
  impacts.push_back(v);
  total += v;
  // A report does not clear the sum, so the bar is pushed on every step while the sum stays above
  // the threshold. Without a contact in the step the impulse is zero and the bones stay put.
  if (total > treshold)
    if (Bendable* bar = bandable.Get()) bar->ReportBend(index, maxImpactVector);
  maxTotal = std::fmax(maxTotal, total);
  if (static_cast<int>(impacts.size()) > kWindowSteps) {
    total -= impacts.front();
    impacts.erase(impacts.begin());
  }
  // Cleared only after use, so that the next step's contacts compete among themselves.
  maxImpactThisFrame = 0.0f;
  maxImpactVector = Vector3::zero();
}

/*
 * Adds a variable bone length to the built rope. Activation records the length range and caches
 * each bone's joint and capsule, then every physics step turns targetExtend into a length and
 * applies it to both.
 */
#include "mechanisms/RopeExtend.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

void RopeExtend::OnActivated() {
  // Read before the base call, which sets the flag; otherwise the first activation would look like
  // a repeat.
  const bool built = initialized;
  Rope::OnActivated();
  if (built) return;
  originalTargetExtend = targetExtend;
  minBoneLen = boneLen * compress;
  maxBoneLen = boneLen * extend;
  const int n = BoneCount();
  joints.assign(static_cast<size_t>(n + 1), {});
  colliders.assign(static_cast<size_t>(n), {});
  for (int i = 0; i < n; ++i) {
    engine::Object* b = bones[static_cast<size_t>(i)].Get();
    if (!b) continue;
    joints[static_cast<size_t>(i)] = b->GetComponent<engine::ConfigurableJoint>();
    colliders[static_cast<size_t>(i)] = b->GetComponent<engine::CapsuleCollider>();
  }
  if (n > 0 && endBody.Get() && fixEnd) {
    auto all = bones.back()->GetComponents<engine::ConfigurableJoint>();
    // The end pin is added after the last bone's joint to its neighbour.
    if (!all.empty()) joints.back() = all.back();
  }
}

float RopeExtend::TargetBoneLength() const {
  // With a built length of 1, compress 0.5 and extend 1.5, a control value of 0.75 gives 1.25.
  return minBoneLen + (maxBoneLen - minBoneLen) * engine::Mathf::Clamp01(targetExtend);
}

void RopeExtend::PhysicsTick() {
  if (bones.empty()) return;
  const float len = TargetBoneLength();
  if (len == boneLen) return;
  // Also used by GetPoint and CollectState, so drawing and replication follow the new length.
  boneLen = len;
  for (size_t i = 0; i < bones.size(); ++i) {
    if (engine::CapsuleCollider* c = colliders[i].Get()) c->SetHeight(boneLen + 2.0f * radius);
    if (engine::ConfigurableJoint* j = joints[i].Get()) {
      j->SetAnchor(engine::Vector3(0, 0, -boneLen / 2.0f));
      // Bone 0's joint is the start pin: its connected anchor stays where the rope hangs.
      if (i > 0) j->SetConnectedAnchor(engine::Vector3(0, 0, boneLen / 2.0f));
    }
  }
  if (engine::RigidBody* end = endBody.Get()) {
    if (engine::ConfigurableJoint* pin = joints.back().Get()) {
      pin->SetAnchor(engine::Vector3(0, 0, boneLen / 2.0f));
      // A sleeping end body would not respond to the moved anchor.
      end->WakeUp();
    }
  }
}

void RopeExtend::ResetState(int checkpoint) {
  Rope::ResetState(checkpoint);
  targetExtend = originalTargetExtend;
}

#pragma once
// RopeExtend: a rope whose bones lengthen and shorten with a control value (a winch, a telescopic
// cable): 0 gives bones `compress` times the built length, 1 gives `extend` times it. Every
// physics step, on every peer, the capsules are resized and the joint anchors moved; the physics
// engine then pulls the bones to the new spacing. A length that does not change touches nothing.
//
// One ResetState serves the rope's network reset and the level reset: the bones return to their
// built pose and the control value to the one the rope was built with.
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Ref.h"
#include "levelkit/AngleControls.h"
#include "mechanisms/Rope.h"

namespace engine {
class CapsuleCollider;
class ConfigurableJoint;
}  // namespace engine

class RopeExtend : public Rope, public FloppetAPI::IControllable, public IReset {
 public:
  float targetExtend = 0.5f;
  float extend = 1.5f;
  float compress = 0.5f;
  float minBoneLen = 0.0f, maxBoneLen = 0.0f;
  float originalTargetExtend = 0.5f;
  /// Entry i: bone i's first configurable joint (bone 0: its start pin, if any); last entry: the
  /// end pin when the end hangs on an end body.
  std::vector<engine::Ref<engine::ConfigurableJoint>> joints;
  std::vector<engine::Ref<engine::CapsuleCollider>> colliders;

  float TargetExtend() const { return targetExtend; }
  void SetTargetExtend(float v) { targetExtend = v; }
  float Extend() const { return extend; }
  void SetExtend(float v) { extend = v; }
  float Compress() const { return compress; }
  void SetCompress(float v) { compress = v; }

  void OnActivated() override;
  /// The control value as it comes; the length computation clamps it to 0..1.
  void SetControlValue(float v) override { targetExtend = v; }
  void ResetState(int checkpoint) override;
  /// The length update (in place of the rope's sleep handling).
  void PhysicsTick() override;
  /// Bone length for the current control value.
  float TargetBoneLength() const;
};

/*
 * Swaps an object's local pose around deactivation, using the pose stored in OnBuilt.
 */
#include "levelkit/JointEnableFix.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace FloppetAPI {

void JointEnableFix::OnBuilt() {
  initialLocalRotation = GetTransform().LocalRotation();
  initialLocalPosition = GetTransform().LocalPosition();
}

void JointEnableFix::OnDeactivated() {
  engine::Transform& t = GetTransform();
  // The current pose must be saved before the initial one overwrites it.
  localRotationOnDisable = t.LocalRotation();
  localPositionOnDisable = t.LocalPosition();
  t.SetLocalRotation(initialLocalRotation);
  t.SetLocalPosition(initialLocalPosition);
  hasDisabled = true;
}

void JointEnableFix::OnActivated() {
  // Skips activations with no earlier deactivation, when no saved pose exists yet.
  if (!hasDisabled) return;
  hasDisabled = false;
  GetTransform().SetLocalRotation(localRotationOnDisable);
  GetTransform().SetLocalPosition(localPositionOnDisable);
}

}  // namespace FloppetAPI

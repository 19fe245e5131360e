#pragma once
// JointEnableFix: an object that carries joints sits at its initial local pose while it is
// inactive, so that its joints are rebuilt from the pose they were made in; once active again it
// continues from the pose it had when it was deactivated.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace FloppetAPI {

class JointEnableFix : public engine::Component {
 public:
  engine::Quaternion initialLocalRotation;
  engine::Vector3 initialLocalPosition;
  engine::Quaternion localRotationOnDisable;
  engine::Vector3 localPositionOnDisable;
  bool hasDisabled = false;

  void OnBuilt() override;
  void OnDeactivated() override;
  void OnActivated() override;
};

}  // namespace FloppetAPI

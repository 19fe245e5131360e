#pragma once
// Rocking a body: the activity helps while somebody stands on it and it turns faster than
// 0.1 rad/s; success once it has tipped more than `angleDistanceSuccess` degrees about z.
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "levels/TutorialBlock.h"

namespace FloppetAPI {

class RockTutorial : public TutorialBlock {
 public:
  engine::Ref<engine::RigidBody> body;
  float angleDistanceSuccess = 10;
  engine::Quaternion bodyStartRot = engine::Quaternion::identity();
  void OnActivated() override;
  bool IsPlayerActivityMakingSense() override;
  bool CheckInstantSuccess(bool inside) override;
};

}  // namespace FloppetAPI

#pragma once
// Pushing a platform with the feet: the activity helps while a figure that holds something
// stands on the platform moving faster than 0.5 m/s; success once somebody standing on it has
// moved it more than `platformDistanceSuccess` from where it started.
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "levels/TutorialBlock.h"

namespace FloppetAPI {

class FeetPushTutorial : public TutorialBlock {
 public:
  engine::Ref<engine::RigidBody> platform;
  float platformDistanceSuccess = 1;
  engine::Vector3 platformStartPos;
  void OnActivated() override;
  bool IsPlayerActivityMakingSense() override;
  bool CheckInstantSuccess(bool inside) override;
};

}  // namespace FloppetAPI

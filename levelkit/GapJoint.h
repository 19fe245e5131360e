#pragma once
// Two one-axis joints acting as one: two sliding leaves that open a gap together (a double
// sliding door). No engine joint of its own; its value is the sum of the leaves' values and
// every command is split evenly between them. Its driver calls EnsureInitialized, which hands
// each leaf half of the range, speeds and force. Both leaves must be set in the scene.
#include "engine/scene/Ref.h"
#include "levelkit/JointBase.h"

namespace FloppetAPI {

class GapJoint : public JointBase {
 public:
  engine::Ref<JointBase> jointA;
  engine::Ref<JointBase> jointB;
  bool initialized = false;

  /// The gap width whose door carries the jam-door achievement trigger.
  static constexpr float kJamDoorGap = 1.7f;

  void EnsureInitialized() override;
  float GetValue() override;
  float GetTarget() override;
  void SetValue(float value) override;
  void SetTarget(float value) override;
};

}  // namespace FloppetAPI

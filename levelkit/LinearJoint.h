#pragma once
// The one-axis joint for everything that slides (sliding doors, elevators, pistons, drawers). Its
// value is the distance the body has moved along the slide axis since set-up. With limits the
// engine joint's zero lies in the middle of the range and its linear limit is half the range.
#include "engine/scene/Ref.h"
#include "levelkit/JointImplementation.h"

namespace FloppetAPI {

class LinearJoint : public JointImplementation {
 public:
  /// Its forward vector is the slide direction, its right vector the secondary axis
  /// ("Used to get the transform direction"; the joint's own object when unset).
  engine::Ref<engine::Object> axis;
  /// When the anchor has moved since the last step, put the body back at the last value set.
  bool updateValueIfAnchorMoves = false;
  /// The slide direction and the body's position at value 0, in anchorTransform's frame.
  engine::Vector3 connectedAxis;
  engine::Vector3 connectedCenter;
  /// Log the steps ("Use this in order to show the prints coming from the script").
  bool showDebug = false;
  engine::Vector3 lastAnchorPosition;
  /// The value last given to SetValue.
  float lastValue = 0;

  float GetValue() override;
  void SetValue(float pos) override;
  void PhysicsTick() override;

 protected:
  void CreateMainJoint() override;

 private:
  void Debug(const char* text) const;
};

}  // namespace FloppetAPI

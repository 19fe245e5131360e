#pragma once
// Value signals of the older family that read the figures: where the figures holding an object
// look (a steering wheel, a pedal) and a button worked by grabbing.
#include "character/IGrabbable.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "levelkit/SignalBase.h"

enum class SteerMode : int { Steer = 0, Acceleration = 1 };

/// Every physics step, from the hands of the figures holding grabTarget: each hand counts +1
/// when its figure looks within 90 degrees of the reference axis (in the horizontal plane), else
/// -1. Acceleration: the sum, a quarter of it below 2 (two forward hands 2, one 0.25, one backward
/// -0.25, two backward -0.5), also 0 when nobody holds. Steer: the holding hands' mean angle
/// divided by their count, or, with the sum negative, the angle seen from behind
/// (+-180 - mean); nobody holding leaves the value as it is.
class SignalBroadcastLookAngleOnGrab : public SignalBase {
 public:
  engine::Ref<engine::Object> grabTarget;
  engine::Ref<engine::Object> referenceTransform;
  engine::Vector3 referenceAxis{0, 0, 1};
  SteerMode steerMode = SteerMode::Steer;

  void OnBuilt() override;
  void PhysicsTick() override;
  /// The value for one step's hands: (angle of the hand's figure, looking forward) per hand.
  void Apply(int count, float sum, float angleSum);
  /// The signed horizontal angle in degrees from `ref` to `look`.
  static float HorizontalAngle(const engine::Vector3& ref, const engine::Vector3& look);
};

/// A button worked by grabbing: on grab 1 (0 with inverse) or, with toggle, the opposite of the
/// value; on release, only with toggleOnRelease, 0 (1 with inverse) or, with toggle, flipped.
class SignalButton : public SignalBase, public IGrabbable {
 public:
  bool toggle = false;
  bool inverse = false;
  bool toggleOnRelease = false;

  void OnGrab() override;
  void OnRelease() override;
};

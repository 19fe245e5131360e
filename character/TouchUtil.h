#pragma once
// Two multi-touch gesture tests over the touches of one input sample (the customisation camera
// uses them). Movements are each touch's position change since the last sample.
#include <vector>

#include "engine/input/Touches.h"

struct TouchUtil {
  /// Exactly two touches moving in opposite directions (dot of their unit movements below −0.8).
  /// `distance` is the length of the difference of their movements, positive while the fingers
  /// close and negative while they spread; 0 when it is no pinch.
  static bool IsPinching(const std::vector<engine::Touch>& touches, float& distance);
  /// `numberOfFingers` touches, all moving within `dotThreshold` of the first one's direction.
  static bool AreDraggingInSameDirection(const std::vector<engine::Touch>& touches,
                                         int numberOfFingers, float dotThreshold);
  /// The same over the live input's touches.
  static bool IsPinching(float& distance);
  static bool AreDraggingInSameDirection(int numberOfFingers, float dotThreshold);
};

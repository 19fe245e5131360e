#pragma once
// A flat water surface with one flow: depth is measured along `down` from the plane through the
// object's position. The surface and the flow are fixed at the first frame, so a moving plane
// keeps its starting surface. Main thread only.
#include "character/WaterBody.h"
#include "engine/math/Vector3.h"

class WaterPlane : public WaterBody {
 public:
  /// The water's down direction in the object's space; its length is the depth unit (metres
  /// when it is a unit vector).
  engine::Vector3 down = engine::Vector3::down();
  /// Flow velocity in the object's space (m/s).
  engine::Vector3 flow;
  bool showDebug = false;

  // Computed at the first frame.
  engine::Vector3 globalFlow;
  /// dot(object position, normal).
  float D = 0;
  /// `down` turned into world space (rotation only, length kept).
  engine::Vector3 normal;

  void OnFirstFrame() override;
  /// dot(pos, normal) - D; velocity = the world flow.
  float SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) override;
};

#pragma once
// A volume inside a model part that ties nearby vertices to a bone of its own (its transform):
// a box along the world axes with one weight, or a sphere that falls off from full influence at
// the inner radius to none at the outer, measured in the volume's local space.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class SkinOverrideVolume : public engine::Component {
 public:
  float weight = 1;
  bool isBox = false;
  float innerRadius = 0.49f, outerRadius = 0.5f;
  engine::Vector3 boxScale{0.25f, 0.25f, 0.25f};
  engine::Color colour{1, 0, 0, 0.5f};

  /// The influence at a world position. The box is fixed in world space at the first query.
  /// A sphere whose radii are equal (or swapped) is a hard edge at the inner radius.
  float GetWeight(const engine::Vector3& pos);
  /// The volume's world-to-local matrix (the figure's root is not needed).
  engine::Matrix4x4 GetBindPose() const;

 private:
  bool initedBox_ = false;
  engine::Bounds boxBounds_;
};

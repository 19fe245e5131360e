/*
 * Rates how strongly a world position belongs to the volume, either as a box with a hard edge or
 * as a sphere with a linear fall-off.
 */
#include "customization/SkinOverrideVolume.h"

#include "engine/scene/Object.h"

float SkinOverrideVolume::GetWeight(const engine::Vector3& pos) {
  if (isBox) {
    if (!initedBox_) {
      boxBounds_ = engine::Bounds(GetTransform().Position(), boxScale);
      initedBox_ = true;
    }
    return boxBounds_.Contains(pos) ? weight : 0.0f;
  }
  const float d = GetTransform().InverseTransformPoint(pos).Magnitude();
  if (d <= innerRadius) return 1.0f;
  if (d >= outerRadius) return 0.0f;
  // The returns above keep the divisor positive. Radii 0.4 and 0.6 give 0.5 at distance 0.5.
  return (outerRadius - d) / (outerRadius - innerRadius);
}

engine::Matrix4x4 SkinOverrideVolume::GetBindPose() const { return GetTransform().WorldToLocalMatrix(); }

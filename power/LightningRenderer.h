#pragma once
// A procedural lightning stroke: a line of noisy points along the object's forward axis, with
// branch strokes (tendrils, themselves strokes) hung from points of the line. The stroke jumps
// to a new shape at random intervals and thins out between jumps; it can switch itself off after
// a number of jumps. Drawn by every peer for itself. Main thread only.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class LineRenderer;
}

class LightningRenderer : public engine::Component {
 public:
  int Points() const { return points_; }
  void SetPoints(int n) { points_ = n; }
  float Step() const { return step_; }
  void SetStep(float s) { step_ = s; }
  float ScaleX() const { return scaleX_; }
  void SetScaleX(float s) { scaleX_ = s; }
  float ScaleY() const { return scaleY_; }
  void SetScaleY(float s) { scaleY_ = s; }
  float ScaleZ() const { return scaleZ_; }
  void SetScaleZ(float s) { scaleZ_ = s; }
  float PerlinScale() const { return perlinScale_; }
  void SetPerlinScale(float s) { perlinScale_ = s; }
  float PerlinScroll() const { return perlinScroll_; }
  void SetPerlinScroll(float s) { perlinScroll_ = s; }
  float RandomSkipMin() const { return randomSkipMin_; }
  void SetRandomSkipMin(float s) { randomSkipMin_ = s; }
  /// 0 switches jumping and fading off.
  float RandomSkipMax() const { return randomSkipMax_; }
  void SetRandomSkipMax(float s) { randomSkipMax_ = s; }
  /// The stroke switches itself off at this jump count since it became active (0: never).
  int DisableAfterSkips() const { return disableAfterSkips_; }
  void SetDisableAfterSkips(int n) { disableAfterSkips_ = n; }
  int DisableCounter() const { return disableCounter_; }
  /// Pins the last point to the axis; each point's offset then stands alone.
  bool AnchorEndPoint() const { return anchorEndPoint_; }
  void SetAnchorEndPoint(bool on) { anchorEndPoint_ = on; }
  float PerlinY() const { return perlinY_; }
  void SetPerlinY(float y) { perlinY_ = y; }
  float SkipCount() const { return skipCount_; }
  float CurrentSkip() const { return currentSkip_; }
  engine::Vector3 TendrilAngleRange() const { return tendrilAngleRange_; }
  void SetTendrilAngleRange(const engine::Vector3& r) { tendrilAngleRange_ = r; }
  float TendrilStart() const { return tendrilStart_; }
  void SetTendrilStart(float f) { tendrilStart_ = f; }
  float TendrilEnd() const { return tendrilEnd_; }
  void SetTendrilEnd(float f) { tendrilEnd_ = f; }
  const std::vector<engine::Ref<LightningRenderer>>& Tendrils() const { return tendrils_; }
  void SetTendrils(const std::vector<engine::Ref<LightningRenderer>>& t) { tendrils_ = t; }
  const std::vector<int>& TendrilAttachPoints() const { return tendrilAttachPoints_; }
  /// Full width: the line's width multiplier at the first frame.
  float WidthMultiplier() const { return widthMultiplier_; }
  LightningRenderer* ParentLightning() const { return parentLightning_.Get(); }

  /// The stroke's width factor now, its parents' included.
  float GetAlpha() const;
  /// A new shape: a new interval, a new noise row, the tendrils re-aimed.
  void SkipAhead();
  void RandomiseTendrils(bool skipChildren);
  /// Moves every tendril (and theirs) to its attach point on this line.
  void UpdateTendrils();
  /// The point i of the current shape in the object's local space.
  engine::Vector3 LocalPoint(int i) const;

  void OnFirstFrame() override;
  void OnActivated() override;
  void FrameTick() override;

 private:
  void BuildLine();

  engine::Ref<engine::LineRenderer> line_;
  int points_ = 60;
  float step_ = 1.0f;
  float scaleX_ = 1.0f, scaleY_ = 1.0f, scaleZ_ = 1.0f;
  float perlinScale_ = 1.0f;
  float perlinScroll_ = 0.1f;
  float randomSkipMin_ = 0.01f, randomSkipMax_ = 0.1f;
  int disableAfterSkips_ = 0;
  int disableCounter_ = 0;
  bool anchorEndPoint_ = false;
  float perlinY_ = 0.0f;
  float skipCount_ = 0.0f;
  float currentSkip_ = 0.0f;
  engine::Vector3 tendrilAngleRange_{30, 30, 30};
  float tendrilStart_ = 0.5f, tendrilEnd_ = 0.9f;
  std::vector<engine::Ref<LightningRenderer>> tendrils_;
  std::vector<int> tendrilAttachPoints_;
  float widthMultiplier_ = 1.0f;
  engine::Ref<LightningRenderer> parentLightning_;
  std::vector<engine::Vector3> shape_;
};

#pragma once
// A line through points, drawn as a camera-facing ribbon with widths and colours interpolated
// from start to end ("Legacy/Lines" by default). Points are in world space, or in the object's
// local space when UseWorldSpace() is off.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer();

  int PositionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int n);
  Vector3 GetPosition(int i) const;
  /// Out-of-range indices are ignored.
  void SetPosition(int i, const Vector3& p);
  void SetPositions(std::span<const Vector3> p) { points_.assign(p.begin(), p.end()); }
  const std::vector<Vector3>& Positions() const { return points_; }

  bool UseWorldSpace() const { return worldSpace_; }
  void SetUseWorldSpace(bool w) { worldSpace_ = w; }
  bool Loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  float WidthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float w) { widthMultiplier_ = w; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(const Color& c) { endColor_ = c; }

  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;

 private:
  std::vector<Vector3> WorldPoints() const;
  std::vector<Vector3> points_;
  bool worldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 0.1f, endWidth_ = 0.1f, widthMultiplier_ = 1.0f;
  Color startColor_ = Color::white(), endColor_ = Color::white();
  Mesh ribbon_{"Line"};
};

}  // namespace engine

#pragma once
// Bendable: a rigid-looking bar (a pipe, a rail, a beam) that dents where it is hit hard enough.
// It is a rope whose bones are kinematic, so it neither sags nor swings; each bone carries a
// BendableSegment that adds up its contact impulses over a window of 20 steps, and when the sum
// passes the threshold the bar is pushed sideways around that bone with a smooth falloff along
// the bar. A push never exceeds a quarter of the radius, and a bone never strays more than
// wPos x 0.5 from its first placement (wPos: 0 at the first bone, 1 in the middle), so the bar
// cannot be bent out of shape. A body carrying a BendableTool hits harder. The dents replicate
// through the rope's state and a reset straightens the bar.
#include <vector>

#include "core/CollisionReport.h"
#include "core/IReset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "mechanisms/Rope.h"

namespace engine {
class RigidBody;
}

class Bendable : public Rope, public IReset {
 public:
  float bendMultiplier = 1e-5f;
  float treshold = 500.0f;
  bool meshDirty = true;
  /// Some bone was pushed more than 0.1 from its first placement.
  bool isBent = false;
  bool showDebugBendable = false;

  float BendMultiplier() const { return bendMultiplier; }
  void SetBendMultiplier(float v) { bendMultiplier = v; }
  float Treshold() const { return treshold; }
  void SetTreshold(float v) { treshold = v; }
  bool ShowDebugBendable() const { return showDebugBendable; }
  void SetShowDebugBendable(bool v) { showDebugBendable = v; }

  /// The rope's building, then kinematic bones each with its segment.
  void OnActivated() override;
  void CheckDirty() override;
  /// The rope's reset, then straight and unbent.
  void ResetState(int checkpoint) override;
  /// Dents the bar around bone `index` by `impulse`.
  void ReportBend(int index, const engine::Vector3& impulse);
  /// Turns the inner bones along the bar.
  void SyncRotation();
  /// Moves one bone (kinematically) by impulse x bendMultiplier x (1 - |n - 2 index| / n)^2.
  void BendBone(int index, const engine::Vector3& impulse);
  /// The falloff along the bar: 1 in the middle, 0 at the first bone.
  static float PositionWeight(int bone, int bones);

 private:
  void DebugBendable(const char* label) const;
};

class BendableSegment : public engine::Component {
 public:
  static constexpr int kWindowSteps = 20;

  engine::Ref<Bendable> bandable;
  int index = 0;
  float treshold = 100.0f;
  float clampImpact = 130.0f;
  /// Not consulted: the window is kWindowSteps long.
  int windowFrames = 20;
  float maxTotal = 0.0f;
  float maxImpactThisFrame = 0.0f;
  engine::Vector3 maxImpactVector;
  float lastImpact = 0.0f;
  float total = 0.0f;
  std::vector<float> impacts;
  engine::Vector3 point;

  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  /// One contact report; `other` is the other collider's body (none: not counted).
  void Collect(const CollisionReport& report, const engine::RigidBody* other);
  /// The window step.
  void PhysicsTick() override;
};

class BendableTool : public engine::Component {
 public:
  float forceMultiplier = 2.0f;
  float ForceMultiplier() const { return forceMultiplier; }
  void SetForceMultiplier(float v) { forceMultiplier = v; }
};

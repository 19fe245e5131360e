#pragma once
// RatchetJoint: an angular joint with a pawl, as on a catapult's windlass. While engaged its angle
// only rises, one tooth at a time: passing into a higher tooth clicks and moves the allowed window
// (start of the tooth .. two teeth higher, never past maxValue) up with it. On a joined client or
// in a replay the tooth follows the replicated angle both ways, silently. Setting `release` frees
// it; clearing it again engages at the tooth of the current angle.
#include "engine/scene/Ref.h"
#include "levelkit/AngularJoint.h"

class Sound2;

namespace FloppetAPI {

class RatchetJoint : public AngularJoint {
 public:
  engine::Ref<Sound2> sound;
  float toothDegrees = 30;
  bool release = false;
  int currentTooth = 0;
  bool oldRelease = false;
  /// Clicks so far (one per tooth gained on the host).
  int clicks = 0;

  engine::Ref<Sound2> Sound() const { return sound; }
  void SetSound(engine::Ref<Sound2> s) { sound = s; }
  float ToothDegrees() const { return toothDegrees; }
  /// A tooth of zero or less would divide by zero; the smallest tooth is a hundredth of a degree.
  void SetToothDegrees(float v) { toothDegrees = v > 0.01f ? v : 0.01f; }
  bool Release() const { return release; }
  void SetRelease(bool v) { release = v; }

  /// The tooth of angle v: FloorToInt(Clamp(v, minValue, maxValue) / toothDegrees).
  int ToothOf(float v) const;

  void UpdateLimitJoint() override;
  void ResetState(int checkpoint) override;

 protected:
  /// The click of a gained tooth.
  virtual void PlayClick();
  /// `release` changed (the window is about to go).
  virtual void OnReleaseChanged() {}

 private:
  void DropWindow();
};

/// Makes the linear limit of every configurable joint on its object and its active descendants
/// breathe between 0 and 3 units: sin(time) x 1.5 + 1.5.
class VariableLengthSpring : public engine::Component {
 public:
  static float LimitAt(double time);
  void PhysicsTick() override;
};

}  // namespace FloppetAPI

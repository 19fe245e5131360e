#pragma once
// The older conveyor: a value tween whose eased value (`power`) times `speed` drives the belt.
// Not replicated: every peer runs its own belt from its own tween, always by kinematic moves. The
// belt stands still, wraps included, while no figure is within kFreezeDistance of it. The belt
// itself is ConveyorLoop.
#include "levelkit/SignalTweens.h"
#include "mechanisms/ConveyorLoop.h"

namespace FloppetAPI {

class ConveyorBelt : public SignalTweenBase {
 public:
  using Part = ConveyorLoop::Part;
  using LinearPart = ConveyorLoop::LinearPart;
  using RadialPart = ConveyorLoop::RadialPart;

  /// The belt moves only while some figure's ragdoll is at most this far from it.
  static constexpr float kFreezeDistance = 40;

  ConveyorLoop loop;
  /// The tween's latest value; 1 until the tween reports one.
  float power = 1;

  /// Builds the belt, then runs the tween's activation (which reports its start value).
  void OnActivated() override;
  void OnValueChanged(float value) override;
  void PhysicsTick() override;
  /// The gate and the move: nothing while no figure is within kFreezeDistance.
  void AdvanceArrays(float delta);
};

}  // namespace FloppetAPI

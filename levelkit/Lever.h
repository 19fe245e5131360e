#pragma once
// The node behind every pullable lever: reads the angle of the lever's joint, maps it to -1..1
// with a dead zone around the middle (only -1, 0 or 1 when discrete) and can spring the handle to
// an end or the middle (snapping), by itself or as told by `snapTo`. The joint is the kit's
// AngularJoint (preferred) or a plain configurable joint turning about its X axis. Runs on every
// peer; a client reads the replicated pose of the handle.
#include "engine/math/Quaternion.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Ref.h"
#include "core/level/IPostReset.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

class Lever : public Node, public IPostReset {
 public:
  /// When linked, decides where the lever snaps.
  NodeInput snapTo;
  /// -1..1.
  NodeOutput output;
  /// Give the handle's body a centre-of-gravity shifter (CGShift) when it has none.
  bool centerCG = true;
  /// Degrees: full negative output, the dead zone's edges, full positive output.
  float fromAngle = 0;
  float fromDeadAngle = 0;
  float toDeadAngle = 0;
  float toAngle = 0;
  bool discrete = false;
  /// The lever joint when no angularJoint is set.
  engine::Ref<engine::ConfigurableJoint> joint;
  bool snapZero = false;
  bool snapPositive = false;
  bool snapNegative = false;
  /// Stored for scenes; nothing reads it.
  float holdZeroSpringWhenNoSnap = 0;
  /// The kit's lever joint; takes precedence over `joint`.
  engine::Ref<AngularJoint> angularJoint;
  /// The last measured angle.
  float angle = 0;
  /// `joint`'s recorded start rotation (inverted).
  engine::Quaternion invInitialLocalRotation;

  void OnBuilt() override;
  /// Measures the angle and sets the output; an unlinked lever snaps by its own position.
  void PhysicsTick() override;
  /// snapTo changed, or the reset's processing: snaps to snapTo's value (at once during a reset).
  void Process() override;
  void PostResetState(int) override {}

  /// The output for an angle (see the file comment).
  float ValueForAngle(float a) const;
  /// Springs to toAngle above 0.75, fromAngle below -0.75, the middle inside +-0.5 (each when
  /// enabled); between 0.5 and 0.75 nothing changes.
  virtual void CheckSnap(float value, bool forcePosition);

 private:
  void Snap(float target, bool forcePosition);
  bool HasJoint() const { return angularJoint || joint; }
};

}  // namespace FloppetAPI

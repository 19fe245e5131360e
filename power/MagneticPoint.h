#pragma once
// One pole of a magnet (a component below a MagneticBody). Each physics step, where the
// simulation is authoritative, it pushes or pulls the bodies of the other magnets' poles inside
// its magnet's trigger: unlike signs attract, like signs repel, with a strength that falls off
// with the squared distance to 0 at the edge of its range, within a cone about its forward axis.
// A pole of magnetism 0 pushes nothing but is still pulled by others. Main thread.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {
class MagneticBody;
}

class MagneticPoint : public engine::Component {
 public:
  // --- settings ---
  /// Signed strength: the sign is the pole.
  float Magnetism() const { return magnetism_; }
  void SetMagnetism(float m) { magnetism_ = m; }
  float Range() const { return range_; }
  void SetRange(float r) { range_ = r; }
  /// The pole's point in the component's local space.
  engine::Vector3 MagneticPointOffset() const { return magneticPointOffset_; }
  void SetMagneticPointOffset(const engine::Vector3& o) { magneticPointOffset_ = o; }
  /// Width of the cone in degrees; 360 or more acts in every direction.
  float Angle() const { return angle_; }
  void SetAngle(float a) { angle_ = a; }

  // --- run time ---
  /// Its magnet, set by the magnet's first frame.
  engine::Ref<FloppetAPI::MagneticBody> magneticBody;
  /// The pole acted on something in the last step.
  bool magnetActive = false;

  engine::Vector3 WorldPoint() const;
  /// The force this pole gives `other` at `otherPoint` (zero when out of range or cone), and
  /// whether it reaches it at all (`reached`, also at the very edge where the force is 0).
  engine::Vector3 ForceOn(const MagneticPoint& other, bool& reached) const;
  void PhysicsTick() override;

 private:
  float magnetism_ = 0, range_ = 1;
  engine::Vector3 magneticPointOffset_;
  float angle_ = 360;
  bool saidNoMagnet_ = false;
};

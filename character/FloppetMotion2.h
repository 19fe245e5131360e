#pragma once
// The figure's muscle driver: owns the three muscle groups of one figure (hands, torso, legs),
// runs them in that order from the figure's authoritative step, and offers the two torque
// operations every muscle turns a body part with: AlignLook (toward an orientation) and
// AlignToVector (one axis toward a direction). The power and hose sockets use AlignToVector
// too, to line up plugs.
#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}
class Floppet;
class Ragdoll;
class TorsoMuscles;
class LegMuscles;
class HandMuscles;
struct FloppetSegment;

class FloppetMotion2 : public engine::Component {
 public:
  FloppetMotion2();
  ~FloppetMotion2() override;

  engine::Ref<Floppet> floppet;
  engine::Ref<Ragdoll> ragdoll;
  /// Layers the hands may grab (a bit per object layer; from the figure template).
  uint32_t grabLayers = engine::kAllLayers;
  std::unique_ptr<TorsoMuscles> torso;
  std::unique_ptr<LegMuscles> legs;
  std::unique_ptr<HandMuscles> hands;

  /// The mask as the template stores it (an int; -1 is every layer).
  int GrabLayers() const { return static_cast<int>(grabLayers); }
  void SetGrabLayers(int mask) { grabLayers = static_cast<uint32_t>(mask); }

  /// Once, from Floppet::Initialize (after the ball is bound): finds the figure and its ragdoll
  /// on this object and makes the torso, leg and hand muscles. Does nothing the second time.
  void Initialize();
  /// One authoritative physics step: hands, then torso, then legs with the torso's feedback.
  /// Nothing before Initialize.
  void OnFixedUpdate();

  /// Torque (acceleration mode, so the part's inertia does not matter) turning `segment` toward
  /// `targetRotation`: the shortest rotation's axis x its angle in degrees (-180..180) x
  /// `accelerationSpring`, minus the angular velocity x `damping`.
  static void AlignLook(const FloppetSegment& segment, const engine::Quaternion& targetRotation,
                        float accelerationSpring, float damping);
  /// Continuous torque turning the body's axis `alignmentVector` (world) toward `targetVector`:
  /// the axis is first turned ahead by 0.1 s of the present spin, then the torque is the
  /// cross product's direction x the angle between them (radians) x `spring`, at most
  /// `maxTorque` long. Zero-length vectors give no torque.
  static void AlignToVector(engine::RigidBody& body, const engine::Vector3& alignmentVector,
                            const engine::Vector3& targetVector, float spring, float maxTorque);
  /// As above with maxTorque = spring.
  static void AlignToVector(engine::RigidBody& body, const engine::Vector3& alignmentVector,
                            const engine::Vector3& targetVector, float spring);
  /// As above on the segment's rigid body (nothing when it has none).
  static void AlignToVector(const FloppetSegment& part, const engine::Vector3& alignmentVector,
                            const engine::Vector3& targetVector, float spring);
};

#pragma once
// A wind column (a node on an object with a trigger collider): bodies inside are driven toward
// the wind's velocity by a quadratic drag, pulled toward the column's axis by a spring and a
// damper, faded out across the axis and along the wind, and limited in acceleration. A strong
// push pulls the body out of the figures' hands; a figure in the column steers with its walk
// direction. The input scales the wind (0 off, negative reverses it).
//
// No authority test: kinematic bodies are skipped, so the push reaches only bodies simulated on
// this peer. Each body is pushed at most once per physics step. Main thread, physics step.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class Collider;
class Object;
class RigidBody;
}  // namespace engine

namespace FloppetAPI {

class Wind2 : public Node {
 public:
  NodeInput input;

  // --- settings ---
  /// Wind velocity at strength 1, in the object's space.
  engine::Vector3 Wind() const { return wind_; }
  void SetWind(const engine::Vector3& w) { wind_ = w; }
  float CDrag() const { return cDrag_; }
  void SetCDrag(float c) { cDrag_ = c; }
  float FloppetFlyForce() const { return floppetFlyForce_; }
  void SetFloppetFlyForce(float f) { floppetFlyForce_ = f; }
  float MaxAcceleration() const { return maxAcceleration_; }
  void SetMaxAcceleration(float a) { maxAcceleration_ = a; }
  float CenteringSpring() const { return centeringSpring_; }
  void SetCenteringSpring(float s) { centeringSpring_ = s; }
  float CenteringDamper() const { return centeringDamper_; }
  void SetCenteringDamper(float d) { centeringDamper_ = d; }
  float CoreRadius() const { return coreRadius_; }
  void SetCoreRadius(float r) { coreRadius_ = r; }
  float RadialFalloff() const { return radialFalloff_; }
  void SetRadialFalloff(float r) { radialFalloff_ = r; }
  float Dist() const { return dist_; }
  void SetDist(float d) { dist_ = d; }
  float DistFalloff() const { return distFalloff_; }
  void SetDistFalloff(float d) { distFalloff_ = d; }
  /// Colliders on or below these objects never touch the trigger.
  const std::vector<engine::Ref<engine::Object>>& IgnoreParents() const { return ignoreParents_; }
  void SetIgnoreParents(const std::vector<engine::Ref<engine::Object>>& p) { ignoreParents_ = p; }

  // --- run time ---
  engine::Vector3 worldWind, normal;
  float D = 0;
  /// The input value when the node last processed.
  float storedValue = 0;
  /// Bodies pushed in this physics step.
  std::vector<engine::Ref<engine::RigidBody>> bodiesAffected;

  void OnActivated() override;
  void Process() override;
  /// Forgets the bodies pushed in the step before.
  void PhysicsTick() override;
  void OnZoneEnter(engine::Collider& other) override { Push(other); }
  void OnZoneStay(engine::Collider& other) override { Push(other); }

  /// The whole push of one collider in the trigger: the body (once per step), the force, the
  /// grab release and the figure's steering.
  void Push(engine::Collider& other);
  /// The wind force on `body` of effective mass `m` (its mass, or a figure's share), after the
  /// fades and the acceleration limit; refreshes worldWind, normal and D. Zero without wind.
  engine::Vector3 WindForce(const engine::RigidBody& body, float m);

 private:
  engine::Vector3 wind_;
  float cDrag_ = 1, floppetFlyForce_ = 100, maxAcceleration_ = 20, centeringSpring_ = 50, centeringDamper_ = 10;
  float coreRadius_ = 1, radialFalloff_ = 1, dist_ = 5, distFalloff_ = 5;
  std::vector<engine::Ref<engine::Object>> ignoreParents_;
};

/// Tells the physics engine to ignore contacts between the trigger on `self` and every collider
/// on or below the objects of `parents` (shared by the wind nodes).
void IgnoreWindParents(engine::Object& self, const std::vector<engine::Ref<engine::Object>>& parents);
/// The mass a wind node drives: a figure's mass shared over its bodies when the body's own
/// object carries the figure, else the body's mass.
float WindMass(const engine::RigidBody& body);
/// A figure on the body's own object steers with its walk direction times `flyForce`.
void WindSteerFigure(engine::RigidBody& body, float flyForce);

}  // namespace FloppetAPI

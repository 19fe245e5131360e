#pragma once
// What a figure stands on during the current physics step. The ground-checking parts (feet and
// ball) report every walkable contact of an integration with ObjectEnter; once per physics step,
// after the components' PhysicsTick and before the integration, PostFixedUpdate (the player's
// post-step work) makes that list the previous one and starts an empty list for the coming
// integration. So while PhysicsTick runs, the list holds exactly the contacts of the latest
// integration: a contact counts only while the physics keeps reporting it.
//
// Rides: standing on a boat (a floating body, FloppetHooks::findFloatingBody) or a land vehicle
// (GroundVehicle) books the horizontal distance travelled, in stretches over 5 while the ride
// lasts and the rest when the last figure has left it.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}

class GroundManager : public engine::Component {
 public:
  /// Where the ridden boat's or vehicle's stood-on object was when the ride (or its last booked
  /// stretch) began, keyed by the boat's or vehicle's component.
  struct RideStart {
    engine::Ref<engine::Component> vehicle;
    engine::Vector3 position;
  };
  enum class Ride { Ship, Vehicle };
  /// Rides are booked in stretches longer than this while they last.
  static constexpr float kRideStretch = 5.0f;

  /// Objects reported as stood on since the last PostFixedUpdate (no duplicates).
  std::vector<engine::Ref<engine::Object>> groundObjects;
  /// For each entry of groundObjects, the rigid body on it or its parents (or null).
  std::vector<engine::Ref<engine::RigidBody>> groundRigids;
  /// The list before the current one minus what was reported again since.
  std::vector<engine::Ref<engine::Object>> removedObjects;
  /// Every active manager, in activation order.
  static std::vector<engine::Ref<GroundManager>> all;
  static std::vector<RideStart> vehicleStartPositions;
  static std::vector<RideStart> shipStartPositions;

  /// The figure touched walkable ground in the latest integration.
  bool onGround() const { return !groundObjects.empty(); }
  /// Per axis, the velocity component of largest magnitude among the stood-on bodies (the first
  /// of equal ones); zero on static ground.
  engine::Vector3 groudSpeed() const;

  /// From a ground-checking sensor, for each walkable contact, any number of times per step.
  void ObjectEnter(engine::Object& groundObject);
  /// Once per physics step, after the PhysicsTick hooks and before the integration: ends the
  /// rides of what the figure no longer stands on and swaps the lists.
  void PostFixedUpdate();
  /// The figure stands on `item` or on something inside it.
  bool IsStanding(const engine::Object* item) const;
  static bool IsStandingAny(const engine::Object* item);
  /// Pushes back on the ground: force / (number of entries) at `pos` on every stood-on body, each
  /// share shortened to the body's mass / fixed step x 10.
  void DistributeForce(const engine::Vector3& force, const engine::Vector3& pos);
  /// The figure's reset: forgets what it stands on and ends the rides that nobody else is on.
  void Reset();
  /// A scene goes away: every manager forgets its ground and the rides in progress are dropped
  /// unbooked.
  static void ResetOnSceneUnload();

  void OnActivated() override;
  void OnDeactivated() override;
  /// Books the stretches of the rides in progress.
  void FrameTick() override;

 private:
  static engine::Component* FindVehicle(engine::Object& o, Ride ride);
  static std::vector<RideStart>& Starts(Ride ride);
  static void Book(Ride ride, float metres);
  static void CheckDriveEnd(engine::Object& obj, Ride ride);
  void CheckDriveUpdate(Ride ride);
};

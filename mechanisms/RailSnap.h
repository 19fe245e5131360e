#pragma once
// Keeps a vehicle (a mine cart, a trolley) on the rails: the snap, a node on the vehicle, ties the
// vehicle's body with a configurable joint to a point it moves along the rails every physics step;
// drives pull the body onto that point along its up and right axes (nothing along its forward
// axis), and the input (-1 .. 1) sets the running speed. Only where the world is authoritative:
// on a client or while a replay plays the joint is removed and the body follows its replicated
// state.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace engine {
class ConfigurableJoint;
class RigidBody;
}  // namespace engine

namespace FloppetAPI {

class Rail;

/// The tuning of snaps, shareable between them. The times are seconds from 0 to full speed and
/// back (0: at once); springs and dampers are the joint's X (up) and Y (right) drives.
class RailSnapParameters : public engine::Component {
 public:
  float maxSpeed = 3;
  float accelerationTime = 1;
  float decelerationTime = 1;
  float posSpringX = 500000;
  float posDampX = 10000;
  float posSpringY = 50000;
  float posDampY = 10000;
};

class RailSnap : public Node {
 public:
  /// Below this speed a zero command stops the vehicle at once.
  static constexpr float kStopSpeed = 0.05f;

  engine::Ref<engine::ConfigurableJoint> joint;
  NodeInput input;
  /// Speed at command 1 when the snap makes its own parameters.
  float maxSpeed = 3;
  engine::Ref<RailSnapParameters> parameters;
  engine::Ref<Rail> currentRail;
  int currentSegment = -1;
  float currentSpeed = 0;
  bool seendebugstring1 = false;
  engine::Ref<engine::RigidBody> body;
  bool showDebug = false;
  /// The point on the rails the vehicle is tied to (world).
  engine::Vector3 current;

  /// Finds the body, makes parameters when none are given (times 0, springs 100000 / 10000) and
  /// the joint.
  void OnBuilt() override;
  void CreateJoint();
  void PhysicsTick() override;
  /// The speed law of one step toward `target` (exposed for the tuning tests).
  static float StepSpeed(float speed, float target, const RailSnapParameters& p, float dt);
};

/// Switches a fork between two branch rails from `select` (< -0.5: branch A, > 0.5: branch B),
/// unless the locking vehicle stands on one of the branches, which then stays linked. Both fork
/// ends name the trunk's end; linking a branch points that trunk end at the branch.
class RailJunction : public Node {
 public:
  bool showDebug = false;
  NodeInput select;
  engine::Ref<class RailEnd> forkA;
  engine::Ref<class RailEnd> forkB;
  engine::Ref<RailSnap> junctionLock;
  engine::Ref<engine::Object> trackA;
  engine::Ref<engine::Object> trackB;

  void Process() override;
  void SyncFork();
  /// A part of the locking vehicle in the junction's volume keeps the fork on its branch.
  void OnZoneStay(engine::Collider& other) override;

 private:
  static void Link(RailEnd* fork);
};

}  // namespace FloppetAPI

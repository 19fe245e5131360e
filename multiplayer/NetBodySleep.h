#pragma once
// Damps a resting body on the authoritative side so that it comes to rest and falls asleep
// sooner: once per physics step it measures how far the body moved since the last step (a motion
// measure per unit mass) and blends the body's drags from its own values (moving, measure at or
// above `dampTo`) to the rest drags (still, at or below `dampFrom`). The thresholds scale with
// 5 / mass, so a 5 kg body gets threshold 0.005, window 0.005 .. 0.05, rest drag
// min(2 / sqrt(5), 0.5) = 0.5 and rest angular drag min(1 / sqrt(5), 0.5).
//
// A body without a usable mass (0, which the physics engine holds as 1e-7, negative, not a
// number) is left alone: its thresholds would be infinite or absurd (a 1e-7 kg body would sleep
// at any speed) and its motion measure not a number.
//
// NetBodySleepOverride, on the body's object or a parent, replaces the five tuning values.
// Main thread only; the replicated body (or a rope bone) that owns it calls HandleSleep.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}

namespace Multiplayer {

class NetBodySleepOverride : public engine::Component {
 public:
  float freezeDrag = 0.5f;
  float freezeDragAngular = 0.5f;
  float sleepTreshold = 0.005f;
  float dampFrom = 0.005f;
  float dampTo = 0.05f;
};

class NetBodySleep {
 public:
  /// Masses at or below this are no mass at all.
  static constexpr float kMinMass = 1e-6f;

  engine::Ref<engine::RigidBody> body;
  engine::Quaternion freezeRot{0, 0, 0, 0};
  engine::Vector3 freezePos;
  float freezeDrag = 1.0f;
  float freezeDragAngular = 0.5f;
  float sleepTreshold = 0.005f;
  float dampFrom = 0.005f;
  float dampTo = 0.05f;
  float maxDrag = 0.5f;
  float maxAngularDrag = 0.5f;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  float mass = 0.0f;
  float energyOverMass = 0.0f;
  engine::Vector3 inertia;
  engine::Quaternion inertiaRotation;
  /// False for a body without a usable mass: HandleSleep leaves it alone.
  bool usable = false;

  /// Sets up the thresholds and rest drags from the body's mass and drags and sets its sleep
  /// threshold.
  explicit NetBodySleep(engine::RigidBody& body);
  /// Once per physics step: nothing on a client, for a sleeping body or one without a usable
  /// mass; otherwise the drags blended by the motion since the last call.
  void HandleSleep();
};

}  // namespace Multiplayer

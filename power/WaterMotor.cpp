/*
 * Each physics step reads the throttle and the water state once and uses them in turn to start or
 * stop the sound, push the body, and set the sound's medium and pitch. OnBuilt fills in the hull
 * and body references this relies on when none were set. The water state picks the sound but does
 * not weaken the push.
 */
#include "power/WaterMotor.h"

#include <cmath>

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "character/SafeForces.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "levelkit/SignalBase.h"
#include "power/FloatingMesh.h"

namespace FloppetAPI {

void WaterMotor::OnBuilt() {
  Node::OnBuilt();
  if (!floatingmesh_) floatingmesh_ = GetObject().GetComponentInParent<FloatingMesh>(true);
  if (!rigidbody_) rigidbody_ = GetObject().GetComponentInParent<engine::RigidBody>(true);
}

float WaterMotor::Throttle() const {
  if (const SignalBase* s = triggerSignal_.Get()) return s->value;
  return input.value;
}

bool WaterMotor::InWater() const {
  const FloatingMesh* hull = floatingmesh_.Get();
  if (!hull) {
    // Nothing can tell this motor where the water is: it runs as a motor in the water would.
    if (!saidNoHull_) engine::Log::Warning("WaterMotor has no FloatingMesh; counted as in water", GetObject().Name());
    saidNoHull_ = true;
    return true;
  }
  // A hull without a sensor, or whose sensor has no water body, counts as out of the water, unlike
  // a missing hull.
  return hull->sensor && hull->sensor->waterBody;
}

// With force 100, linear 10 and square 1, speed 5 at throttle -0.5 gives (100 + 50 + 25) * -0.5 =
// -87.5, a push backwards.
float WaterMotor::Thrust(float speed, float a) const {
  return (force_ + speed * forceLinear_ + speed * speed * forceSquare_) * a;
}

void WaterMotor::PhysicsTick() {
  const float a = Throttle();
  const bool inWater = InWater();
  Sound2* motor = motorSound_.Get();
  ServoSound* servo = servoSound_.Get();
  const char16_t choice = inWater ? u'A' : u'B';
  if (motor) {
    // motorSoundActive remembers the last state, so Play and Stop run once per change between zero
    // and non-zero throttle.
    if (a != 0 && !motorSoundActive) {
      motorSoundActive = true;
      motor->Play(false);
      motor->Switch(choice, true);
    } else if (a == 0 && motorSoundActive) {
      motorSoundActive = false;
      motor->Stop();
    }
  } else if (servo) {
    if (a != 0 && !servo->isPlaying) {
      servo->Play(0);
      servo->secondMedium = !inWater && !servo->loopClips2.empty();
    } else if (a == 0 && servo->isPlaying) {
      servo->Stop();
    }
  }

  engine::RigidBody* body = rigidbody_.Get();
  if (!body) {
    if (!saidNoBody_) engine::Log::Error("WaterMotor has no rigid body to push", GetObject().Name());
    saidNoBody_ = true;
  } else if (a != 0) {
    const engine::Object* point = forcePoint_.Get();
    const engine::Transform& at = point ? point->GetTransform() : GetTransform();
    // The speed is the length of the velocity, so drifting sideways or backwards counts as much as
    // moving ahead.
    const engine::Vector3 thrust = at.Forward() * Thrust(body->Velocity().Magnitude(), a);
    SafeForces::SafeAddForceAtPosition(*body, thrust, at.Position());
  }

  const float pitch = engine::Mathf::Lerp(pitchLow_, pitchHigh_, std::fabs(a));
  if (motor) {
    motor->Switch(choice, true);
    motor->SetPitch(pitch);
  } else if (servo) {
    const bool second = !inWater && !servo->loopClips2.empty();
    if (second != servo->secondMedium) {
      servo->secondMedium = second;
      // At throttle 0 the servo was stopped above, so the flag changes without a crossfade.
      if (a != 0) servo->CrossfadeLoop();
    }
    servo->SetPitch(pitch);
  }
}

void WaterMotor::ResetState(int) {
  if (ServoSound* servo = servoSound_.Get(); servo && servo->isPlaying) servo->Stop();
}

}  // namespace FloppetAPI

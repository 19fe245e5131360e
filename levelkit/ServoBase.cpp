/*
 * Drives a joint towards a commanded position or at a commanded speed, and replicates the result.
 * Each physics step PhysicsTick copies the settings into a ServoLaw, whose Step advances the
 * motion and tells whether the motor is running, then hands the new position to SetStatic or
 * SetJoint. Clients and replays skip that and take position, motor and velocity from the stream
 * through Apply.
 */
#include "levelkit/ServoBase.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/NetSignal.h"
#include "levelkit/NodeClock.h"
#include "levelkit/PositiveSetting.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::MoveTowards;
using engine::Mathf::Sign;

float ServoLaw::Goal(float input, bool signedInput, float minValue, float maxValue) {
  // A signed input is first moved from -1..1 to 0..1: with a range of 0 to 10, signed 0 and
  // unsigned 0.5 both give 5.
  return engine::Mathf::Lerp(minValue, maxValue, signedInput ? (input + 1) * 0.5f : input);
}

float ServoLaw::Step(State s) const {
  s.disableMotorTime -= dt;
  const float p0 = s.position;
  const float d0 = s.direction;
  // Turning back restarts the delay. It silences only the motor result; the position keeps moving
  // meanwhile.
  auto reverseDelayCheck = [&] {
    s.direction = Sign(s.position - p0);
    if (d0 * s.direction < 0) s.disableMotorTime = reverseDelay;
  };
  if (mode == ServoMode::Speed || mode == ServoMode::SpeedIgnoreLimit) {
    // Drops the old speed at once, so the servo accelerates from rest: at speed 3 with input -1,
    // acceleration 10 and dt 0.02, the new speed is -0.2.
    if (s.speed * input < 0) s.speed = 0;  // the command reversed
    s.speed = MoveTowards(s.speed, input * maxSpeed, maxAcceleration * dt);
    s.position += s.speed * k * dt;
    reverseDelayCheck();
    if (mode == ServoMode::Speed) {
      const float c = endCommand;
      // The end is remembered until the command reverses, so the motor stays off while the servo
      // is still being driven against it.
      if ((s.reachedEnd == -1 && c > 0) || (s.reachedEnd == 1 && c < 0)) s.reachedEnd = 0;
      else if (s.position < minValue + tensionDist && c < 0) s.reachedEnd = -1;
      else if (s.position > maxValue - tensionDist && c > 0) s.reachedEnd = 1;
    }
    return powered && s.disableMotorTime <= 0 && s.reachedEnd == 0 && input != 0 ? 1.0f : 0.0f;
  }
  s.speed = MoveTowards(s.speed, Sign(goal - p0) * maxSpeed, maxAcceleration * dt);
  s.position += s.speed * k * dt;
  // Tests for crossing the goal within this step: from 4.95 to 5.05 with a goal of 5 lands on 5
  // and does not swing around it.
  if ((s.speed < 0 && p0 >= goal && s.position < goal) || (s.speed > 0 && p0 <= goal && s.position > goal)) {
    s.position = goal;
    if (zeroSpeedAtGoal) s.speed = 0;
  }
  reverseDelayCheck();
  return powered && s.disableMotorTime <= 0 && std::fabs(p0 - goal) >= tensionDist ? 1.0f : 0.0f;
}

// A servo whose power input is never driven therefore runs at full power.
ServoBase::ServoBase() { power.initialValue = power.value = 1; }

void ServoBase::SetMaxSpeed(float v) {
  if (PositiveSetting(v, "servo", "maxSpeed", "the servo divides by it", *this)) maxSpeed = v;
}

void ServoBase::SetTensionDist(float v) {
  if (PositiveSetting(v, "servo", "tensionDist", "the servo divides by it", *this)) tensionDist = v;
}

// Covers at least one step at full speed, 10 x 0.02 = 0.2, because PhysicsTick lets the target
// lead the real position by no more than tensionDist.
void ServoBase::OnBuilt() { tensionDist = std::fmax(tensionDist, maxSpeed * NodeClock::StepTime()); }

void ServoBase::Process() {
  // Acts only when transitions are skipped: the servo is put straight at its position with no
  // travel. Otherwise PhysicsTick follows the input.
  if (!SignalManager::skipTransitions) return;
  speed = 0;
  position = mode == ServoMode::Position ? ServoLaw::Goal(input.value, signedInput, minValue, maxValue) : initialValue;
  if (isKinematic) SetStatic(position);
  else SetJoint(position, maxForce / tensionDist, maxForce / maxSpeed);
}

void ServoBase::PhysicsTick() {
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  ServoLaw law;
  law.mode = mode;
  law.input = input.value;
  law.k = power.value;
  law.goal = ServoLaw::Goal(input.value, signedInput, minValue, maxValue);
  law.minValue = minValue;
  law.maxValue = maxValue;
  law.maxSpeed = maxSpeed;
  law.maxAcceleration = maxAcceleration;
  law.tensionDist = tensionDist;
  law.reverseDelay = reverseDelay;
  law.dt = NodeClock::StepTime();
  law.endCommand = input.value;
  law.powered = power.value > 0;
  const float p0 = position;
  motor.SetValue(law.Step({speed, position, reachedEnd, disableMotorTime, direction}));
  if (position == p0) {
    velocity.SetValue(0);
    return;
  }
  // A fraction of full speed: 0.1 moved in 0.02 s is 5, or 0.5 with maxSpeed 10.
  velocity.SetValue(Clamp01(std::fabs(position - p0) / law.dt / maxSpeed));
  if (isKinematic) {
    if (mode != ServoMode::SpeedIgnoreLimit) position = Clamp(position, minValue, maxValue);
    SetStatic(position);
    return;
  }
  actualPosition = GetActualPosition();
  // Keeps the target from running away from a blocked body: stuck at 2 with tensionDist 0.2, it
  // stops at 2.2.
  position = Clamp(position, actualPosition - tensionDist, actualPosition + tensionDist);
  SetJoint(position, maxForce / tensionDist * power.value, maxForce / maxSpeed * power.value);
}

// --- replication ---

void ServoBase::CollectState(Multiplayer::NetStream& stream) {
  // Sends the position really reached, not the target. Position, motor, velocity is the stream
  // order, and every function below must keep it.
  encoder.CollectState(stream, engine::Mathf::InverseLerp(minValue, maxValue, GetActualPosition()));
  NetSignal::encoder.CollectState(stream, motor.value);
  NetSignal::encoder.CollectState(stream, velocity.value);
}

void ServoBase::Apply(float fraction, float m, float v) {
  speed = 0;
  position = engine::Mathf::Lerp(minValue, maxValue, fraction);
  SetStatic(position);
  motor.SetValue(m);
  velocity.SetValue(v);
}

void ServoBase::ApplyState(Multiplayer::NetStream& state) {
  const float f = encoder.ApplyState(state);
  const float m = NetSignal::encoder.ApplyState(state);
  const float v = NetSignal::encoder.ApplyState(state);
  Apply(f, m, v);
}

void ServoBase::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  const float f = encoder.ApplyLerpedState(state0, state1, mix);
  const float m = NetSignal::encoder.ApplyLerpedState(state0, state1, mix);
  const float v = NetSignal::encoder.ApplyLerpedState(state0, state1, mix);
  Apply(f, m, v);
}

void ServoBase::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) {
  encoder.CalculateDelta(state0, state1, delta);
  NetSignal::encoder.CalculateDelta(state0, state1, delta);
  NetSignal::encoder.CalculateDelta(state0, state1, delta);
}

void ServoBase::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  encoder.AddDelta(state0, &delta, result);
  NetSignal::encoder.AddDelta(state0, &delta, result);
  NetSignal::encoder.AddDelta(state0, &delta, result);
}

int ServoBase::CalculateMaxDeltaSizeInBits() {
  // One position field and two signals, matching what CalculateDelta writes; a field added there
  // must be counted here.
  return encoder.CalculateMaxDeltaSizeInBits() + 2 * NetSignal::encoder.CalculateMaxDeltaSizeInBits();
}

}  // namespace FloppetAPI

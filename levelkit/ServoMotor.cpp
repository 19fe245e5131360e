/*
 * Drives a kit joint from an input signal and a power signal. Each simulated physics step turns
 * the power into a factor, copies the joint's settings into a ServoLaw, lets that advance the
 * running state kept here, and hands the new position to the joint as a drive target or as a
 * direct value. During a level reset Process places the joint at once instead. The motor and
 * velocity outputs are the replicated state, and each replication method handles them in that same
 * order.
 */
#include "levelkit/ServoMotor.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/NetSignal.h"
#include "levelkit/NodeClock.h"
#include "levelkit/PositiveSetting.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

using engine::Mathf::Clamp;

// Both the reset value and the current value are 0, so the servo stays unpowered until something
// feeds its power input.
ServoMotor::ServoMotor() { power.initialValue = power.value = 0; }

void ServoMotor::Debug(const char* text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

JointBase* ServoMotor::Joint() const {
  JointBase* j = joint.Get();
  if (!j) Debug(" There is nothing set within the joint var ");
  return j;
}

void ServoMotor::SetNeededVoltage(float v) {
  if (PositiveSetting(v, "servo", "neededVoltage", "the power factor divides by it", *this)) neededVoltage = v;
}

float ServoMotor::PowerFactor(float powerValue) const {
  const float k = powerValue / neededVoltage;
  return std::fabs(k) < 0.9f ? 0.0f : k;
}

void ServoMotor::OnBuilt() {
  if (!joint) joint.Reset(GetObject().GetComponent<JointBase>());
  if (JointBase* j = Joint()) {
    j->EnsureInitialized();
    // Captured once, because PhysicsTick may overwrite the joint's own maxForce with 0 and needs
    // this copy to restore it.
    maxForce = j->maxForce;
  }
}

void ServoMotor::Process() {
  if (!SignalManager::skipTransitions) return;
  JointBase* j = Joint();
  if (!j) return;
  speed = 0;
  // In the speed modes the input is a speed and names no place, so the joint's initialValue is
  // used. In Position mode a range of 0..90 with a signed input of 0 gives 45.
  position = mode == ServoMode::Position ? ServoLaw::Goal(input.value, signedInput, j->minValue, j->maxValue) : j->initialValue;
  if (!j->isKinematic()) SetJoint(position);
  SetPosition(position);
}

void ServoMotor::PhysicsTick() {
  if (networked_ && (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient)) return;
  const float k = PowerFactor(power.value);
  JointBase* j = Joint();
  if (j && unpoweredWithoutVoltage) j->maxForce = k > 0 ? maxForce : 0;
  const float dt = NodeClock::StepTime();
  if (!j) {
    // Nothing to move: only the reversal timer runs down; the outputs stay as they were.
    disableMotorTime -= dt;
    oldpower = k;
    return;
  }
  {
    ServoLaw law;
    law.mode = mode;
    law.input = input.value;
    law.k = k;
    law.goal = ServoLaw::Goal(input.value, signedInput, j->minValue, j->maxValue);
    law.minValue = j->minValue;
    law.maxValue = j->maxValue;
    law.maxSpeed = j->maxSpeed;
    law.maxAcceleration = j->maxAcceleration;
    law.tensionDist = j->tensionDist;
    law.reverseDelay = reverseDelay;
    law.dt = dt;
    law.zeroSpeedAtGoal = true;
    // The factor's sign counts here: input 1 with a factor of -1 is a command toward the minimum.
    // Position mode needs a positive factor, while the speed modes run on either sign.
    law.endCommand = k * input.value;
    law.powered = mode == ServoMode::Position ? k > 0 : k != 0;
    const float p0 = position;
    motor.SetValue(law.Step({speed, position, reachedEnd, disableMotorTime, direction}));
    // A changed power factor takes the other branch even when the position stood still, so the
    // joint is written again after a power change.
    if (position == p0 && k == oldpower) {
      velocity.SetValue(0);
    } else {
      // Speed of the commanded position, taken before the clamps below. With maxSpeed 2 and a step
      // of 0.02, a move of 0.01 gives 0.25 and a move of 0.04 gives 1.
      velocity.SetValue(engine::Mathf::Clamp01(std::fabs(position - p0) / dt / j->maxSpeed));
      if (j->isKinematic() || !j->useSpring) {
        if (mode != ServoMode::SpeedIgnoreLimit) position = Clamp(position, j->minValue, j->maxValue);
        SetPosition(position);
      } else {
        actualPosition = j->GetValue();
        // Keeps the command from running away from a blocked body: one stuck at 10 with
        // tensionDist 0.1 holds the command within 9.9..10.1, so it can reverse without first
        // unwinding a long lead.
        position = Clamp(position, actualPosition - j->tensionDist, actualPosition + j->tensionDist);
        SetJoint(position);
      }
    }
  }
  oldpower = k;
}

float ServoMotor::GetActualPosition() {
  JointBase* j = Joint();
  return j ? j->GetValue() : 0.0f;
}

void ServoMotor::SetPosition(float angle) {
  Debug(" Set Position ");
  position = angle;
  JointBase* j = Joint();
  if (j && j->GetValue() != angle) j->SetValue(angle);
}

void ServoMotor::SetJoint(float pos) {
  Debug(" Set Joint ");
  JointBase* j = Joint();
  if (!j || j->GetTarget() == pos) return;
  Debug(" Setting the Target ");
  j->SetTarget(pos);
}

void ServoMotor::ResetMotorState() {
  Debug(" Resetting the state of reached end ");
  reachedEnd = 0;
}

// --- replication ---

void ServoMotor::StartNetwork(Multiplayer::NetIdentity& id) {
  Debug(" Start Network ");
  identity.Reset(&id);
  networked_ = true;
}

void ServoMotor::CollectState(Multiplayer::NetStream& stream) {
  NetSignal::encoder.CollectState(stream, motor.value);
  NetSignal::encoder.CollectState(stream, velocity.value);
}

void ServoMotor::ApplyState(Multiplayer::NetStream& state) {
  Debug(" Apply State ");
  const float m = NetSignal::encoder.ApplyState(state);
  const float v = NetSignal::encoder.ApplyState(state);
  // The speed is not replicated; clearing it makes a later simulated step start from rest.
  speed = 0;
  motor.SetValue(m);
  velocity.SetValue(v);
}

void ServoMotor::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  Debug(" Apply Lerped State ");
  const float m = NetSignal::encoder.ApplyLerpedState(state0, state1, mix);
  const float v = NetSignal::encoder.ApplyLerpedState(state0, state1, mix);
  speed = 0;
  motor.SetValue(m);
  velocity.SetValue(v);
}

void ServoMotor::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) {
  Debug(" Calc Delta ");
  // One call per output, motor first. The encoder reads the streams in sequence, so the number and
  // order of calls must match CollectState and AddDelta.
  NetSignal::encoder.CalculateDelta(state0, state1, delta);
  NetSignal::encoder.CalculateDelta(state0, state1, delta);
}

void ServoMotor::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  Debug(" Add Delta ");
  NetSignal::encoder.AddDelta(state0, &delta, result);
  NetSignal::encoder.AddDelta(state0, &delta, result);
}

int ServoMotor::CalculateMaxDeltaSizeInBits() {
  Debug(" Mx Delta ");
  return 2 * NetSignal::encoder.CalculateMaxDeltaSizeInBits();
}

}  // namespace FloppetAPI

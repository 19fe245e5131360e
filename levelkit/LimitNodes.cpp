/*
 * Compares a local angle or coordinate with a target every frame and signals a match, and also
 * reports the last reset checkpoint and the state of the cheat switches. Both limit nodes prepare
 * their target in OnFirstFrame, let Process switch checking on, and do the comparison in
 * FrameTick. The cheat switches share one static list, which their constructors and destructors
 * keep up to date.
 */
#include "levelkit/LimitNodes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace FloppetAPI {

namespace {

float Axis(const engine::Vector3& v, bool x, bool y, bool z) {
  // The last set one of x, y, z wins.
  float r = 0;
  if (x) r = v.x;
  if (y) r = v.y;
  if (z) r = v.z;
  return r;
}

}  // namespace

// --- rotation limit ---

void SignalHitRotLimit::Debug(const std::string& text) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + text);
}

float SignalHitRotLimit::ReadAngle() {
  float a = std::fmod(Axis(GetTransform().LocalEulerAngles(), xRotation, yRotation, zRotation), 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (a < 0) a += 360.0f;
  currentRotation = a;
  return a;
}

void SignalHitRotLimit::OnFirstFrame() {
  ReadAngle();
  Debug(" Initial current Rotation = " + std::to_string(currentRotation));
  Debug(" Initial Target Rotation = " + std::to_string(rotationTarget));
  // The step must be saved before rotationTarget is overwritten. Starting at 30 with a step of 90,
  // the first target is 120.
  repeatedRotationTarget = rotationTarget;
  if (repeatedCheck) {
    rotationTarget = currentRotation + repeatedRotationTarget;
    Debug(" Change Rotation A ");
  }
}

void SignalHitRotLimit::Process() { checkSettings = beginChecking.value > 0.5f || alwaysCheck; }

void SignalHitRotLimit::FrameTick() {
  if (!checkSettings && !alwaysCheck) return;
  ReadAngle();
  Debug(" Current Rotation = " + std::to_string(currentRotation));
  Debug(" Current Rotation Target = " + std::to_string(rotationTarget));
  if (repeatedCheck) currentTarget = std::fabs(currentRotation - rotationTarget);
  if (rotationTarget - degreeOfAccuracy <= currentRotation && currentRotation <= rotationTarget + degreeOfAccuracy) {
    Debug(" Sending the signal now ");
    Fire();
    // The next target counts from the angle actually read, not from the old target: a hit at 119
    // with a step of 90 gives 209.
    if (repeatedCheck) rotationTarget = currentRotation + repeatedRotationTarget;
    // For example, 300 plus a step of 90 gives 390, which becomes 30.
    if (rotationTarget > 360.0f) rotationTarget -= 360.0f;
  }
}

void SignalHitRotLimit::Fire() {
  Debug(" Limit Reached ");
  limitReached.SetValue(1);
  waiting = true;
  StartRoutine(Pulse());
}

engine::Routine SignalHitRotLimit::Pulse() {
  co_await engine::Seconds(0.1);
  limitReached.SetValue(0);
  waiting = false;
  Debug(" Just changed the value back ");
}

// --- position limit ---

float SignalHitTransLimit::RoundHundredths(float x) {
  // 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
  const float scaled = x * 100.0f;
  return std::nearbyint(scaled) / 100.0f;  // the default rounding mode: halves to even
}

float SignalHitTransLimit::ReadPosition() {
  currentPosition = RoundHundredths(Axis(GetTransform().LocalPosition(), xPosition, yPosition, zPosition));
  return currentPosition;
}

void SignalHitTransLimit::OnFirstFrame() {
  ReadPosition();
  // targetPosition changes here from an offset to an absolute coordinate, so this must run only
  // once per node: a start of 1.5 and an offset of 2 give 3.5.
  targetPosition = RoundHundredths(currentPosition + targetPosition);
  if (showDebug) {
    engine::Log::Info(GetObject().Name() + " current position = " + std::to_string(currentPosition));
    engine::Log::Info(GetObject().Name() + " Target Position = " + std::to_string(targetPosition));
  }
}

void SignalHitTransLimit::Process() {
  // Checking latches on; a lower input later does not stop it.
  if (beginChecking.value > 0.5f) checkSettings = true;
}

void SignalHitTransLimit::FrameTick() {
  if (!checkSettings) return;
  ReadPosition();
  if (showDebug) engine::Log::Info(GetObject().Name() + " Position " + std::to_string(currentPosition));
  // Exact float comparison works because both sides went through RoundHundredths, so equal
  // hundredths give identical floats.
  if (currentPosition == targetPosition) {
    limitReached.SetValue(1);
    if (showDebug) engine::Log::Info(GetObject().Name() + " Limit Reached ");
    // The output then stays at 1, since later frames return before reaching the else branch.
    if (onceOnly) checkSettings = false;
  } else {
    limitReached.SetValue(0);
  }
}

// --- checkpoint ---

void SignalCheckpoint::FrameTick() { lastCheckpoint.SetValue(float(lastCheckpointInternal)); }

// --- cheat ---

std::vector<SignalCheat*>& SignalCheat::Loaded() {
  // Built on first use, so the list exists before the first switch registers, whatever the order
  // of static initialisation.
  static std::vector<SignalCheat*> loaded;
  return loaded;
}

SignalCheat::SignalCheat() { Loaded().push_back(this); }

SignalCheat::~SignalCheat() {
  auto& l = Loaded();
  // The list holds plain, non-owning pointers, so a destroyed switch must leave it or
  // AnyCheatsEnabled would follow a dangling one.
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

std::string SignalCheat::Title() const { return "Cheat: " + cheatName + (enableCheat ? " (On)" : " (Off)"); }

bool SignalCheat::AnyCheatsEnabled() {
  for (SignalCheat* c : Loaded()) {
    // Switches register on construction, so one may be listed without an object; the log below
    // needs the object's name and path.
    if (!c->enableCheat || !c->HasObject()) continue;
    engine::Log::Info("Cheat " + c->GetObject().Name() + " enabled.", c->GetObject().Path());
    return true;
  }
  return false;
}

}  // namespace FloppetAPI

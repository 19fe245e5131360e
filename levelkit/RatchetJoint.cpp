/*
 * Drives a ratcheting angular joint by replacing a temporary limit joint whenever the tooth
 * changes. UpdateLimitJoint first handles a change of release, then either defers to AngularJoint
 * or compares the current tooth with the stored one and rebuilds a missing window. A separate
 * component varies linear limits with engine time.
 */
#include "levelkit/RatchetJoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/Sound2.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

// With 30-degree teeth and a range of 0 to 180, an angle of 65 is tooth 2. Floor rounds negative
// angles down, so -10 is tooth -1 where minValue allows it.
int RatchetJoint::ToothOf(float v) const {
  return static_cast<int>(std::floor(engine::Mathf::Clamp(v, minValue, maxValue) / toothDegrees));
}

void RatchetJoint::DropWindow() {
  // Destroyed at the end of the step; until then it still counts, so the next window comes later.
  if (engine::ConfigurableJoint* w = limitJoint.Get()) engine::Engine::Instance().Destroy(*w);
}

void RatchetJoint::UpdateLimitJoint() {
  if (!jointCreated()) return;
  if (release != oldRelease) {
    oldRelease = release;
    OnReleaseChanged();
    DropWindow();
    // Takes the tooth reached while free as the starting point, so engaging again does not click
    // for it.
    if (!release) currentTooth = ToothOf(GetValue());
  }
  if (release) {
    AngularJoint::UpdateLimitJoint();
    return;
  }
  const float v = GetValue();
  const int t = ToothOf(v);
  if (currentTooth < t) {
    currentTooth = t;
    ++clicks;
    PlayClick();
    DropWindow();
  } else if ((Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) && t != currentTooth) {
    currentTooth = t;
    DropWindow();
  }
  if (!limitJoint.Get()) {
    // The window's ends are passed relative to the current angle. At 65 degrees with 30-degree
    // teeth and maxValue 180, start is 60 and the limits are -5 and 55.
    const float start = static_cast<float>(t) * toothDegrees;
    limitJoint.Reset(&CreateLimitJoint(start - v, std::min(maxValue, start + 2 * toothDegrees) - v));
  }
  limitUpdateValue = v;
}

void RatchetJoint::PlayClick() {
  if (Sound2* s = sound.Get()) s->PlayOneShot(1, 1, 0);
}

void RatchetJoint::ResetState(int checkpoint) {
  AngularJoint::ResetState(checkpoint);
  currentTooth = 0;
  // Both flags are cleared together, so the next update sees no change and does not call
  // OnReleaseChanged.
  release = false;
  oldRelease = false;
}

float VariableLengthSpring::LimitAt(double time) { return static_cast<float>(std::sin(time) * 1.5 + 1.5); }

void VariableLengthSpring::PhysicsTick() {
  // Built afresh, so the limit's other fields are written to each joint with their defaults too.
  engine::SoftJointLimit limit;
  limit.limit = LimitAt(engine::Engine::Instance().Time());
  std::vector<engine::ConfigurableJoint*> joints;
  // Searched every step, so joints added or activated later are included.
  GetObject().GetComponentsInChildren(joints, false);
  for (engine::ConfigurableJoint* j : joints) j->SetLinearLimit(limit);
}

}  // namespace FloppetAPI

/*
 * Turns graph inputs into actions on the level: pulses, clips, motor settings, teleports, pushes
 * and the release of doors. Process mostly notes a request or starts a routine, while the frame
 * and physics ticks do work that must wait for its moment or spread over steps. Flags kept in the
 * nodes link these calls, so their order matters. What a mechanism must return to is recorded in
 * OnFirstFrame, before anything has moved it.
 */
#include "levelkit/ScriptNodes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Sound2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace FloppetAPI {

// --- pulse ---

void SignalScriptNode1::SendSignal(float signalValue) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Sending signal now");
  sendSignal.SetValue(signalValue);
  // Each call starts its own reset, and none cancels an earlier one. With delayTimer 0.1, pulses
  // sent at 0 and 0.06 s are followed by zeros at 0.1 and 0.16 s, so the second value lasts 0.04
  // s.
  if (useDelayTime) StartRoutine(ResetLater());
}

engine::Routine SignalScriptNode1::ResetLater() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Resetting the value in a bit ");
  co_await engine::SecondsUnscaled(delayTimer);
  sendSignal.SetValue(0);
}

// --- clip list ---

void SignalScriptPlayaRandomSound1::OnFirstFrame() {
  // The count is taken once. PlayNext checks it together with the live size, so clips appended
  // later are not reached and removed ones are not read.
  arrayEnd = int(audioClips.size());
  if (arrayEnd == 0) {
    if (showDebug) engine::Log::Info(GetObject().Name() + "There is nothing in the array - enabled off ");
    SetEnabled(false);
    return;
  }
  if (showDebug)
    engine::Log::Info(GetObject().Name() + " There is something in the array " + std::to_string(arrayEnd) + " Entries ");
}

void SignalScriptPlayaRandomSound1::Process() {
  // Only latches the request; FrameTick starts the clip. beginChecking stays set until the clip
  // has ended or could not be played, which is how requests made meanwhile are dropped.
  if (beginPlaying.value > 0.5f && !beginChecking) {
    beginChecking = true;
    if (showDebug) engine::Log::Info(GetObject().Name() + "  Want to play a sound now ");
  }
}

void SignalScriptPlayaRandomSound1::FrameTick() {
  if (beginChecking && (!isPlaying || alwaysPlay)) PlayNext();
}

void SignalScriptPlayaRandomSound1::PlayNext() {
  if (isPlaying) return;
  // Wrapping on reaching the end also takes a position set past it (or a list that shrank)
  // back to the first clip rather than reading past the list.
  currentClip += 1;
  // The step forward comes before the choice, so three clips play as 1, 2, 0, 1. A single clip
  // gives 1 >= 1 and wraps to 0 each time.
  if (currentClip >= arrayEnd || currentClip >= int(audioClips.size()) || currentClip < 0) currentClip = 0;
  clipArrayEntry = currentClip;
  currentAudioClip = currentClip < int(audioClips.size()) ? audioClips[currentClip] : nullptr;
  float volume = setVolume.value;
  // 0 stands for no volume given, so this input cannot be used to silence a clip.
  if (volume == 0) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Restting the volume ");
    volume = 1;
  }
  engine::AudioSource* source = GetObject().GetComponent<engine::AudioSource>();
  // The position has already moved on, so the next request tries the following entry instead of
  // sticking on this one.
  if (!currentAudioClip || !source) {
    beginChecking = false;
    return;
  }
  source->SetClip(currentAudioClip);
  source->SetVolume(volume);
  source->Play();
  // Must be stored before the routine starts, since EndAfterClip takes its waiting time from this
  // field.
  currentAudioClipDuration = currentAudioClip->Length();
  isPlaying = true;
  soundPlaying.SetValue(1.0f);
  StartRoutine(EndAfterClip());
}

engine::Routine SignalScriptPlayaRandomSound1::EndAfterClip() {
  co_await engine::SecondsUnscaled(currentAudioClipDuration);
  soundPlaying.SetValue(0.0f);
  isPlaying = false;
  beginChecking = false;
}

// --- hinge motor ---

void SignalScriptSetAngularVelocity1::Process() {
  incomingSignal = input.value * targetVelocityMultipier;
  engine::HingeJoint* j = joint.Get();
  if (!j) return;
  // This is a copy: changes reach the joint only through SetMotor below. Starting from the current
  // motor is what preserves the last target when the input is 0.
  engine::JointMotor m = j->Motor();
  m.force = maxForce;
  // An input of -0.5 with a multiplier of 40 gives a target of -20; the sign alone picks the
  // direction.
  if (incomingSignal > 0 || incomingSignal < 0) {
    m.targetVelocity = incomingSignal;
    if (showDebug) {
      engine::Log::Info(GetObject().Name() + (incomingSignal > 0 ? " Positive Direction " : " Negative Direction "));
      engine::Log::Info(GetObject().Name() + " incomingSignal = " + std::to_string(incomingSignal));
    }
  }
  j->SetMotor(m);
}

// --- teleport ---

namespace {

void PoseOf(engine::Object& o, engine::Vector3& p, engine::Quaternion& r) {
  // An object with a physics body is read from the body, any other from its transform.
  if (auto* b = o.GetComponent<engine::RigidBody>()) {
    p = b->Position();
    r = b->Rotation();
  } else {
    p = o.GetTransform().Position();
    r = o.GetTransform().Rotation();
  }
}

void PlaceBody(engine::RigidBody& b, const engine::Vector3& p, const engine::Quaternion& r) {
  b.MovePosition(p);
  b.MoveRotation(r);
}

}  // namespace

void SignalTeleport::OnFirstFrame() {
  engine::Object* o = objectToTeleport.Get();
  if (!o) return;
  body.Reset(o->GetComponent<engine::RigidBody>());
  PoseOf(*o, InitialPosition, InitialRotation);
  InitialChildren = int(o->ChildCount());
  ChildPosition.assign(InitialChildren, engine::Vector3());
  ChildRotation.assign(InitialChildren, engine::Quaternion::identity());
  // Poses are stored by child index and given back by the same index, so the order of the children
  // must not change after this.
  for (int i = 0; i < InitialChildren; ++i) PoseOf(*o->GetChild(i), ChildPosition[i], ChildRotation[i]);
}

void SignalTeleport::Process() {
  // Compares with the previous value to find the edge: 0.2 to 0.7 fires, 0.7 to 0.9 does not. A
  // new edge during a teleport starts it over from phase 0.
  if (triggerTeleport.value >= 0.5f && prevValue < 0.5f) {
    doTeleport = true;
    telePhase = 0;
  }
  prevValue = triggerTeleport.value;
}

void SignalTeleport::PhysicsTick() {
  if (!doTeleport) return;
  engine::Object* o = objectToTeleport.Get();
  if (!o) {
    doTeleport = false;
    return;
  }
  // Phase 0 restores the start poses and returns, so a physics step runs with everything in place
  // before the next tick moves the object on to the target.
  if (telePhase == 0) {
    if (engine::RigidBody* b = body.Get()) PlaceBody(*b, InitialPosition, InitialRotation);
    o->GetTransform().SetPositionAndRotation(InitialPosition, InitialRotation);
    // Children made after the first frame have no stored pose and stay where they are.
    const int n = std::min(InitialChildren, int(o->ChildCount()));
    for (int i = 0; i < n; ++i) {
      engine::Object* c = o->GetChild(i);
      if (auto* cb = c->GetComponent<engine::RigidBody>()) PlaceBody(*cb, ChildPosition[i], ChildRotation[i]);
      c->GetTransform().SetPositionAndRotation(ChildPosition[i], ChildRotation[i]);
    }
    telePhase = 1;
    return;
  }
  // Without a target the teleport ends here and the object stays at its start pose.
  if (engine::Object* t = targetTransform.Get()) {
    const engine::Vector3 p = t->GetTransform().Position();
    const engine::Quaternion r = t->GetTransform().Rotation();
    if (engine::RigidBody* b = body.Get()) PlaceBody(*b, p, r);
    else o->GetTransform().SetPositionAndRotation(p, r);
  }
  doTeleport = false;
}

// --- force ---

void SignalToForce::FrameTick() {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  // The size of the input counts, not its sign, so -0.7 pushes too, in the same direction as 0.7.
  if (std::fabs(input.value) < 0.5f || (oneShot && appliedForce)) return;
  b->AddForceAtPosition(forceToApply, forcePosition);
  appliedForce = true;
}

// --- exit latch ---

void ExitLatch::Record(engine::RigidBody* door) {
  // Copies the joint's settings because Release destroys the joint itself, leaving nothing to read
  // them from.
  if (!door) return;
  for (engine::FixedJoint* j : door->GetObject().GetComponents<engine::FixedJoint>())
    welds_.push_back({engine::Ref<engine::RigidBody>(door), engine::Ref<engine::RigidBody>(j->ConnectedBody()),
                      j->BreakForce(), j->BreakTorque(), j->EnableCollision()});
}

void ExitLatch::OnFirstFrame() {
  welds_.clear();
  Record(left.Get());
  Record(right.Get());
}

int ExitLatch::LatchCount() const {
  int n = 0;
  for (const auto* door : {left.Get(), right.Get()})
    if (door)
      n += int(door->GetObject().GetComponents<engine::FixedJoint>().size());
  return n;
}

void ExitLatch::Process() {
  if (input.value > 0.5f) StartRoutine(Release());
}

engine::Routine ExitLatch::Release() {
  if (engine::RigidBody* p = portcullis.Get()) {
    p->SetIsKinematic(false);
    p->WakeUp();
  }
  // A reset during this wait stops the routine with the joints untouched and released_ still
  // false, so PostResetState adds no second set of welds.
  co_await engine::Seconds(2.0);
  for (auto* door : {left.Get(), right.Get()})
    if (door)
      for (engine::FixedJoint* j : door->GetObject().GetComponents<engine::FixedJoint>())
        engine::Engine::Instance().Destroy(*j);
  released_ = true;
  // The sample is a fallback, played only when no Sound2 is set.
  if (Sound2* s = doorReleaseSound.Get()) s->Play(false);
  else if (engine::AudioSource* a = doorReleaseSample.Get()) a->Play();
}

void ExitLatch::ResetState(int) {
  // Stopped first, so that a pending release cannot free the doors after the reset.
  StopAllRoutines();
  if (engine::RigidBody* p = portcullis.Get()) p->SetIsKinematic(true);
}

void ExitLatch::PostResetState(int) {
  // Welded again only after every body is back at its start, so the joints hold the start pose.
  if (!released_) return;
  // Cleared so that another reset without a release adds no further joints. welds_ is kept, as the
  // same records serve every later release.
  released_ = false;
  for (const Weld& w : welds_) {
    engine::RigidBody* door = w.door.Get();
    if (!door) continue;
    auto& j = door->GetObject().AddComponent<engine::FixedJoint>();
    j.SetConnectedBody(w.connectedBody.Get());
    j.SetBreakForce(w.breakForce);
    j.SetBreakTorque(w.breakTorque);
    j.SetEnableCollision(w.enableCollision);
  }
}

}  // namespace FloppetAPI

/*
 * Derives a gear from the lever's angle and turns it into a drive value and sounds. Gearbox does
 * the physics: it reads the handle, picks the gear, then sets hinge limits, springs and output.
 * GearboxAudio polls that gear where the game is authoritative and sends held and gear as a small
 * state; a receiving peer runs the same SetGet, GrabLever and ReleaseLever from ApplyState, so
 * both sides share one sound logic.
 */
#include "levelkit/Gearbox.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "engine/scene/Object.h"
#include "levelkit/ConfigurableJointExtensions.h"
#include "levelkit/FigureQueries.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

namespace FloppetAPI {

// --- Gearbox ---

void Gearbox::OnActivated() {
  Node::OnActivated();
  // HandleAngle measures against this rotation, so it has to be read before the first PhysicsTick.
  if (engine::HingeJoint* j = joint.Get()) invInitialLocalRotation_ = ConfigurableJointExtensions::ReadInitialRotation(*j);
}

float Gearbox::HandleAngle() const {
  const engine::HingeJoint* j = joint.Get();
  return j ? ConfigurableJointExtensions::GetXAngle(*j, invInitialLocalRotation_) : 0.0f;
}

int32_t Gearbox::GearForAngle(float a) const {
  // With the default gates the borders lie at -15, 15 and 45, and a border belongs to the lower
  // gear: 15 is still neutral, 16 is first. The tests rely on the gate angles rising from reverse
  // to second.
  if (a <= (reverseAngle + neutralAngle) / 2) return -1;
  if (a <= (neutralAngle + firstAngle) / 2) return 0;
  if (a <= (firstAngle + secondAngle) / 2) return 1;
  return 2;
}

float Gearbox::GateAngle(int32_t g) const {
  switch (g) {
    case -1: return reverseAngle;
    case 1: return firstAngle;
    case 2: return secondAngle;
    default: return neutralAngle;
  }
}

float Gearbox::DriveValue(int32_t g) const {
  switch (g) {
    case -1: return reverseValue;
    case 1: return firstValue;
    case 2: return secondValue;
    default: return 0;
  }
}

void Gearbox::PhysicsTick() {
  engine::HingeJoint* j = joint.Get();
  if (!j) return;
  const float a = HandleAngle();
  const bool held = FigureQueries::IsGrabbedAny(j->GetObject());
  // Must run before gear is recomputed below, since it records the gear the lever was in when the
  // grab began. It keeps that value until the next grab.
  if (held && !grabbed_) grabbedInGear_ = gear;
  grabbed_ = held;
  if (held) {
    gear = GearForAngle(a);
    const bool secondAllowed = grabbedInGear_ >= 1;
    // The handle can pass the limit's border before the limit takes hold, so the gear is capped
    // too. From neutral the driver reaches first, lets go and grabs again to get second.
    if (!secondAllowed && gear == 2) gear = 1;
    engine::JointLimits limits = j->Limits();
    const float max = secondAllowed ? secondAngle : firstAngle;
    // The limits are written only when they differ, and only while the lever is held.
    if (limits.min != reverseAngle || limits.max != max) {
      limits.min = reverseAngle;
      limits.max = max;
      j->SetLimits(limits);
    }
    if (engine::HingeJoint* w = steeringWheel.Get()) {
      engine::JointSpring s = w->Spring();
      const float strength = gear == 2 ? centeringSpring2st : centeringSpring1st;
      if (s.spring != strength) {
        s.spring = strength;
        w->SetSpring(s);
      }
    }
  }
  engine::JointSpring s = j->Spring();
  if (s.targetPosition != GateAngle(gear)) {
    s.targetPosition = GateAngle(gear);
    j->SetSpring(s);
  }
  output.SetValue(DriveValue(gear));
}

void Gearbox::PostResetState(int) {
  if (engine::HingeJoint* j = joint.Get()) {
    engine::JointSpring s = j->Spring();
    s.targetPosition = neutralAngle;
    j->SetSpring(s);
  }
  // The output is not touched here; it follows with the next PhysicsTick.
  gear = 0;
}

// --- GearboxAudio ---

void GearboxAudio::FrameTick() {
  // Clients get their sounds through ApplyState; polling here as well would compete with the
  // replicated state.
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying) return;
  if (Gearbox* g = gearbox.Get(); g && g->gear != currentGear_) SetGet(g->gear);
  const bool held = lever && FigureQueries::IsGrabbedAny(lever->GetObject());
  if (held != leverGrabbed_) {
    if (held) GrabLever();
    else ReleaseLever();
  }
}

void GearboxAudio::SetGet(int32_t g) {
  currentGear_ = g;
  if (Sound2* e = engine.Get()) {
    if (sampleType == GearboxSampleType::FirstSecond) {
      // With this sample type neutral is silent, reverse and first share variant A, and second
      // uses B.
      e->Switch(g == 2 ? u'B' : u'A', true);
      if (g != 0) e->Play();
      else e->Stop();
    } else {
      // Maps -1, 0, 1, 2 to A, B, C, D. The loop is not started or stopped here: GrabLever and
      // ReleaseLever do that in neutral.
      e->Switch(static_cast<char16_t>(u'B' + std::clamp(g, -1, 2)), true);
    }
  }
  if (Sound2* shot = (g < 0 ? gearReverse : gearShift).Get()) shot->PlayOneShot(1, 1, 0);
  if (Sound2* beep = reverseBeep.Get()) {
    if (g == -1 && !beep->isPlaying()) beep->Play(true);
    else if (g != -1 && beep->isPlaying()) beep->Stop();
  }
}

void GearboxAudio::GrabLever() {
  leverGrabbed_ = true;
  // Grabbing the lever in neutral starts the idle loop. In a gear nothing changes.
  if (sampleType == GearboxSampleType::ReverseIdleFirstSecond && currentGear_ == 0) {
    if (Sound2* e = engine.Get()) {
      e->Switch(u'B', true);
      e->Play();
    }
  }
}

void GearboxAudio::ReleaseLever() {
  leverGrabbed_ = false;
  // Letting go in neutral ends the loop; letting go in a gear leaves it running.
  if (sampleType == GearboxSampleType::ReverseIdleFirstSecond && currentGear_ == 0)
    if (Sound2* e = engine.Get()) e->Stop();
}

namespace {

struct LeverState {
  bool held = false;
  // Shifted by one so that reverse fits an unsigned two-bit field: -1..2 becomes 0..3.
  uint32_t gearPlusOne = 1;  // neutral
  void Write(Multiplayer::NetStream& s) const {
    s.Write(held);
    s.Write(gearPlusOne, 2);
  }
  static LeverState Read(Multiplayer::NetStream& s) {
    LeverState st;
    st.held = s.ReadBool();
    st.gearPlusOne = s.ReadUInt32(2);
    return st;
  }
  bool operator==(const LeverState&) const = default;
};

}  // namespace

void GearboxAudio::CollectState(Multiplayer::NetStream& stream) {
  LeverState{leverGrabbed_, static_cast<uint32_t>(std::clamp(currentGear_, -1, 2) + 1)}.Write(stream);
}

void GearboxAudio::ApplyState(Multiplayer::NetStream& state) {
  const LeverState st = LeverState::Read(state);
  const int32_t g = static_cast<int32_t>(st.gearPlusOne) - 1;
  // The gear comes first because GrabLever and ReleaseLever test currentGear_. Going from first to
  // a held neutral, SetGet(0) must run before GrabLever can start the idle loop.
  if (g != currentGear_) SetGet(g);
  if (st.held != leverGrabbed_) {
    if (st.held) GrabLever();
    else ReleaseLever();
  }
}

// state0 is read although its value is dropped, so that its stream moves past this component's
// bits.
void GearboxAudio::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float) {
  // Sound states do not blend: show the newer one.
  LeverState::Read(state0);
  ApplyState(state1);
}

void GearboxAudio::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                  Multiplayer::NetStream& delta) {
  // Without a base state the default, released and in neutral, stands in; AddDelta has to assume
  // the same.
  const LeverState base = state0 ? LeverState::Read(*state0) : LeverState{};
  const LeverState now = LeverState::Read(state1);
  const bool changed = !(now == base);
  delta.Write(changed);
  // The delta carries the whole new state, not a difference: one bit when unchanged, four when
  // changed.
  if (changed) now.Write(delta);
}

void GearboxAudio::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                            Multiplayer::NetStream& result) {
  // The base is read even when the delta replaces it, which keeps the state0 stream in step.
  const LeverState base = state0 ? LeverState::Read(*state0) : LeverState{};
  const LeverState now = delta.ReadBool() ? LeverState::Read(delta) : base;
  now.Write(result);
}

}  // namespace FloppetAPI

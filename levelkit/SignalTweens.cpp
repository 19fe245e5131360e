/*
 * A signal change only records a new target and starts the sound; FrameTick then advances the
 * phase, eases the value and hands it to the subclass through OnValueChanged. Activation hands
 * over a first value at once, so subclasses that need a start pose or a body prepare them before
 * calling the base. The position and rotation tweens move a rigid body in world space when there
 * is one, else the local transform. The particle tween turns the value into an emission rate and
 * keeps its own clock.
 */
#include "levelkit/SignalTweens.h"

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "core/Ease.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "levelkit/LerpNodes.h"
#include "engine/scene/Transform.h"
#include "levelkit/NodeClock.h"

namespace FloppetAPI {

using engine::Mathf::Lerp;

// --- SignalTweenBase ---

float SignalTweenBase::GetValue() const {
  const SignalBase* s = triggerSignal.Get();
  if (!s) return 0;
  return isDiscrete ? (s->value > 0.5f ? 1.0f : 0.0f) : s->value;
}

void SignalTweenBase::OnActivated() {
  SignalBase* s = triggerSignal.Get();
  if (!s) return;
  token_ = s->Subscribe([this](float) { SignalChanged(); });
  // Kept apart from triggerSignal so that deactivation unsubscribes from the signal that issued
  // the token, even if triggerSignal has been changed since.
  subscribed_.Reset(s);
  value = from = to = GetValue();
  phase = 1;
  Hand();
}

void SignalTweenBase::OnDeactivated() {
  if (SignalBase* s = subscribed_.Get()) s->Unsubscribe(token_);
  subscribed_.Reset();
}

void SignalTweenBase::SignalChanged() {
  const float t = GetValue();
  // A discrete signal going from 0.6 to 0.9 keeps target 1, so neither the tween nor the sound
  // restarts.
  if (t == to) return;
  to = t;
  // Starting from the current value avoids a jump: a tween reversed at 0.5 eases from 0.5 to 0
  // over a full tweenTime.
  from = value;
  phase = 0;
  if (Sound2* s = sound.Get()) {
    if (restartServoOnSwitch || !s->isPlaying()) s->Play();
  } else if (ServoSound* m = servoSound.Get()) {
    if (restartServoOnSwitch || !m->isPlaying) m->Play(0);
  }
}

void SignalTweenBase::FrameTick() {
  if (!triggerSignal || phase == 1) return;
  // Clamping makes the last step land on exactly 1, which the tests for the end and for rest rely
  // on. A tweenTime of 0 skips the division.
  phase = tweenTime != 0 ? engine::Mathf::Clamp01(phase + NodeClock::FrameTime() / tweenTime) : 1.0f;
  if (phase == 1) {
    if (Sound2* s = sound.Get()) {
      if (s->isPlaying()) s->Stop();
    } else if (ServoSound* m = servoSound.Get(); m && m->isPlaying) {
      m->Stop();
    }
  }
  value = Lerp(from, to, Ease::easeInOutQuad(0, 1, phase));
  Hand();
}

namespace {

/// The parent's world rotation, identity without a parent.
engine::Quaternion ParentRotation(const engine::Transform& t) {
  const engine::Transform* p = t.Parent();
  return p ? p->Rotation() : engine::Quaternion::identity();
}

}  // namespace

// --- SignalTweenPosition ---

void SignalTweenPosition::OnActivated() {
  // Must precede the base call, which applies a value immediately and, with relative, adds this
  // position.
  initialPos = GetTransform().LocalPosition();
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  SignalTweenBase::OnActivated();
}

void SignalTweenPosition::OnValueChanged(float v) {
  engine::Vector3 p = offPos + (onPos - offPos) * engine::Mathf::Clamp01(v);
  if (relative) p += initialPos;
  engine::Transform& t = GetTransform();
  if (engine::RigidBody* b = body.Get()) {
    const engine::Transform* parent = t.Parent();
    // MovePosition takes a world position, while p is in the parent's space.
    b->MovePosition(parent ? parent->TransformPoint(p) : p);
  } else {
    t.SetLocalPosition(p);
  }
}

// --- SignalTweenRotation ---

void SignalTweenRotation::OnActivated() {
  initialRot = GetTransform().LocalRotation();
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  SignalTweenBase::OnActivated();
}

void SignalTweenRotation::OnValueChanged(float v) {
  // Blending the angles keeps the full sweep: from 0 to 270 about one axis, the halfway pose is
  // 135.
  engine::Quaternion r =
      eulerInterpolate ? engine::Quaternion::Euler(offRot + (onRot - offRot) * engine::Mathf::Clamp01(v))
                       : engine::Quaternion::Lerp(engine::Quaternion::Euler(offRot), engine::Quaternion::Euler(onRot), v);
  // With the start rotation on the left, the offset turns about the object's own starting axes.
  if (relative) r = initialRot * r;
  engine::Transform& t = GetTransform();
  if (engine::RigidBody* b = body.Get()) b->MoveRotation(ParentRotation(t) * r);
  else t.SetLocalRotation(r);
}

// --- SignalLight / SignalEmission ---

void SignalLight::OnValueChanged(float v) {
  if (auto* l = GetObject().GetComponent<engine::Light>()) l->SetIntensity(Lerp(0, intensity, v));
}

void SignalEmission::OnValueChanged(float v) {
  auto* r = GetObject().GetComponent<engine::Renderer>();
  if (!r) return;
  const engine::Color black = engine::Color::black();
  if (auto m = r->GetMaterial()) m->SetEmission(black + (emissionColor * emission - black) * v);
}

// --- SignalTweenParticles ---

void SignalTweenParticles::OnActivated() {
  SignalTweenBase::OnActivated();
  if (!particles) particles.Reset(GetObject().GetComponent<engine::ParticleSystem>());
}

void SignalTweenParticles::OnValueChanged(float v) {
  storedValue = v;
  rate = Lerp(rateOff, rateOn, v);
  // The zero test guards the division. A raised rate shortens the interval, so a particle may
  // already be due.
  if (rate != 0 && sinceLastEmit > 1 / rate) {
    EmitOne();
    sinceLastEmit = 0;
  }
}

void SignalTweenParticles::FrameTick() {
  // The base runs first so that this frame's emission uses the rate just eased.
  SignalTweenBase::FrameTick();
  if (rate == 0) return;
  sinceLastEmit += NodeClock::FrameTime();
  if (sinceLastEmit > 1 / rate) {
    // Keeping the remainder holds the average rate: at 100 a second, a 0.016 s frame emits one
    // particle and carries 0.006 s over.
    sinceLastEmit -= 1 / rate;
    EmitOne();
  }
}

void SignalTweenParticles::EmitOne() {
  if (engine::ParticleSystem* ps = particles.Get())
    EmitBlendedParticle(*ps, colorOff1, colorOff2, colorOn1, colorOn2, storedValue);
}

}  // namespace FloppetAPI

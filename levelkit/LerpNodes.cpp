/*
 * Turns node inputs into light, particle, sound, animation and callback effects. The lerp nodes
 * look up their component when built or activated and keep it in a reference; LerpBase::Process
 * then hands the input to ApplyValue, which changes nothing while that reference is empty.
 * LerpParticles also works between inputs: ApplyValue stores the value and rate with which
 * FrameTick goes on emitting. The signal nodes compare their input with 0.5, two of them
 * remembering earlier input so that they act on a rise.
 */
#include "levelkit/LerpNodes.h"

#include <cmath>
#include <memory>

#include "audio/AudioUtils.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"

namespace FloppetAPI {

using engine::Mathf::Clamp01;

// --- LerpEmission ---

void LerpEmission::OnBuilt() {
  if (!meshRenderer) meshRenderer.Reset(GetObject().GetComponent<engine::Renderer>());
}

void LerpEmission::ApplyValue(float v) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Applying value ");
  engine::Renderer* r = meshRenderer.Get();
  if (!r) return;
  // The renderer's own copy, so lamps sharing a material glow one by one.
  if (std::shared_ptr<engine::Material> m = r->GetMaterial()) m->SetEmission(from + (to - from) * v);
}

// --- LerpLightIntensity ---

void LerpLightIntensity::OnBuilt() {
  if (!lightComp) lightComp.Reset(GetObject().GetComponent<engine::Light>());
}

void LerpLightIntensity::ApplyValue(float v) {
  if (engine::Light* l = lightComp.Get()) l->SetIntensity(engine::Mathf::Lerp(from, to, v));
}

// --- LerpParticles ---

void LerpParticles::OnActivated() {
  LerpBase::OnActivated();
  if (!particles) particles.Reset(GetObject().GetComponent<engine::ParticleSystem>());
}

void LerpParticles::ApplyValue(float v) {
  storedValue = v;
  rate = engine::Mathf::Lerp(rateOff, rateOn, v);
  // A higher rate can make a particle due at once. After a wait of 0.07 s, going from 10 to 50 a
  // second cuts the period from 0.1 to 0.02 s: one particle goes out here and the wait restarts,
  // where the loop in FrameTick would emit three.
  if (rate > 0 && sinceLastEmit > 1 / rate) {
    Emit(storedValue);
    sinceLastEmit = 0;
  }
}

void LerpParticles::FrameTick() {
  // Negated so that a NaN rate returns too. The wait stands still while the rate is 0.
  if (!(rate > 0)) return;
  sinceLastEmit += NodeClock::FrameTime();
  const float period = 1 / rate;
  // At 100 a second, a frame of 0.025 s after a wait of 0 emits two particles and leaves 0.005 s
  // for the next frame.
  while (sinceLastEmit > period) {
    sinceLastEmit -= period;
    Emit(storedValue);
  }
}

void EmitBlendedParticle(engine::ParticleSystem& ps, const engine::Color& off1, const engine::Color& off2,
                         const engine::Color& on1, const engine::Color& on2, float v) {
  const engine::Color c1 = engine::Color::Lerp(off1, on1, v);
  const engine::Color c2 = engine::Color::Lerp(off2, on2, v);
  // Particles carry 8 bits a channel.
  const engine::Color32 c = engine::Color32::FromColor(engine::Color::Lerp(c1, c2, engine::Random::Shared().Value()));
  ps.Emit(1, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
}

void LerpParticles::Emit(float v) {
  if (engine::ParticleSystem* ps = particles.Get()) EmitBlendedParticle(*ps, colorOff1, colorOff2, colorOn1, colorOn2, v);
}

// --- LerpPitch / LerpVolume ---

namespace {

template <typename Lerp>
void FindSound(Lerp& n) {
  if (!n.sound) n.sound.Reset(n.GetObject().template GetComponent<Sound2>());
  if (!n.scenicSound) n.scenicSound.Reset(n.GetObject().template GetComponent<engine::AudioSource>());
}

}  // namespace

void LerpPitch::OnBuilt() { FindSound(*this); }

void LerpPitch::ApplyValue(float v) {
  // The blend is linear in the ratio, not in cents: between ratios 1 and 2 an input of 0.5 gives
  // 1.5.
  const float p = engine::Mathf::Lerp(AudioUtils::CentsToRatio(from), AudioUtils::CentsToRatio(to), v);
  if (Sound2* s = sound.Get()) s->SetPitch(p);
  else if (engine::AudioSource* a = scenicSound.Get()) a->SetPitch(p);
}

void LerpVolume::OnBuilt() { FindSound(*this); }

void LerpVolume::ApplyValue(float v) {
  const float vol = engine::Mathf::Lerp(AudioUtils::DBToValue(from, -120), AudioUtils::DBToValue(to, -120), v);
  if (Sound2* s = sound.Get()) s->SetVolume(vol);
  else if (engine::AudioSource* a = scenicSound.Get()) a->SetVolume(vol);
}

// --- LerpVolumeAudioSource ---

void LerpVolumeAudioSource::OnBuilt() {
  if (!sound) sound.Reset(GetObject().GetComponent<engine::AudioSource>());
  if (showDebug && sound) engine::Log::Info(GetObject().Name() + " Found something to play ");
}

void LerpVolumeAudioSource::ApplyValue(float v) {
  engine::AudioSource* a = sound.Get();
  if (!a) return;
  if (showDebug) engine::Log::Info(GetObject().Name() + " Value coming in is = " + std::to_string(v));
  // Playback starts at whatever value comes in, even 0, so a clip that has run out begins again
  // with the next input.
  if (!a->IsPlaying()) a->Play();
  if (showDebug) engine::Log::Info(GetObject().Name() + " Setting Volume to " + std::to_string(v));
  a->SetVolume(v);
}

// --- switching and events ---

void SignalSetActive::Process() {
  if (engine::Object* t = target.Get()) t->SetActive(std::fabs(input.value) >= 0.5f);
}

void SignalPlayAnimation::Process() {
  const bool on = std::fabs(input.value) >= 0.5f;
  // Acts on a change of side, so an input staying at 0.5 or above does not restart the animation.
  if (on == isOn) return;
  isOn = on;
  if (!on) return;
  if (auto* a = GetObject().GetComponent<engine::Animator>()) a->Play(animationName);
}

void SignalScenicEvent::Process() {
  if (onlyTriggerOnce && hasTriggered) return;
  // The sign counts here, unlike in the two nodes above: -0.8 is no rise.
  if (input.value >= 0.5f && prevInput < 0.5f) {
    triggerEvent.Invoke();
    hasTriggered = true;
  }
  prevInput = input.value;
}

void SignalScenicEvent::ResetState(int) {
  // With the stored input at 0, an input still at 0.5 or more counts as a rise at the next
  // Process.
  prevInput = 0;
  hasTriggered = false;
  resetEvent.Invoke();
}

}  // namespace FloppetAPI

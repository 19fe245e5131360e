/*
 * Makes sounds, objects and animations react to a value signal. The base class subscribes to
 * triggerSignal on activation and routes each change to Changed, where the subclasses act on the
 * new value or state. Those that react to edges record the state before subscribing, so activation
 * itself is silent, while those that follow a level apply it once straight away.
 */
#include "levelkit/SignalListeners.h"

#include <cmath>

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Time.h"

using engine::Mathf::Lerp;

void SignalListener::OnActivated() {
  if (SignalBase* s = triggerSignal.Get()) {
    subscribed_.Reset(s);
    token_ = s->Subscribe([this](float v) { Changed(v); });
  }
}

void SignalListener::OnDeactivated() {
  // subscribed_ is the signal that issued token_, even if triggerSignal has been changed since.
  if (SignalBase* s = subscribed_.Get()) s->Unsubscribe(token_);
  subscribed_.Reset();
  token_ = 0;
}

float SignalListener::Value() const {
  const SignalBase* s = triggerSignal.Get();
  return s ? s->value : 0.0f;
}

// --- one-shots ---

void SignalSound::OnActivated() {
  isOn = On();
  SignalListener::OnActivated();
}

void SignalSound::Changed(float) {
  const bool on = On();
  if (on == isOn) return;
  isOn = on;
  const float now = float(engine::Time::TimeSinceStart());
  // isOn is already updated, so an edge inside minDelay is dropped, not postponed: with minDelay
  // 0.5 and a sound at 10.0, an edge at 10.3 stays silent.
  if (now < lastSoundTime + minDelay) return;
  auto* own = GetObject().GetComponent<engine::AudioSource>();
  if (on) {
    if (Sound2* s = onSound.Get()) {
      s->PlayOneShot(1, 1, 0);
    } else if (onClip) {
      if (own) own->PlayOneShot(onClip, onVolume);
    } else {
      return;
    }
    lastSoundTime = now;
    return;
  }
  if (!playOnOff || (!offClip && !onClip && !offSound && !onSound)) return;
  if (Sound2* s = offSound.Get()) {
    s->PlayOneShot(1, 1, 0);
  } else if (!onSound) {
    // Without an offClip the on clip serves for both edges, here at offVolume.
    if (own) own->PlayOneShot(offClip ? offClip : onClip, offVolume);
  } else {
    onSound->PlayOneShot(1, 1, 0);
  }
  lastSoundTime = now;
}

// --- motor sound ---

bool SignalServoSound::Beyond(float v) const { return v > treshold || (playOnReverse && v < -treshold); }

void SignalServoSound::Apply(bool start) {
  const float v = Value();
  // The absolute value lets reverse motion shift the pitch too: between 0.8 and 1.2, a value of
  // -0.5 gives 1.0.
  const float pitch = Lerp(pitchLow, pitchHigh, std::fabs(v));
  if (Sound2* s = sound.Get()) {
    if (Beyond(v)) {
      s->SetPitch(pitch);
      if (start || !s->isPlaying()) s->Play(false);
    } else if (!start && s->isPlaying()) {
      s->Stop();
    }
  } else if (ServoSound* m = servoSound.Get()) {
    if (Beyond(v)) {
      // Starting puts the motor sound back at its own pitch: the factor goes on afterwards.
      if (start || !m->isPlaying) m->Play();
      m->SetPitch(pitch);
    } else if (!start && m->isPlaying) {
      m->Stop();
    }
  }
}

void SignalServoSound::OnActivated() {
  SignalListener::OnActivated();
  Apply(true);
}

void SignalServoSound::Changed(float) { Apply(false); }

// --- volume ---

void SignalSetVolume::OnActivated() {
  sound.Reset(GetObject().GetComponent<Sound2>());
  source.Reset(GetObject().GetComponent<engine::AudioSource>());
  SignalListener::OnActivated();
  Changed(Value());
}

void SignalSetVolume::Changed(float v) {
  const float pitch = Lerp(minPitch, maxPitch, v);
  // With minVolume 0.2 and maxVolume 1, a value of 0.5 gives volume 0.6.
  const float volume = Lerp(minVolume, maxVolume, v);
  if (Sound2* s = sound.Get()) {
    s->SetPitch(pitch);
    s->SetVolume(volume);
  } else if (engine::AudioSource* a = source.Get()) {
    a->SetPitch(pitch);
    a->SetVolume(volume);
  }
}

// --- active ---

void SignalSetActive::OnActivated() {
  SignalListener::OnActivated();
  Changed(Value());
}

void SignalSetActive::Changed(float) {
  // With invert set, the target is active while the signal is off.
  if (engine::Object* t = target.Get()) t->SetActive(On() != invert);
}

// --- animation ---

void SignalAnimate::OnActivated() {
  isOn = On();
  SignalListener::OnActivated();
}

void SignalAnimate::Changed(float) {
  const bool on = On();
  if (on == isOn) return;
  isOn = on;
  // The falling edge only updates isOn, which arms the next play.
  if (!on) return;
  if (auto* a = GetObject().GetComponent<engine::Animator>()) a->Play(animationName);
}

#pragma once
// Components that react to a value signal without easing: a one-shot on each switch, a motor
// sound while the signal is beyond a threshold, a sound's volume and pitch, an object switched
// on and off, an animation state started. Each subscribes to its `triggerSignal` on activation
// and unsubscribes on deactivation; a signal is on above 0.5. They run on every peer.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "levelkit/SignalBase.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class ServoSound;
class Sound2;

/// Subscribes to a trigger signal from activation to deactivation.
class SignalListener : public engine::Component {
 public:
  engine::Ref<SignalBase> triggerSignal;

  void OnActivated() override;
  void OnDeactivated() override;
  /// The trigger's value, 0 without one.
  float Value() const;
  bool On() const { return Value() > 0.5f; }

 protected:
  virtual void Changed(float v) = 0;

 private:
  engine::Ref<SignalBase> subscribed_;
  SignalBase::Token token_ = 0;
};

/// A one-shot when the signal switches on (onSound, else onClip on the own audio source) and,
/// with playOnOff, when it switches off. A switch within minDelay seconds of game time after the
/// last sound is remembered but silent.
class SignalSound : public SignalListener {
 public:
  bool isOn = false;
  engine::Ref<Sound2> onSound;
  engine::Ref<Sound2> offSound;
  std::shared_ptr<engine::AudioClip> onClip;
  std::shared_ptr<engine::AudioClip> offClip;
  float onVolume = 1;
  float offVolume = 1;
  /// Seconds.
  float minDelay = 0.2f;
  /// Game time of the last sound, seconds.
  float lastSoundTime = 0;
  bool playOnOff = true;

  void OnActivated() override;

 protected:
  void Changed(float v) override;
};

/// A motor sound while the signal is beyond `treshold` (or, with playOnReverse, below
/// -treshold), at pitch factor Lerp(pitchLow, pitchHigh, |value|). It plays on `sound`, or on
/// the mechanism's `servoSound` when the scene gives no `sound`.
class SignalServoSound : public SignalListener {
 public:
  engine::Ref<ServoSound> servoSound;
  engine::Ref<Sound2> sound;
  bool playOnReverse = false;
  float pitchLow = 1;
  float pitchHigh = 1;
  float treshold = 0.5f;

  bool Beyond(float v) const;
  void OnActivated() override;

 protected:
  void Changed(float v) override;

 private:
  void Apply(bool start);
};

/// The signal's value (the one passed with the notification) sets pitch Lerp(minPitch, maxPitch,
/// v) and volume Lerp(minVolume, maxVolume, v) of the own Sound2, else of the own audio source.
class SignalSetVolume : public SignalListener {
 public:
  engine::Ref<engine::AudioSource> source;
  engine::Ref<Sound2> sound;
  float minVolume = 1;
  float maxVolume = 1;
  float minPitch = 1;
  float maxPitch = 1;

  void OnActivated() override;

 protected:
  void Changed(float v) override;
};

/// `target` is active exactly when (the signal is on) differs from `invert`; applied once on
/// activation too. (The graph's node of the same name is FloppetAPI::SignalSetActive.)
class SignalSetActive : public SignalListener {
 public:
  engine::Ref<engine::Object> target;
  bool invert = false;

  void OnActivated() override;

 protected:
  void Changed(float v) override;
};

/// Plays the animator state `animationName` of the own object each time the signal switches on.
class SignalAnimate : public SignalListener {
 public:
  bool isOn = false;
  std::string animationName;

  void OnActivated() override;

 protected:
  void Changed(float v) override;
};

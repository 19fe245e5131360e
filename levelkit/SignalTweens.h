#pragma once
// Components that follow a value signal smoothly: when the signal's target changes they ease
// their own value from where it is to the new target over tweenTime (ease in and out) and hand
// every value on the way to the subclass, which applies it to the world. The tween runs on the
// scaled frame time, so it stands still while the game's time scale is 0; a target changed
// midway restarts from the current value and takes a full tweenTime again. A sound (an emitter,
// else a motor sound) may run while the tween moves. Without triggerSignal the component does nothing.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/SignalBase.h"

class ServoSound;
class Sound2;
namespace engine {
class ParticleSystem;
}

namespace FloppetAPI {

class SignalTweenBase : public engine::Component {
 public:
  engine::Ref<SignalBase> triggerSignal;
  /// Target 1 above 0.5 and 0 otherwise; when false the signal's value itself.
  bool isDiscrete = true;
  /// Seconds of one transition; 0 moves in a single frame.
  float tweenTime = 0.2f;
  float value = 0;
  /// The subclass receives 1 - value.
  bool invert = false;
  engine::Ref<Sound2> sound;
  /// The motor sound (start, loop, end clips) when there is no `sound`.
  engine::Ref<ServoSound> servoSound;
  /// Restart the sound on every new target even while it still plays.
  bool restartServoOnSwitch = false;
  /// Progress of the current transition; 1 at rest.
  float phase = 0;
  float from = 0;
  float to = 0;

  /// Subscribes and jumps to the signal's target without easing or sound.
  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override;
  virtual void OnValueChanged(float /*v*/) {}
  /// The listener on triggerSignal: re-reads the signal and starts a transition to a new target.
  void SignalChanged();
  /// The signal's target under the isDiscrete rule.
  float GetValue() const;

 private:
  void Hand() { OnValueChanged(invert ? 1 - value : value); }
  SignalBase::Token token_ = 0;
  engine::Ref<SignalBase> subscribed_;
};

/// Moves between offPos and onPos (added to the start position with relative), by the body's
/// physics move when there is one.
class SignalTweenPosition : public SignalTweenBase {
 public:
  engine::Vector3 offPos;
  engine::Vector3 onPos;
  bool relative = false;
  engine::Vector3 initialPos;
  engine::Ref<engine::RigidBody> body;

  void OnActivated() override;
  void OnValueChanged(float v) override;
};

/// Turns between offRot and onRot (Euler degrees): by blending the Euler angles with
/// eulerInterpolate, else by a normalised blend of the two rotations.
class SignalTweenRotation : public SignalTweenBase {
 public:
  engine::Vector3 offRot;
  engine::Vector3 onRot;
  bool relative = false;
  bool eulerInterpolate = false;
  engine::Quaternion initialRot;
  engine::Ref<engine::RigidBody> body;

  void OnActivated() override;
  void OnValueChanged(float v) override;
};

/// The own light's intensity 0..intensity.
class SignalLight : public SignalTweenBase {
 public:
  float intensity = 1;
  void OnValueChanged(float v) override;
};

/// The own renderer glows from black to emissionColor x emission (not clamped).
class SignalEmission : public SignalTweenBase {
 public:
  engine::Color emissionColor = engine::Color::white();
  float emission = 1;
  void OnValueChanged(float v) override;
};

/// A particle stream of rateOff..rateOn a second, at most one particle a frame.
class SignalTweenParticles : public SignalTweenBase {
 public:
  engine::Color colorOff1 = engine::Color::white();
  engine::Color colorOff2 = engine::Color::white();
  engine::Color colorOn1 = engine::Color::white();
  engine::Color colorOn2 = engine::Color::white();
  /// Stored for scenes; nothing reads it.
  float timer = 0;
  float rate = 0;
  float sinceLastEmit = 0;
  float rateOff = 0;
  float rateOn = 100;
  engine::Ref<engine::ParticleSystem> particles;
  float storedValue = 0;

  void OnActivated() override;
  void FrameTick() override;
  void OnValueChanged(float v) override;

 private:
  void EmitOne();
};

}  // namespace FloppetAPI

// Listeners of the older signal family on a real audio set-up (offline mixer): one-shots on
// switches with their minimum delay and clip preferences, the motor sound beyond a threshold at
// a pitch that follows the value, volume and pitch mapped from the value, objects switched on and
// off, and animator states on rising edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/CrossFadingSource.h"
#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "audio/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Animator.h"
#include "levelkit/SignalListeners.h"
#include "tests/audio/AudioFixture.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/levelkit/OfflineAudio.h"

using namespace levelkit_test;

namespace {

// Connects listeners to one shared signal and checks the sounds, volumes, objects and flags that
// follow from its value. SetUp prepares the audio and the signal; a test then makes an inactive
// listener, fills in its fields and activates it, which subscribes it. From there SetValue drives
// everything, and its effects are visible as soon as it returns. Only the minimum delay of the
// one-shot sounds depends on time, so that test also advances frames.
class SignalListenersTest : public LevelKitFixture {
 protected:
  // The base set-up comes first because the rest creates objects in its engine, and the signal
  // must exist before Listener can hand it out.
  void SetUp() override {
    LevelKitFixture::SetUp();
    BuildGameAudio(engine, audio);
    signal = &engine.CreateObject("signal").AddComponent<SignalBase>();
  }
  /// A listener on a new inactive object listening to `signal`.
  template <typename T>
  T& Listener(const char* name) {
    engine::Object& o = engine.CreateObject(name);
    // Keeping the object inactive delays the subscription, so the listener's first look at the
    // signal already uses the fields the test sets.
    o.SetActive(false);
    T& l = o.AddComponent<T>();
    l.triggerSignal.Reset(signal);
    return l;
  }
  static void Activate(engine::Component& c) { c.GetObject().SetActive(true); }
  // Built after the base fixture and destroyed before it, so the engine it points to outlives it.
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
  SignalBase* signal = nullptr;
};

TEST_F(SignalListenersTest, SignalSoundPlaysOnSwitchesAfterItsMinimumDelay) {
  auto& s = Listener<SignalSound>("sound");
  auto& source = s.GetObject().AddComponent<engine::AudioSource>();
  s.onClip = audiotest::Tone("on", 400, 5);
  Activate(s);
  EXPECT_EQ(source.ActiveOneShots(), 0) << "nothing on activation";
  // Game time 0.1 s: within minDelay of the start, the switch is remembered but silent.
  engine.Frame(0.1f);
  // The flag has to follow the signal even when no sound is made; otherwise the next switch off
  // would not be recognised as a change.
  signal->SetValue(1.0f);
  EXPECT_TRUE(s.isOn);
  EXPECT_EQ(source.ActiveOneShots(), 0);
  signal->SetValue(0.0f);
  engine.Frame(0.3f);
  struct Step {
    float value;
    float after;  // seconds of game time after the switch
    int playing;
  };
  // Switches 0.1 s apart: the second is silent; the next after 0.3 s plays.
  for (const Step& st : {Step{1, 0.1f, 1}, Step{0, 0.3f, 1}, Step{1, 0.3f, 2}, Step{0.9f, 0.3f, 2}, Step{0.5f, 0, 3}}) {
    signal->SetValue(st.value);
    EXPECT_EQ(source.ActiveOneShots(), st.playing) << "switch to " << st.value;
    engine.Frame(st.after);
  }
}

TEST_F(SignalListenersTest, SignalSoundPicksTheOffClipOrFallsBackToTheOnClip) {
  struct Case {
    const char* what;
    bool offClip;
    bool playOnOff;
    int onOff;  // one-shots after the switch off
  };
  // The switch on always accounts for one sound. The switch off adds a second in the first two
  // rows, from either clip, and none when playOnOff is false.
  for (const Case& c : {Case{"off clip", true, true, 2}, Case{"only the on clip", false, true, 2}, Case{"not on off", true, false, 1}}) {
    SCOPED_TRACE(c.what);
    auto& s = Listener<SignalSound>("sound");
    auto& source = s.GetObject().AddComponent<engine::AudioSource>();
    s.onClip = audiotest::Tone("on", 400, 5);
    if (c.offClip) s.offClip = audiotest::Tone("off", 300, 5);
    s.playOnOff = c.playOnOff;
    // Both switches happen at the same game time, so any delay above zero would silence the second
    // one.
    s.minDelay = 0;
    Activate(s);
    signal->SetValue(1.0f);
    EXPECT_EQ(source.ActiveOneShots(), 1);
    signal->SetValue(0.0f);
    EXPECT_EQ(source.ActiveOneShots(), c.onOff);
    // The signal is shared by all passes. Removing the listener stops it from reacting in the next
    // pass, which starts with the signal back at 0.
    engine.DestroyImmediate(s.GetObject());
  }
}

TEST_F(SignalListenersTest, ServoSoundRunsBeyondTheThresholdAtAPitchFollowingTheValue) {
  auto& l = Listener<SignalServoSound>("motor");
  engine::Object& motor = engine.CreateObject("servo");
  motor.SetActive(false);
  // The cross-fading source needs two audio sources on its object, so they are added before it and
  // before the object is activated.
  motor.AddComponent<engine::AudioSource>();
  motor.AddComponent<engine::AudioSource>();
  auto& fade = motor.AddComponent<CrossFadingSource>();
  auto& servo = motor.AddComponent<ServoSound>();
  servo.source.Reset(&fade);
  servo.loopClips = {audiotest::Tone("loop", 200, 5)};
  motor.SetActive(true);
  l.servoSound.Reset(&servo);
  l.playOnReverse = true;
  l.pitchLow = 0.5f;
  l.pitchHigh = 1.5f;
  Activate(l);
  EXPECT_FALSE(servo.isPlaying);
  struct Step {
    float value;
    bool playing;
  };
  // Each value follows from the last without a reset, so starting and stopping are both exercised.
  // Reversed values count by their size: -0.8 plays like 0.8, at pitch 0.5 + 0.8 = 1.3. A value of
  // exactly 0.5 is not beyond the threshold.
  for (const Step& st : {Step{0.8f, true}, Step{-0.8f, true}, Step{-0.3f, false}, Step{0.5f, false}, Step{1, true}}) {
    signal->SetValue(st.value);
    EXPECT_EQ(servo.isPlaying, st.playing) << st.value;
    if (st.playing) {
      EXPECT_NEAR(fade.activeSource()->Pitch(), 0.5f + std::fabs(st.value), 1e-5f) << "Lerp(low, high, |v|) at " << st.value;
    }
  }
  // The sound is still running from the value 1, so the next value must stop it and not merely
  // fail to start it.
  l.playOnReverse = false;
  signal->SetValue(-0.9f);
  EXPECT_FALSE(servo.isPlaying) << "a negative value without playOnReverse";
}

TEST_F(SignalListenersTest, ServoSoundListenerPrefersItsOwnEmitter) {
  engine::Object& motor = engine.CreateObject("Motor");
  motor.SetActive(false);
  Sound2& emitter = motor.AddComponent<Sound2>();
  auto sample = std::make_shared<SoundLibrary::SerializedSample>();
  sample->name = "Motor";
  // One clip each for start, loop and stop. They are generated tones and the paths only label
  // them, which is why the sample is marked as loaded by hand below.
  for (const char* id : {"motor-start", "motor-loop", "motor-stop"})
    sample->AddClip(std::string("Test/") + id + ".wav", id, nullptr, audiotest::Tone(id, 300, 5.0f));
  sample->loaded = true;
  emitter.SetSample(sample);
  motor.SetActive(true);
  auto& l = Listener<SignalServoSound>("listener");
  l.sound.Reset(&emitter);
  auto& unused = engine.CreateObject("servo").AddComponent<ServoSound>();
  // Both outputs are assigned so that the choice between them is tested. With only the emitter
  // set, its playing would prove no preference.
  l.servoSound.Reset(&unused);
  Activate(l);
  EXPECT_FALSE(emitter.isPlaying()) << "below the threshold at activation";
  signal->SetValue(0.8f);
  EXPECT_TRUE(emitter.isPlaying()) << "started when the value passes the threshold";
  EXPECT_FALSE(unused.isPlaying) << "the servo sound is only the fallback";
}

TEST_F(SignalListenersTest, SetVolumeSetActiveAndAnimate) {
  auto& volume = Listener<SignalSetVolume>("volume");
  auto& plain = volume.GetObject().AddComponent<engine::AudioSource>();
  volume.minVolume = 0;
  volume.maxVolume = 0.8f;
  volume.minPitch = 1;
  volume.maxPitch = 2;
  // Writes the field directly instead of calling SetValue, so no notification goes out and the
  // listener must read the value while activating. Halfway gives a volume of 0.4 of 0.8 and a
  // pitch of 1.5 between 1 and 2.
  signal->value = 0.5f;
  Activate(volume);
  EXPECT_FLOAT_EQ(plain.Volume(), 0.4f) << "applied once on activation";
  EXPECT_FLOAT_EQ(plain.Pitch(), 1.5f);
  signal->SetValue(2.0f);
  EXPECT_FLOAT_EQ(plain.Volume(), 0.8f) << "the blend is clamped";

  engine::Object& lamp = engine.CreateObject("lamp");
  auto& active = Listener<SignalSetActive>("active");
  active.target.Reset(&lamp);
  active.invert = true;
  // The signal still holds 2 from the volume check, so this listener sees an on state the moment
  // it is activated.
  Activate(active);
  EXPECT_FALSE(lamp.ActiveSelf()) << "on (2) with invert hides it at once";
  signal->SetValue(0.5f);
  EXPECT_TRUE(lamp.ActiveSelf()) << "0.5 is off";

  auto& animate = Listener<SignalAnimate>("animate");
  animate.animationName = "Open";
  Activate(animate);
  EXPECT_FALSE(animate.isOn);
  signal->SetValue(1.0f);
  EXPECT_TRUE(animate.isOn);
  signal->SetValue(0.0f);
  EXPECT_FALSE(animate.isOn);

  // Deactivated listeners hear nothing.
  active.GetObject().SetActive(false);
  // An active listener with invert would hide the lamp at 1, so the lamp staying visible shows
  // that it no longer hears the signal. The two listeners left are the volume and the animation
  // one.
  signal->SetValue(1.0f);
  EXPECT_TRUE(lamp.ActiveSelf());
  EXPECT_EQ(signal->ListenerCount(), 2u);
}

}  // namespace

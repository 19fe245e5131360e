// The kit's sound nodes on a real emitter with an offline sound device: a one-shot on each rising
// edge (not inside a reset, a negative signal is off), a loop started and stopped by a signal of
// either sign, and a signal mapped onto an emitter's level and pitch or onto a plain source. A loop
// node or a tween without an emitter runs a motor sound: start clip, loop, end clip in the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioRouting.h"
#include "audio/AudioTypes.h"
#include "audio/CrossFadingSource.h"
#include "audio/Grain.h"
#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "levelkit/GrainNode.h"
#include "levelkit/SignalListeners.h"
#include "levelkit/SignalScriptTriggerSound1.h"
#include "levelkit/SignalSoundLoop.h"
#include "levelkit/SignalSoundTrigger.h"
#include "levelkit/SignalTweens.h"
#include "levelkit/SoundControlNode.h"
#include "tests/audio/AudioFixture.h"
#include "tests/levelkit/LevelKitFixture.h"
#include "tests/levelkit/TestNodes.h"
#include "tests/levelkit/OfflineAudio.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class SoundNodesTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    LevelKitFixture::SetUp();
    RegisterTestNodes();
    BuildGameAudio(engine, audio);
    source = &engine.CreateObject("Source").AddComponent<Probe>();
  }
  /// An emitter bound to a loaded sample of tone clips with these ids, on a new inactive object.
  Sound2& Emitter(const std::string& name, const std::vector<std::string>& ids) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    Sound2& s = o.AddComponent<Sound2>();
    auto sample = std::make_shared<SoundLibrary::SerializedSample>();
    sample->name = name;
    for (const auto& id : ids) sample->AddClip("Test/" + id + ".wav", id, nullptr, audiotest::Tone(id, 400, 1.0f));
    sample->loaded = true;
    s.SetSample(sample);
    return s;
  }
  /// The source node's output becomes `v`; the node linked to it runs.
  void Signal(Node& node, float v) {
    source->out.SetValue(v);
    node.Process();
  }
  /// Sources playing the clip of that name at an audible level (a one-shot at volume 1 of a
  /// sample and clip of level 1 plays at 1).
  static int Sounding(const std::string& clip) {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All())
      n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip && s->Volume() > 0.9f;
    return n;
  }
  /// A motor sound on two sources of a new inactive object: a 400 Hz start clip of 0.5 s, an
  /// 800 Hz loop, a 1600 Hz end clip of 0.5 s.
  ServoSound& Motor(const std::string& name) {
    engine::Object& o = engine.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<engine::AudioSource>();
    o.AddComponent<engine::AudioSource>();
    o.AddComponent<CrossFadingSource>();
    ServoSound& m = o.AddComponent<ServoSound>();
    m.startClips = {audiotest::Tone("start", 400, 0.5f)};
    m.loopClips = {audiotest::Tone("loop", 800, 1.0f)};
    m.endClips = {audiotest::Tone("end", 1600, 0.5f)};
    return m;
  }
  /// `frames` frames of `dt` seconds, the mix of each appended (interleaved stereo).
  std::vector<float> Run(int frames, float dt = 0.02f) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      engine.Frame(dt);
      auto block = audio.Audio().Render(static_cast<int>(audiotest::kRate * dt + 0.5f));
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }
  /// Left-channel amplitude of the `hz` tone between `from` and `to` seconds of a mix.
  static double Heard(const std::vector<float>& mix, float from, float to, float hz) {
    const std::vector<float> part(mix.begin() + static_cast<long>(from * audiotest::kRate) * 2,
                                  mix.begin() + static_cast<long>(to * audiotest::kRate) * 2);
    return audiotest::ToneAmplitude(part, 0, hz);
  }
  /// The clip the motor sound's active source sounds, or null.
  static const engine::AudioClip* MotorClip(const ServoSound& m) {
    const engine::AudioSource* s = m.source ? m.source->activeSource() : nullptr;
    return s && s->IsPlaying() ? s->Clip().get() : nullptr;
  }
  engine::AudioSystem audio{OfflineAudioOptions(), &engine};
  Probe* source = nullptr;
};

TEST_F(SoundNodesTest, ATriggerPlaysOnceOnEachRisingEdgeOutsideAReset) {
  Sound2& emitter = Emitter("Click", {"click"});
  auto& trigger = emitter.GetObject().AddComponent<SignalSoundTrigger>();
  Link(trigger.input, *source, "out");
  Activate(trigger);
  EXPECT_EQ(trigger.sound2.Get(), &emitter) << "the own object's emitter";
  EXPECT_EQ(trigger.priority, NodePriority::Frame);
  OutsideReset();
  struct Step {
    float value;
    int sounding;  // one-shots started so far
  };
  const Step steps[] = {{0.2f, 0}, {1, 1}, {0.7f, 1}, {0.49f, 1}, {0.5f, 2}, {-1, 2}, {1, 3}, {2, 3}};
  for (const Step& s : steps) {
    Signal(trigger, s.value);
    EXPECT_EQ(Sounding("click"), s.sounding) << "at " << s.value;
  }
  // Inside a reset a rise only takes note: the next rise needs a fall first.
  Signal(trigger, 0);
  SignalManager::skipTransitions = true;
  Signal(trigger, 1);
  SignalManager::skipTransitions = false;
  EXPECT_EQ(Sounding("click"), 3);
  EXPECT_TRUE(trigger.knownState);
  Signal(trigger, 0);
  Signal(trigger, 1);
  EXPECT_EQ(Sounding("click"), 4);
}

TEST_F(SoundNodesTest, ATriggerWithoutAnEmitterSaysSoAndStaysSilent) {
  engine::LogCapture log;
  auto& trigger = Make<SignalSoundTrigger>("Mute");
  Link(trigger.input, *source, "out");
  Activate(trigger);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].text, "SignalSoundTrigger requires a sound");
  OutsideReset();
  Signal(trigger, 1);
  EXPECT_TRUE(trigger.knownState);
}

TEST_F(SoundNodesTest, ALoopRunsWhileTheSignalIsOnEitherWay) {
  Sound2& emitter = Emitter("Motor", {"motor-start", "motor-loop", "motor-stop"});
  auto& loop = emitter.GetObject().AddComponent<SignalSoundLoop>();
  Link(loop.input, *source, "out");
  Activate(loop);
  EXPECT_EQ(loop.sound2.Get(), &emitter);
  OutsideReset();
  Signal(loop, 0.4f);
  EXPECT_FALSE(emitter.isPlaying());
  Signal(loop, -0.5f);
  EXPECT_TRUE(emitter.isPlaying()) << "on at either sign, from a magnitude of 0.5";
  EXPECT_EQ(Sounding("motor-start"), 1);
  ASSERT_TRUE(emitter.activeClip);
  EXPECT_EQ(emitter.activeClip->id(), "motor-loop") << "the start crossfades into the loop";
  Signal(loop, -1);  // still on: nothing restarts
  EXPECT_EQ(Sounding("motor-start"), 1);
  Signal(loop, 0.1f);
  EXPECT_FALSE(emitter.startOnLoad) << "stopped";
  ASSERT_TRUE(emitter.activeClip);
  EXPECT_EQ(emitter.activeClip->id(), "motor-stop");

  // A sample that is no loop plays once: the loop node does not force it to repeat.
  Sound2& bell = Emitter("Bell", {"bell"});
  auto& once = bell.GetObject().AddComponent<SignalSoundLoop>();
  Link(once.input, *source, "out");
  Activate(once);
  Signal(once, 1);
  ASSERT_TRUE(bell.activeClip);
  EXPECT_EQ(bell.activeClip->id(), "bell");
  EXPECT_FALSE(bell.activeLoop);
}

TEST_F(SoundNodesTest, AControlMapsTheSignalOntoTheEmitterOrAPlainSource) {
  Sound2& emitter = Emitter("Servo", {"hum"});
  auto& control = emitter.GetObject().AddComponent<SoundControlNode>();
  Link(control.input, *source, "out");
  control.volumeMin = 0.2f;
  control.volumeMax = 0.6f;
  control.affectPitch = true;
  control.pitchMin = 1;
  control.pitchMax = 2;
  Activate(control);
  EXPECT_EQ(control.sound.Get(), &emitter);
  Signal(control, 0.25f);
  EXPECT_FLOAT_EQ(emitter.rtVolume, 0.3f);
  EXPECT_FLOAT_EQ(emitter.rtPitch, 1.25f);
  Signal(control, 2);
  EXPECT_FLOAT_EQ(emitter.rtVolume, 0.6f) << "the input is clamped to 0..1";
  EXPECT_FLOAT_EQ(emitter.rtPitch, 2);
  control.affectVolume = false;
  control.affectLowPassFilter = true;
  control.lowPassMin = 1000;
  control.lowPassMax = 3000;
  Signal(control, 0.5f);
  EXPECT_FLOAT_EQ(emitter.rtVolume, 0.6f) << "left alone";
  EXPECT_FLOAT_EQ(emitter.lowPass, 2000);

  // Without an emitter: the first audio source on the node's object or below.
  engine::Object& holder = engine.CreateObject("Plain");
  holder.SetActive(false);
  auto& speaker = engine.CreateObject("Speaker", &holder).AddComponent<engine::AudioSource>();
  auto& plain = holder.AddComponent<SoundControlNode>();
  Link(plain.input, *source, "out");
  plain.affectPitch = true;
  Activate(plain);
  EXPECT_EQ(plain.scenicSound.Get(), &speaker);
  Signal(plain, 0.75f);
  EXPECT_FLOAT_EQ(speaker.Volume(), 0.75f);
  EXPECT_FLOAT_EQ(speaker.Pitch(), 1.25f);
}

TEST_F(SoundNodesTest, AGrainNodeDrivesItsGrainWithTheSignalsMagnitude) {
  engine::Object& o = engine.CreateObject("Gravel");
  o.SetActive(false);
  auto& grain = o.AddComponent<Grain>();
  auto& node = o.AddComponent<GrainNode>();
  Link(node.intensity, *source, "out");
  Activate(node);
  EXPECT_EQ(node.grain.Get(), &grain) << "the own object's grain";
  for (float v : {-0.7f, 0.4f, 0.0f}) {
    Signal(node, v);
    EXPECT_FLOAT_EQ(grain.intensity, std::fabs(v)) << v;
  }
}

TEST_F(SoundNodesTest, WithoutAnEmitterTheLoopRunsTheObjectsMotorSoundStartLoopEnd) {
  ServoSound& motor = Motor("DoorMotor");
  auto& loop = motor.GetObject().AddComponent<SignalSoundLoop>();
  Link(loop.input, *source, "out");
  Activate(loop);
  EXPECT_FALSE(loop.sound2);
  EXPECT_EQ(loop.servoSound.Get(), &motor) << "the own object's motor sound";
  OutsideReset();
  Signal(loop, -0.8f);
  EXPECT_TRUE(motor.isPlaying);
  EXPECT_EQ(motor.stopIn, 0) << "no timed stop: it runs while the signal is on";
  const std::vector<float> running = Run(50);  // 1 s: the loop enters 0.2 s before the start ends
  EXPECT_GT(Heard(running, 0.05f, 0.25f, 400), 0.1) << "the start clip first";
  EXPECT_LT(Heard(running, 0.05f, 0.25f, 800), 0.02);
  EXPECT_GT(Heard(running, 0.6f, 0.95f, 800), 0.1) << "then the loop";
  EXPECT_LT(Heard(running, 0.6f, 0.95f, 400), 0.02);
  Signal(loop, -1);  // still on: the loop goes on
  EXPECT_EQ(MotorClip(motor), motor.loopClips[0].get());
  Signal(loop, 0.3f);
  EXPECT_FALSE(motor.isPlaying);
  const std::vector<float> ending = Run(25);
  EXPECT_GT(Heard(ending, 0.25f, 0.45f, 1600), 0.1) << "the end clip as the signal goes off";
  EXPECT_LT(Heard(ending, 0.25f, 0.45f, 800), 0.02) << "the loop has faded out";

  // An emitter on the object wins: the motor sound beside it stays silent.
  ServoSound& spare = Motor("Both");
  Sound2& emitter = spare.GetObject().AddComponent<Sound2>();
  auto sample = std::make_shared<SoundLibrary::SerializedSample>();
  sample->name = "hum";
  sample->AddClip("Test/hum.wav", "hum", nullptr, audiotest::Tone("hum", 300, 1.0f));
  sample->loaded = true;
  emitter.SetSample(sample);
  auto& both = spare.GetObject().AddComponent<SignalSoundLoop>();
  Link(both.input, *source, "out");
  Activate(both);
  EXPECT_EQ(both.sound2.Get(), &emitter);
  EXPECT_FALSE(both.servoSound);
  Signal(both, 1);
  ASSERT_TRUE(emitter.activeClip);
  EXPECT_EQ(emitter.activeClip->id(), "hum");
  EXPECT_FALSE(spare.isPlaying);
}

TEST_F(SoundNodesTest, ASignalSoundWithOnlyAnOnEmitterPlaysItAgainAtOnceOnTheWayOff) {
  Sound2& chime = Emitter("Chime", {"chime"});
  chime.GetObject().SetActive(true);
  auto& signal = engine.CreateObject("Signal").AddComponent<SignalBase>();
  engine::Object& o = engine.CreateObject("Listener");
  o.SetActive(false);
  auto& s = o.AddComponent<SignalSound>();
  s.triggerSignal.Reset(&signal);
  s.onSound.Reset(&chime);
  s.minDelay = 0;
  o.SetActive(true);
  signal.SetValue(1.0f);
  EXPECT_EQ(Sounding("chime"), 1);
  signal.SetValue(0.0f);
  EXPECT_EQ(Sounding("chime"), 2) << "no off emitter: the on emitter again";
  Run(5);  // 0.1 s
  int started = 0;
  for (engine::AudioSource* a : engine::AudioSource::All())
    started += a->IsPlaying() && a->Clip() && a->Clip()->Name() == "chime" && a->Time() > 0.05f;
  EXPECT_EQ(started, 2) << "at once, not delayed";
}

TEST_F(SoundNodesTest, ATweenRunsItsMotorSoundWhileItMovesAndEndsItOnArrival) {
  struct Case {
    bool restart;
    bool startAgain;  // a new target midway starts the motor over with its start clip
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.restart ? "restart on switch" : "keep running");
    auto& signal = engine.CreateObject("Signal").AddComponent<SignalBase>();
    ServoSound& motor = Motor("Motor");
    motor.GetObject().SetActive(true);
    auto& tween = Make<SignalTweenPosition>("Tween");
    tween.triggerSignal.Reset(&signal);
    tween.servoSound.Reset(&motor);
    tween.tweenTime = 2;  // eight frames of the fixture's clock
    tween.restartServoOnSwitch = c.restart;
    tween.GetObject().SetActive(true);
    EXPECT_FALSE(motor.isPlaying) << "activation jumps to the signal without sound";
    signal.SetValue(1.0f);
    EXPECT_TRUE(motor.isPlaying);
    EXPECT_EQ(MotorClip(motor), motor.startClips[0].get());
    Run(2, kFrame);  // past the start clip's end: the loop runs
    ASSERT_EQ(MotorClip(motor), motor.loopClips[0].get());
    signal.SetValue(0.0f);  // back the other way, midway
    EXPECT_TRUE(motor.isPlaying);
    EXPECT_EQ(MotorClip(motor), (c.startAgain ? motor.startClips : motor.loopClips)[0].get());
    Run(7, kFrame);
    EXPECT_TRUE(motor.isPlaying) << "still on its way";
    Run(1, kFrame);
    EXPECT_EQ(tween.phase, 1);
    EXPECT_FALSE(motor.isPlaying) << "arrived: the motor ends";
    Run(1, kFrame);
    EXPECT_EQ(MotorClip(motor), motor.endClips[0].get());
    Run(4, kFrame);
    EXPECT_FALSE(MotorClip(motor)) << "the end clip plays out";
    engine.Destroy(signal.GetObject());
    engine.Destroy(motor.GetObject());
    engine.Destroy(tween.GetObject());
    engine.Frame(0.02f);
  }

  // With an emitter too, the tween plays the emitter only.
  auto& signal = engine.CreateObject("Signal").AddComponent<SignalBase>();
  ServoSound& motor = Motor("Idle");
  motor.GetObject().SetActive(true);
  Sound2& emitter = Emitter("Hum", {"hum"});
  emitter.GetObject().SetActive(true);
  auto& tween = Make<SignalTweenPosition>("Both");
  tween.triggerSignal.Reset(&signal);
  tween.sound.Reset(&emitter);
  tween.servoSound.Reset(&motor);
  tween.GetObject().SetActive(true);
  signal.SetValue(1.0f);
  ASSERT_TRUE(emitter.activeClip);
  EXPECT_EQ(emitter.activeClip->id(), "hum");
  EXPECT_FALSE(motor.isPlaying);
}

}  // namespace

// The level scripts' impact trigger plays its plain source even with an emitter beside it, and
// never sets its output.
TEST_F(SoundNodesTest, TheScriptImpactTriggerPlaysItsPlainSourceAndLeavesItsOutput) {
  engine::Object& o = engine.CreateObject("ScriptGong");
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  auto& plain = o.AddComponent<engine::AudioSource>();
  plain.SetClip(audiotest::Tone("plain", 300, 1.0f));
  Sound2& emitter = o.AddComponent<Sound2>();
  auto sample = std::make_shared<SoundLibrary::SerializedSample>();
  sample->AddClip("Test/emitted.wav", "emitted", nullptr, audiotest::Tone("emitted", 500, 1.0f));
  sample->loaded = true;
  emitter.SetSample(sample);
  auto& trigger = o.AddComponent<SignalScriptTriggerSound1>();
  trigger.acceptPlayer = true;
  trigger.minDelay = 0;  // the fixture's game clock does not run
  trigger.OnBuilt();
  EXPECT_FALSE(trigger.sound) << "no emitter, even one on its object";
  EXPECT_EQ(trigger.scenicSound.Get(), &plain);

  engine::Object& figure = engine.CreateObject("Figure");
  figure.SetTag("Player");
  auto& part = figure.AddComponent<engine::BoxCollider>();
  trigger.OnZoneEnter(part);
  EXPECT_TRUE(plain.IsPlaying());
  EXPECT_FLOAT_EQ(plain.Volume(), 1);
  EXPECT_EQ(Sounding("emitted"), 0);
  EXPECT_EQ(trigger.triggered.value, 0);

  // A figure without the acceptance sets nothing off.
  plain.Stop();
  trigger.acceptPlayer = false;
  trigger.OnZoneEnter(part);
  EXPECT_FALSE(plain.IsPlaying());
}

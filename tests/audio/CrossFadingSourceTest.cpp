// The cross-fading source and the motor sound on it: queued crossfades and their clock, the
// constant-power gains, the pause ramp, and a motor heard start -> loop -> end in the offline mix.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/CrossFadingSource.h"
#include "audio/ServoSound.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;
using engine::AudioSource;

namespace {

// Puts two audio sources and the cross-fading source on one object, so a test can watch the
// volume, clip and loop flag of either side while it moves the clock by hand in steps of 20 ms.
class Fading : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    object = &scene.CreateObject("Motor");
    a = &object->AddComponent<AudioSource>();
    b = &object->AddComponent<AudioSource>();
    fading = &object->AddComponent<CrossFadingSource>();
    Frame(0.02f);
  }
  engine::Object* object = nullptr;
  AudioSource *a = nullptr, *b = nullptr;
  CrossFadingSource* fading = nullptr;
  void Run(float seconds) {
    // Adding a half before the cast rounds to the nearest whole frame. Plain truncation could lose
    // one when the float quotient falls just under an integer, as 0.3 / 0.02 may.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Frame(0.02f);
  }
  // Both tones last 4 s, longer than the crossfades queued here, so a source that stops was
  // stopped by the code under test and did not simply run out.
  std::shared_ptr<engine::AudioClip> first = Tone("first", 300, 4), second = Tone("second", 700, 4);
};

}  // namespace

TEST_F(Fading, CollectsItsSourcesAndPlaysOnTheActiveOne) {
  ASSERT_EQ(fading->sources.size(), 2u);
  fading->Play(first, 0.7f, true);
  // The sources keep the order in which they were added: a is index 0 and b is index 1.
  EXPECT_EQ(fading->activeSource(), b) << "index 1 is active at first";
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_FLOAT_EQ(b->Volume(), 0.7f);
  EXPECT_TRUE(b->Loop());
  EXPECT_TRUE(fading->isPlaying);
}

TEST_F(Fading, ConstantPowerCrossfade) {
  fading->Play(first, 1, true);
  // After the loop flag come the wait and then the fade's duration, both in seconds.
  fading->CrossFade(second, 1, true, 0, 1.0f);
  EXPECT_FLOAT_EQ(fading->fadeTime, -0.001f) << "after 0 waits for the next frame";
  Frame(0.02f);  // starts: -0.001 + 0.02
  EXPECT_EQ(fading->activeSource(), a);
  EXPECT_EQ(a->Clip(), second);
  EXPECT_TRUE(a->IsPlaying());
  // The clock stands at 0.019 on the first pass, so a plays at sqrt(0.019) = 0.138 and b at
  // sqrt(0.981) = 0.990, and their squares add up to 1. Sixty frames are 1.2 s, enough for the 1 s
  // fade to finish inside the loop.
  for (int frame = 0; frame < 60; ++frame) {
    const float t = fading->fadeTime;
    // A duration of 0 marks the end of the fade. The root formulas no longer apply then, and 1 - t
    // would be negative under the second root.
    if (fading->fadeDuration == 0) break;
    ASSERT_NEAR(a->Volume(), std::sqrt(t / 1.0f), 1e-4f) << t;
    ASSERT_NEAR(b->Volume(), std::sqrt(1 - t / 1.0f), 1e-4f) << t;
    ASSERT_NEAR(a->Volume() * a->Volume() + b->Volume() * b->Volume(), 1, 1e-4f);
    Frame(0.02f);
  }
  EXPECT_EQ(fading->fadeDuration, 0) << "the crossfade ended";
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_FLOAT_EQ(a->Volume(), 1);
}

TEST_F(Fading, QueuedCrossfadesAndTheirEdges) {
  // A wait: nothing changes until `after` has passed.
  fading->Play(first, 1, true);
  fading->CrossFade(second, 0.5f, false, 0.1f, 0.2f);
  for (int i = 0; i < 4; ++i) Frame(0.02f);
  EXPECT_EQ(fading->activeSource(), b) << "still waiting after 0.08 s";
  // The clock has climbed from -0.1 to about -0.02. A longer frame takes it to about 0.01, clearly
  // past zero, so float rounding cannot decide whether the swap happens.
  Frame(0.03f);
  EXPECT_EQ(fading->activeSource(), a);
  EXPECT_FALSE(a->Loop());
  // Play cancels a running crossfade at once and stops the other source.
  fading->Play(first, 1, true);
  EXPECT_EQ(fading->fadeDuration, 0);
  // b was the side fading out when Play came. Play reuses the active source a and has to silence b
  // itself, since no fade is left to do it.
  EXPECT_FALSE(b->IsPlaying());
  // A duration of 0 never starts.
  fading->CrossFade(second, 1, true, 0, 0);
  // Ten frames are far more than the single frame that a wait of 0 normally takes, so the fade is
  // refused and not just late.
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  EXPECT_EQ(fading->activeSource(), a);
  EXPECT_EQ(a->Clip(), first);
  // Separate in and out durations are floored at a millisecond.
  fading->CrossFade(second, 1, true, 0, 1, 0, -1);
  // The last two arguments, 0 and -1, replace the shared duration of 1. A zero and a negative
  // length both end on the same floor.
  EXPECT_FLOAT_EQ(fading->fadeOutDuration, 0.001f);
  EXPECT_FLOAT_EQ(fading->fadeInDuration, 0.001f);
  // Stop keeps a queued crossfade: its clip still starts.
  fading->CrossFade(second, 1, true, 0.05f, 0.1f);
  fading->Stop();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(fading->isPlaying);
  // The clock runs from -0.05 to about 0.01 in the third frame, which starts the clip although
  // Stop came first. The fourth frame is still inside the 0.1 s fade.
  for (int i = 0; i < 4; ++i) Frame(0.02f);
  EXPECT_EQ(fading->activeSource()->Clip(), second);
  EXPECT_TRUE(fading->activeSource()->IsPlaying());
}

TEST_F(Fading, ACrossfadeStartsOnceWhenItsClockLandsOnZero) {
  fading->Play(first, 1, true);
  fading->CrossFade(second, 1, true, 0.02f, 0.1f);  // one frame of waiting, to the exact zero
  Frame(0.02f);
  // The wait is held as a negative time and the frame adds the very same float, so the sum is
  // exactly 0 and an exact comparison is right.
  ASSERT_EQ(fading->fadeTime, 0);
  EXPECT_EQ(fading->activeSource(), a);
  Frame(0.02f);
  // A start condition that held both at zero and on the step after it would swap twice and make b
  // active again.
  EXPECT_EQ(fading->activeSource(), a) << "the sources are swapped once, not again";
  EXPECT_EQ(a->Clip(), second);
}

TEST_F(Fading, WithinACrossfadeThePauseGainEntersAsItsRoot) {
  fading->Play(first, 1, true);
  fading->CrossFade(second, 1, true, 0, 2.0f);
  Frame(0.02f);
  fading->Pause();
  Run(0.5f);
  // Both values are read back from the component, so the expected volumes do not depend on how
  // many frames the ramp or the fade has counted.
  const float t = fading->fadeTime, pause = std::sqrt(fading->pauseVol);
  // The pause gain must be well below 1 for the test to tell the two laws apart: near 0.5 its root
  // is about 0.71.
  ASSERT_LT(fading->pauseVol, 0.6f);
  EXPECT_NEAR(a->Volume(), std::sqrt(t / 2) * pause, 1e-4f);
  EXPECT_NEAR(b->Volume(), std::sqrt(1 - t / 2) * pause, 1e-4f);
}

TEST_F(Fading, PauseRampAndResume) {
  fading->Pause();
  EXPECT_EQ(fading->pauseSpeed, 0) << "nothing plays: nothing to pause";
  fading->Play(first, 0.8f, true);
  fading->Pause();
  Run(0.5f);
  // The ramp goes down by 1 per second, so half a second leaves a gain of 0.5, and 0.8 * 0.5 =
  // 0.4.
  EXPECT_NEAR(b->Volume(), 0.4f, 1e-4f) << "outside a crossfade the pause gain is linear";
  // Resume before the floor only reverses the ramp.
  fading->Resume();
  EXPECT_FALSE(fading->isSourcePaused);
  // Coming back is three times slower than going down: 0.3 s adds only 0.1 to the 0.5 reached so
  // far.
  Run(0.3f);
  EXPECT_NEAR(fading->pauseVol, 0.6f, 1e-4f);
  fading->Pause();
  Run(0.62f);  // a frame more than 0.6 s: the sum of 0.02 s steps falls a hair short
  EXPECT_EQ(fading->pauseVol, 0);
  EXPECT_TRUE(fading->isSourcePaused);
  // The source itself is paused only when the gain has reached 0. Until then it keeps running and
  // just gets quieter.
  EXPECT_TRUE(b->IsPaused());
  Frame(0.02f);
  EXPECT_TRUE(fading->isPlaying) << "held paused still counts as playing";
  fading->Resume();
  EXPECT_FALSE(b->IsPaused());
  Run(2.9f);
  EXPECT_LT(fading->pauseVol, 1) << "3 s to come back";
  // This brings the total to 3.02 s, one frame more than the ramp needs, and the gain has to stop
  // at exactly 1.
  Run(0.12f);
  EXPECT_EQ(fading->pauseVol, 1);
  EXPECT_EQ(fading->pauseSpeed, 0);
}

TEST_F(Fading, NoSourceAtTheActiveIndexIsLoggedAndIdle) {
  fading->active = 5;
  // Set by hand while neither source plays. If it is still true after the frame, the update left
  // the state alone when it found no source at index 5.
  fading->isPlaying = true;
  Frame(0.02f);
  EXPECT_TRUE(fading->isPlaying) << "nothing else happens that frame";
}

namespace {

// Adds the motor sound to the cross-fading pair. Every clip has a pitch of its own, so the tone
// found in the rendered mix tells which clip was playing.
class Motor : public Fading {
 protected:
  void SetUp() override {
    Fading::SetUp();
    servo = &object->AddComponent<ServoSound>();
    servo->startClips = {Tone("start", 400, 0.5f)};
    servo->loopClips = {Tone("loop", 800, 1.0f)};
    servo->endClips = {Tone("end", 1600, 0.5f)};
    servo->startClips2 = {Tone("start2", 500, 0.5f)};
    servo->loopClips2 = {Tone("loop2", 1000, 1.0f)};
    servo->endClips2 = {Tone("end2", 2000, 0.5f)};
    Frame(0.02f);
  }
  /// `frames` frames of 20 ms, the mix of each appended.
  std::vector<float> Play(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      Frame(0.02f);
      // One fiftieth of the sample rate is the 20 ms that Frame has just advanced, which keeps the
      // game clock and the rendered sound in step.
      auto block = audio.Audio().Render(kRate / 50);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }
  // Cuts the seconds from `from` to `to` out of an interleaved stereo mix. The cast comes before
  // the doubling, so the index is even and the cut starts on the first channel. `to` must not lie
  // beyond the end of the mix.
  static std::vector<float> Window(const std::vector<float>& mix, float from, float to) {
    return {mix.begin() + static_cast<long>(from * kRate) * 2, mix.begin() + static_cast<long>(to * kRate) * 2};
  }
  ServoSound* servo = nullptr;
};

}  // namespace

TEST_F(Motor, StartLoopEndInTheMix) {
  servo->Play(0);
  std::vector<float> mix = Play(50);  // 1 s: start clip 0.5 s, loop from 0.3 s
  servo->Stop();
  std::vector<float> tail = Play(25);
  // The windows keep clear of the crossfades. The start clip is alone until 0.3 s, the loop is
  // alone once the start has ended at 0.5 s, and the end clip is measured late enough for the loop
  // to be gone but before its own 0.5 s are over.
  auto startPart = Window(mix, 0.05f, 0.25f), loopPart = Window(mix, 0.6f, 0.95f), endPart = Window(tail, 0.25f, 0.45f);
  EXPECT_GT(ToneAmplitude(startPart, 0, 400), 0.1);
  EXPECT_LT(ToneAmplitude(startPart, 0, 800), 0.02);
  EXPECT_GT(ToneAmplitude(loopPart, 0, 800), 0.1);
  EXPECT_LT(ToneAmplitude(loopPart, 0, 400), 0.02);
  EXPECT_GT(ToneAmplitude(endPart, 0, 1600), 0.1);
  EXPECT_LT(ToneAmplitude(endPart, 0, 800), 0.02) << "the loop has faded out";
  EXPECT_FALSE(servo->isPlaying);
}

TEST_F(Motor, StopInEndsByItselfAndStopTwiceIsHarmless) {
  servo->Play(2);
  for (int i = 0; i < 99; ++i) Frame(0.02f);
  EXPECT_TRUE(servo->isPlaying);
  Frame(0.02f);
  // A hundred steps of 0.02 may sum to slightly less than 2 s, so one more millisecond makes sure
  // the limit is passed.
  Frame(0.001f);
  EXPECT_FALSE(servo->isPlaying);
  // The motor has already queued its end clip by itself. A second Stop that queued it again would
  // set this clock back.
  const float queued = fading->fadeTime;
  servo->Stop();
  EXPECT_EQ(fading->fadeTime, queued) << "Stop when not playing does nothing";
  EXPECT_EQ(fading->queuedClip, servo->endClips[0]);
}

TEST_F(Motor, PlayZeroRunsUntilStopped) {
  servo->Play(0);
  // Four seconds outlast both the 0.5 s start clip and several rounds of the 1 s loop. A play time
  // of 0 means no limit.
  for (int i = 0; i < 200; ++i) Frame(0.02f);
  EXPECT_TRUE(servo->isPlaying);
  EXPECT_EQ(fading->activeSource()->Clip(), servo->loopClips[0]);
}

TEST_F(Motor, SecondMediumPlaysTheSecondSetAndPitchScales) {
  servo->secondMedium = true;
  servo->pitch = 1.5f;
  servo->Play(0);
  EXPECT_EQ(fading->activeSource()->Clip(), servo->startClips2[0]);
  EXPECT_EQ(fading->queuedClip, servo->loopClips2[0]);
  // The wait comes from the clip's unscaled length: 0.5 - 0.2 gives 0.3 s even at a pitch of 1.5.
  EXPECT_NEAR(fading->fadeTime, -(0.5f - 0.2f), 1e-5f) << "the loop enters crossfadeStart before the start ends";
  EXPECT_FLOAT_EQ(a->Pitch(), 1.5f);
  servo->SetPitch(2);
  // The argument multiplies the servo's own pitch and does not replace it: 1.5 * 2 = 3.
  EXPECT_FLOAT_EQ(b->Pitch(), 3.0f);
  servo->CrossfadeLoop();
  EXPECT_FLOAT_EQ(fading->fadeDuration, 0.5f);
  EXPECT_FLOAT_EQ(fading->fadeTime, -0.001f);
  servo->Stop();
  EXPECT_EQ(fading->queuedClip, servo->endClips2[0]);
}

TEST_F(Motor, ShortStartAndZeroCrossfades) {
  // A start clip shorter than the overlap: the loop follows in the next frame.
  servo->startClips = {Tone("tick", 400, 0.1f)};
  servo->Play(0);
  // 0.1 - 0.2 would be a negative wait. It counts as 0, which the clock shows as -0.001.
  EXPECT_FLOAT_EQ(fading->fadeTime, -0.001f);
  // With no overlap the loop never follows the start clip.
  servo->crossfadeStart = 0;
  servo->Play(0);
  // The overlap is also the fade's duration, and a crossfade of duration 0 never starts. These 0.4
  // s are well past the end of the 0.1 s clip.
  for (int i = 0; i < 20; ++i) Frame(0.02f);
  EXPECT_EQ(fading->activeSource()->Clip(), servo->startClips[0]);
}

TEST_F(Motor, EmptySetsAreSkipped) {
  servo->startClips.clear();
  servo->endClips.clear();
  servo->Play(0);
  EXPECT_EQ(fading->activeSource()->Clip(), servo->loopClips[0]) << "no start clip: the loop at once";
  EXPECT_TRUE(fading->activeSource()->Loop());
  servo->Stop();
  EXPECT_FALSE(fading->activeSource()->IsPlaying()) << "no end clip: the loop still stops";
  servo->loopClips.clear();
  // All three sets are empty now. Play and CrossfadeLoop must cope without a clip to pick, and the
  // motor still counts as running.
  servo->Play(0);
  servo->CrossfadeLoop();
  EXPECT_TRUE(servo->isPlaying);
}

TEST_F(Motor, TheCheckedInMotorSetsRunStartLoopEnd) {
  auto load = [](const std::string& set, const std::string& part) {
    ServoSound::ClipSet clips;
    for (int k = 1; k <= 2; ++k) {
      // The path is relative, so the test has to run from the directory that holds the sounds
      // folder.
      auto clip = engine::AudioClip::Load("sounds/Motor/" + set + "-" + part + "-" + std::to_string(k) + ".wav");
      EXPECT_TRUE(clip) << set << " " << part << " " << k;
      // A clip that fails to load is reported above and left out, so the sets never hold a null
      // that the Length check below would dereference.
      if (clip) clips.push_back(clip);
    }
    return clips;
  };
  servo->startClips = load("motor", "start");
  servo->loopClips = load("motor", "loop");
  servo->endClips = load("motor", "end");
  servo->startClips2 = load("motorWater", "start");
  servo->loopClips2 = load("motorWater", "loop");
  servo->endClips2 = load("motorWater", "end");
  for (const auto* set : {&servo->startClips, &servo->endClips, &servo->startClips2, &servo->endClips2})
    for (const auto& c : *set) EXPECT_GT(c->Length(), servo->crossfadeStart) << "longer than the overlap";
  servo->Play(0);
  std::vector<float> mix = Play(60);
  EXPECT_TRUE(fading->activeSource()->Loop()) << "the loop took over";
  // The first 0.8 s are left out, so the start clip cannot stand in for a loop that is silent.
  EXPECT_GT(Rms(mix, 0, size_t(0.8f * kRate)), 0.01) << "and is heard";
  servo->Stop();
  std::vector<float> tail = Play(40);
  EXPECT_FALSE(fading->activeSource()->Loop()) << "the end clip";
  EXPECT_LT(Rms(tail, 0, size_t(0.6f * kRate)), 1e-4) << "silent once it has ended";
}

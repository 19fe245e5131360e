// The emitter: ramps measured on its sources frame by frame and in the offline mix, crossfades,
// one-shots, the pause ramp, waiting for a sample to load and the isPlaying rule.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioTypes.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneFile.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;
using engine::AudioSource;
using engine::Vector3;

namespace {

// Gives each test an emitter that has already lived through one frame. Fades take their steps from
// the frame time, so tests that need another step size run a frame of that length before starting
// a fade.
class Emitter : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    emitterObject = &scene.CreateObject("Hum");
    emitter = &emitterObject->AddComponent<Sound2>();
    emitter->group = "Test";
    Frame(0.02f);  // the emitter's first frame; the frame time is now 0.02 s
  }
  engine::Object* emitterObject = nullptr;
  Sound2* emitter = nullptr;

  // Renders sample frames of the offline mix, not game frames. It does not step the emitter, so
  // ramps stand still while a level is measured.
  std::vector<float> Mix(int frames) { return audio.Audio().Render(frames); }
};

}  // namespace

// The drawn volume is the square root of the ramp's linear progress: 0.64 s into a 1 s fade the
// source stands at 0.8.
TEST_F(Emitter, FadeInIsEqualPower) {
  emitter->SetSample(MakeSample("hum", {"hum"}));
  auto clip = emitter->soundSample->GetClip("hum");
  emitter->FadeIn(clip, true, 0, 1.0f);
  AudioSource* s = emitter->GetActiveSource();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->IsPlaying());
  // The call itself adds this frame's 0.02 s, then every frame adds its own.
  float t = 0.02f;
  // Sixty frames of 0.02 s last 1.2 s, so the loop also covers the stretch after the end, where
  // the level must hold at 1.
  for (int frame = 0; frame < 60; ++frame) {
    const float want = std::sqrt(std::min(t / 1.0f, 1.0f));
    ASSERT_NEAR(s->Volume(), want, 1e-4f) << "at " << t << " s";
    Frame(0.02f);
    t += 0.02f;
  }
  EXPECT_EQ(emitter->fadeInDuration, 0.0f) << "the ramp has finished";
  // With the ramp over and nothing else running, the update reports that it has no work left.
  EXPECT_FALSE(emitter->processUpdate());
  EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
}

TEST_F(Emitter, FadeInLevelReachesTheMix) {
  emitter->SetSample(MakeSample("hum", {"hum"}));
  emitter->FadeIn(emitter->soundSample->GetClip("hum"), true, 0, 1.0f);
  Frame(0.23f);  // 0.25 s into the ramp: level sqrt(0.25) = 0.5
  // The volume is constant during this render, so the measurement shows one level of the ramp and
  // not an average over it.
  const double quarter = Rms(Mix(4800), 0);
  Frame(1.0f);
  const double full = Rms(Mix(4800), 0);
  // Guards the division below: a silent mix would make the ratio meaningless. Comparing two
  // measurements also cancels the loudness of the clip itself.
  ASSERT_GT(full, 0.01);
  EXPECT_NEAR(quarter / full, 0.5, 0.03);
}

TEST_F(Emitter, CrossfadeFromAQuarterDoneFadeInStartsAtAQuarter) {
  emitter->SetSample(MakeSample("hum", {"a", "b"}));
  emitter->SetBasePitch(0.5f);
  // Sets the frame time to 0.05 s before the fade starts, because FadeIn takes its first step at
  // once: 0.05 + 4 * 0.05 = 0.25 s.
  Frame(0.05f);
  emitter->FadeIn(emitter->soundSample->GetClip("a"), true, 0, 1.0f);
  for (int i = 0; i < 4; ++i) Frame(0.05f);  // 0.25 s
  ASSERT_NEAR(emitter->fadeInTime, 0.25f, 1e-5f);
  AudioSource* first = emitter->GetActiveSource();
  // FadeOut moves the running source to the inactive slot. It has to come before the next FadeIn,
  // which then fills the free active slot from another source.
  emitter->FadeOut(1.0f);
  EXPECT_EQ(emitter->inactiveSource.Get(), first);
  EXPECT_NEAR(emitter->inactiveVolume, 0.25f, 1e-5f) << "a linear quarter of the drawn level";
  emitter->FadeIn(emitter->soundSample->GetClip("b"), true, 0, 1.0f);
  Frame(0.05f);
  // The stored 0.25 is multiplied by the falling equal-power curve. Unlike FadeIn, FadeOut takes
  // no step in the call itself, so after one frame 0.05 s have passed: 0.25 * sqrt(0.95) is about
  // 0.244.
  EXPECT_NEAR(first->Volume(), 0.25f * std::sqrt(1 - 0.05f), 1e-4f);
  EXPECT_FLOAT_EQ(first->Pitch(), 0.5f) << "the fading source keeps the emitter's base pitch";
  ASSERT_TRUE(emitter->GetActiveSource());
  EXPECT_NE(emitter->GetActiveSource(), first);
  // The old source goes back to the pool when its fade ends.
  for (int i = 0; i < 21; ++i) Frame(0.05f);
  // Together with the frame above, 22 frames of 0.05 s make 1.1 s, just past the 1 s fade.
  EXPECT_FALSE(emitter->inactiveSource);
  EXPECT_FALSE(emitter->inactiveClip);
  EXPECT_FALSE(first->IsPlaying());
}

TEST_F(Emitter, FadeOutZeroAndCancelledDelays) {
  emitter->SetSample(MakeSample("hum", {"hum"}));
  emitter->PlaySound(emitter->soundSample->GetClip("hum"), true);
  Frame();
  // Proves that the loop can be heard first; without this the silence measured later would show
  // nothing.
  ASSERT_GT(Rms(Mix(2400), 0), 0.01);
  // Kept because the emitter drops its own reference in the call below, and the source must still
  // be checked for having stopped.
  AudioSource* s = emitter->GetActiveSource();
  emitter->FadeOut(0);
  EXPECT_FALSE(emitter->inactiveSource) << "released in the same call";
  EXPECT_FALSE(emitter->GetActiveSource());
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(emitter->isPlaying());
  Mix(512);  // the block already queued
  EXPECT_LT(Rms(Mix(4800), 0), 1e-6);

  // A clip still waiting for its delay is cancelled without a sound.
  emitter->FadeIn(emitter->soundSample->GetClip("hum"), false, 0.5f, 0);
  EXPECT_TRUE(emitter->isPlaying()) << "a pending start counts as playing";
  EXPECT_FALSE(emitter->GetActiveSource());
  // Nothing is sounding yet, so there is nothing to fade: the pending clip is dropped at once,
  // whatever the duration.
  emitter->FadeOut(0.3f);
  EXPECT_FALSE(emitter->activeClip);
  EXPECT_FALSE(emitter->isPlaying());
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_LT(Rms(Mix(4800), 0), 1e-6);
}

// A pause falls from 1 to 0 in 1 s and a resume climbs back at a third of that speed. The ramp
// itself is linear; the source gets its square root.
TEST_F(Emitter, PauseAndResumeRamps) {
  emitter->SetSample(MakeSample("hum", {"hum"}));
  emitter->PlaySound(emitter->soundSample->GetClip("hum"), true);
  AudioSource* s = emitter->GetActiveSource();
  ASSERT_TRUE(s);
  // Pause then resume before silence: back up, the source never pauses.
  emitter->Pause();
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_NEAR(emitter->pauseVol, 0.5f, 1e-4f);
  EXPECT_NEAR(s->Volume(), std::sqrt(0.5f), 1e-4f);
  emitter->Resume();
  // The climb from 0.5 at 1/3 per second needs 1.5 s, which is exactly these 15 frames.
  for (int i = 0; i < 15; ++i) Frame(0.1f);
  EXPECT_FLOAT_EQ(emitter->pauseVol, 1.0f);
  EXPECT_FALSE(s->IsPaused());

  // A full pause: silent after 1 s, the source paused, still counting as playing.
  emitter->Pause();
  // The check stands before each frame, so the source must still be running through the first nine
  // steps and may pause only in the tenth, when the ramp reaches 0.
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(s->IsPaused()) << "frame " << i;
    Frame(0.1f);
  }
  EXPECT_EQ(emitter->pauseVol, 0.0f);
  EXPECT_TRUE(s->IsPaused());
  EXPECT_TRUE(emitter->isSourcePaused);
  EXPECT_TRUE(emitter->isPlaying());
  // A speed of zero means that no pause ramp is running; it is cleared at both ends of the ramp.
  EXPECT_EQ(emitter->pauseSpeed, 0.0f);
  // Resume unpauses at once and climbs from 0 to 1 over 3 s.
  emitter->Resume();
  EXPECT_FALSE(s->IsPaused());
  EXPECT_FALSE(emitter->isSourcePaused);
  for (int i = 1; i <= 30; ++i) {
    Frame(0.1f);
    // After 15 frames, for example, the ramp is at 0.5 and the source at about 0.707.
    ASSERT_NEAR(emitter->pauseVol, std::min(i / 30.0f, 1.0f), 1e-4f) << i;
    ASSERT_NEAR(s->Volume(), std::sqrt(emitter->pauseVol), 1e-4f) << i;
  }
  EXPECT_EQ(emitter->pauseSpeed, 0.0f);
}

TEST_F(Emitter, FadesAndThePauseRampRunOnUnscaledTime) {
  // The pause menu stops the game's clock (time scale 0) and a slow-motion moment slows it;
  // the music and the pause ramp must carry on at their own pace either way.
  for (float timeScale : {0.0f, 0.5f}) {
    SCOPED_TRACE(timeScale);
    scene.SetTimeScale(timeScale);
    Frame(0.1f);  // the frame time is now 0.1 s
    emitter->SetSample(MakeSample("hum", {"a", "b"}));
    emitter->FadeIn(emitter->soundSample->GetClip("a"), true, 0, 1.0f);
    AudioSource* first = emitter->GetActiveSource();
    ASSERT_TRUE(first);
    float t = 0.1f;
    for (int frame = 0; frame < 12; ++frame) {
      // The first value is checked at 0.1 s because FadeIn has already taken one step of the
      // current frame time.
      ASSERT_NEAR(first->Volume(), std::sqrt(std::min(t, 1.0f)), 1e-4f) << "at " << t << " s";
      Frame(0.1f);
      t += 0.1f;
    }
    EXPECT_EQ(emitter->fadeInDuration, 0.0f) << "the fade-in has finished";

    emitter->Pause();
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_NEAR(emitter->pauseVol, 0.5f, 1e-4f);
    // Eleven frames in all for a ramp of 1 s; the spare one absorbs rounding in the added steps.
    // The 31 frames of the resume do the same for 3 s.
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_EQ(emitter->pauseVol, 0.0f);
    EXPECT_TRUE(first->IsPaused());
    emitter->Resume();
    for (int i = 0; i < 31; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(emitter->pauseVol, 1.0f);

    // A crossfade over 0.5 s lets the old clip go after five frames.
    emitter->CrossfadeSound(emitter->soundSample->GetClip("b"), true, 0, 0.5f);
    // The crossfade hands the running source to the inactive slot within the call.
    EXPECT_EQ(emitter->inactiveSource.Get(), first);
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_FALSE(emitter->inactiveSource) << "the fade-out has ended";
    EXPECT_FALSE(first->IsPlaying());
    // Stops clip b so that the next time scale starts from an emitter with nothing playing.
    emitter->StopSound();
    for (int i = 0; i < 2; ++i) Frame(0.1f);
  }
}

TEST_F(Emitter, OneShotsInTheWorldStayWhereTheyStarted) {
  emitter->SetSample(MakeSample("click", {"click"}, 1.0f));
  // Looks the shot up among all sources by clip name, because a one-shot does not occupy the
  // emitter's own slots.
  auto findShot = [&]() -> AudioSource* {
    for (AudioSource* s : AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "click") return s;
    return nullptr;
  };
  emitter->PlayOneShot(Vector3(5, 0, 0), 0.5f, 1.2f, 0);
  AudioSource* world = findShot();
  ASSERT_TRUE(world);
  EXPECT_FLOAT_EQ(world->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(world->Pitch(), 1.2f);
  EXPECT_FALSE(world->Loop());
  // The emitter moves after the shot has started; a shot given a world position must not be
  // carried along.
  emitterObject->GetTransform().SetPosition(Vector3(10, 0, 0));
  EXPECT_NEAR(world->GetTransform().Position().x, 5.0f, 1e-5f);
  // Both shots play a clip of the same name, so the first must be stopped or the next lookup could
  // return it again.
  world->Stop();

  // Without a position the shot is attached to the emitter, and the move below takes it along.
  emitter->PlayOneShot(0.8f, 1, 0);
  AudioSource* attached = findShot();
  ASSERT_TRUE(attached);
  emitterObject->GetTransform().SetPosition(Vector3(-3, 1, 0));
  EXPECT_NEAR(attached->GetTransform().Position().x, -3.0f, 1e-5f);
  EXPECT_NEAR(attached->GetTransform().Position().y, 1.0f, 1e-5f);
  // The emitter's own slots are untouched, and the source goes back once it has finished.
  EXPECT_FALSE(emitter->GetActiveSource());
  attached->Stop();
  // Both shots have stopped by now, so the pool may hand out either of them.
  AudioSource* reused = pool->GetAudioSource();
  EXPECT_TRUE(reused == attached || reused == world);
}

TEST_F(Emitter, APlayBeforeTheLoadPlaysAsAskedOnceLoaded) {
  // A sample carried by a component waits for the source pool; until then Play only remembers,
  // and once the clips are in the sound starts as it was asked for: looped when asked to loop (or
  // when the scene set the wish), once when not.
  struct Case {
    const char* what;
    bool forceLoop;
    bool sceneWish;  // startOnLoad set as scene data, no Play
    bool loops;
  };
  for (const Case c : {Case{"Play(true)", true, false, true}, Case{"Play(false)", false, false, false},
                       Case{"scene's startOnLoad", false, true, true}}) {
    SCOPED_TRACE(c.what);
    auto sample = MakeSample("hum", {"hum"}, 1.0f);
    // Puts the sample back into the state before loading; its clips have to come in again before
    // anything can start.
    sample->loaded = false;
    sample->builtIn = true;
    const engine::Ref<SoundSourcePool> saved = SoundSourcePool::instance;
    // Taking the pool instance away is what holds the load back. It is shared by the whole scene,
    // so the old value is kept and put back below.
    SoundSourcePool::instance.Reset();
    Sound2& e = scene.CreateObject(c.what).AddComponent<Sound2>();
    if (c.sceneWish) e.startOnLoad = true;
    e.SetSample(sample);
    if (!c.sceneWish) e.Play(c.forceLoop);
    // Play on a sample that is not loaded sets the same flag as the scene data does.
    EXPECT_TRUE(e.startOnLoad);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(e.GetActiveSource()) << "nothing before the clips are in";
    // A remembered wish does not count as playing, unlike a clip that is loaded and waits for its
    // delay.
    EXPECT_FALSE(e.isPlaying());
    SoundSourcePool::instance = saved;
    // One frame with the pool back is enough both to load the clips and to start the sound.
    Frame();
    ASSERT_TRUE(sample->loaded);
    ASSERT_TRUE(e.GetActiveSource()) << "the wish plays once the clips are in";
    EXPECT_TRUE(e.GetActiveSource()->IsPlaying());
    // Play(false) must be remembered as a request not to loop; the flag alone, set by the scene,
    // means a loop.
    EXPECT_EQ(e.GetActiveSource()->Loop(), c.loops);
    // Stop clears the wish.
    e.Stop();
    EXPECT_FALSE(e.startOnLoad);
  }
}

// A plain clip counts as playing only if it loops or lasts longer than 10 s; exactly 10 s is not
// enough. Callers that repeat a sound can therefore start a short one again while it still rings.
TEST_F(Emitter, TenSecondRuleOfIsPlaying) {
  struct Case {
    const char* what;
    float seconds;
    bool loop;
    bool playing;
  };
  for (const Case& c : {Case{"5 s one-shot", 5, false, false}, Case{"exactly 10 s", 10, false, false},
                        Case{"10.5 s", 10.5f, false, true}, Case{"5 s loop", 5, true, true}}) {
    SCOPED_TRACE(c.what);
    emitter->SetSample(MakeSample("s", {"s"}, c.seconds));
    emitter->PlaySound(emitter->soundSample->GetClip("s"), c.loop);
    ASSERT_TRUE(emitter->GetActiveSource());
    // The source does play in every row, so a false from the emitter comes from the rule and not
    // from silence.
    EXPECT_TRUE(emitter->GetActiveSource()->IsPlaying());
    EXPECT_EQ(emitter->isPlaying(), c.playing);
    emitter->StopSound();
    EXPECT_FALSE(emitter->isPlaying());
  }
  // A fade-in in progress counts, whatever the clip.
  emitter->SetSample(MakeSample("s", {"s"}, 1));
  // A 1 s clip without a loop would not count by itself; the running ramp alone makes the answer
  // true.
  emitter->FadeIn(emitter->soundSample->GetClip("s"), false, 0, 0.5f);
  EXPECT_TRUE(emitter->isPlaying());
}

TEST_F(Emitter, LoopSamplesRunStartLoopStop) {
  emitter->SetSample(MakeSample("engine", {"engine-start", "engine-loop", "engine-stop"}));
  // The sample counts as a loop through its clip ids, and that makes Play run the start and loop
  // clips even though false is passed.
  ASSERT_TRUE(emitter->soundSample->isLoop);
  emitter->Play(false);
  // The two slots overlap the clips: the loop takes the active one while the start clip sounds
  // from the inactive one.
  ASSERT_TRUE(emitter->activeClip && emitter->inactiveClip);
  EXPECT_EQ(emitter->activeClip->id(), "engine-loop");
  EXPECT_EQ(emitter->inactiveClip->id(), "engine-start");
  EXPECT_TRUE(emitter->GetActiveSource()->Loop());
  EXPECT_TRUE(emitter->isPlaying());
  // Stop shifts the slots along: the stop clip becomes active, without looping, and the loop moves
  // to the inactive slot.
  emitter->Stop();
  EXPECT_EQ(emitter->activeClip->id(), "engine-stop");
  EXPECT_EQ(emitter->inactiveClip->id(), "engine-loop");
  EXPECT_FALSE(emitter->GetActiveSource()->Loop());

  // Play while a loop runs: the start clip cuts in on the running source at once.
  emitter->Play(false);
  for (int i = 0; i < 20; ++i) Frame();
  AudioSource* loopSource = emitter->GetActiveSource();
  emitter->Play(false);
  // The source that ran the loop is not released. It moves to the inactive slot and has its clip
  // replaced by the start clip.
  EXPECT_EQ(emitter->inactiveSource.Get(), loopSource);
  EXPECT_EQ(emitter->inactiveClip->id(), "engine-start");
  EXPECT_EQ(loopSource->Clip()->Name(), "engine-start");
}

TEST_F(Emitter, SwitchChangesTheLoopOnlyWhenAsked) {
  emitter->SetSample(MakeSample("motor", {"motor-A-loop", "motor-B-loop"}));
  // A is the choice a fresh emitter holds, so this call changes nothing.
  emitter->Switch(u'A', true);
  EXPECT_FALSE(emitter->activeClip) << "the current choice: nothing happens";
  emitter->Switch(u'B', true);
  EXPECT_EQ(emitter->currentChoice, u'B');
  EXPECT_FALSE(emitter->activeClip) << "not playing: only stored";
  emitter->Switch(u'A', false);
  // The lookup of the loop clip happens in Play and uses the choice stored at that moment.
  emitter->Play(true);
  ASSERT_TRUE(emitter->activeClip);
  EXPECT_EQ(emitter->activeClip->id(), "motor-A-loop");
  emitter->Switch(u'B', false);
  EXPECT_EQ(emitter->activeClip->id(), "motor-A-loop") << "without crossfade: the next lookup";
  // Puts the stored choice back to A; otherwise the next call would ask for the current choice and
  // return without a crossfade.
  emitter->Switch(u'A', false);
  emitter->Switch(u'B', true);
  EXPECT_EQ(emitter->activeClip->id(), "motor-B-loop");
  EXPECT_EQ(emitter->inactiveClip->id(), "motor-A-loop");
}

TEST_F(Emitter, LevelFactorsApplyWhenTheyChange) {
  emitter->SetSample(MakeSample("hum", {"hum"}));
  emitter->PlaySound(emitter->soundSample->GetClip("hum"), true);
  AudioSource* s = emitter->GetActiveSource();
  emitter->SetVolume(0.5f);
  emitter->SetBaseVolume(0.5f);
  // The factors multiply, 0.5 * 0.5 = 0.25, and reach the source without a frame in between. The
  // pitch works alike: 2 * 0.75 = 1.5.
  EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
  emitter->SetPitch(2);
  emitter->SetBasePitch(0.75f);
  EXPECT_FLOAT_EQ(s->Pitch(), 1.5f);
  emitter->Mute(true);
  EXPECT_EQ(s->Volume(), 0.0f);
  emitter->Mute(false);
  EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
  // Writing to the source behind the emitter's back makes it visible whether the next call applies
  // the level again or returns early.
  s->SetVolume(0.9f);
  emitter->Mute(false);
  EXPECT_FLOAT_EQ(s->Volume(), 0.25f) << "Mute(false) on an unmuted emitter still re-applies";
  s->SetVolume(0.9f);
  emitter->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(s->Volume(), 0.9f) << "the same value: nothing applied";
}

TEST_F(Emitter, BorrowedSourcesGetTheEmittersCurvesRouteAndCutOff) {
  // Channel, low pass and spatial setting are all given before the sound starts, since a borrowed
  // source is set up from the emitter when it is taken.
  emitter->SetChannel(static_cast<int>(AudioChannel::Music));
  emitter->SetLowPass(800);
  emitter->spatialNear = 0;
  emitter->SetSample(MakeSample("hum", {"hum"}));
  emitter->PlaySound(emitter->soundSample->GetClip("hum"), true);
  AudioSource* s = emitter->GetActiveSource();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->OutputGroupName(), "Music");
  EXPECT_EQ(s->MaxDistance(), 30.0f);
  EXPECT_EQ(s->RolloffMode(), engine::AudioRolloffMode::Custom);
  ASSERT_TRUE(s->GetCustomCurve(engine::AudioCurveType::CustomRolloff));
  EXPECT_EQ(s->GetCustomCurve(engine::AudioCurveType::CustomRolloff)->Keys().size(), 18u);
  const auto& spatial = s->GetCustomCurve(engine::AudioCurveType::SpatialBlend);
  ASSERT_TRUE(spatial);
  EXPECT_EQ(spatial->Keys().back().value, 0.0f) << "spatialNear 0: the far end is 2D too";
  const auto& spread = s->GetCustomCurve(engine::AudioCurveType::Spread);
  EXPECT_EQ(spread->Keys().front().value, 0.5f) << "half the near spread";
  // The filter sits on the borrowed source's object, not on the emitter's own.
  auto* filter = s->GetObject().GetComponent<engine::AudioLowPassFilter>();
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->CutoffFrequency(), 800.0f);
  ASSERT_TRUE(filter->CustomCutoffCurve());
  // Curve times are fractions of the maximum distance, so a key at distance 2 of 30 lies at about
  // 0.067.
  EXPECT_NEAR(filter->CustomCutoffCurve()->Keys()[1].time, 2.0f / 30, 1e-6f);
}

TEST_F(Emitter, OutOfRangeChannelFromSceneDataFallsBackToEffects) {
  // The loader finds components by their type names, so the game's types must be registered before
  // the scene text is read.
  RegisterAudioGameTypes();
  struct Case {
    int value;
    AudioChannel want;
    bool logged;
  };
  // Valid values have gaps: 20 and 33 exist but 7 does not, so a check of the lowest and highest
  // value would not be enough.
  for (const Case& c : {Case{20, AudioChannel::Music, false}, Case{7, AudioChannel::Effects, true},
                        Case{-1, AudioChannel::Effects, true}, Case{33, AudioChannel::AmbienceFX, false},
                        Case{34, AudioChannel::Effects, true}}) {
    SCOPED_TRACE(c.value);
    // A new capture for each row keeps a message from an earlier row from satisfying the check.
    engine::LogCapture log;
    const std::string text = R"({"objects": [{"name": "E", "components": [{"type": "Sound2", "fields": {"channel": )" +
                             std::to_string(c.value) + "}}]}]}";
    auto roots = engine::SceneFile::Load(text, "channel.json");
    ASSERT_EQ(roots.size(), 1u);
    Sound2* s = roots[0]->GetComponent<Sound2>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Channel(), c.want);
    EXPECT_EQ(log.Contains("does not exist, using Effects"), c.logged);
  }
  // The routing itself has no fallback and throws for an unknown channel, so the value has to be
  // corrected on the emitter before it gets there.
  EXPECT_THROW(AudioRouting::GetChannel(static_cast<AudioChannel>(7)), std::logic_error);
}

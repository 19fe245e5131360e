// Group levels, exposed parameters, snapshots and the low-pass on a group, measured offline.
#include <gtest/gtest.h>

#include "AudioTestKit.h"

using namespace engine;
using namespace audiotest;

namespace {

class MixerOutput : public OfflineAudio {
 protected:
  double ToneRmsThrough(AudioMixerGroup* group, float hz) {
    AudioSource& s = MakeSource(Tone(hz, 1.0f));
    s.SetOutputGroup(group);
    s.Play();
    auto out = FrameAndRender(kRate / 2);
    s.Stop();
    return Rms(out, 0, kRate / 10);  // skip the filter's settling
  }
};

}  // namespace

TEST_F(MixerOutput, GroupAtMinusSixDbHalvesTheAmplitude) {
  AudioMixerGroup& fx = Mixer().AddGroup("FX");
  Mixer().Expose("FXVolume", fx);
  double full = ToneRmsThrough(&fx, 1000);
  ASSERT_GT(full, 0.3);  // 0.5 amplitude sine: 0.354 RMS
  ASSERT_TRUE(Mixer().SetFloat("FXVolume", -6.0206f));
  double half = ToneRmsThrough(&fx, 1000);
  EXPECT_NEAR(half / full, 0.5, 0.01);
}

TEST_F(MixerOutput, NestedGroupsMultiplyTheirLevels) {
  AudioMixerGroup& fx = Mixer().AddGroup("FX");
  AudioMixerGroup& physics = Mixer().AddGroup("Physics", &fx);
  double full = ToneRmsThrough(&physics, 1000);
  fx.SetVolumeDb(-6.0206f);
  physics.SetVolumeDb(-6.0206f);
  EXPECT_NEAR(ToneRmsThrough(&physics, 1000) / full, 0.25, 0.01);
  Mixer().Master().SetVolumeDb(-80);
  EXPECT_LT(ToneRmsThrough(&physics, 1000), 1e-5);
}

TEST_F(MixerOutput, GroupLowPassAt500HzCutsA5kHzToneByMoreThan20Db) {
  AudioMixerGroup& g = Mixer().AddGroup("Muffled");
  double open = ToneRmsThrough(&g, 5000);
  EXPECT_GT(open, 0.33);  // an open filter leaves the tone alone
  Mixer().Expose("MuffledCutoff", g, AudioMixer::Target::LowPass);
  ASSERT_TRUE(Mixer().SetFloat("MuffledCutoff", 500));
  EXPECT_EQ(g.LowPassHz(), 500.0f);
  double cut = ToneRmsThrough(&g, 5000);
  EXPECT_LT(20 * std::log10(cut / open), -20.0);
  // A tone well under the cut-off passes.
  double low = ToneRmsThrough(&g, 100);
  EXPECT_GT(low, 0.33);
}

TEST_F(MixerOutput, ExposedParametersByName) {
  Mixer().BuildDefaultLayout();
  for (const char* name : {"MasterVolume", "FXVolume", "MusicVolume", "VoiceVolume", "ReverbVolume", "AmbienceVolume",
                           "EffectsVolume", "PhysicsVolume", "CharacterVolume", "AmbienceFxVolume", "GrabVolume",
                           "BodyVolume", "FootstepsVolume"}) {
    float v = 1;
    EXPECT_TRUE(Mixer().GetFloat(name, v)) << name;
    EXPECT_EQ(v, 0.0f) << name;
  }
  EXPECT_FALSE(Mixer().SetFloat("NoSuchVolume", 1));
  ASSERT_TRUE(Mixer().SetFloat("PhysicsVolume", -18));
  EXPECT_EQ(Mixer().FindGroup("Physics")->VolumeDb(), -18.0f);
  EXPECT_THROW(Mixer().AddGroup("Physics"), std::invalid_argument);
}

TEST_F(MixerOutput, SnapshotBlendMovesParametersToTheWeightedMean) {
  AudioMixerGroup& music = Mixer().AddGroup("Music");
  Mixer().Expose("MusicVolume", music);
  AudioMixerSnapshot& loud = Mixer().AddSnapshot("Loud");
  AudioMixerSnapshot& quiet = Mixer().AddSnapshot("Quiet");
  loud.values["MusicVolume"] = 0;
  quiet.values["MusicVolume"] = -20;
  AudioMixerSnapshot* list[] = {&loud, &quiet};
  float weights[] = {1, 3};
  Mixer().TransitionToSnapshots(list, weights, 1.0f);
  float v = 0;
  // A quarter of the way from 0 to the blend, -15 dB (a transition run backwards would be at
  // -11.25 here, and meets the right one only half way), then half way.
  Mixer().Update(0.25f);
  ASSERT_TRUE(Mixer().GetFloat("MusicVolume", v));
  EXPECT_NEAR(v, -3.75f, 1e-4);
  EXPECT_NEAR(music.VolumeDb(), -3.75f, 1e-4);
  Mixer().Update(0.25f);
  Mixer().GetFloat("MusicVolume", v);
  EXPECT_NEAR(v, -7.5f, 1e-4);
  Mixer().Update(0.6f);
  Mixer().GetFloat("MusicVolume", v);
  EXPECT_NEAR(v, -15.0f, 1e-4);
  EXPECT_NEAR(music.VolumeDb(), -15.0f, 1e-4);

  // A parameter set by hand stays where it was put until cleared.
  Mixer().SetFloat("MusicVolume", -3);
  Mixer().TransitionToSnapshot(loud, 0);
  Mixer().GetFloat("MusicVolume", v);
  EXPECT_EQ(v, -3.0f);
  Mixer().ClearFloat("MusicVolume");
  Mixer().GetFloat("MusicVolume", v);
  EXPECT_EQ(v, 0.0f);

  float bad[] = {1};
  EXPECT_THROW(Mixer().TransitionToSnapshots(list, bad, 1), std::invalid_argument);
  float zero[] = {0, 0};
  Mixer().TransitionToSnapshots(list, zero, 0);  // nothing to blend: unchanged
  Mixer().GetFloat("MusicVolume", v);
  EXPECT_EQ(v, 0.0f);
}

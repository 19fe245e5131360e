// The mixer levels: the settings' laws in decibels, the zone crossfade of the nine parameters,
// the settings reaching the mixer through their appliers, and the low-pass ride's range.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/GameAudio.h"
#include "audio/LowPassRide.h"
#include "core/save/Options.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;

namespace {

// Connects the game's level control to the offline scene's mixer, so the tests read back the
// decibels that arrive there and not just what was asked for.
class MixerLevels : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    game = &scene.CreateObject("GameAudio").AddComponent<GameAudio>();
    game->mainMixer = &Mixer();
  }
  engine::AudioMixer& Mixer() { return audio.Audio().Mixer(); }
  float Param(const char* name) {
    // Far below any level used here, so a parameter the mixer does not know also fails the
    // caller's comparison.
    float v = -999;
    EXPECT_TRUE(Mixer().GetFloat(name, v)) << name;
    return v;
  }
  GameAudio* game = nullptr;
};

// Every field is one higher than the field before, so an offset that ends up on the wrong
// parameter shows as a wrong number.
ZoneMixLevels Zone(float base) {
  return {base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
}

}  // namespace

TEST_F(MixerLevels, ActivationFillsTheSlot) { EXPECT_EQ(GameAudio::instance.Get(), game); }

TEST_F(MixerLevels, SettingsLawsInDecibels) {
  struct Case {
    int master;
    float db;
  };
  // The setting counts to 20, so 10 is a level of one half. Zero gives the floor of -80.
  for (Case c : {Case{10, -24}, Case{20, 0}, Case{0, -80}}) {
    game->SetMasterLevel(static_cast<float>(c.master) / 20.0f);
    EXPECT_NEAR(Param("MasterVolume"), c.db, 1e-3f) << "audioMaster " << c.master;
  }
  struct UserCase {
    float level, db;
  };
  // A user level of 0.8 leaves the sound unchanged, and the full level raises it by 6 dB.
  for (UserCase c : {UserCase{0, -80}, UserCase{0.8f, 0}, UserCase{1, 6}}) {
    game->SetFXLevel(c.level);
    game->SetVoiceLevel(c.level);
    game->SetMusicLevel(c.level);
    EXPECT_NEAR(Param("FXVolume"), c.db, 1e-3f) << c.level;
    EXPECT_NEAR(Param("VoiceVolume"), c.db, 1e-3f) << c.level;
    EXPECT_NEAR(Param("MusicVolume"), c.db, 1e-3f) << c.level;
  }
}

TEST_F(MixerLevels, MusicCarriesTheZoneOffset) {
  game->SetAmbienceZoneMix(Zone(-3), 0.1f);
  // Ten frames are 0.2 s, twice the transition, so the offsets have settled.
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  ASSERT_FLOAT_EQ(game->current.musicLevel, -2);
  game->SetMusicLevel(0);
  // The zone offset is added after the law, even at its floor: -80 - 2 = -82.
  EXPECT_NEAR(Param("MusicVolume"), -82, 1e-3f);
  game->SetMusicLevel(0.8f);
  EXPECT_NEAR(Param("MusicVolume"), -2, 1e-3f);
  game->SetReverbLevel(4);
  EXPECT_NEAR(Param("ReverbVolume"), 1, 1e-3f) << "reverb offset -3 plus the user's 4";
}

TEST_F(MixerLevels, ZoneCrossfadeIsLinearAndEndsExactly) {
  // Parameters keep their mixer defaults at rest.
  Mixer().SetFloat("GrabVolume", -30);
  // With no transition running, a frame must not write the fixed levels, so the value set by hand
  // survives.
  Frame(0.02f);
  EXPECT_EQ(Param("GrabVolume"), -30);

  game->SetAmbienceZoneMix(Zone(2), 2.0f);
  for (int frame = 1; frame <= 50; ++frame) {
    Frame(0.02f);
    // Fifty frames of a 2 s transition end at t = 0.5, where the physics offset has gone from 0 to
    // 3 of its 6.
    const float t = frame * 0.02f / 2.0f;
    ASSERT_NEAR(game->current.physicsLevel, 6 * t, 1e-4f) << frame;
    // The fixed levels are written on every frame of a crossfade.
    Mixer().SetFloat("GrabVolume", -30);
    Mixer().SetFloat("BodyVolume", -30);
    Mixer().SetFloat("FootstepsVolume", -30);
    // A frame of no length writes the levels again without moving the transition, so t still holds
    // on the next pass.
    Frame(0);
    ASSERT_EQ(Param("GrabVolume"), 5);
    ASSERT_EQ(Param("BodyVolume"), -5);
    ASSERT_EQ(Param("FootstepsVolume"), -10);
  }
  // Half way: a new zone starts from where the offsets stand.
  const ZoneMixLevels half = game->current;
  game->SetAmbienceZoneMix(Zone(-10), 1.0f);
  // Starting from the target of the first zone would make the levels jump.
  EXPECT_EQ(game->from.effectsLevel, half.effectsLevel);
  for (int frame = 0; frame < 60; ++frame) Frame(0.02f);
  EXPECT_EQ(game->transitionPhase, 1);
  const ZoneMixLevels end = Zone(-10);
  // Compared exactly, because the last step has to land on the target and not merely near it.
  EXPECT_EQ(game->current.mainVerbLevel, end.mainVerbLevel);
  EXPECT_EQ(game->current.ambienceFxLevel, end.ambienceFxLevel);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), game->musicLevel + end.musicLevel);
  EXPECT_FLOAT_EQ(Param("AmbienceVolume"), game->ambienceLevel + end.ambienceLevel);
  EXPECT_FLOAT_EQ(Param("EffectsVolume"), game->effectsLevel + end.effectsLevel + 6);
  // With this zone the sum is -18 - 6 + 5 = -19.
  EXPECT_FLOAT_EQ(Param("PhysicsVolume"), -18 + end.physicsLevel + 5);
  EXPECT_FLOAT_EQ(Param("CharacterVolume"), -8 + end.characterLevel + 5);
  EXPECT_FLOAT_EQ(Param("AmbienceFxVolume"), end.ambienceFxLevel);
  // The reverb offset reaches the mixer only through SetReverbLevel.
  float reverb = 0;
  Mixer().GetFloat("ReverbVolume", reverb);
  EXPECT_NE(reverb, end.mainVerbLevel);
}

TEST_F(MixerLevels, ZeroDurationLandsInOneFrame) {
  game->SetAmbienceZoneMix(Zone(1), 0);
  Frame(0.02f);
  // The character offset is the sixth field: 1 + 5 = 6. A duration of 0 must reach it without
  // dividing by zero.
  EXPECT_EQ(game->current.characterLevel, 6);
  EXPECT_EQ(game->transitionPhase, 1);
}

TEST_F(MixerLevels, TheSettingsReachTheMixerThroughTheirAppliers) {
  OptionsTargets& t = Options::Targets();
  t.setMasterLevel = [](float v) { GameAudio::instance.Get()->SetMasterLevel(v); };
  Options::SetAudioMaster(10);
  // The targets are shared beyond this test, so the hook is taken out before the GameAudio it
  // calls is gone.
  t.setMasterLevel = nullptr;
  EXPECT_NEAR(Param("MasterVolume"), -24, 1e-3f);
}

TEST_F(MixerLevels, LowPassRideKeepsToItsRange) {
  engine::Object& o = scene.CreateObject("Ride");
  auto& filter = o.AddComponent<engine::AudioLowPassFilter>();
  auto& ride = o.AddComponent<LowPassRide>();
  float lowest = 1e9f, highest = 0;
  // These are 100 s of riding. With rides of 1 to 3 s that makes over thirty, enough to expect
  // both a low and a high cutoff.
  for (int frame = 0; frame < 2000; ++frame) {
    Frame(0.05f);
    lowest = std::min(lowest, filter.CutoffFrequency());
    highest = std::max(highest, filter.CutoffFrequency());
  }
  // The tenth of a percent leaves room for float rounding at the ends of the range.
  EXPECT_GE(lowest, 200 * 0.999f);
  EXPECT_LE(highest, 22000 * 1.001f);
  EXPECT_LT(lowest, 1000) << "the ride wanders low";
  EXPECT_GT(highest, 5000) << "and high";
  EXPECT_GE(ride.duration, 1);
  EXPECT_LE(ride.duration, 3);
}

TEST_F(MixerLevels, LowPassRideWithoutAPositiveFloorStaysAudible) {
  engine::Object& o = scene.CreateObject("Ride");
  auto& filter = o.AddComponent<engine::AudioLowPassFilter>();
  auto& ride = o.AddComponent<LowPassRide>();
  ride.min = 0;
  // The harshest settings at once: no lower limit and rides that take no time. Neither may give an
  // infinite or undefined cutoff.
  ride.durationLow = ride.durationHigh = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Frame(0.05f);
    ASSERT_TRUE(std::isfinite(filter.CutoffFrequency()));
    // With a minimum of 0 the cutoff still keeps to a floor of 10, give or take rounding.
    ASSERT_GE(filter.CutoffFrequency(), 10 * 0.999f);
  }
}

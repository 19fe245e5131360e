// The game lowers its screen effects by itself when the first level it plays draws fewer than 30
// frames a second, measured on a frame clock of its own after the level settled; the settings
// keep the choice and the log says so once.
#include "apps/floppet/EffectsQualityWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"

namespace {

class EffectsQualityWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    token = engine::Log::Subscribe([this](const engine::LogEntry& e) {
      if (e.text.find("[Video]") != std::string::npos) lines.push_back(e.text);
    });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token);
    SaveSystem::ResetManager();
  }
  /// `seconds` of frames `frameSeconds` apart on the fake clock.
  void Play(EffectsQualityWatch& watch, double seconds, double frameSeconds) {
    for (double end = now + seconds; now < end - 1e-9; now += frameSeconds) watch.AfterFrame();
  }
  EffectsQualityWatch Watch() {
    return EffectsQualityWatch([this] { return now; }, [this] { return playing; });
  }
  bool EffectsOn() const {
    return Options::advancedVideoDOF() > 0 && Options::advancedVideoBloom() > 0 && Options::advancedVideoChromatic() > 0;
  }

  double now = 100;
  bool playing = true;
  std::vector<std::string> lines;
  engine::Log::Token token = 0;
};

TEST_F(EffectsQualityWatchTest, ASlowLevelTurnsTheCostlyEffectsOffOnceAndTheSettingsKeepIt) {
  EffectsQualityWatch watch = Watch();
  ASSERT_TRUE(EffectsOn());  // the stored defaults
  Play(watch, 4.9, 1.0 / 20);
  EXPECT_FALSE(watch.Done()) << "decided before the settling and the count were over";
  EXPECT_TRUE(EffectsOn());
  Play(watch, 0.5, 1.0 / 20);
  ASSERT_TRUE(watch.Done());
  EXPECT_NEAR(watch.MeasuredFramesPerSecond(), 20, 1);
  EXPECT_EQ(Options::advancedVideoDOF(), 0);
  EXPECT_EQ(Options::advancedVideoBloom(), 0);
  EXPECT_EQ(Options::advancedVideoChromatic(), 0);
  EXPECT_EQ(Options::advancedVideoPreset(), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("20.0 frames"), std::string::npos) << lines[0];

  // The player turns them back on: the watch does not fight that choice, nor log again.
  Options::SetAdvancedVideoBloom(1);
  playing = false;
  Play(watch, 1, 1.0 / 20);
  playing = true;
  Play(watch, 10, 1.0 / 10);
  EXPECT_EQ(Options::advancedVideoBloom(), 1);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(EffectsQualityWatchTest, WhatIsFastEnoughOrAlreadyOffOrNotALevelIsLeftAlone) {
  struct Case {
    const char* what;
    double frameSeconds;
    bool effectsOn;
    bool expectLowered;
  };
  const Case cases[] = {
      {"45 frames a second", 1.0 / 45, true, false},
      {"just 30", 1.0 / 30.5, true, false},
      {"25 frames a second", 1.0 / 25, true, true},
      {"slow, effects already off", 1.0 / 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSystem::ResetManager();
    lines.clear();
    if (!c.effectsOn) {
      Options::SetAdvancedVideoDOF(0);
      Options::SetAdvancedVideoBloom(0);
      Options::SetAdvancedVideoChromatic(0);
    }
    Options::SetAdvancedVideoPreset(4);
    EffectsQualityWatch watch = Watch();
    Play(watch, 6, c.frameSeconds);
    EXPECT_TRUE(watch.Done());
    EXPECT_EQ(Options::advancedVideoPreset() == 0, c.expectLowered);
    EXPECT_EQ(lines.size(), c.expectLowered ? 1u : 0u);
    if (c.effectsOn) {
      EXPECT_EQ(EffectsOn(), !c.expectLowered);
    }
  }
}

TEST_F(EffectsQualityWatchTest, OnlyFramesOfAPlayedLevelCountAndALevelLeftEarlyStartsOver) {
  EffectsQualityWatch watch = Watch();
  playing = false;
  Play(watch, 20, 1.0 / 5);  // the menus at five frames a second
  EXPECT_FALSE(watch.Done());
  playing = true;
  Play(watch, 4, 1.0 / 5);  // a level left before its count ended...
  playing = false;
  Play(watch, 1, 1.0 / 5);
  playing = true;
  Play(watch, 4.5, 1.0 / 60);  // ...and the next one, fast, is not yet decided
  EXPECT_FALSE(watch.Done());
  Play(watch, 1, 1.0 / 60);
  ASSERT_TRUE(watch.Done());
  EXPECT_NEAR(watch.MeasuredFramesPerSecond(), 60, 1.5);
  EXPECT_TRUE(EffectsOn());
}

// Left to ask the level runner itself, the watch counts nothing while there is none (the menus
// before any level, a game without one).
TEST_F(EffectsQualityWatchTest, WithoutALevelRunnerNoFrameCounts) {
  EffectsQualityWatch watch([this] { return now; });
  Play(watch, 10, 1.0 / 5);
  EXPECT_FALSE(watch.Done());
  EXPECT_TRUE(EffectsOn());
}

}  // namespace

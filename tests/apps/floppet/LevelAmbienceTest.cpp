// Every level sounds its ambience: the level's beds and zones below its sound manager, bound to
// the Ambience samples, the zone under the listener fading its beds in, the developer files that
// carry the same zone and reverb settings as the scene, and River's audio grid over its water.
#include <gtest/gtest.h>

#include <string>

#include "apps/floppet/GameTypes.h"
#include "apps/floppet/SettingsHooks.h"
#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/AudioGrid.h"
#include "audio/GameAudio.h"
#include "audio/Listener.h"
#include "audio/Reverb.h"
#include "audio/ReverbManager.h"
#include "audio/ReverbZone.h"
#include "audio/Sound2.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "tests/audio/SceneSounds.h"
#include "tests/support/LevelHost.h"

namespace {

// Fixture that runs whole levels headless, one Engine per test. The objects SetUp makes outlive
// each scene load, so a test can load level after level and keep moving the same listener.
class LevelAmbience : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    RegisterGameTypes();
    engine_.AddSystem(renderer_.get());
    engine::Object& host = engine_.CreateObject("LevelHost");
    engine_.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    engine::Object& root = engine_.CreateObject("GameRoot");
    // Switched off before Game is added, so the component joins an inactive object and the root
    // does not start a game of its own.
    root.SetActive(false);
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
    HookSettings(engine::AudioEngine::Instance().Mixer(), video_);
    engine::Object& ear = engine_.CreateObject("Ear");
    engine_.DontDestroyOnLoad(ear);
    listener_ = &ear.AddComponent<Listener>();
  }
  void TearDown() override {
    // Runs while video_, which was handed to the hooks in SetUp, still exists.
    UnhookSettings();
    SaveSystem::ResetManager();
    // The engine was given a raw pointer, and renderer_, declared after engine_, is destroyed
    // before it, so it has to be taken out here first.
    engine_.RemoveSystem(renderer_.get());
  }
  void Run(int frames) {
    // Each frame advances 0.05 s, so 20 frames make one second; the fade length worked out in the
    // zone test relies on this step.
    for (int i = 0; i < frames; ++i) engine_.Frame(0.05f);
  }
  void StandIn(const AmbienceZone& zone) {
    listener_->GetTransform().SetPosition(zone.GetTransform().Position());
  }

  engine::Engine engine_;
  std::unique_ptr<engine::RenderSystem> renderer_ = engine::RenderSystem::CreateHeadless();
  audiotest::SceneSounds ears_{engine_, {0, 0, 0}};
  VideoSettingsSystem video_;
  Listener* listener_ = nullptr;
};

}  // namespace

TEST_F(LevelAmbience, EachLevelsZonesFadeItsBedsInAndMatchTheirDeveloperFiles) {
  // All levels share one engine and listener. A failed ASSERT leaves the whole test, so the levels
  // after it go unchecked; a failed EXPECT lets the loop go on.
  for (const char* level : {"Intro", "Push", "Carry", "Climb", "Break", "Siege", "River", "Power", "Aztec"}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(engine::SceneFile::LoadScene(level));
    Ambience* ambience = Ambience::instance.Get();
    ASSERT_TRUE(ambience);
    ASSERT_EQ(ambience->GetObject().Parent()->Name(), level) << "below the level's sound manager";
    ASSERT_GE(ambience->sources.size(), 2u);
    for (auto& bed : ambience->sources) {
      ASSERT_TRUE(bed->soundSample) << bed->fullName() << " is bound";
      EXPECT_EQ(bed->soundSample->category, "Ambience");
    }
    const auto zones = ambience->GetObject().GetComponentsInChildren<AmbienceZone>();
    ASSERT_GE(zones.size(), 2u);

    // The developer files hold what the scene holds.
    const AmbienceState scene = ambience->Capture();
    ASSERT_TRUE(ambience->Load()) << Ambience::GetPath()->string();
    EXPECT_EQ(ambience->Capture(), scene);
    Reverb* reverb = Reverb::instance.Get();
    ASSERT_TRUE(reverb && !reverb->zones.empty());
    const ReverbState rooms = reverb->Capture();
    ASSERT_TRUE(reverb->Load());
    EXPECT_EQ(reverb->Capture(), rooms);
    ASSERT_TRUE(ReverbManager::instance);

    // The listener in the level's higher zone: its beds come in at its volumes, its offsets reach
    // the mixer's crossfade.
    AmbienceZone* inner = zones[0];
    // Only a strictly higher priority replaces the pick, so among equals the first zone found
    // stays.
    for (AmbienceZone* z : zones)
      if (z->priority > inner->priority) inner = z;
    StandIn(*inner);
    Run(2);
    ASSERT_EQ(ambience->activeZone.Get(), inner);
    // The cast drops a part frame and the four extra frames make up for it: a 1.98 s transition
    // gives 39 + 4 frames, or 2.15 s.
    Run(static_cast<int>(inner->TransitionDuration() / 0.05f) + 4);
    for (auto& bed : ambience->sources) {
      EXPECT_NEAR(bed->rtVolume, inner->TargetVolume(*bed), 1e-4f) << bed->fullName();
      // Expected of every bed, even one whose target volume in this zone is zero.
      EXPECT_TRUE(bed->isPlaying()) << bed->fullName();
    }
    ASSERT_TRUE(GameAudio::instance);
    EXPECT_EQ(GameAudio::instance->to.mainVerbLevel, inner->mainVerbLevel);
    EXPECT_EQ(GameAudio::instance->to.ambienceLevel, inner->ambienceLevel);
  }
}

TEST_F(LevelAmbience, RiversAudioGridPlaysWaterOverTheRiverAndWindOnTheFarBank) {
  ASSERT_TRUE(engine::SceneFile::LoadScene("River"));
  AudioGrid* grid = AudioGrid::instance.Get();
  ASSERT_TRUE(grid);
  ASSERT_TRUE(grid->map) << "the map loaded from " << grid->MapPath();
  EXPECT_EQ(grid->map->Width(), 16);
  ASSERT_EQ(grid->sounds.size(), 2u);
  // The checks depend on the order of the grid's sounds: water first, wind second.
  Sound2& water = *grid->sounds[0];
  Sound2& wind = *grid->sounds[1];
  listener_->GetTransform().SetPosition({10, 1, 0});
  // Three seconds at 0.05 s a frame, time for the grid's colour and the volumes to settle after
  // the move.
  Run(60);
  EXPECT_NEAR(grid->currentColor.r, 1, 0.01f);
  EXPECT_TRUE(grid->IsPlaying(water));
  EXPECT_FALSE(grid->IsPlaying(wind));
  EXPECT_NEAR(water.rtVolume, 1, 1e-3f);
  // Water is still playing from the first half, so this move also checks that it stops, not just
  // that wind starts.
  listener_->GetTransform().SetPosition({32, 1, 0});
  Run(60);
  EXPECT_FALSE(grid->IsPlaying(water));
  EXPECT_TRUE(grid->IsPlaying(wind));
  EXPECT_NEAR(wind.rtVolume, 1, 1e-3f);
}

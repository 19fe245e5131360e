// Every level's emitters sound through the level's sound manager and the mixer levels: the scope's
// stored state binds and levels them, its file carries the same records as the game writes them,
// the title scene's emitters sound through the menu scope's manager, no scene's plain source
// sounds past the effects level, and the options' volume, applied as the options screen applies
// it, changes what a level's motor sound sends to the mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "apps/floppet/GameTypes.h"
#include "apps/floppet/SettingsHooks.h"
#include "audio/GameAudio.h"
#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "tests/audio/SceneSounds.h"
#include "tests/support/LevelHost.h"

namespace {

class LevelSounds : public testing::Test {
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
    root.SetActive(false);
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
    HookSettings(engine::AudioEngine::Instance().Mixer(), video_);
  }
  void TearDown() override {
    UnhookSettings();
    SaveSystem::ResetManager();
    engine_.RemoveSystem(renderer_.get());
  }
  /// Mean loudness of `frames` rendered frames.
  double Listen(int frames) {
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(0.02f);
      ears_.Listen();
      sum += ears_.Loudness();
    }
    return sum / frames;
  }

  engine::Engine engine_;
  std::unique_ptr<engine::RenderSystem> renderer_ = engine::RenderSystem::CreateHeadless();
  audiotest::SceneSounds ears_{engine_, {7, 1.5f, -0.5f}};
  VideoSettingsSystem video_;
};

}  // namespace

TEST_F(LevelSounds, EachLevelsManagerBindsItsEmittersFromItsStoredState) {
  for (const char* level : {"Push", "River", "Break"}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(engine::SceneFile::LoadScene(level));
    SoundManager* manager = SoundManager::level.Get();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetObject().Name(), level);
    // The scene's own template and one copy, however often the manager is enabled.
    EXPECT_EQ(manager->GetObject().GetComponentsInChildren<SoundManagerTemplate>(true).size(), 2u);
    manager->GetObject().SetActive(false);
    manager->GetObject().SetActive(true);
    EXPECT_EQ(manager->GetObject().GetComponentsInChildren<SoundManagerTemplate>(true).size(), 2u);
    const SoundManagerTemplate* stored = manager->storedState.Get();
    ASSERT_TRUE(stored);
    const auto emitters = manager->GetObject().GetComponentsInChildren<Sound2>(true);
    ASSERT_FALSE(emitters.empty());
    for (Sound2* e : emitters) {
      const SoundState* record = stored->GetSoundState(e->fullName());
      ASSERT_TRUE(record) << e->fullName();
      ASSERT_TRUE(e->soundSample) << e->fullName() << " is bound";
      EXPECT_EQ(e->soundSample->name, record->sample);
      EXPECT_EQ(e->baseVolume, record->volume);
    }
    // The scope's file holds the same records, written byte for byte as the game writes them.
    const auto path = SoundManager::GetPath(SoundManagerType::Level);
    ASSERT_TRUE(path);
    const auto text = engine::FileStorage::ReadAllText(*path);
    ASSERT_TRUE(text) << path->string();
    const auto file = SoundManagerState::FromJson(*text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sounds, stored->sounds.sounds);
    EXPECT_EQ(file->ToJson(), *text);
  }
}

TEST_F(LevelSounds, EveryScenesEmittersSoundThroughAManagerAndTheMixersEffects) {
  // The title scene's sounds are the menu scope's; the levels' their own.
  struct Case {
    const char* scene;
    SoundManagerType scope;
  };
  for (const Case c : {Case{"Startup", SoundManagerType::Menu}, Case{"Push", SoundManagerType::Level},
                       Case{"River", SoundManagerType::Level}, Case{"Break", SoundManagerType::Level},
                       Case{"Playground", SoundManagerType::Level}, Case{"Intro", SoundManagerType::Level}}) {
    SCOPED_TRACE(c.scene);
    // Before the first frame: bound then, an emitter was bound by its manager (the title's drones
    // leave their scope on their first frame to outlast the title).
    ASSERT_TRUE(engine::SceneFile::LoadScene(c.scene));
    for (Sound2* e : engine_.FindObjectsOfType<Sound2>(true)) {
      SoundManager* manager = nullptr;
      for (engine::Object* o = e->GetObject().Parent(); o && !manager; o = o->Parent()) manager = o->GetComponent<SoundManager>();
      ASSERT_TRUE(manager) << e->fullName() << " has no sound manager above it";
      EXPECT_EQ(manager, SoundManager::Slot(c.scope).Get()) << e->fullName();
      ASSERT_TRUE(manager->storedState && manager->storedState->GetSoundState(e->fullName())) << e->fullName();
      ASSERT_TRUE(e->soundSample) << e->fullName() << " is bound";
    }
    // A plain source of the scene (the ball's chime) sounds in a group below the effects level.
    for (engine::AudioSource* s : engine_.FindObjectsOfType<engine::AudioSource>(true)) {
      if (!s->PlayOnAwake()) continue;
      const engine::AudioMixerGroup* g = engine::AudioEngine::Instance().Mixer().FindGroup(s->OutputGroupName());
      while (g && g->Name() != "FX") g = g->Parent();
      EXPECT_TRUE(g) << s->GetObject().Name() << " plays past the effects level";
    }
  }
}

TEST_F(LevelSounds, TheOptionsVolumeReachesALevelsEmitter) {
  ASSERT_TRUE(engine::SceneFile::LoadScene("Push"));
  ASSERT_TRUE(GameAudio::instance) << "the settings' hooks made the game audio";
  engine::Object* motorObject = engine_.FindObject("Push/DoorMotorSound");
  ASSERT_TRUE(motorObject);
  ServoSound* motor = motorObject->GetComponent<ServoSound>();
  ASSERT_TRUE(motor && !motor->loopClips.empty());
  Options::SetAudioMaster(20);
  Listen(10);  // the level's first frames
  motor->Play(0);
  Listen(30);  // past the start clip, into the loop
  const double full = Listen(25);
  ASSERT_GT(full, 1e-3) << "the motor is heard ";
  Options::SetAudioMaster(10);  // half way: -24 dB
  const double half = Listen(25);
  EXPECT_NEAR(half / full, std::pow(10.0, -24.0 / 20.0), 0.03);
  Options::SetAudioMaster(0);
  EXPECT_LT(Listen(25), full * 1e-3);
  Options::SetAudioFX(0);  // the effects group carries the level's sounds too
  Options::SetAudioMaster(20);
  EXPECT_LT(Listen(25), full * 1e-3);
  Options::SetAudioFX(1);
  EXPECT_NEAR(Listen(25) / full, 1, 0.1);
}

// The settings reach the subsystems of the game: each audio setting moves its mixer parameter.
#include "apps/floppet/SettingsHooks.h"

#include <gtest/gtest.h>

#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

class SettingsHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    engine::AudioEngineOptions o;
    o.offline = true;
    audio = std::make_unique<engine::AudioEngine>(o);
    audio->Mixer().BuildDefaultLayout();
    HookSettings(audio->Mixer());
  }
  void TearDown() override {
    UnhookSettings();
    SaveSystem::ResetManager();
  }
  float Db(const char* parameter) {
    float v = 1234.0f;
    EXPECT_TRUE(audio->Mixer().GetFloat(parameter, v)) << parameter;
    return v;
  }
  std::unique_ptr<engine::AudioEngine> audio;
};

TEST_F(SettingsHooksTest, AudioSettingsSetTheMixersVolumes) {
  Options::Load();  // the stored defaults: everything on, master at full
  EXPECT_NEAR(Db("MasterVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("FXVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("MusicVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("VoiceVolume"), 0.0f, 1e-4f);

  Options::SetAudioMaster(10);
  EXPECT_NEAR(Db("MasterVolume"), -24.0f, 1e-3f);
  Options::SetAudioMaster(0);
  EXPECT_NEAR(Db("MasterVolume"), -80.0f, 1e-4f);
  Options::SetAudioMusic(0);
  EXPECT_NEAR(Db("MusicVolume"), -80.0f, 1e-4f);
  EXPECT_NEAR(Db("FXVolume"), 0.0f, 1e-4f);
  // The voice follows the effects setting.
  Options::SetAudioFX(0);
  EXPECT_NEAR(Db("FXVolume"), -80.0f, 1e-4f);
  EXPECT_NEAR(Db("VoiceVolume"), -80.0f, 1e-4f);
  Options::SetAudioVoice(1);
  EXPECT_NEAR(Db("FXVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("VoiceVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("MusicVolume"), -80.0f, 1e-4f);
}

}  // namespace

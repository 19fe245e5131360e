// The settings reach the subsystems of the game: each audio setting moves its mixer parameter,
// each video setting the cameras' screen effects, and the stored language the translations.
#include "apps/floppet/SettingsHooks.h"

#include <gtest/gtest.h>

#include "character/MenuCameraEffects.h"
#include "character/MobileControlSchemeManager.h"
#include "engine/input/TouchStick.h"
#include "engine/scene/Object.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

namespace {

// Runs the real settings code against an offline audio engine's mixer and a video settings system,
// with the save data reset before and after each test because it is static. The mixer's layout is
// built before the hooks go in, so the parameters they move exist by then. TearDown unhooks first,
// while the mixer and the video system are still alive, since a setter called later would
// otherwise reach destroyed objects.
class SettingsHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    engine::AudioEngineOptions o;
    o.offline = true;
    audio = std::make_unique<engine::AudioEngine>(o);
    audio->Mixer().BuildDefaultLayout();
    HookSettings(audio->Mixer(), video);
  }
  void TearDown() override {
    UnhookSettings();
    SaveSystem::ResetManager();
  }
  // The odd starting value is no volume a test expects, so a lookup that writes nothing cannot
  // pass for 0 dB.
  float Db(const char* parameter) {
    float v = 1234.0f;
    EXPECT_TRUE(audio->Mixer().GetFloat(parameter, v)) << parameter;
    return v;
  }
  std::unique_ptr<engine::AudioEngine> audio;
  VideoSettingsSystem video;
};

TEST_F(SettingsHooksTest, AudioSettingsSetTheMixersVolumes) {
  Options::Load();  // the stored defaults: everything on, master at full
  EXPECT_NEAR(Db("MasterVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("FXVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("MusicVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("VoiceVolume"), 0.0f, 1e-4f);

  // The setting is not a linear gain: 10 gives -24 dB, about 6% of full amplitude, and 0 gives the
  // floor of -80 dB, since true silence has no finite decibel value.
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
  // The link works both ways: turning the voice on brings the effects back up with it, while the
  // music, switched off earlier, stays at -80 dB.
  Options::SetAudioVoice(1);
  EXPECT_NEAR(Db("FXVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("VoiceVolume"), 0.0f, 1e-4f);
  EXPECT_NEAR(Db("MusicVolume"), -80.0f, 1e-4f);
}

TEST_F(SettingsHooksTest, VideoSettingsReachEveryCamerasEffects) {
  engine::Engine e;
  auto renderer = engine::RenderSystem::CreateHeadless();
  e.AddSystem(&video);
  e.AddSystem(renderer.get());
  engine::Camera& camera = e.CreateObject("Camera").AddComponent<engine::Camera>();
  // A screen-space canvas's camera draws the menus over the finished picture: grading or blooming
  // it again would do both twice.
  engine::Object& overlayObject = e.CreateObject("Canvas Overlay Camera");
  overlayObject.AddComponent<engine::OverlayCameraMark>();
  engine::Camera& overlay = overlayObject.AddComponent<engine::Camera>();
  // A brightness away from neutral makes the overlay check mean something: at 20 the world
  // camera's exposure is 1 and the overlay's must still be 0, while at the neutral 10 both would
  // read 0 either way.
  Options::SetVideoBrightness(20);
  Options::Load();
  e.Frame();
  EXPECT_FALSE(overlay.Effects().bloom || overlay.Effects().depthOfField || overlay.Effects().chromaticAberration);
  EXPECT_FLOAT_EQ(overlay.Effects().postExposure, 0.0f);
  EXPECT_FLOAT_EQ(camera.Effects().postExposure, 1.0f);
  Options::SetVideoBrightness(10);
  // The video system is one of the engine's systems and hands the settings to the cameras as a
  // frame runs, so each change below is followed by a frame before it is checked.
  e.Frame();
  // The stored defaults: neutral brightness, the second anti-aliasing kind, every effect on.
  const engine::ScreenEffects& fx = camera.Effects();
  EXPECT_FLOAT_EQ(fx.postExposure, 0.0f);
  EXPECT_FLOAT_EQ(fx.gamma, 0.0f);
  EXPECT_EQ(fx.antialiasing, engine::AntialiasingMode::SubpixelMorphological);
  EXPECT_FALSE(camera.AllowMSAA());
  EXPECT_TRUE(camera.AllowHDR());
  EXPECT_TRUE(fx.bloom && fx.depthOfField && fx.chromaticAberration && fx.autoExposure);
  // Ambient occlusion is the exception: it stays off with the stored defaults.
  EXPECT_FALSE(fx.ambientOcclusion);

  // Brightness 10 is the zero point. Exposure moves by a tenth per notch and gamma by half that:
  // 20 gives 10/10 = 1 and 10/20 = 0.5, while 5 gives -5/10 = -0.5 and -5/20 = -0.25.
  Options::SetVideoBrightness(20);
  e.Frame();
  EXPECT_FLOAT_EQ(fx.postExposure, 1.0f);
  EXPECT_FLOAT_EQ(fx.gamma, 0.5f);
  Options::SetVideoBrightness(5);
  e.Frame();
  EXPECT_FLOAT_EQ(fx.postExposure, -0.5f);
  EXPECT_FLOAT_EQ(fx.gamma, -0.25f);

  // The advanced menu stores its controls, then applies them together.
  Options::SetAdvancedVideoAA(VideoSettingsSystem::kMultisampling);
  Options::SetAdvancedVideoBloom(0);
  Options::SetAdvancedVideoHDR(0);
  Options::SetAdvancedVideoDOF(0);
  Options::SetAdvancedVideoChromatic(0);
  Options::SetAdvancedVideoExposure(0);
  e.Frame();
  EXPECT_TRUE(fx.bloom) << "store only until applied";
  Options::ApplyAdvancedVideo();
  e.Frame();
  // Multisampling happens while the scene is drawn, not as a pass over the finished picture, so it
  // shows up as the camera's own switch and the screen effect's mode goes to None.
  EXPECT_TRUE(camera.AllowMSAA());
  EXPECT_EQ(fx.antialiasing, engine::AntialiasingMode::None);
  EXPECT_FALSE(camera.AllowHDR());
  EXPECT_FALSE(fx.bloom || fx.depthOfField || fx.chromaticAberration || fx.autoExposure);
  // Going from multisampling to a screen-space kind must also take the camera's switch back, or
  // both would run at once.
  Options::SetAdvancedVideoAA(3);
  Options::ApplyAdvancedVideo();
  e.Frame();
  EXPECT_FALSE(camera.AllowMSAA());
  EXPECT_EQ(fx.antialiasing, engine::AntialiasingMode::Temporal);
  Options::SetAdvancedVideoAA(0);  // none at all
  Options::ApplyAdvancedVideo();
  e.Frame();
  EXPECT_FALSE(camera.AllowMSAA());
  EXPECT_EQ(fx.antialiasing, engine::AntialiasingMode::None);
  // Temporal here and the brightness of 5 from above both differ from the stored defaults, so the
  // later camera can only match by getting the current settings.
  Options::SetAdvancedVideoAA(3);
  Options::ApplyAdvancedVideo();
  e.Frame();

  // A camera made later gets the same.
  engine::Camera& later = e.CreateObject("Later").AddComponent<engine::Camera>();
  e.Frame();
  EXPECT_EQ(later.Effects().antialiasing, engine::AntialiasingMode::Temporal);
  EXPECT_FLOAT_EQ(later.Effects().gamma, -0.25f);
  // The renderer is declared after the engine and so is destroyed before it, while the video
  // system belongs to the fixture and outlives it; both are taken out of the engine while all
  // three still exist.
  e.RemoveSystem(renderer.get());
  e.RemoveSystem(&video);
}

// The stored language choice picks the column the translations start with.
TEST_F(SettingsHooksTest, TheStoredLanguageStartsTheTranslations) {
  // The store's functions capture this local by reference, which is why an empty store is put back
  // at the end of the test. The third function answers English, so ending up in French shows that
  // the stored choice won.
  std::string stored = "French";
  LocalizationManager::SetLanguageStore(
      {[&] { return stored; }, [&](const std::string& v) { stored = v; }, [] { return std::string("English"); }});
  QovResources catalogue;
  // With no table in the catalogue the call reports false, and it can be made again once a table
  // is there.
  EXPECT_FALSE(StartLanguage(catalogue));
  struct Table : IPackagedText {
    std::string Name() const override { return "Localization"; }
    // The languages start at the fourth column, after Key, Type and Description. The row leaves
    // Type and Description empty, so its three commas put Hello under English and Bonjour under
    // French.
    std::string Text() const override { return "Key,Type,Description,English,French\nHELLO,,,Hello,Bonjour\n"; }
  };
  catalogue.QovMasterLocalisationFile = std::make_shared<Table>();
  EXPECT_TRUE(StartLanguage(catalogue));
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
  EXPECT_EQ(LocalizationManager::GetTermTranslation("HELLO"), "Bonjour");
  LocalizationManager::SetLanguageStore({});
}

}  // namespace

namespace {

// Once the screen-effects director runs, the effects go to its cameras only: the title scene's own
// cameras, drawn under the player's, would each pay for a full-screen pass nobody sees.
TEST_F(SettingsHooksTest, WithTheDirectorRunningOnlyItsCamerasGetTheEffects) {
  engine::Engine e;
  auto renderer = engine::RenderSystem::CreateHeadless();
  e.AddSystem(&video);
  e.AddSystem(renderer.get());
  engine::Camera& title = e.CreateObject("Main Camera").AddComponent<engine::Camera>();
  engine::Camera& player = e.CreateObject("GameCamera").AddComponent<engine::Camera>();
  MenuCameraEffects& director = e.CreateObject("Director").AddComponent<MenuCameraEffects>();
  // The static pointer refers to a component of this test's own engine. ResetStatics below clears
  // it before that engine goes, and at the same time sets up the case without a director.
  MenuCameraEffects::instance = &director;
  MenuCameraEffects::GameCamera rec;
  rec.camera = &player;
  director.activeCameras.push_back(rec);
  Options::Load();
  e.Frame();
  EXPECT_TRUE(player.Effects().bloom && player.Effects().depthOfField);
  EXPECT_FALSE(title.Effects().bloom || title.Effects().depthOfField || title.Effects().chromaticAberration);
  MenuCameraEffects::ResetStatics();
  // The title camera was passed over a frame ago and gets the effects now, so the choice of
  // cameras is not settled once and for all.
  e.Frame();
  EXPECT_TRUE(title.Effects().bloom) << "without a director every world camera gets them";
}

}  // namespace

TEST_F(SettingsHooksTest, ControlsSettingsSwitchTheTouchSchemes) {
  engine::Engine scene;
  engine::Object& holder = scene.CreateObject("Schemes");
  // The holder stays inactive until both lists are filled, so the manager does not start with no
  // schemes to choose from.
  holder.SetActive(false);
  auto& manager = holder.AddComponent<MobileControlSchemeManager>();
  std::vector<engine::Object*> roots;
  std::vector<engine::TouchStick*> sticks;
  for (int i = 0; i < 4; ++i) {
    engine::Object& root = scene.CreateObject("Scheme" + std::to_string(i));
    // Each root starts switched off, so one found active later was switched on by the manager.
    root.SetActive(false);
    engine::Object& stick = scene.CreateObject("Stick", &root);
    sticks.push_back(&stick.AddComponent<engine::TouchStick>());
    MobileControlSchemeManager::ControlScheme entry;
    entry.root = &root;
    // Both lists get the same entries, so the result does not depend on whether the device counts
    // as a phone or a tablet.
    manager.controlSchemesMobile.push_back(entry);
    manager.controlSchemesTablet.push_back(entry);
    roots.push_back(&root);
  }
  holder.SetActive(true);
  scene.Step();  // the manager starts with the stored choice: fixed stick, entry 1
  ASSERT_TRUE(roots[1]->ActiveSelf());
  Options::SetFloatingJoystick(1);
  EXPECT_TRUE(roots[3]->ActiveSelf());
  EXPECT_FALSE(roots[1]->ActiveSelf());
  // The hidden setting reaches the stick below the root of the floating scheme, entry 3, which is
  // the active one at this point.
  Options::SetHiddenJoystick(1);
  EXPECT_EQ(sticks[3]->ring.idleColor, MobileControlSchemeManager::INVISIBLE);
  EXPECT_FALSE(sticks[3]->resetWhenDone);
  // Destroy takes effect only as the engine steps, so the step must come before the last setter.
  // That call has no check after it: the test passes if it returns without reaching for the
  // destroyed manager.
  scene.Destroy(holder);
  scene.Step();
  Options::SetFloatingJoystick(0);  // no manager left: nothing to call
}

#include "SettingsHooks.h"

#include <algorithm>

#include "audio/GameAudio.h"
#include "audio/MusicManager.h"
#include "character/MenuCameraEffects.h"
#include "character/MobileControlSchemeManager.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "engine/audio/AudioMixer.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

void VideoSettingsSystem::ApplyTo(engine::Camera& camera) const {
  engine::ScreenEffects& fx = camera.Effects();
  fx.postExposure = engine::Mathf::Lerp(-1.0f, 1.0f, brightness);
  fx.gamma = engine::Mathf::Lerp(-0.5f, 0.5f, brightness);
  bool multisampling = effects.antiAliasing == kMultisampling;
  camera.SetAllowMSAA(multisampling);
  camera.SetAllowHDR(effects.hdr);
  int mode = multisampling ? 0 : std::clamp(effects.antiAliasing, 0, 3);
  fx.antialiasing = static_cast<engine::AntialiasingMode>(mode);
  fx.ambientOcclusion = effects.ambientOcclusion != 0;
  fx.autoExposure = effects.exposure;
  fx.bloom = effects.bloom;
  fx.depthOfField = effects.depthOfField;
  fx.chromaticAberration = effects.chromaticAberration;
}

void VideoSettingsSystem::AfterFrame() {
  if (!engine::Engine::HasInstance()) return;
  // A screen-space canvas's own camera draws the menus over the picture the game's camera has
  // already graded and bloomed: given the effects too, it would brighten and bloom that picture a
  // second time (and pay for another full-screen pass). The effects belong to the world's cameras.
  // Once the screen-effects director runs, the effects are its cameras' (the players' or its
  // override): the title scene's own cameras under them would each pay for a pass nobody sees.
  if (MenuCameraEffects* director = MenuCameraEffects::instance) {
    for (MenuCameraEffects::GameCamera& rec : director->activeCameras)
      if (engine::Camera* camera = rec.camera.Get(); camera && camera->Enabled()) ApplyTo(*camera);
    return;
  }
  for (engine::Camera* camera : engine::Engine::Instance().FindObjectsOfType<engine::Camera>())
    if (camera->Enabled() && !camera->GetObject().GetComponent<engine::OverlayCameraMark>()) ApplyTo(*camera);
}

void HookSettings(engine::AudioMixer& mixer, VideoSettingsSystem& video) {
  OptionsTargets& t = Options::Targets();
  // The game audio owns the mixer's level parameters (and their decibel laws); it lasts the run.
  if (!GameAudio::instance && engine::Engine::HasInstance()) {
    engine::Engine& scene = engine::Engine::Instance();
    engine::Object& o = scene.CreateObject("GameAudio");
    scene.DontDestroyOnLoad(o);
    o.AddComponent<GameAudio>();
  }
  if (GameAudio* audio = GameAudio::instance.Get()) audio->mainMixer = &mixer;
  // Without a scene engine (no GameAudio) the same laws go to the mixer directly.
  auto level = [&mixer](void (GameAudio::*set)(float), const char* parameter, float (*law)(float)) {
    return [&mixer, set, parameter, law](float v) {
      if (GameAudio* audio = GameAudio::instance.Get())
        (audio->*set)(v);
      else
        mixer.SetFloat(parameter, law(v));
    };
  };
  t.setMasterLevel = level(&GameAudio::SetMasterLevel, "MasterVolume", &GameAudio::MasterDb);
  t.setFXLevel = level(&GameAudio::SetFXLevel, "FXVolume", &GameAudio::UserDb);
  t.setMusicLevel = level(&GameAudio::SetMusicLevel, "MusicVolume", &GameAudio::UserDb);
  t.setVoiceLevel = level(&GameAudio::SetVoiceLevel, "VoiceVolume", &GameAudio::UserDb);
  t.setMusicShuffle = [](bool on) {
    if (MusicManager* m = MusicManager::instance.Get()) m->shuffle = on;
  };
  t.setGamma = [&video](float gamma) { video.brightness = std::clamp(gamma, 0.0f, 1.0f); };
  t.enableEffects = [&video](const CameraEffectsSettings& s) { video.effects = s; };
  t.setVSync = [](bool on) {
    if (engine::RenderSystem* r = engine::RenderSystem::TryInstance()) r->SetVSync(on);
  };
  t.setShadowLevel = [](int level) {
    if (engine::RenderSystem* r = engine::RenderSystem::TryInstance()) r->SetShadowLevel(level);
  };
  // The touch schemes follow the controls settings while a scheme manager is up (touch HUD).
  t.setControlScheme = [](int scheme, int floating) {
    if (MobileControlSchemeManager* m = MobileControlSchemeManager::Instance()) m->SetControlScheme(scheme, floating);
  };
  t.setHiddenJoystick = [](int hidden) {
    if (MobileControlSchemeManager* m = MobileControlSchemeManager::Instance()) m->SetHiddenJoystick(hidden);
  };
}

void UnhookSettings() {
  OptionsTargets& t = Options::Targets();
  if (GameAudio* audio = GameAudio::instance.Get()) audio->mainMixer = nullptr;
  t.setMasterLevel = nullptr;
  t.setFXLevel = nullptr;
  t.setMusicLevel = nullptr;
  t.setVoiceLevel = nullptr;
  t.setMusicShuffle = nullptr;
  t.setGamma = nullptr;
  t.enableEffects = nullptr;
  t.setVSync = nullptr;
  t.setShadowLevel = nullptr;
  t.setControlScheme = nullptr;
  t.setHiddenJoystick = nullptr;
}

bool StartLanguage(const QovResources& resources) {
  if (!resources.QovMasterLocalisationFile) return false;
  if (!LocalizationManager::IsInitialized()) LocalizationManager::StartupLanguage(resources.QovMasterLocalisationFile->Text());
  return true;
}

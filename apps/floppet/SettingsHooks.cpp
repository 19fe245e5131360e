#include "SettingsHooks.h"

#include "core/save/Options.h"
#include "engine/audio/AudioMixer.h"

void HookSettings(engine::AudioMixer& mixer) {
  OptionsTargets& t = Options::Targets();
  // The levels are 0..1; the mixer takes decibels: the master on a curve through -24 dB at half
  // way, the others through 0 dB at 0.8 (their "on" level) up to +6 dB.
  t.setMasterLevel = [&mixer](float level) { mixer.SetFloat("MasterVolume", Options::LogMap(level, 0, 1, -80, -24, 0)); };
  auto group = [&mixer](const char* parameter) {
    return [&mixer, parameter](float level) { mixer.SetFloat(parameter, Options::LogMap(level, 0, 0.8f, 1, -80, 0, 6)); };
  };
  t.setFXLevel = group("FXVolume");
  t.setMusicLevel = group("MusicVolume");
  t.setVoiceLevel = group("VoiceVolume");
}

void UnhookSettings() {
  OptionsTargets& t = Options::Targets();
  t.setMasterLevel = nullptr;
  t.setFXLevel = nullptr;
  t.setMusicLevel = nullptr;
  t.setVoiceLevel = nullptr;
}

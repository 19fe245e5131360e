/*
 * Copies audio settings between the controls and Options. OnBuilt sets the slider ranges and
 * subscribes the handlers, OnGotFocus loads the stored values, and each handler writes its own
 * setting directly. There is no pending state, so BackClick can leave without asking.
 */
#include "menus/AudioMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

namespace {

// Fixes the lower end at 0 and allows whole steps only; a maximum of 1 turns a slider into an
// off/on switch.
void Range(MenuSlider* s, float max) {
  if (!s) return;
  s->SetWholeNumbers(true);
  s->SetMinValue(0);
  s->SetMaxValue(max);
}

// Sliders report floats while the options take integers: 13.0 is stored as 13, and a fraction
// would be dropped, not rounded.
int Truncated(float value) { return static_cast<int>(value); }

}  // namespace

void AudioMenu::OnBuilt() {
  // The ranges come before the subscriptions below, so a value moved by its new range is not
  // written to the options.
  Range(masterSlider.Get(), 20);
  Range(fxSlider.Get(), 1);
  Range(musicSlider.Get(), 1);
  Range(voiceSlider.Get(), 1);
  if (MenuSlider* s = masterSlider.Get()) s->onValueChanged.Subscribe([this](float v) { MasterChanged(v); });
  if (MenuSlider* s = fxSlider.Get()) s->onValueChanged.Subscribe([this](float v) { FXChanged(v); });
  if (MenuSlider* s = musicSlider.Get()) s->onValueChanged.Subscribe([this](float v) { MusicChanged(v); });
  if (MenuSlider* s = voiceSlider.Get()) s->onValueChanged.Subscribe([this](float v) { VoiceChanged(v); });
  if (MenuSelector* s = subtitlesSelector.Get()) s->onValueChanged.Subscribe([this](int v) { SubtitlesChanged(v); });
  if (MenuSelector* s = shuffleSelector.Get()) s->onValueChanged.Subscribe([this](int v) { ShuffleChanged(v); });
}

void AudioMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // Filling without notifying keeps MasterChanged and the other slider handlers from writing back
  // what was just read.
  if (MenuSlider* s = masterSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::audioMaster()));
  if (MenuSlider* s = fxSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::audioFX()));
  if (MenuSlider* s = musicSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::audioMusic()));
  if (MenuSlider* s = voiceSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::audioVoice()));
  if (MenuSelector* s = subtitlesSelector.Get()) s->SelectIndex(Options::audioSubtitles());
  if (MenuSelector* s = shuffleSelector.Get()) s->SelectIndex(Options::audioShuffle());
}

void AudioMenu::MasterChanged(float value) { Options::SetAudioMaster(Truncated(value)); }
void AudioMenu::FXChanged(float value) { Options::SetAudioFX(Truncated(value)); }
void AudioMenu::MusicChanged(float value) { Options::SetAudioMusic(Truncated(value)); }
void AudioMenu::VoiceChanged(float value) { Options::SetAudioVoice(Truncated(value)); }
void AudioMenu::SubtitlesChanged(int value) { Options::SetAudioSubtitles(value); }
void AudioMenu::ShuffleChanged(int value) { Options::SetAudioShuffle(value); }

void AudioMenu::BackClick() {
  // A click that arrives while the menu system refuses input is dropped, so it cannot start a
  // second transition.
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}

void AudioMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

/*
 * Ties the option switches to the stored settings in both directions and leads from the hub to its
 * sub-pages and back. OnBuilt subscribes the switches, so a player's change goes straight into
 * Options, and OnGotFocus fills them from Options again each time the hub is shown. The page
 * clicks do nothing unless MenuSystem::CanInvoke allows it. BackClick chooses the screen to return
 * to from returnToPause and the kind of game, then asks for the save.
 */
#include "menus/OptionsMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "core/save/PlatformSaveManager.h"
#include "core/save/SaveSystem.h"
#include "menus/AccessibilityMenu.h"
#include "menus/AudioMenu.h"
#include "menus/ControllerMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"
#include "menus/MenuToggle.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/PauseMenu.h"
#include "menus/RetrieveCloudSaveMenu.h"
#include "menus/VideoMenu.h"
#include "multiplayer/NetGame.h"

// A switch that is not set is skipped. The lambdas hold a bare `this`, so the menu must live as
// long as its switches can raise changes.
void OptionsMenu::OnBuilt() {
  if (MenuToggle* t = fxSelector.Get()) t->onValueChanged.Subscribe([this](int v) { FXChanged(v); });
  if (MenuToggle* t = musicSelector.Get()) t->onValueChanged.Subscribe([this](int v) { MusicChanged(v); });
  if (MenuToggle* t = voiceSelector.Get()) t->onValueChanged.Subscribe([this](int v) { VoiceChanged(v); });
  if (MenuToggle* t = subtitlesSelector.Get()) t->onValueChanged.Subscribe([this](int v) { SubtitlesChanged(v); });
  if (MenuToggle* t = shuffleSelector.Get()) t->onValueChanged.Subscribe([this](int v) { ShuffleChanged(v); });
}

// Reading the settings at each focus lets a value changed on a sub-page show on return.
void OptionsMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (MenuToggle* t = fxSelector.Get()) t->SelectIndex(Options::audioFX());
  if (MenuToggle* t = musicSelector.Get()) t->SelectIndex(Options::audioMusic());
  if (MenuToggle* t = voiceSelector.Get()) t->SelectIndex(Options::audioVoice());
  if (MenuToggle* t = subtitlesSelector.Get()) t->SelectIndex(Options::audioSubtitles());
  if (MenuToggle* t = shuffleSelector.Get()) t->SelectIndex(Options::audioShuffle());
  // Decided again at each focus, because the same hub serves the main menu and the pause menus.
  if (engine::Object* o = retrieveButton.Get()) o->SetActive(MenuSystem::state == MenuSystemState::MainMenu);
}

// The switch's index is the stored value itself: the number given to SelectIndex is the one that
// comes back here.
void OptionsMenu::FXChanged(int value) { Options::SetAudioFX(value); }
void OptionsMenu::MusicChanged(int value) { Options::SetAudioMusic(value); }
void OptionsMenu::VoiceChanged(int value) { Options::SetAudioVoice(value); }
void OptionsMenu::SubtitlesChanged(int value) { Options::SetAudioSubtitles(value); }
void OptionsMenu::ShuffleChanged(int value) { Options::SetAudioShuffle(value); }

void OptionsMenu::AudioClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<AudioMenu>(0.3f, 0.3f);
}

void OptionsMenu::VideoClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<VideoMenu>(0.3f, 0.3f);
}

void OptionsMenu::ControlsClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<ControllerMenu>(0.3f, 0.3f);
}

void OptionsMenu::AccessibilityClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<AccessibilityMenu>(0.3f, 0.3f);
}

void OptionsMenu::LanguageClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<LanguageMenu>(0.3f, 0.3f);
}

void OptionsMenu::RetrieveClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<RetrieveCloudSaveMenu>(0.3f, 0.3f);
}

// returnToPause is tested first, so isLocal matters only for a hub opened from a pause menu: true
// with isLocal false leads to MultiplayerPauseMenu, while false leads to MainMenu in either case.
// A refused click returns before the save as well.
void OptionsMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (returnToPause && Multiplayer::NetGame::isLocal) TransitionBack<PauseMenu>(0.3f, 0.3f);
  else if (returnToPause) TransitionBack<MultiplayerPauseMenu>(0.3f, 0.3f);
  else TransitionBack<MainMenu>(0.3f, 0.3f);
  SaveSystem::Manager().Save();
}

void OptionsMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

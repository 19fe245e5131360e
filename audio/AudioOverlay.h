#pragma once
// The developer audio overlay: a row of tabs over one page for mixing the game's sounds live
// (the three sound managers, the ambience, the reverb, both sample libraries, the grains), and
// the sample picker on top. Drawn in the developer GUI while the component is enabled; the pages
// keep only scroll positions, clipboards and selections between frames.
//
// ToggleVisibility (the console's "audiooverlay", through AudioOverlayShortcut) also switches
// the input to per-frame sampling while the overlay is up, as in the menus.
#include <string>

#include "audio/AmbienceOverlay.h"
#include "audio/GrainOverlay.h"
#include "audio/LibraryOverlay.h"
#include "audio/ReverbOverlay.h"
#include "audio/SamplePicker.h"
#include "audio/SoundOverlay.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Component.h"

class AudioOverlay : public engine::Component, public engine::IDebugGuiDrawer {
 public:
  enum class Tab : int {
    Ambience = 0, Reverb = 1, MainLibrary = 2, LevelLibrary = 3, Sounds = 4, MenuSounds = 5, CharSounds = 6, Grain = 7
  };
  struct TabEntry {
    Tab tab;
    const char* label;
  };
  /// The tab row, left to right.
  static constexpr TabEntry kTabs[] = {{Tab::Sounds, "Sounds"},   {Tab::MenuSounds, "Menu"},
                                       {Tab::CharSounds, "Character"}, {Tab::Ambience, "Ambience"},
                                       {Tab::Reverb, "Reverb"},   {Tab::MainLibrary, "MainSamples"},
                                       {Tab::LevelLibrary, "Samples"}, {Tab::Grain, "Grain"}};
  static constexpr float kTabHeight = 32, kTabWidth = 100;

  Tab currentTab = Tab::Sounds;
  AmbienceOverlay ambience;
  ReverbOverlay reverb;
  LibraryOverlay library{false};
  LibraryOverlay mainlibrary{true};
  SoundOverlay sounds;
  GrainOverlay grain;
  SamplePicker picker;
  /// The GUI drawn into (DebugGui::Instance() unless set, e.g. by a test).
  engine::DebugGui* gui = nullptr;

  void ToggleVisibility();
  void DrawDebugGui(engine::DebugGui& gui) override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  engine::DebugGui& Gui() const { return gui ? *gui : engine::DebugGui::Instance(); }
  bool registered_ = false;
};

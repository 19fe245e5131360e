/*
 * Draws the whole page anew on each call from the live components and applies edits on the spot. A
 * slider writes into its zone, then Refade runs a short transition so the change can be heard;
 * files are written only through the save button. DrawDebugGui calls Rebuild only when the
 * controller reference is empty, so the cached bed and zone lists can hold dead references. The
 * drawing loops test for these but still advance by a cell or row, which keeps the grid aligned.
 */
#include "audio/AmbienceOverlay.h"

#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/AudioUI.h"
#include "audio/SamplePicker.h"
#include "audio/SoundManager.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Object.h"

namespace {
// Row height, width of a name or bed column, and width of a mixer column. Header, rows and content
// size all use them, so they must change together.
constexpr float kRow = 20, kCell = 100, kMix = 75;
const engine::Color kRed(0.5f, 0.25f, 0.25f, 1), kDark(0, 0, 0, 0.5f);
}  // namespace

std::string AmbienceOverlay::FormatNumber(float num, int len) { return AudioUI::FormatNumber(num, len); }

void AmbienceOverlay::Rebuild() {
  activeAmbience = Ambience::instance;
  // Cleared before the controller is tested, so that without one the lists are empty and not left
  // over from the previous scene.
  sources.clear();
  zones.clear();
  Ambience* a = activeAmbience.Get();
  if (!a) return;
  for (auto* s : a->GetObject().GetComponentsInChildren<FloppetAPI::AmbienceSource>()) sources.emplace_back(s);
  for (auto* z : a->GetObject().GetComponentsInChildren<AmbienceZone>()) zones.emplace_back(z);
}

void AmbienceOverlay::SetVolume(AmbienceZone& zone, FloppetAPI::AmbienceSource& source, float volume) {
  // A hand-edited scene may give fewer volumes than beds; the missing ones are silent, and are
  // made so here first, so that moving an entry keeps each volume beside its own bed.
  if (zone.volumes.size() < zone.sources.size()) zone.volumes.resize(zone.sources.size(), 0.0f);
  for (size_t i = 0; i < zone.sources.size(); ++i) {
    if (zone.sources[i].Get() != &source) continue;
    if (volume == 0) {
      // Removal fills the gap with the last entry in both lists. Beds A, B, C at 0.2, 0.5, 0.8
      // become C, B at 0.8, 0.5 when A is set to 0.
      const size_t last = zone.sources.size() - 1;
      zone.sources[i] = zone.sources[last];
      zone.volumes[i] = zone.volumes[last];
      zone.sources.pop_back();
      // Erasing at the index of the removed bed, not at the end, stays right when the zone holds
      // more volumes than beds.
      zone.volumes.erase(zone.volumes.begin() + static_cast<long>(last));
    } else {
      zone.volumes[i] = volume;
    }
    return;
  }
  // A bed the zone does not name is silent already, so no entry is added for 0.
  if (volume == 0) return;
  zone.sources.emplace_back(&source);
  // The bed was appended just before, so its index is size - 1. Inserting there pairs the volume
  // with it even if surplus volumes follow; push_back would place it after them.
  zone.volumes.insert(zone.volumes.begin() + static_cast<long>(zone.sources.size() - 1), volume);
}

// Restarts the transition to the active zone, whichever zone was edited, over a fixed 0.1 seconds
// in place of the zone's own duration, so that dragging is heard almost at once.
void AmbienceOverlay::Refade() {
  Ambience* a = activeAmbience.Get();
  if (a && a->activeZone.Get()) a->TransitionToZone(*a->activeZone.Get(), 0.1f);
}

void AmbienceOverlay::DrawSlider(engine::DebugGui& gui, const engine::Rect& rect, AmbienceZone& zone,
                                 FloppetAPI::AmbienceSource& source) {
  const float now = zone.GetLevel(source);
  const float v = AudioUI::DrawHorizontalSlider(gui, rect, 0, 1, 0, now, AudioSliderType::Volume);
  // An unchanged slider must stop here; otherwise each drawn frame would restart the fade.
  if (v == now) return;
  SetVolume(zone, source, v);
  Refade();
}

void AmbienceOverlay::DrawDebugGui(engine::DebugGui& gui, float top) {
  if (!activeAmbience.Get()) Rebuild();
  Ambience* a = activeAmbience.Get();
  if (!a) return;
  AudioUI::EnsureStyle();
  if (gui.Button(engine::Rect(0, top, 200, 24), "Save Ambience", AudioUI::buttonStyle)) {
    // The level's sounds are saved only after the ambience save has returned true, and only if a
    // level sound manager exists.
    if (AudioUI::Save("the ambience", Ambience::GetPath(), [a] { return a->Save(); }))
      if (SoundManager* level = SoundManager::level.Get())
        AudioUI::Save("the level's sounds", SoundManager::GetPath(level->type), [level] { return level->Save(true); });
  }
  const float w = static_cast<float>(gui.ScreenWidth());
  const float viewTop = top + 28;
  // Two extra cells hold the zone name left and right of the beds; nine mixer widths cover the
  // seven offsets, the "x" and the duration slider. With 3 beds that is 500 + 675 = 1175, while
  // the columns end at 1115.
  const float contentW = kCell * static_cast<float>(sources.size() + 2) + kMix * 9;
  scrollPos = gui.BeginScrollView(engine::Rect(0, viewTop, w, static_cast<float>(gui.ScreenHeight()) - viewTop), scrollPos,
                                  engine::Vector2(contentW, kRow * static_cast<float>(zones.size() + 2)));
  // Header: the beds, red while audible; then their samples and the mixer columns.
  float x = kCell;
  for (const auto& ref : sources) {
    FloppetAPI::AmbienceSource* s = ref.Get();
    // Either factor at 0 makes the bed silent: a base volume of 0.5 with a run-time volume of 0 is
    // drawn dark.
    const bool audible = s && s->baseVolume * s->rtVolume > 0;
    AudioUI::DrawRect(gui, engine::Rect(x, 0, kCell, kRow), audible ? kRed : kDark);
    if (s) gui.LabelIn(engine::Rect(x, 0, kCell, kRow), s->GetObject().Name(), AudioUI::style, engine::DebugGuiAlign::Center);
    x += kCell;
  }
  AudioUI::DrawRect(gui, engine::Rect(0, kRow, contentW, kRow), engine::Color(0.5f, 0.5f, 0.5f, 0.8f));
  x = kCell;
  for (const auto& ref : sources) {
    FloppetAPI::AmbienceSource* s = ref.Get();
    // The picker is given the master that the level's sound manager returns for this bed, so
    // without a manager the click does nothing.
    if (s && gui.Button(engine::Rect(x, kRow, kCell, kRow), s->sampleLabel(), AudioUI::buttonStyle))
      if (SoundManager* level = SoundManager::level.Get()) SamplePicker::Start(level->GetMaster(*s));
    x += kCell;
  }
  // Skips the second name column, which has no header.
  x += kCell;
  // These labels must stay in the order of the member pointers in the zone rows below, since only
  // the position links a label to its slider.
  for (const char* c : {"Verb", "Music", "Ambience", "Effects", "Physics", "Character", "AmbienceFx"}) {
    gui.LabelIn(engine::Rect(x, kRow, kMix, kRow), c, AudioUI::style, engine::DebugGuiAlign::Center);
    x += kMix;
  }
  float y = 2 * kRow;
  for (const auto& zref : zones) {
    AmbienceZone* z = zref.Get();
    if (!z) {
      y += kRow;
      continue;
    }
    const bool isActive = a->activeZone.Get() == z;
    // The button shows as pressed only for a zone that is active while some zone is forced; a zone
    // chosen by position alone is red but not pressed.
    const bool on = isActive && a->forcedZone.Get();
    gui.SetBackgroundColor(isActive ? kRed : engine::Color::white());
    if (gui.Toggle(engine::Rect(0, y, kCell, kRow), on, z->GetObject().Name(), AudioUI::buttonStyle) != on) {
      // Clicking the pressed zone releases the force; clicking another forces that one. The choice
      // is then made at once, without waiting for the next frame.
      a->forcedZone = on ? nullptr : z;
      a->CalculateActiveZone();
    }
    // The tint is global to the GUI, so it is reset before the sliders are drawn.
    gui.SetBackgroundColor(engine::Color::white());
    x = kCell;
    for (const auto& ref : sources) {
      if (FloppetAPI::AmbienceSource* s = ref.Get()) DrawSlider(gui, engine::Rect(x, y, kCell, kRow), *z, *s);
      x += kCell;
    }
    gui.LabelIn(engine::Rect(x, y, kCell, kRow), z->GetObject().Name(), AudioUI::style, engine::DebugGuiAlign::Center);
    x += kCell;
    // Walks the seven offsets through pointers to members, so one loop body serves them all.
    for (float AmbienceZone::*level : {&AmbienceZone::mainVerbLevel, &AmbienceZone::musicLevel, &AmbienceZone::ambienceLevel,
                                       &AmbienceZone::effectsLevel, &AmbienceZone::physicsLevel,
                                       &AmbienceZone::characterLevel, &AmbienceZone::ambienceFxLevel}) {
      const float now = z->*level;
      const float v = AudioUI::DrawHorizontalSlider(gui, engine::Rect(x, y, kMix, kRow), -24, 24, 0, now, AudioSliderType::Level);
      if (v != now) {
        z->*level = v;
        Refade();
      }
      x += kMix;
    }
    gui.LabelIn(engine::Rect(x, y, 15, kRow), "x", AudioUI::style);
    x += 15;
    // The slider works in milliseconds, the zone in seconds: the default of 3 shows as 3000, and
    // the range 500 to 10000 means half a second to ten seconds. No Refade follows, as a duration
    // changes nothing audible by itself.
    const float ms = z->TransitionDuration() * 1000.0f;
    const float v = AudioUI::DrawHorizontalSlider(gui, engine::Rect(x, y, kMix, kRow), 500, 10000, 3000, ms, AudioSliderType::Log2);
    if (v != ms) z->SetTransitionDuration(v / 1000.0f);
    y += kRow;
  }
  gui.EndScrollView();
}

/*
 * Draws an immediate-mode editor for a sample library and applies slider changes straight to its
 * samples in memory; writing them out is left to the save button. Each draw picks the library
 * again, checks that the chosen category is still in it, then lists categories on the left and
 * that category's samples on the right. Changes of level or pitch are also passed to the sound
 * managers.
 */
#include "audio/LibraryOverlay.h"

#include "audio/AudioUI.h"
#include "audio/SoundManager.h"
#include "engine/debuggui/DebugGui.h"

namespace {
constexpr float kRow = 24;
}

std::string LibraryOverlay::SampleLabel(const SoundLibrary::SerializedSample& s) {
  if (s.isSwitch) return s.name + (s.isLoop ? " SL" : " S");
  return s.isLoop ? s.name + " L" : s.name;
}

void LibraryOverlay::DrawDebugGui(engine::DebugGui& gui, float top) {
  activeLibrary = (showMain ? SoundLibrary::main : SoundLibrary::level).Get();
  if (!activeLibrary) return;
  AudioUI::EnsureStyle();
  SoundLibrary* lib = activeLibrary;
  if (gui.Button(engine::Rect(0, top, 200, kRow), "Save Library", AudioUI::buttonStyle))
    AudioUI::Save("the sample library", lib->JsonPath(), [lib] { return lib->Save(); });
  if (gui.Button(engine::Rect(204, top, 200, kRow), "Reload Library", AudioUI::buttonStyle)) lib->LoadFilesystem();
  auto& cats = lib->Library().categories;
  // A category the reload dropped is not kept chosen.
  bool present = false;
  // Categories are compared by pointer, not by name, so one of the same name built anew by a
  // reload, or one from the other library, does not count as present.
  for (const auto& c : cats) present = present || c == activeCategory;
  if (!present) activeCategory = nullptr;
  const float viewTop = top + kRow + 4;
  const float h = static_cast<float>(gui.ScreenHeight()) - viewTop;
  categoryScrollPos = gui.BeginScrollView(engine::Rect(0, viewTop, 240, h), categoryScrollPos,
                                          engine::Vector2(240, static_cast<float>(cats.size()) * kRow));
  float y = 0;
  for (const auto& c : cats) {
    const bool on = c == activeCategory;
    gui.SetBackgroundColor(on ? engine::Color(0, 0.3f, 0, 0.7f) : engine::Color(0.3f, 0.3f, 0.3f, 0.5f));
    // Clicking the category already chosen flips the toggle too, but stores the same pointer, so a
    // choice cannot be switched off here.
    if (gui.Toggle(engine::Rect(0, y, 200, kRow), on, c->name, AudioUI::buttonStyle) != on) activeCategory = c;
    y += kRow;
  }
  gui.SetBackgroundColor(engine::Color::white());
  gui.EndScrollView();
  if (!activeCategory) return;
  const auto samples = activeCategory->samples;
  sampleScrollPos = gui.BeginScrollView(engine::Rect(240, viewTop, 640, h), sampleScrollPos,
                                        engine::Vector2(640, static_cast<float>(samples.size()) * kRow));
  y = 0;
  int row = 0;
  for (const auto& s : samples) {
    AudioUI::DrawRect(gui, engine::Rect(0, y, 600, kRow),
                      row++ % 2 == 0 ? engine::Color(0.2f, 0.2f, 0.2f, 0.5f) : engine::Color(0, 0, 0, 0.5f));
    float x = 0;
    gui.LabelIn(engine::Rect(x, y, 150, kRow), SampleLabel(*s), AudioUI::style);
    x += 150;
    auto slider = [&](const char* label, float width, float from, float to, float def, float value, AudioSliderType t) {
      return AudioUI::RowSlider(gui, x, y, kRow, label, width, from, to, def, value, t);
    };
    const float vB = slider("lvl", 100, 0, 1, 1, s->vB, AudioSliderType::Volume);
    s->vR = slider("", 50, 0, 24, 0, s->vR, AudioSliderType::Linear);
    const float pB = slider("tune", 75, -2400, 2400, 1, s->pB, AudioSliderType::Pitch);
    s->pR = slider("", 50, 0, 2400, 1, s->pR, AudioSliderType::Linear);
    const float xfade = slider("xfade", 100, 10, 5000, 100, s->crossFade * 1000.0f, AudioSliderType::Log2);
    // Stored in seconds, shown in milliseconds (0.25 reads 250). Writing only when the slider
    // moved keeps the conversion there and back from changing the stored value by rounding.
    if (xfade != s->crossFade * 1000.0f) s->crossFade = xfade / 1000.0f;
    // Level and pitch wait in locals until here so that they can be compared with the stored
    // values; the spreads and the crossfade are written without a refresh.
    if (vB != s->vB || pB != s->pB) {
      s->vB = vB;
      s->pB = pB;
      for (SoundManager* m : {SoundManager::level.Get(), SoundManager::main.Get()})
        if (m) m->RefreshSampleParameters(s->name);
    }
    y += kRow;
  }
  gui.EndScrollView();
}

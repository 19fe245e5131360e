/*
 * Lists the samples of two libraries in a debug window and hands the clicked one to a sound. The
 * pick is held in static members, so Start can open it without the object that draws it, while
 * window place and scroll positions belong to that object. Both lists are rebuilt from the
 * libraries on each draw, and a click on a sample ends the pick.
 */
#include "audio/SamplePicker.h"

#include "audio/AudioUI.h"
#include "audio/Sound2.h"
#include "audio/SoundLibrary.h"
#include "engine/debuggui/DebugGui.h"

namespace {
const engine::Color kOn(0, 0.3f, 0, 1), kOff(0.3f, 0.3f, 0.3f, 1);
}

// The level library is searched first, so a sample name found in both opens under the level's
// category. When neither has it, the category and library of the last pick stay selected.
void SamplePicker::Start(SoundManager::SoundMaster* master) {
  pickSampleSound = master;
  Sound2* emitter = master ? master->master.Get() : nullptr;
  if (!emitter || emitter->sample.empty()) return;
  // The present sample's category and its library, so that its neighbours are listed at once.
  for (SoundLibrary* lib : {SoundLibrary::level.Get(), SoundLibrary::main.Get()})
    if (lib)
      if (auto s = lib->Library().GetSample(emitter->sample)) {
        pickCategoryName = s->category;
        pickLibrary = lib;
        return;
      }
}

void SamplePicker::ResetStatics() {
  pickSampleSound = nullptr;
  pickCategoryName.clear();
  pickLibrary = nullptr;
}

void SamplePicker::DrawDebugGui(engine::DebugGui& gui) {
  if (!pickSampleSound) return;
  // A sound whose emitter went with its scene cannot take a sample: the pick ends.
  if (!pickSampleSound->master.Get()) {
    pickSampleSound = nullptr;
    return;
  }
  pickerRect = gui.Window(kWindowId, pickerRect, kTitle, [this, &gui](int) { DrawWindow(gui); });
}

void SamplePicker::DrawWindow(engine::DebugGui& gui) {
  AudioUI::EnsureStyle();
  const float half = pickerRect.width / 2.0f;
  const float height = pickerRect.height - engine::DebugGui::kWindowTitleHeight;
  // The default window, 500 wide, gives columns of 250; at 400 the half would be 200, so 240 is
  // used and the right column runs past the window's edge.
  const float columnWidth = half > 240.0f ? half : 240.0f;
  // Left: the categories of both libraries.
  struct Entry {
    SoundLibrary* library;
    std::string name;
  };
  std::vector<std::pair<std::string, std::vector<Entry>>> lists = {{"Level Library", {}}, {"Main Library", {}}};
  for (int i = 0; i < 2; ++i)
    if (SoundLibrary* lib = (i == 0 ? SoundLibrary::level : SoundLibrary::main).Get())
      for (const auto& c : lib->Library().categories) lists[static_cast<size_t>(i)].second.push_back({lib, c->name});
  float rows = 0;
  // A heading row per library plus its categories: 3 and 5 categories make 4 + 6 = 10 rows, 240
  // units of scroll height.
  for (const auto& l : lists) rows += 1.0f + static_cast<float>(l.second.size());
  categoryScrollPos = gui.BeginScrollView(engine::Rect(0, 0, columnWidth, height), categoryScrollPos,
                                          engine::Vector2(columnWidth, rows * 24.0f));
  float y = 0;
  for (const auto& [label, entries] : lists) {
    gui.LabelIn(engine::Rect(0, y, 200, 24), label, AudioUI::style);
    y += 24;
    for (const Entry& e : entries) {
      // Only the name is compared, so a category found in both libraries is lit twice. A click
      // flips a lit toggle too, which lets it move pickLibrary to the other library.
      const bool on = e.name == pickCategoryName;
      gui.SetBackgroundColor(on ? kOn : kOff);
      if (gui.Toggle(engine::Rect(0, y, 200, 24), on, e.name, AudioUI::buttonStyle) != on) {
        pickCategoryName = e.name;
        pickLibrary = e.library;
      }
      y += 24;
    }
  }
  gui.SetBackgroundColor(engine::Color::white());
  gui.EndScrollView();
  // Right: the samples of the chosen category.
  SoundLibrary* lib = pickLibrary.Get();
  std::vector<std::string> names;
  if (lib)
    for (const auto& s : lib->Library().samples)
      if (s->category == pickCategoryName) names.push_back(s->name);
  const std::string present = pickSampleSound->master.Get() ? pickSampleSound->master->sample : std::string();
  sampleScrollPos = gui.BeginScrollView(engine::Rect(columnWidth, 0, columnWidth, height), sampleScrollPos,
                                        engine::Vector2(columnWidth, static_cast<float>(names.size()) * 24.0f));
  y = 0;
  std::string chosen;
  for (const std::string& name : names) {
    const bool on = name == present;
    gui.SetBackgroundColor(on ? kOn : kOff);
    if (gui.Toggle(engine::Rect(0, y, 200, 24), on, name, AudioUI::buttonStyle) != on) chosen = name;
    y += 24;
  }
  gui.SetBackgroundColor(engine::Color::white());
  gui.EndScrollView();
  // Applied after the loop, once the names are drawn and the scroll view is closed. Clicking the
  // present sample just closes the window.
  if (!chosen.empty()) {
    if (chosen != present) pickSampleSound->SetSample(chosen);
    pickSampleSound = nullptr;
  }
}

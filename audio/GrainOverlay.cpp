/*
 * Draws a debug table with one row per grain sound of the level's sound manager, where its sample
 * and seven parameters can be edited. Rows are rebuilt from the manager on each draw; the values
 * shown are read from the Grain, but changes go through its SoundMaster. The scroll position and
 * the copied settings live in the overlay and so last between draws.
 */
#include "audio/GrainOverlay.h"

#include "audio/AudioUI.h"
#include "audio/Grain.h"
#include "audio/SamplePicker.h"
#include "audio/SoundManager.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Object.h"

namespace {
constexpr float kRow = 24;
}

void GrainOverlay::DrawDebugGui(engine::DebugGui& gui, float top) {
  activeSounds = SoundManager::level.Get();
  SoundManager* manager = activeSounds;
  if (!manager) return;
  // Stored state is loaded on the first draw that finds none, before the rows are collected.
  if (!manager->state) manager->LoadOverlaySounds();
  AudioUI::EnsureStyle();
  if (gui.Button(engine::Rect(0, top, 200, kRow), "Save Sounds", AudioUI::buttonStyle))
    AudioUI::Save("the sounds", SoundManager::GetPath(manager->type), [manager] { return manager->Save(true); });
  const float w = static_cast<float>(gui.ScreenWidth());
  const float viewTop = top + kRow + 4;
  // Collected before drawing because the scroll view needs the row count for its height: 10 rows
  // make 240. Sounds whose master is not a Grain are left out.
  std::vector<std::pair<SoundManager::SoundMaster*, FloppetAPI::Grain*>> rows;
  for (const auto& m : manager->sounds)
    if (auto* g = dynamic_cast<FloppetAPI::Grain*>(m->master.Get())) rows.emplace_back(m.get(), g);
  soundScrollPos = gui.BeginScrollView(engine::Rect(0, viewTop, w, static_cast<float>(gui.ScreenHeight()) - viewTop),
                                       soundScrollPos, engine::Vector2(w, kRow * static_cast<float>(rows.size())));
  float y = 0;
  int row = 0;
  for (auto [m, g] : rows) {
    AudioUI::DrawRect(gui, engine::Rect(0, y, w, kRow),
                      row++ % 2 == 0 ? engine::Color(0.2f, 0.2f, 0.2f, 0.5f) : engine::Color(0, 0, 0, 0.5f));
    gui.LabelIn(engine::Rect(0, y, 200, kRow), g->GetObject().Name(), AudioUI::style);
    if (gui.Button(engine::Rect(200, y, 200, kRow), g->sampleLabel(), AudioUI::buttonStyle)) SamplePicker::Start(m);
    float x = 400;
    // Draws a label and its slider and moves the shared x past both, so the order of the calls is
    // the order on screen. The seven sliders take x from 400 to 1220, and the two buttons end at
    // 1284.
    auto slider = [&](const char* label, float width, float from, float to, float def, float value, AudioSliderType t) {
      gui.LabelIn(engine::Rect(x, y, 35, kRow), label, AudioUI::style);
      x += 35;
      const float v = AudioUI::DrawHorizontalSlider(gui, engine::Rect(x, y, width, kRow), from, to, def, value, t);
      x += width;
      return v;
    };
    float v = slider("freq", 100, 0.5f, 50, 30, g->frequencyAtMaxIntensity, AudioSliderType::Linear);
    // The setter runs only when the slider returned a different value, so merely drawing a row
    // changes nothing.
    if (v != g->frequencyAtMaxIntensity) m->SetGrainFrequency(v);
    v = slider("lvl", 100, 0, 1, 0, g->baseVolume, AudioSliderType::Volume);
    if (v != g->baseVolume) m->SetBaseVolume(v);
    // Each slider labelled "slow" sets the zero-drive counterpart of the one before it.
    v = slider("slow", 75, 0, 1, 1, g->slowVolume, AudioSliderType::Volume);
    if (v != g->slowVolume) m->SetGrainSlowVolume(v);
    v = slider("tune", 75, -2400, 2400, 1, g->basePitch, AudioSliderType::Pitch);
    if (v != g->basePitch) m->SetBasePitch(v);
    v = slider("slow", 75, -2400, 2400, 1, g->slowPitch, AudioSliderType::Pitch);
    if (v != g->slowPitch) m->SetGrainSlowTune(v);
    v = slider("jitter", 75, 0, 10, 0, g->fastJitter, AudioSliderType::Linear);
    if (v != g->fastJitter) m->SetGrainFastJitter(v);
    v = slider("slow", 75, 0, 10, 5, g->slowJitter, AudioSliderType::Linear);
    if (v != g->slowJitter) m->SetGrainSlowJitter(v);
    // Copies the seven slider values but not the sample, so a grain's behaviour can be carried
    // over to a row with another sound.
    if (gui.Button(engine::Rect(x, y, 32, kRow), "C", AudioUI::buttonStyle)) {
      clipFrequency = g->frequencyAtMaxIntensity;
      clipVol = g->baseVolume;
      clipSlowVol = g->slowVolume;
      clipTune = g->basePitch;
      clipSlowTune = g->slowPitch;
      clipFastJitter = g->fastJitter;
      clipSlowJitter = g->slowJitter;
    }
    x += 32;
    // Applies all seven values at once through the same setters as the sliders. Pasting before
    // anything was copied applies whatever the clip fields hold at that time.
    if (gui.Button(engine::Rect(x, y, 32, kRow), "V", AudioUI::buttonStyle)) {
      m->SetGrainFrequency(clipFrequency);
      m->SetBaseVolume(clipVol);
      m->SetGrainSlowVolume(clipSlowVol);
      m->SetBasePitch(clipTune);
      m->SetGrainSlowTune(clipSlowTune);
      m->SetGrainFastJitter(clipFastJitter);
      m->SetGrainSlowJitter(clipSlowJitter);
    }
    y += kRow;
  }
  gui.EndScrollView();
}

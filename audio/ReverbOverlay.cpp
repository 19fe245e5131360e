/*
 * Draws one row of controls per live reverb zone and writes the slider results straight back into
 * the zone, so changes apply before anything is saved. The rows come from the active Reverb, while
 * the ReverbManager's list decides which are highlighted. Copy and paste pass through a clipboard
 * record that outlives the frame, so settings can be carried from one zone to another.
 */
#include "audio/ReverbOverlay.h"

#include <algorithm>

#include "audio/AudioUI.h"
#include "audio/Reverb.h"
#include "audio/ReverbManager.h"
#include "audio/ReverbZone.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Object.h"

namespace {
constexpr float kRow = 24;
}

void ReverbOverlay::DrawDebugGui(engine::DebugGui& gui, float top) {
  // The current controller is kept as long as its reference resolves; only then is the global
  // instance taken up.
  if (!activeReverb.Get()) activeReverb = Reverb::instance;
  Reverb* r = activeReverb.Get();
  if (!r) return;
  AudioUI::EnsureStyle();
  if (gui.Button(engine::Rect(0, top, 200, kRow), "Save Reverb", AudioUI::buttonStyle))
    AudioUI::Save("the reverb", Reverb::GetPath(), [r] { return r->Save(); });
  const float w = static_cast<float>(gui.ScreenWidth());
  const float viewTop = top + kRow + 4;
  // The content height counts every entry of the list, including those whose zone is gone and
  // which get no row below.
  soundScrollPos = gui.BeginScrollView(engine::Rect(0, viewTop, w, static_cast<float>(gui.ScreenHeight()) - viewTop),
                                       soundScrollPos, engine::Vector2(w, kRow * static_cast<float>(r->zones.size())));
  const ReverbManager* manager = ReverbManager::instance.Get();
  float y = 0;
  int row = 0;
  for (const auto& zref : r->zones) {
    ReverbZone* z = zref.Get();
    if (!z) continue;
    const bool inside = manager && std::any_of(manager->zones.begin(), manager->zones.end(),
                                               [z](const engine::Ref<ReverbZone>& q) { return q.Get() == z; });
    AudioUI::DrawRect(gui, engine::Rect(0, y, w, kRow),
                      inside ? engine::Color(0.5f, 0.25f, 0.25f, 1)
                             : row % 2 == 0 ? engine::Color(0.2f, 0.2f, 0.2f, 0.5f) : engine::Color(0, 0, 0, 0.5f));
    // Counts drawn rows only, so the stripes keep alternating when a dead reference is skipped.
    ++row;
    gui.LabelIn(engine::Rect(0, y, 200, kRow), z->GetObject().Name(), AudioUI::style);
    float x = 200;
    // Lays out a label and a slider and moves x on by 150, so the order of the calls sets the
    // columns. Five calls from x = 200 put "C" at 950 and "V" at 982.
    auto slider = [&](const char* label, float from, float to, float def, float value, AudioSliderType t) {
      gui.LabelIn(engine::Rect(x, y, 50, kRow), label, AudioUI::style);
      x += 50;
      const float v = AudioUI::DrawHorizontalSlider(gui, engine::Rect(x, y, 100, kRow), from, to, def, value, t);
      x += 100;
      return v;
    };
    z->level = slider("level", -48, 12, 0, z->level, AudioSliderType::Level);
    z->delay = slider("delay", 0.1f, 3, 0.5f, z->delay, AudioSliderType::Linear);
    z->diffusion = slider("diffusion", 0.01f, 1, 0.5f, z->diffusion, AudioSliderType::Linear);
    z->highPass = slider("HP", 10, 22000, 10, z->highPass, AudioSliderType::Log10);
    z->lowPass = slider("LP", 10, 22000, 22000, z->lowPass, AudioSliderType::Log10);
    if (gui.Button(engine::Rect(x, y, 32, kRow), "C", AudioUI::buttonStyle)) clipboard = Reverb::Serialize(*z);
    x += 32;
    // The button is tested before the clipboard so that it is drawn even when nothing has been
    // copied.
    if (gui.Button(engine::Rect(x, y, 32, kRow), "V", AudioUI::buttonStyle) && clipboard) Reverb::Deserialize(*z, *clipboard);
    y += kRow;
  }
  gui.EndScrollView();
}

/*
 * Draws the sound authoring panel of one scope: a save button above a scrolling list of groups,
 * each of which unfolds into rows of masters. DrawDebugGui fetches the manager from its slot on
 * each call and lays out the list; DrawMaster draws one row, showing the master emitter's values
 * and sending changes through the SoundMaster setters to the linked emitters. Edits act on the
 * live emitters at once and reach the files only through the save button.
 */
#include "audio/SoundOverlay.h"

#include <algorithm>

#include "audio/AudioUI.h"
#include "audio/SamplePicker.h"
#include "audio/Sound2.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Object.h"

namespace {
constexpr float kRow = 24;

void RowBackground(engine::DebugGui& gui, float y, float width, int row) {
  AudioUI::DrawRect(gui, engine::Rect(0, y, width, kRow),
                    row % 2 == 0 ? engine::Color(0.2f, 0.2f, 0.2f, 0.5f) : engine::Color(0, 0, 0, 0.5f));
}
}  // namespace

std::string SoundOverlay::GroupLabel(const SoundManager::SoundGroup& group) {
  return (group.name.empty() ? std::string("none") : group.name) + " (" + std::to_string(group.sounds.size()) + ")";
}

void SoundOverlay::DrawDebugGui(engine::DebugGui& gui, float top) {
  if (type == SoundManagerType::Main) return;
  SoundManager* manager = SoundManager::Slot(type).Get();
  if (!manager) return;
  // The first draw loads the file and applies its records to the emitters. LoadOverlaySounds
  // leaves state set, so later draws skip this.
  if (!manager->state) manager->LoadOverlaySounds();
  AudioUI::EnsureStyle();
  if (gui.Button(engine::Rect(0, top, 200, kRow), "Save Sounds", AudioUI::buttonStyle))
    AudioUI::Save("the sounds", SoundManager::GetPath(manager->type), [manager] { return manager->Save(true); });
  const float w = static_cast<float>(gui.ScreenWidth());
  const float viewTop = top + kRow + 4;
  // The content height must be known before the scroll view opens. Two groups of 3 and 2 masters
  // with only the first unfolded make 1 + 3 + 1 = 5 rows, or 120 units.
  float rows = 0;
  for (const auto& g : manager->groups) {
    rows += 1;
    if (std::find(expandedGroups.begin(), expandedGroups.end(), g.name) != expandedGroups.end())
      rows += static_cast<float>(g.sounds.size());
  }
  soundScrollPos = gui.BeginScrollView(engine::Rect(0, viewTop, w, static_cast<float>(gui.ScreenHeight()) - viewTop),
                                       soundScrollPos, engine::Vector2(w, rows * kRow));
  float y = 0;
  int row = 0;
  // A copy: a click may change the manager's lists (a new master) while they are drawn.
  const std::vector<SoundManager::SoundGroup> groups = manager->groups;
  for (const auto& g : groups) {
    auto it = std::find(expandedGroups.begin(), expandedGroups.end(), g.name);
    const bool open = it != expandedGroups.end();
    if (gui.Toggle(engine::Rect(0, y, 200, kRow), open, GroupLabel(g), AudioUI::buttonStyle) != open) {
      // Folding is kept by group name, and open still holds the state the height was counted with,
      // so a click changes the rows from the next draw on.
      if (open) expandedGroups.erase(it);
      else expandedGroups.push_back(g.name);
    }
    y += kRow;
    if (!open) continue;
    for (SoundManager::SoundMaster* m : g.sounds) {
      RowBackground(gui, y, w, row++);
      if (m && m->master.Get()) DrawMaster(gui, *m, y);
      y += kRow;
    }
  }
  gui.EndScrollView();
}

void SoundOverlay::DrawMaster(engine::DebugGui& gui, SoundManager::SoundMaster& m, float y) {
  Sound2& e = *m.master.Get();
  float x = 0;
  // Only an unmuted master is lit while a solo is on; clicking it ends the solo, and clicking
  // another moves the solo there.
  const bool soloOn = SoundManager::hasSolo && !m.isMuted;
  if (gui.Toggle(engine::Rect(x, y, 200, kRow), soloOn, e.GetObject().Name(), AudioUI::buttonStyle) != soloOn)
    SoundManager::SoloSound(&m, !soloOn);
  x += 200;
  if (gui.Button(engine::Rect(x, y, 200, kRow), e.sampleLabel(), AudioUI::buttonStyle)) SamplePicker::Start(&m);
  x += 200;
  auto slider = [&](const char* label, float width, float from, float to, float def, float value, AudioSliderType t) {
    return AudioUI::RowSlider(gui, x, y, kRow, label, width, from, to, def, value, t);
  };
  float v = slider("lvl", 100, 0, 1, 1, e.baseVolume, AudioSliderType::Volume);
  // Setting only on a change keeps linked emitters with values of their own from being overwritten
  // by merely drawing the row.
  if (v != e.baseVolume) m.SetBaseVolume(v);
  v = slider("tune", 75, -2400, 2400, 1, e.basePitch, AudioSliderType::Pitch);
  if (v != e.basePitch) m.SetBasePitch(v);
  struct Att {
    const char* label;
    float width, from, to, def;
    AudioSliderType type;
    float Sound2::*field;
    void (SoundManager::SoundMaster::*set)(float);
  };
  // Each entry pairs the field that is read with the setter that writes it, so the two must match.
  // An empty label marks the second slider of a pair, such as lpPower beside lpStart. The defaults
  // equal those of SoundState.
  static const Att atts[] = {
      {"dist", 100, 10, 300, 30, AudioSliderType::Log2, &Sound2::maxDistance, &SoundManager::SoundMaster::SetMaxDistance},
      {"lp", 75, 1, 30, 2, AudioSliderType::Log2, &Sound2::lpStart, &SoundManager::SoundMaster::SetLpStart},
      {"", 50, 0.1f, 1, 0.5f, AudioSliderType::Linear, &Sound2::lpPower, &SoundManager::SoundMaster::SetLpPower},
      {"att", 75, 1, 30, 1, AudioSliderType::Log2, &Sound2::falloffStart, &SoundManager::SoundMaster::SetFalloffStart},
      {"", 50, 0, 1, 0.5f, AudioSliderType::Linear, &Sound2::falloffPower, &SoundManager::SoundMaster::SetFalloffPower},
      {"spread", 50, 0, 1, 0.5f, AudioSliderType::Linear, &Sound2::spreadNear, &SoundManager::SoundMaster::SetSpreadNear},
      {"", 50, 0, 1, 0, AudioSliderType::Linear, &Sound2::spreadFar, &SoundManager::SoundMaster::SetSpreadFar},
      {"3d", 50, 0, 1, 0.5f, AudioSliderType::Linear, &Sound2::spatialNear, &SoundManager::SoundMaster::SetSpatialNear},
  };
  for (const Att& a : atts) {
    const float now = e.*(a.field);
    v = slider(a.label, a.width, a.from, a.to, a.def, now, a.type);
    if (v != now) {
      (m.*(a.set))(v);
      m.ApplyAttenuation();
    }
  }
  if (gui.Button(engine::Rect(x, y, 32, kRow), "C", AudioUI::buttonStyle)) clipboard = SoundManager::Serialize(m);
  x += 32;
  // gui.Button stands before the clipboard test so that the button is drawn even with nothing
  // copied. V keeps the sample, S below replaces it too, and both carry over useMaster.
  if (gui.Button(engine::Rect(x, y, 32, kRow), "V", AudioUI::buttonStyle) && clipboard)
    SoundManager::Deserialize(m, *clipboard, false);
  x += 32;
  if (gui.Button(engine::Rect(x, y, 32, kRow), "S", AudioUI::buttonStyle) && clipboard)
    SoundManager::Deserialize(m, *clipboard, true);
  x += 36;
  SoundManager* mainManager = SoundManager::main.Get();
  const std::string id = e.fullName();
  const bool hasMasterRecord = mainManager && mainManager->state && mainManager->state->soundStateMap.count(id);
  // Create Master only sets the flag; the main scope gets its record at the next save.
  if (!hasMasterRecord && !e.useMaster) {
    if (gui.Button(engine::Rect(x, y, 100, kRow), "Create Master", AudioUI::buttonStyle)) m.SetUseMaster(true);
    return;
  }
  const bool uses = e.useMaster;
  if (gui.Toggle(engine::Rect(x, y, 100, kRow), uses, "Master", AudioUI::buttonStyle) != uses) {
    m.SetUseMaster(!uses);
    // Switching on replaces this master's settings and sample with the main record. Switching off
    // changes the flag alone, so the current values stay and are saved in the scope's own file.
    if (!uses && hasMasterRecord) {
      SoundManager::Deserialize(m, mainManager->state->soundStateMap.at(id), true);
      auto g = mainManager->state->grainStateMap.find(id);
      if (g != mainManager->state->grainStateMap.end()) SoundManager::Deserialize(m, g->second);
    }
  }
}

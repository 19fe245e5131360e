#include "audio/AudioOverlay.h"

#include <stdexcept>

#include "audio/AudioUI.h"
#include "engine/input/Input.h"

void AudioOverlay::OnActivated() {
  Gui().AddDrawer(this);
  registered_ = true;
}

void AudioOverlay::OnDeactivated() {
  Gui().RemoveDrawer(this);
  registered_ = false;
}

void AudioOverlay::OnDestroyed() {
  if (registered_) Gui().RemoveDrawer(this);
  registered_ = false;
  // The picker's sound may belong to a page of this overlay's scene.
  SamplePicker::pickSampleSound = nullptr;
}

void AudioOverlay::ToggleVisibility() {
  SetEnabled(!Enabled());
  // While the overlay is up the input is sampled every rendered frame, as in the menus, so that
  // the GUI sees each press; back to once per physics step afterwards.
  if (engine::Input::HasInstance())
    engine::Input::Instance().SetUpdateMode(Enabled() ? engine::InputUpdateMode::Frame : engine::InputUpdateMode::PhysicsStep);
}

void AudioOverlay::DrawDebugGui(engine::DebugGui& g) {
  if (!Enabled()) return;
  AudioUI::EnsureStyle();
  const float w = static_cast<float>(g.ScreenWidth());
  AudioUI::DrawRect(g, engine::Rect(0, 0, w, kTabHeight), engine::Color(0, 0, 0, 0.5f));
  float x = 0;
  for (const TabEntry& t : kTabs) {
    const bool on = currentTab == t.tab;
    g.SetBackgroundColor(on ? engine::Color(0, 0.3f, 0, 0.7f) : engine::Color::white());
    if (g.Toggle(engine::Rect(x, 0, kTabWidth, kTabHeight), on, t.label, AudioUI::buttonStyle) != on) currentTab = t.tab;
    x += kTabWidth;
  }
  g.SetBackgroundColor(engine::Color::white());
  // The last save's outcome, red when it failed, beside the pages' save buttons.
  if (!AudioUI::saveMessage.empty()) {
    engine::DebugGuiStyle s = AudioUI::style;
    s.fontSize = 13.0f;
    s.color = AudioUI::saveFailed ? engine::Color(1, 0.35f, 0.35f, 1) : engine::Color(0.6f, 1, 0.6f, 1);
    g.LabelIn(engine::Rect(410, kTabHeight, w - 410, 24), AudioUI::saveMessage, s);
  }
  const float top = kTabHeight;
  switch (currentTab) {
    case Tab::Sounds:
      sounds.type = SoundManagerType::Level;
      sounds.DrawDebugGui(g, top);
      break;
    case Tab::MenuSounds:
      sounds.type = SoundManagerType::Menu;
      sounds.DrawDebugGui(g, top);
      break;
    case Tab::CharSounds:
      sounds.type = SoundManagerType::Character;
      sounds.DrawDebugGui(g, top);
      break;
    case Tab::Ambience: ambience.DrawDebugGui(g, top); break;
    case Tab::Reverb: reverb.DrawDebugGui(g, top); break;
    case Tab::MainLibrary: mainlibrary.DrawDebugGui(g, top); break;
    case Tab::LevelLibrary: library.DrawDebugGui(g, top); break;
    case Tab::Grain: grain.DrawDebugGui(g, top); break;
    default: throw std::logic_error("AudioOverlay: no page for tab " + std::to_string(static_cast<int>(currentTab)));
  }
  picker.DrawDebugGui(g);
}

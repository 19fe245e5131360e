/*
 * Shows the stored brightness and the display's modes, and handles the two kinds of change
 * differently. Brightness goes to the options as the slider moves, while a resolution or
 * full-screen change only sets `hasUnappliedChanges` and shows the apply button. ApplyClick passes
 * the pending choices to the render system and HideApply ends the pending state. That flag is
 * static and steers the page: OnGotFocus keeps the choices while it is set, and the exits go by
 * way of the discard question.
 */
#include "menus/VideoMenu.h"

#include <string>

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "menus/AdvancedVideoMenu.h"
#include "menus/ConfirmDiscardVideoMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

namespace {

void Show(engine::Component* c, bool on) {
  if (c) c->GetObject().SetActive(on);
}

}  // namespace

void VideoMenu::OnBuilt() {
  // The range is set before the subscription, so nothing the setup does to the value can overwrite
  // the stored brightness.
  if (MenuSlider* s = brightnessSlider.Get()) {
    s->SetWholeNumbers(true);
    s->SetMinValue(0);
    s->SetMaxValue(20);
    s->onValueChanged.Subscribe([this](float v) { BrightnessChanged(v); });
  }
  if (MenuSelector* s = resolutionSelector.Get()) s->onValueChanged.Subscribe([this](int v) { ResolutionChanged(v); });
  if (MenuSelector* s = fullscreenSelector.Get()) s->onValueChanged.Subscribe([this](int v) { FullscreenChanged(v); });
}

void VideoMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // Back from the discard question with the changes kept: they stay on screen as they were.
  if (hasUnappliedChanges) return;
  HideApply();
  if (MenuSlider* s = brightnessSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Options::videoBrightness()));
  // The display's modes, when there is a display with a choice of them.
  resolutions.clear();
  // Stays -1 when the current screen size is not among the modes; the selector then starts at its
  // first entry.
  currentResolutionIndex = -1;
  std::vector<std::string> names;
  bool fullscreen = false;
  if (engine::RenderSystem* r = engine::RenderSystem::TryInstance()) {
    fullscreen = r->FullScreen();
    const int w = r->ScreenWidth(), h = r->ScreenHeight();
    for (const engine::Resolution& m : r->DisplayModes()) {
      // Taken before the mode is appended, so the count so far is its index: with 1280 x 720
      // stored first, a matching 1920 x 1080 gets index 1. If several modes share the size, the
      // last one wins. Sizes and names are appended together, which keeps selector indices valid
      // for `resolutions`.
      if (m.width == w && m.height == h) currentResolutionIndex = static_cast<int>(resolutions.size());
      resolutions.emplace_back(static_cast<float>(m.width), static_cast<float>(m.height));
      names.push_back(std::to_string(m.width) + " x " + std::to_string(m.height));
    }
  }
  // With no mode or a single one there is nothing to choose, so both selectors are hidden, though
  // they are still filled.
  const bool offered = resolutions.size() > 1;
  if (MenuSelector* s = resolutionSelector.Get()) {
    s->options = names;
    s->SelectIndex(currentResolutionIndex < 0 ? 0 : currentResolutionIndex);
  }
  if (MenuSelector* s = fullscreenSelector.Get()) s->SelectIndex(fullscreen ? 1 : 0);
  Show(resolutionSelector.Get(), offered);
  Show(fullscreenSelector.Get(), offered);
}

void VideoMenu::BrightnessChanged(float value) { Options::SetVideoBrightness(static_cast<int>(value)); }
void VideoMenu::ResolutionChanged(int) { ShowApply(); }
void VideoMenu::FullscreenChanged(int) { ShowApply(); }

void VideoMenu::ShowApply() {
  hasUnappliedChanges = true;
  Show(applyButton.Get(), true);
}

void VideoMenu::HideApply() {
  hasUnappliedChanges = false;
  MenuButton* apply = applyButton.Get();
  if (!apply) return;
  engine::EventSystem* events = engine::EventSystem::Current();
  // Read before the button is hidden. The selection moves to the default element only if it was on
  // the button, so that it doesn't stay on something hidden.
  const bool selected = events && events->CurrentSelectedGameObject() == &apply->GetObject();
  apply->GetObject().SetActive(false);
  if (selected) events->SetSelectedGameObject(defaultElement.Get());
}

void VideoMenu::ApplyClick() {
  if (!MenuSystem::CanInvoke()) return;
  MenuSelector* res = resolutionSelector.Get();
  engine::RenderSystem* r = engine::RenderSystem::TryInstance();
  // The index must fall inside `resolutions`, which is empty when the display gave no modes.
  if (r && res && res->selectedIndex >= 0 && res->selectedIndex < static_cast<int>(resolutions.size())) {
    const engine::Vector2 size = resolutions[res->selectedIndex];
    // Entry 0 is windowed and entry 1 full screen; a missing selector counts as windowed.
    const bool fullscreen = fullscreenSelector && fullscreenSelector->selectedIndex > 0;
    r->SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), fullscreen);
    currentResolutionIndex = res->selectedIndex;
  }
  // Moves the selection to the element above first, so HideApply finds the button unselected and
  // leaves it there. With nothing above, HideApply falls back to the default element.
  if (engine::EventSystem* events = engine::EventSystem::Current())
    if (MenuButton* apply = applyButton.Get())
      if (events->CurrentSelectedGameObject() == &apply->GetObject())
        if (engine::Selectable* up = apply->FindSelectableOnUp()) events->SetSelectedGameObject(&up->GetObject());
  HideApply();
}

void VideoMenu::AdvancedClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (hasUnappliedChanges) {
    // Both targets are static and set before the transition, so they are in place when the
    // question opens: confirming goes on to the advanced page, backing out returns here.
    ConfirmDiscardVideoMenu::confirmTarget = ConfirmDiscardNavigationTarget::AdvancedVideo;
    ConfirmDiscardVideoMenu::backTarget = ConfirmDiscardNavigationTarget::Video;
    TransitionForward<ConfirmDiscardVideoMenu>(0.3f, 0.3f);
  } else {
    TransitionForward<AdvancedVideoMenu>(0.3f, 0.3f);
  }
}

void VideoMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (hasUnappliedChanges) {
    // Same question as in AdvancedClick, but confirming leads to the options page.
    ConfirmDiscardVideoMenu::confirmTarget = ConfirmDiscardNavigationTarget::Options;
    ConfirmDiscardVideoMenu::backTarget = ConfirmDiscardNavigationTarget::Video;
    TransitionForward<ConfirmDiscardVideoMenu>(0.3f, 0.3f);
  } else {
    TransitionBack<OptionsMenu>(0.3f, 0.3f);
  }
}

void VideoMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

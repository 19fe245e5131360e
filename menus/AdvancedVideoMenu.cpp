/*
 * Edits twelve video settings as one pending record. OnGotFocus loads the stored values through
 * Show, a moved control goes through Touched, and ApplyClick reads everything back with Shown and
 * writes it to Options. The flag hasUnappliedChanges ties these together: ShowApply raises it,
 * HideApply clears it, and both OnGotFocus and BackClick decide by it.
 */
#include "menus/AdvancedVideoMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "engine/ui/EventSystem.h"
#include "menus/AutoNavigation.h"
#include "menus/ConfirmDiscardVideoMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSystem.h"
#include "menus/VideoMenu.h"

namespace {

// Whole steps from 0 to max, so a maximum of 4 gives the five positions 0 to 4.
void Range(MenuSlider* s, float max) {
  if (!s) return;
  s->SetWholeNumbers(true);
  s->SetMinValue(0);
  s->SetMaxValue(max);
}

// A selector that is not set counts as 0, so Shown can always fill a whole record.
int Index(const engine::Ref<MenuSelector>& s) { return s ? s->selectedIndex : 0; }
int Truncated(const engine::Ref<MenuSlider>& s) { return s ? static_cast<int>(s->Value()) : 0; }

}  // namespace

// The ranges are set before the handlers subscribe, so fitting a slider to its range cannot count
// as a player's change.
void AdvancedVideoMenu::OnBuilt() {
  Range(cloudSlider.Get(), 4);
  Range(shadowSlider.Get(), 4);
  Range(textureSlider.Get(), 2);
  if (MenuSelector* s = presetSelector.Get()) s->onValueChanged.Subscribe([this](int v) { PresetChanged(v); });
  if (MenuSlider* s = cloudSlider.Get()) s->onValueChanged.Subscribe([this](float v) { CloudChanged(v); });
  if (MenuSlider* s = shadowSlider.Get()) s->onValueChanged.Subscribe([this](float v) { ShadowChanged(v); });
  if (MenuSlider* s = textureSlider.Get()) s->onValueChanged.Subscribe([this](float v) { TextureChanged(v); });
  if (MenuSelector* s = ambientSelector.Get()) s->onValueChanged.Subscribe([this](int v) { AmbientChanged(v); });
  if (MenuSelector* s = antialiasingSelector.Get()) s->onValueChanged.Subscribe([this](int v) { AntialiasingChanged(v); });
  if (MenuSelector* s = vsyncSelector.Get()) s->onValueChanged.Subscribe([this](int v) { VsyncChanged(v); });
  for (MenuSelector* s : {hdrSelector.Get(), bloomSelector.Get(), depthSelector.Get(), chromaSelector.Get(),
                          exposureSelector.Get()})
    if (s) s->onValueChanged.Subscribe([this](int v) { OptionChanged(v); });
}

void AdvancedVideoMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // The flag is static and outlives a visit to another page. Coming back with choices still
  // pending, for example from the confirm page, must not overwrite them with the stored values.
  if (hasUnappliedChanges) return;
  HideApply();
  OptionsVideoPreset stored;
  stored.preset = Options::advancedVideoPreset();
  stored.clouds = Options::advancedVideoClouds();
  stored.shadows = Options::advancedVideoShadows();
  stored.texture = Options::advancedVideoTexture();
  stored.ao = Options::advancedVideoAO();
  stored.aa = Options::advancedVideoAA();
  stored.vsync = Options::advancedVideoVsync();
  stored.hdr = Options::advancedVideoHDR();
  stored.bloom = Options::advancedVideoBloom();
  stored.dof = Options::advancedVideoDOF();
  stored.chroma = Options::advancedVideoChromatic();
  stored.exposure = Options::advancedVideoExposure();
  // The preset selector is set here because Show leaves it alone; that lets PresetChanged use Show
  // without touching the choice just made.
  if (MenuSelector* s = presetSelector.Get()) s->SelectIndex(stored.preset);
  Show(stored);
}

// The page's own filling never reaches the change handlers: the controls are set without
// notifying, so neither the preset turns custom nor the apply button shows for it (the handlers'
// invoke guard alone would let a fill slip through once 0.3 s have passed).
void AdvancedVideoMenu::Show(const OptionsVideoPreset& v) {
  if (MenuSlider* s = cloudSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(v.clouds));
  if (MenuSlider* s = shadowSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(v.shadows));
  if (MenuSlider* s = textureSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(v.texture));
  const std::pair<MenuSelector*, int> selectors[] = {
      {ambientSelector.Get(), v.ao}, {antialiasingSelector.Get(), v.aa}, {vsyncSelector.Get(), v.vsync},
      {hdrSelector.Get(), v.hdr},    {bloomSelector.Get(), v.bloom},     {depthSelector.Get(), v.dof},
      {chromaSelector.Get(), v.chroma}, {exposureSelector.Get(), v.exposure}};
  // Pairs whose selector is not set are skipped; the values of the others do not depend on their
  // order.
  for (auto [s, value] : selectors)
    if (s) s->SelectIndex(value);
}

OptionsVideoPreset AdvancedVideoMenu::Shown() const {
  OptionsVideoPreset v;
  v.preset = Index(presetSelector);
  v.clouds = Truncated(cloudSlider);
  v.shadows = Truncated(shadowSlider);
  v.texture = Truncated(textureSlider);
  v.ao = Index(ambientSelector);
  v.aa = Index(antialiasingSelector);
  v.vsync = Index(vsyncSelector);
  v.hdr = Index(hdrSelector);
  v.bloom = Index(bloomSelector);
  v.dof = Index(depthSelector);
  v.chroma = Index(chromaSelector);
  v.exposure = Index(exposureSelector);
  return v;
}

// Picking a preset only fills the controls and marks them as pending; nothing reaches Options
// before ApplyClick.
void AdvancedVideoMenu::PresetChanged(int value) {
  if (!MenuSystem::CanInvoke()) return;
  ShowApply();
  // 0 is the custom preset and has no values of its own, so the detail controls stay as they are.
  // Any other value is expanded into a full record.
  if (value == 0) return;
  Show(OptionsVideoPreset::Create(value));
}

// Common end of all the detail handlers. If the shadow slider is moved while preset 3 is chosen,
// the preset selector goes to 0 and the apply button appears.
void AdvancedVideoMenu::Touched() {
  if (!MenuSystem::CanInvoke()) return;
  if (MenuSelector* s = presetSelector.Get()) s->SelectIndex(0);
  ShowApply();
}

void AdvancedVideoMenu::CloudChanged(float) { Touched(); }
void AdvancedVideoMenu::ShadowChanged(float) { Touched(); }
void AdvancedVideoMenu::TextureChanged(float) { Touched(); }
void AdvancedVideoMenu::AmbientChanged(int) { Touched(); }
void AdvancedVideoMenu::AntialiasingChanged(int) { Touched(); }
void AdvancedVideoMenu::VsyncChanged(int) { Touched(); }
void AdvancedVideoMenu::OptionChanged(int) { Touched(); }

void AdvancedVideoMenu::ShowApply() {
  // Set before the button is looked up, so that leaving the page still asks for confirmation when
  // there is no button.
  hasUnappliedChanges = true;
  MenuButton* apply = applyButton.Get();
  if (!apply) return;
  apply->GetObject().SetActive(true);
  // AutoNavigation collects active objects only, so the button that has just appeared must be
  // linked in by a rebuild.
  if (AutoNavigation* nav = apply->GetObject().GetComponentInParent<AutoNavigation>()) nav->Invalidate();
}

void AdvancedVideoMenu::HideApply() {
  hasUnappliedChanges = false;
  MenuButton* apply = applyButton.Get();
  if (!apply) return;
  engine::EventSystem* events = engine::EventSystem::Current();
  // Read before the button is switched off, while the selection is still the one the player had.
  const bool selected = events && events->CurrentSelectedGameObject() == &apply->GetObject();
  apply->GetObject().SetActive(false);
  // Keyboard and gamepad need a selected element to move from, so the selection goes to the
  // default element and does not stay on a hidden button.
  if (selected) events->SetSelectedGameObject(defaultElement.Get());
}

void AdvancedVideoMenu::ApplyClick() {
  if (!MenuSystem::CanInvoke()) return;
  // All controls are read once before the first write, so the stored settings come from a single
  // state of the page.
  const OptionsVideoPreset v = Shown();
  // In the order of the settings table: the preset first, exposure last.
  Options::SetAdvancedVideoPreset(v.preset);
  Options::SetAdvancedVideoClouds(v.clouds);
  Options::SetAdvancedVideoShadows(v.shadows);
  Options::SetAdvancedVideoTexture(v.texture);
  Options::SetAdvancedVideoAO(v.ao);
  Options::SetAdvancedVideoAA(v.aa);
  Options::SetAdvancedVideoVsync(v.vsync);
  Options::SetAdvancedVideoHDR(v.hdr);
  Options::SetAdvancedVideoBloom(v.bloom);
  Options::SetAdvancedVideoDOF(v.dof);
  Options::SetAdvancedVideoChromatic(v.chroma);
  Options::SetAdvancedVideoExposure(v.exposure);
  // Moves the selection to the neighbour above the button while the button is still active.
  // HideApply then finds it unselected and does not jump to the default element; without a
  // neighbour above, that jump is the fallback.
  if (engine::EventSystem* events = engine::EventSystem::Current())
    if (MenuButton* apply = applyButton.Get())
      if (events->CurrentSelectedGameObject() == &apply->GetObject())
        if (engine::Selectable* up = apply->FindSelectableOnUp()) events->SetSelectedGameObject(&up->GetObject());
  HideApply();
  // Runs after all twelve setters, so the whole new set is stored by the time it is applied.
  Options::ApplyAdvancedVideo();
}

void AdvancedVideoMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (hasUnappliedChanges) {
    // Both targets are static fields of the confirm page and are filled in before the transition
    // to it starts.
    ConfirmDiscardVideoMenu::confirmTarget = ConfirmDiscardNavigationTarget::Video;
    ConfirmDiscardVideoMenu::backTarget = ConfirmDiscardNavigationTarget::AdvancedVideo;
    TransitionForward<ConfirmDiscardVideoMenu>(0.3f, 0.3f);
  } else {
    TransitionBack<VideoMenu>(0.3f, 0.3f);
  }
}

void AdvancedVideoMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

/*
 * Chooses a menu button's colours and fades to them on each state change. DoStateTransition is the
 * centre: it updates the focus frame, asks LookOf for the colours, then settles the fade time and
 * applies both. SetIsOn goes through the same path with the present state.
 */
#include "menus/MenuButton.h"

#include "engine/scene/Time.h"
#include "menus/FocusFrame.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MenuSystem.h"

namespace {

const engine::Color kBlack{0, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

bool OnLevelSelect() {
  return MenuSystem::instance && dynamic_cast<LevelSelectMenu2*>(MenuSystem::instance->activeMenu.Get());
}

}  // namespace

void MenuButton::OnBuilt() {
  engine::Button::OnBuilt();
  if (!label) label = GetObject().GetComponentInChildren<engine::Text>(true);
  onClick.Subscribe([this] { onClicked.Invoke(); });
}

void MenuButton::SetIsOn(bool on) {
  isOn = on;
  DoStateTransition(CurrentSelectionState(), false);
}

void MenuButton::TestMenuText() {
  if (OnLevelSelect() && label) label->SetColor(kWhite);
}

MenuButton::Look MenuButton::LookOf(engine::SelectionState s, bool instant) const {
  using engine::SelectionState;
  // The "on" mark wins over every state, Disabled included; highlighting only raises the black
  // background from 0.9 to full opacity.
  if (isOn) return {{0, 0, 0, s == SelectionState::Highlighted ? 1.0f : 0.9f}, kWhite};
  switch (s) {
    case SelectionState::Normal: return {colors.normalColor, kBlack};
    case SelectionState::Highlighted:
      return {colors.highlightedColor, OnLevelSelect() && !instant ? kWhite : kBlack};
    case SelectionState::Pressed: return {{0, 0, 0, 0.75f}, kWhite};
    case SelectionState::Disabled: return {colors.disabledColor, kBlack};
  }
  return {colors.normalColor, kBlack};
}

void MenuButton::DoStateTransition(engine::SelectionState state, bool instant) {
  // In list view mode even the focus frame is left alone, as the list entry does the highlighting.
  if (!GetObject().ActiveSelf() || listViewMode) return;
  // The highlight tint may be the button's own white (pointer mode) and screen effects brighten
  // what is light: the frame is what shows the focus.
  FocusFrame::Show(GetObject(), state == engine::SelectionState::Highlighted);
  const Look look = LookOf(state, instant);
  if (state == engine::SelectionState::Highlighted && !isOn && !instant) TestMenuText();
  const long long frame = engine::Time::FrameCount();
  // If Normal and then Highlighted arrive in frame 120, the first fades and the second takes 0
  // seconds. The look was chosen above with the caller's own flag, so this changes the duration
  // and not the colours.
  if (frameUpdated == frame) instant = true;
  frameUpdated = frame;
  // Under an inactive parent the frame number is still recorded, but no colours are applied.
  if (!GetObject().ActiveInHierarchy()) return;
  const float duration = instant ? 0.0f : colors.fadeDuration;
  if (engine::Graphic* g = TargetGraphic()) g->CrossFadeColor(look.background * colors.colorMultiplier, duration, true, true);
  if (engine::Text* l = label.Get()) {
    l->SetColor(kWhite);
    l->CrossFadeColor(look.text * colors.colorMultiplier, duration, true, true);
  }
}

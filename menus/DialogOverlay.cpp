/*
 * Drives the single dialog panel through static calls that act on the registered instance. Show
 * fills the panel, takes the keyboard and stores the back action; Hide undoes this and may leave a
 * black cover, which FrameTick counts down. A press of the button or the back input goes through
 * BackClick, which hides first and then runs the action. Without an instance, Show and Hide still
 * keep the static state up to date but draw nothing.
 */
#include "menus/DialogOverlay.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "menus/ButtonLegendBar.h"
#include "menus/MenuSystem.h"

DialogOverlay* DialogOverlay::instance = nullptr;
std::function<void()> DialogOverlay::onBack;
int DialogOverlay::backHideDelay = 0;
bool DialogOverlay::isShowing = false;

namespace {

void SetActive(engine::Component* c, bool on) {
  if (c) c->GetObject().SetActive(on);
}

}  // namespace

bool DialogOverlay::BackgroundUp() const { return background && background->GetObject().ActiveSelf(); }

void DialogOverlay::ShowBackground(bool on) {
  SetActive(background.Get(), on);
  // The legend bar hides under a dialog and comes back with the first frame after it.
  ButtonLegendBar::RefreshStatus();
}

void DialogOverlay::Show(float opacity, bool showProgress, const std::string& title, const std::string& description,
                         const std::string& backLabel, std::function<void()> backAction) {
  isShowing = true;
  MenuSystem::keyboardState = KeyboardState::Dialog;
  onBack = std::move(backAction);
  backHideDelay = 0;
  DialogOverlay* self = instance;
  // The flag, the keyboard hold and the back action are already set at this point, so IsShowing is
  // true even with no panel to draw.
  if (!self) return;
  self->hideDelay = 0;
  if (engine::Image* bg = self->background.Get()) bg->SetColor({0, 0, 0, opacity});
  self->ShowBackground(true);
  engine::Object& me = self->GetObject();
  // The last sibling is drawn on top: under a parent with five children the overlay moves to index
  // 4.
  if (engine::Object* parent = me.Parent()) me.SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
  if (engine::Object* ring = self->progressRing.Get()) ring->SetActive(showProgress);
  if (engine::Text* t = self->titleText.Get()) t->SetText(title);
  if (engine::Text* d = self->descriptionText.Get()) {
    d->GetObject().SetActive(!description.empty());
    if (!description.empty()) d->SetText(description);
  }
  engine::Button* button = self->backButton.Get();
  if (button) {
    if (!backLabel.empty())
      if (engine::Text* l = self->backText.Get()) l->SetText(backLabel);
    button->GetObject().SetActive(!backLabel.empty());
    // The screen beneath holds no usable focus while the dialog is up.
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(&button->GetObject());
    if (MenuSystem::instance)
      if (MenuTransition* active = MenuSystem::instance->activeMenu.Get()) active->lastFocusedElement = &button->GetObject();
  }
}

void DialogOverlay::Hide(int withDelay) {
  DialogOverlay* self = instance;
  // Read before the background is taken down below. Without it, a delayed Hide with no dialog up
  // would flash a black panel.
  const bool wasUp = self && self->BackgroundUp();
  isShowing = false;
  // Only the dialog's own hold is released: a console or chat line that took the keyboard since
  // keeps it.
  if (MenuSystem::keyboardState == KeyboardState::Dialog) MenuSystem::keyboardState = KeyboardState::None;
  onBack = nullptr;
  if (!self) return;
  self->ShowBackground(false);
  // With 3 frames pending, Hide(0) keeps 3 and Hide(5) raises it to 5. A second Hide therefore
  // cannot cut a cover short.
  self->hideDelay = std::max(withDelay, self->hideDelay);
  if (wasUp && self->hideDelay > 0) {
    // The cover is opaque whatever opacity the dialog had, so GetOpacity reports 1 while it stays
    // up.
    if (engine::Image* bg = self->background.Get()) bg->SetColor({0, 0, 0, 1});
    self->ShowBackground(true);
    if (engine::Object* ring = self->progressRing.Get()) ring->SetActive(false);
    if (engine::Text* t = self->titleText.Get()) t->SetText("");
    SetActive(self->descriptionText.Get(), false);
    SetActive(self->backButton.Get(), false);
  }
}

void DialogOverlay::DisableCancel() {
  onBack = nullptr;
  if (instance) SetActive(instance->backButton.Get(), false);
}

void DialogOverlay::BackClick() {
  if (hideDelay >= 1) return;
  if (!MenuSystem::CustomCanInvoke(false, false, true)) return;
  if (!onBack) return;
  // Copied because Hide clears onBack. The action runs last, so a dialog that it shows is not
  // taken down by this Hide.
  std::function<void()> action = onBack;
  Hide(backHideDelay);
  action();
}

// False while the black cover counts down; IsOnIncludingDelay is the test that still counts it.
bool DialogOverlay::IsOn() { return instance && instance->BackgroundUp() && instance->hideDelay == 0; }

bool DialogOverlay::IsOnIncludingDelay() { return instance && instance->BackgroundUp(); }

float DialogOverlay::GetOpacity() {
  if (!IsOnIncludingDelay() || !instance->background) return 0;
  return instance->background->GetColor().a;
}

std::string DialogOverlay::GetCurrentTitle() {
  if (!IsOn() || !instance->titleText) return {};
  return instance->titleText->GetText();
}

void DialogOverlay::OnBuilt() {
  instance = this;
  ShowBackground(false);
  hideDelay = 0;
}

void DialogOverlay::OnDestroyed() {
  // An overlay that a newer one has replaced leaves the newer registration alone when it goes.
  if (instance == this) instance = nullptr;
}

void DialogOverlay::FrameTick() {
  if (hideDelay >= 1) {
    // A delay of 2 becomes 1 on the first tick and 0 on the second, which takes the cover down.
    // Back input is not read on these frames.
    if (--hideDelay == 0) ShowBackground(false);
    return;
  }
  // With no back action the input is left unread, so a dialog that cannot be cancelled ignores
  // Escape as well.
  if (!onBack || !engine::Input::HasInstance()) return;
  engine::Input& input = engine::Input::Instance();
  const engine::InputDevice& device = input.ActiveDevice();
  if (device.GetControl(engine::InputControlType::Command).WasPressed() ||
      device.GetControl(engine::InputControlType::Action2).WasPressed() || input.GetKeyDown(engine::KeyCode::Escape))
    BackClick();
}

void DialogOverlay::ResetStatics() {
  instance = nullptr;
  onBack = nullptr;
  backHideDelay = 0;
  isShowing = false;
}

/*
 * Fills the one error screen that MenuSystem holds with the caller's texts and action, then opens
 * it. The button and the back input both end in BackClick.
 */
#include "menus/MultiplayerErrorMenu.h"

#include "menus/DialogOverlay.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"

bool MultiplayerErrorMenu::Show(const std::string& title, const std::string& description, const std::string& backLabel,
                                std::function<void()> backAction, bool hideOldMenu, bool plainDescription) {
  Dialogs::HideProgress(nullptr, 0);
  MultiplayerErrorMenu* menu = MenuSystem::instance ? MenuSystem::instance->GetMenu<MultiplayerErrorMenu>() : nullptr;
  if (!menu) return false;
  if (engine::Text* t = menu->titleText.Get()) t->SetText(title);
  if (engine::Text* d = menu->descriptionText.Get()) {
    // Set on each call, because the label is reused and would otherwise keep the previous caller's
    // setting.
    d->SetSupportRichText(!plainDescription);
    d->SetText(description);
  }
  if (engine::Text* b = menu->backText.Get()) b->SetText(backLabel);
  menu->backAction = std::move(backAction);
  MenuSystem::ShowMenu<MultiplayerErrorMenu>(hideOldMenu || DialogOverlay::GetOpacity() >= 0.99f);
  return true;
}

void MultiplayerErrorMenu::OnBuilt() {
  if (engine::Button* b = backButton.Get()) b->onClick.Subscribe([this] { BackClick(); });
}

void MultiplayerErrorMenu::OnBack() { BackClick(); }

void MultiplayerErrorMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Nothing here closes the screen, so leaving it is up to the action.
  if (backAction) backAction();
}

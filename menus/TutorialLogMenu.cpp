/*
 * Rebuilds the log page from the stored progress when the screen gains focus, and again on each
 * input mode update while it is subscribed. The subscription is taken on focus and given back when
 * focus is lost.
 */
#include "menus/TutorialLogMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/GameSave.h"
#include "menus/ExtrasMenu.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"

void TutorialLogMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  SetText();
  // The flag keeps a second focus call from subscribing again and overwriting the token needed to
  // unsubscribe.
  if (MenuSystem::instance && !subscribed) {
    inputToken = MenuSystem::instance->onInputModeUpdated.Subscribe([this](bool c) { UpdateOnInputSwitch(c); });
    subscribed = true;
  }
}

void TutorialLogMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  if (subscribed && MenuSystem::instance) MenuSystem::instance->onInputModeUpdated.Unsubscribe(inputToken);
  subscribed = false;
}

void TutorialLogMenu::SetText() {
  int level = 0;
  int checkpoint = 0;
  GameSave::GetProgress(level, checkpoint);
  SetText(level, checkpoint);
}

void TutorialLogMenu::SetText(int level, int checkpoint) {
  const std::vector<std::string> texts = ScreenServices::tutorialShownItems(level, checkpoint);
  std::string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += kSeparator;
    joined += texts[i];
  }
  if (engine::Text* t = textArea.Get()) t->SetText(joined);
}

// The mode itself is not needed: the texts are fetched anew from ScreenServices.
void TutorialLogMenu::UpdateOnInputSwitch(bool /*usingController*/) { SetText(); }

void TutorialLogMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<ExtrasMenu>(0.3f, 0.3f);
}

void TutorialLogMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

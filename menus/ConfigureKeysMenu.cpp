/*
 * Passes page events on to the rows, the pause-menu fade and the transition back to the keyboard
 * and mouse page.
 */
#include "menus/ConfigureKeysMenu.h"

#include "character/MenuCameraEffects.h"
#include "menus/KeyBindingButton.h"
#include "menus/KeyboardMouseMenu.h"
#include "menus/MenuSystem.h"

void ConfigureKeysMenu::RebindKeys() {
  for (auto& row : keyButtons)
    if (KeyBindingButton* b = row.Get()) b->BindData();
}

void ConfigureKeysMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<KeyboardMouseMenu>(0.3f, 0.3f);
}

void ConfigureKeysMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

/*
 * Fades the main menu's camera effects in behind this screen.
 */
#include "menus/SelectPlayersMenu.h"

#include "character/MenuCameraEffects.h"

void SelectPlayersMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInMainMenu(); }

#pragma once
// The screen type the menu system opens by name. Its widgets and actions belong to the screen
// itself and are built with that screen; the framework only needs the type to find it.
#include "menus/MenuTransition.h"

class SelectPlayersMenu : public MenuTransition {
 public:
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
};

#pragma once
// The legend bar at the bottom of the menus: the second player's notice, the lobby list's
// legend and the player-action legend, each shown by its own rule, and the bar itself shown
// while a menu screen is up, no dialog covers it (nor the dark pause after one), no level is
// loading, and the screen is neither the multiplayer error screen nor a confirmation. The dialog
// overlay asks for the rules again at once when it shows or hides (RefreshStatus). Main thread
// only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
class SplitScreenNotification;
class MultiplayerMenuOptions;
class LobbySelectMenuOptions;
class MenuTransition;

class ButtonLegendBar : public engine::Component {
 public:
  engine::Ref<engine::Object> LegendBar;
  engine::Ref<SplitScreenNotification> splitScreenNotification;
  engine::Ref<MultiplayerMenuOptions> multiplayerMenuOptions;
  engine::Ref<LobbySelectMenuOptions> lobbySelectMenuOptions;

  static ButtonLegendBar* Instance();
  /// Applies the rules now on the present bar (nothing without one).
  static void RefreshStatus();
  /// Whether the bar is to be shown over the active screen `active` (null: none).
  static bool BarWanted(const MenuTransition* active);

  void OnBuilt() override;
  void OnDestroyed() override;
  void FrameTick() override;
};

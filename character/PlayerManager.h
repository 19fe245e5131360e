#pragma once
// The local player slots (one component per run, on the game root). Local play has one player
// per device: every local player reads whichever device is active through the shared controller
// set, a second local player is removed as soon as it is added, and the second player's join
// status stays CanJoin. While it exists the settings rebuild the shared set through it when a
// controller setting changes. Main thread only.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class InputDevice;
}
class LocalPlayer;

class PlayerManager : public engine::Component {
 public:
  enum class PlayerStatus { CanJoin = 0, Joining = 1, Joined = 2, CanLeave = 3, Leaving = 4, Left = 5, PostLeft = 6, Online = 7 };

  static PlayerManager* instance;
  /// One device per local co-op player; never filled in this game.
  std::vector<std::shared_ptr<engine::InputDevice>> activeDevices;

  /// Registers itself and lets the settings rebuild the controller set through it.
  void OnActivated() override;
  void OnDestroyed() override;

  static PlayerStatus SecondPlayerStatus() { return PlayerStatus::CanJoin; }
  /// Every local player takes the shared controller set and the active device (SetAny).
  static void ApplyControls();
  /// The first listed figure goes Idle (nothing without one).
  static void SetSingle();
  /// ApplyControls; then, with more than one local player, the new one is removed again.
  static void OnLocalPlayerAdded(LocalPlayer& player);
  static void OnLocalPlayerRemoved(LocalPlayer& player);
};

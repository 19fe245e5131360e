#pragma once
// The named input actions through which a player's controls read a controller or the on-screen
// touch controls (which feed the binding layer as a virtual controller): walking, looking, the
// two hands, jump, play-dead, release-arms and two auxiliary actions, plus the two look scales
// the controls switch between touch (1) and controller (0.25) mode.
//
// Bindings are never edited in place: the settings rebuild the whole set
// (CreateWithControllerBindings) whenever a controller setting changes and hand it to every
// local player (PlayerManager::ApplyControls). Main thread only.
#include <memory>

#include "engine/input/InputAction.h"

class PlayerActions : public engine::InputActionSet {
 public:
  /// Creates the actions in their fixed order; the look actions and Look are raw; scales 1.
  PlayerActions();

  engine::InputAction& LeftHand;
  engine::InputAction& RightHand;
  engine::InputAction& Jump;
  engine::InputAction& Unconscious;
  engine::InputAction& Left;
  engine::InputAction& Right;
  engine::InputAction& Forward;
  engine::InputAction& Back;
  engine::InputTwoAxisAction& Move;
  engine::InputAction& LookLeft;
  engine::InputAction& LookRight;
  engine::InputAction& LookUp;
  engine::InputAction& LookDown;
  engine::InputAction& ReleaseArms;
  engine::InputAction& Calibrate;
  engine::InputAction& ViewPlayerNames;
  engine::InputTwoAxisAction& Look;

  /// Multipliers of the horizontal and vertical look values.
  float HScale = 1.0f;
  float VScale = 1.0f;
  /// A jump while holding something lets go (read by the figure).
  bool jumpToReleaseArms = false;

  /// Look x times HScale; look y (up positive) times VScale.
  float LookX() const { return Look.X() * HScale; }
  float LookY() const { return Look.Y() * VScale; }

  /// A new set with the default controller bindings. layout 0 walks with the left stick and
  /// looks with the right, any other value swaps the sticks; invert swaps the two vertical look
  /// directions, invertH the two horizontal ones; Release Arms is bound to action button 4 only
  /// with tapScreenToReleaseArms. The sensitivities are accepted and not used (the settings pass
  /// 1). Each bound action gets exactly one default binding.
  static std::shared_ptr<PlayerActions> CreateWithControllerBindings(int layout, bool invert, bool invertH,
                                                                     float hSensitivity, float vSensitivity,
                                                                     bool jumpToReleaseArms,
                                                                     bool tapScreenToReleaseArms);

  /// The shared controller set every local player reads: built from the settings' last binding
  /// choices on first use, replaced by SetShared when they change.
  static const std::shared_ptr<PlayerActions>& Shared();
  static void SetShared(std::shared_ptr<PlayerActions> set);
  /// Drops the shared set (tests; a restart within one process).
  static void ResetStatics();
};

#pragma once
// The lobby scene's own component: the lobby is a playable scene, started as a level when it
// loads, with a camera of its own that looks at it while the lobby screen lies over it. The
// controller shows the lobby screen (Escape or the controller's command button while it is
// hidden), hides it so the players can walk about (never while this device has no player to
// follow), and on the host puts back every figure that fell below kRescueHeight. App tears it
// down when the lobby is left. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class GameCamera;

class MultiplayerLobbyController : public engine::Component {
 public:
  /// Below this height a figure in the lobby counts as fallen (host only).
  static constexpr float kRescueHeight = -50.0f;
  /// Seconds a rescued figure stays unconscious.
  static constexpr float kRescueUnconsciousTime = 1.0f;
  /// Focus distance and seconds of the blend from the lobby camera to the player's camera.
  static constexpr float kHideFocusDistance = 10.0f;
  static constexpr float kHideBlendTime = 1.0f;

  /// The lobby scene now loaded, or none.
  static MultiplayerLobbyController* instance;

  /// A spawn position of the scene (the level's checkpoints place the figures).
  engine::Ref<engine::Object> playerSpawn;
  /// The camera that looks at the lobby while the lobby screen is shown.
  engine::Ref<GameCamera> gameCamera;
  bool uiVisible = false;

  /// Begins the level's signal reset.
  void OnBuilt() override;
  /// Replaces an older controller, shows the lobby through its camera, hides any progress.
  void OnActivated() override;
  /// Starts the lobby as a level at checkpoint 0 (every player spawned).
  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// Escape shows a hidden lobby screen; the host rescues fallen figures.
  void FrameTick() override;
  /// The controller's command button shows a hidden lobby screen.
  void PhysicsTick() override;

  /// The lobby camera and the lobby screen, menu input.
  void ShowUI();
  /// Back to play in the lobby: menus hidden, the first local player's camera blends in from
  /// the lobby camera. Refused while this device has no player.
  void HideUI();
  /// Called by App when the lobby is left: the camera override goes, the level is unloaded.
  static void Teardown();

  /// Host only: every figure below kRescueHeight is moved to the origin, stopped horizontally
  /// and unconscious for 1 s. Answers how many were rescued.
  static int RescueFallenFigures();

 private:
  void UseLobbyCamera();
  void ReleaseLobbyCamera();
};

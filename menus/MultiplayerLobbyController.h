#pragma once
// The controller of a lobby scene: while the lobby screen lies over the scene it renders the
// picture through the lobby's overview camera (the screen-effects director's camera override)
// and hides the progress dialog when it comes up. On the host it rescues figures that fell off
// the lobby: below a height of -50 a figure goes back to the world origin, without horizontal
// speed and unconscious for 1 s (clients follow the host's figures and rescue nothing).
//
// One controller at a time: a newer one tears the older down. App tears it down when the lobby
// is left (Teardown), which also tells the level runner that the scene's level is gone.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GameCamera;

class MultiplayerLobbyController : public engine::Component {
 public:
  static constexpr float kRescueHeight = -50.0f;
  static constexpr float kRescueUnconsciousTime = 1.0f;

  /// The lobby scene's controller, while one runs.
  static MultiplayerLobbyController* instance;

  /// Where the lobby's figures stand (the spawn pad); a scene position nothing reads.
  engine::Ref<engine::Object> playerSpawn;
  /// The camera that looks at the lobby while the lobby screen is shown.
  engine::Ref<GameCamera> gameCamera;
  /// The lobby screen lies over the scene (the override is in force).
  bool uiVisible = false;

  /// Takes over from an older controller, renders through the lobby camera, hides the progress.
  void OnActivated() override;
  void OnDestroyed() override;
  /// The host's rescue of fallen figures.
  void FrameTick() override;

  /// Every figure below kRescueHeight: to the origin, no horizontal speed, unconscious 1 s.
  static void RescueFallenFigures();
  /// The controller lets go of the camera (when its screen is up) and is forgotten; then the
  /// level runner forgets the scene's level. Nothing but the latter without a controller.
  static void Teardown();

 private:
  void ShowCamera(bool on);
};

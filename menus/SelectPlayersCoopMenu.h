#pragma once
// The co-op screen between the player-count screen and the play menu. While it is up it keeps a
// co-op configuration routine going (which configures nothing yet); continue goes on to the play
// menu, back makes the game single-player again. Main thread only.
#include "engine/scene/Routine.h"
#include "menus/MenuTransition.h"

class SelectPlayersCoopMenu : public MenuTransition {
 public:
  /// Whether the co-op configuration routine is running (its static slot is filled).
  static bool ConfigureCoopRunning() { return coopRoutineOwner != nullptr; }
  static void ResetStatics() { coopRoutineOwner = nullptr; }

  void OnGotFocus() override;
  /// Restarts the configuration routine while this screen is up and at most one local player plays.
  void FrameTick() override;
  void OnBack() override { BackClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;
  void ContinueClick();
  /// One local player again; no action gate.
  void ReconfigureClick();
  void BackClick();

 private:
  void StartConfigure();
  void StopConfigure();
  engine::Routine ConfigureCoop();
  static SelectPlayersCoopMenu* coopRoutineOwner;
  engine::RoutineHandle coopRoutine{};
};

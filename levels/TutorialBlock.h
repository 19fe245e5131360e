#pragma once
// A volume that watches what the players do inside it. When a player keeps doing something that
// does not help, it puts its instruction (from the scene's TutorialRepository, by the block's
// object name) on the HUD's instruction line; when the player succeeds, or has had the
// instruction long enough, it hides it and switches itself off for the rest of the level.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

class TutorialBlock : public Node {
 public:
  float dismissTime = 1.5f;
  int maxShowCount = 5;
  float maxDisplayTime = 30;
  float activateNonsenseTime = 10;
  int activateEnterCount = 3;
  float deactivateMeaningfulTime = 1;
  float nonsenseTimer = 0;
  float meaningfulTimer = 0;
  float entryCount = 0;
  bool show = false;
  bool nonsenseDetectedExternally = false;
  double displayStart = -1;
  std::string oldText;
  bool playerInside = false;
  double leaveTime = 0;

  /// The blocks whose instruction is up (a block shown twice is listed twice).
  static std::vector<TutorialBlock*> allBlocks;
  /// The game clock the blocks read (seconds); tests set their own.
  static std::function<double()> clock;

  virtual bool IsPlayerActivityMakingSense() { return false; }
  virtual bool CheckInstantSuccess(bool /*playerInside*/) { return false; }

  void ReportNonsense() { nonsenseDetectedExternally = true; }
  void UnreportNonsense();
  /// Puts the fresh text up again on every shown block whose text is still on the line.
  static void RefreshTextOnAllBlocks();

  /// A player entered or left the volume (the zone hooks call these for "Player" colliders).
  void PlayerEntered();
  void PlayerLeft();
  /// One frame of `dt` seconds.
  void Tick(float dt);
  bool IsShown() const { return displayStart != -1; }

  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  void FrameTick() override;
  void OnDestroyed() override;

 protected:
  static double Now() { return clock(); }
  /// Some figure holds a grab input (left or right).
  static bool AnyFigureHoldsGrab();
  void Fail();
  void Show();
  void Hide();
  void Succeed();
};

/// Shows while nobody walks.
class WalkTutorial : public TutorialBlock {
 public:
  bool IsPlayerActivityMakingSense() override;
};

/// Succeeds once a player reaches the target volume soon enough after being seen in this one.
class ZoneTransitionTutorial : public TutorialBlock {
 public:
  float maxTimeToTarget = 5;
  double lastSeenInZone = 0;
  bool targetReached = false;
  bool CheckInstantSuccess(bool playerInside) override;
  void OnTargetReached();
};

class ZoneTransitionTarget : public engine::Component {
 public:
  engine::Ref<ZoneTransitionTutorial> tutorial;
  void OnZoneEnter(engine::Collider& other) override;
};

}  // namespace FloppetAPI

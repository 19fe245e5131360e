#pragma once
// The simpler, older zone and contact sensors. They are not replicated: each peer runs its own
// zone hooks. The latches (SignalTrigger, CollisionScriptDetectPlayer1, a one-shot
// ContactSignal) stay on until the graph's reset bracket puts the outputs back.
#include <vector>

#include "core/IReset.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace FloppetAPI {

/// Node: `output` becomes 1 when a collider tagged "Player" enters, and never returns to 0.
class SignalTrigger : public Node {
 public:
  NodeOutput output;
  void OnZoneEnter(engine::Collider& other) override;
};

/// Node: once `startChecking` has been on (>= 0.5) on a frame, or with alwaysCheck, a figure's
/// own collider entering sets `playerEntered` to 1 for good.
class CollisionScriptDetectPlayer1 : public Node {
 public:
  NodeOutput playerEntered;
  NodeInput startChecking;
  bool checkingNow = false;
  bool alwaysCheck = false;
  bool showDebug = false;

  void FrameTick() override;
  void OnZoneEnter(engine::Collider& other) override;
};

/// Node: `value` is 1 from the first touch of an object that is or lies below one of
/// contactObjects until the last such touch ends (logged "OCEn" / "OCEx"); with OneShotOn it
/// stays 1.
class ContactSignal : public Node {
 public:
  NodeOutput value;
  int contacts = 0;
  bool OneShotOn = false;
  std::vector<engine::Ref<engine::Object>> contactObjects;

  bool Matches(const engine::Object* o) const;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
};

/// A player entering switches `triggerToControl` on for `enableTime` seconds (each entry restarts
/// the countdown); a level reset switches it off.
class EnableTimedTrigger : public engine::Component, public IReset {
 public:
  engine::Ref<engine::Object> triggerToControl;
  /// Seconds.
  float enableTime = 0;
  /// Seconds left.
  float enableCountdown = 0;

  void OnZoneEnter(engine::Collider& other) override;
  void FrameTick() override;
  void ResetState(int checkpoint) override;
};

}  // namespace FloppetAPI

#pragma once
// A hint: once a player has entered its zone, a grabbable remote appears in the level after a
// delay of play (a paused game holds the countdown; leaving the level drops it). Only the host
// or the offline game decides; clients follow the remote's replicated state. One hint counts
// down at a time: triggering another uses the first one up for good.
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetBody;
}

namespace FloppetAPI {

class Hint : public engine::Component {
 public:
  /// What the countdown needs to know of the level runner (filled by the application).
  enum class Play { Playing, Paused, Other };
  static std::function<Play()> gameState;

  float delay = 0;
  /// The remote's body among the hint's children, taken when built.
  engine::Ref<Multiplayer::NetBody> remote;
  static Hint* activeHint;
  bool wasActivated = false;
  bool disabled = false;  // editor data

  virtual bool StillValid() { return true; }
  void TriggerHint();
  void StopHint();
  bool IsCounting() const { return counting; }
  /// One frame of the countdown over `dt` seconds.
  void Step(float dt);

  void OnBuilt() override;
  void OnDestroyed() override;
  void FrameTick() override;

 private:
  void StartCountdown();
  bool counting = false;
  float timer = 0;
};

/// Triggers its hint when a collider (only `acceptedCollider`, when set) enters the volume.
class HintTriggerOn : public engine::Component {
 public:
  engine::Ref<Hint> hint;
  engine::Ref<engine::Collider> acceptedCollider;
  void OnZoneEnter(engine::Collider& other) override;
};

/// Uses its hint up on entry; with `requireEnter` only once the hint was triggered.
class HintTriggerOff : public engine::Component {
 public:
  engine::Ref<Hint> hint;
  engine::Ref<engine::Collider> acceptedCollider;
  bool requireEnter = false;
  void OnZoneEnter(engine::Collider& other) override;
};

}  // namespace FloppetAPI

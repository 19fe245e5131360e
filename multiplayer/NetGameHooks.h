#pragma once
// The two companions of the session game on the game root: NetGamePre's hooks run before every
// other component's of the same kind, NetGamePost's after them (their execution orders are set
// when the session game is built), so the network work brackets each physics step and frame.
#include "engine/scene/Component.h"

namespace Multiplayer {

class NetGamePre : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -2000000000;
  /// Input and every scope's pre-step work, then the level scripts' preUpdate.
  void PhysicsTick() override;
  /// The transport's receive pump.
  void FrameTick() override;
  /// Every scope shows its received frames.
  void AfterFrameTick() override;
};

class NetGamePost : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 2000000000;
  /// Every scope's post-step work, then the transport's per-step flush.
  void PhysicsTick() override;
  /// Every scope's frame work and the stream pools' upkeep while a session runs.
  void FrameTick() override;
  /// The transport's late pump (its timed flush of the containers).
  void AfterFrameTick() override;
};

}  // namespace Multiplayer

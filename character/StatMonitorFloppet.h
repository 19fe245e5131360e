#pragma once
// Turns the figure's movement into its statistics: walking distance (horizontal, in pieces of
// more than 10 m, and the last stretch of a walk when it is longer than half a metre), climbing
// height (credited when a climb ends on the feet: idle, walking or jumping) and jumps. On the
// figure's root object; reports through FloppetHooks. The states it reads are set only where
// the figure is simulated, so on a client it credits nothing and the host forwards the share.
#include "character/FloppetState.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Floppet;

class StatMonitorFloppet : public engine::Component {
 public:
  /// A walk is booked in pieces once it is this far from where the piece began.
  static constexpr float kWalkPiece = 10.0f;
  /// The last stretch of a walk shorter than this is not booked.
  static constexpr float kMinWalkEnd = 0.5f;

  engine::Ref<Floppet> floppet;
  engine::Vector3 oldPos, climbStartPos, walkStartPos;
  FloppetState oldState = FloppetState::Idle;

  void OnBuilt() override;
  void FrameTick() override;
};

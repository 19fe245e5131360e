#pragma once
// Puts a group of bodies to sleep at its first frame and after every level or checkpoint reset
// (when `sleepOnAwake` is set), so stacked level objects start at rest instead of settling. The
// per-step settling tunables are level data only.
#include <vector>

#include "core/level/IPostReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class RigidBody;
}

/// Per-body tuning of the group sleeper (data only).
class SleepingBodyParameterOverride : public engine::Component {
 public:
  float angularFriction = 0.02f;
  float linearFriction = 0.1f;
  float angularTreshold = 10.0f;
  float linearTreshold = 0.03f;
};

class SleepingBody : public engine::Component, public IPostReset {
 public:
  struct BodyState {
    engine::Ref<engine::RigidBody> body;
    engine::Quaternion rotation;
    engine::Vector3 position;
    int framesFrozen = 0;
  };
  /// Empty: the bodies under this object.
  std::vector<engine::Ref<engine::Object>> bodyParents;
  std::vector<BodyState> states;
  std::vector<engine::Ref<engine::RigidBody>> bodies;
  std::vector<engine::Quaternion> rotations;
  std::vector<engine::Vector3> positions;
  std::vector<engine::Ref<SleepingBodyParameterOverride>> overrides;
  bool putToSleep = false, forceSleep = false, hasAwake = false;
  float angularFriction = 0.02f;
  float linearFriction = 0.1f;
  float angularTreshold = 10.0f;
  float linearTreshold = 0.03f;
  bool sleepOnAwake = false;
  int skipFrames = 10;
  int frozenFrames = 0;
  float highAngular = 0.0f, highLinear = 0.0f;
  bool reported = false;

  /// Collects the active bodies under each parent (in order), their poses and overrides, then
  /// the post-reset pass.
  void OnFirstFrame() override;
  /// With `sleepOnAwake`: every body sleeps, putToSleep is set and skipFrames becomes 60.
  void PostResetState(int checkpoint) override;

 private:
  engine::Routine SleepAfterFirstStep();
};

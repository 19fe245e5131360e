#pragma once
// A local source of flow that floating bodies blend into the water's velocity: full strength at
// its position, falling off as (1 - distance / radius)^power to nothing at the rim. Every active
// current is in `all`; sampling walks a cached copy that is rebuilt only after a current comes
// or goes. Main thread only.
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Current : public engine::Component {
 public:
  /// Reach (m); a current of radius 0 or less reaches nothing.
  float radius = 10;
  /// Stored with the level; the sampling does not use it.
  float weight = 1;
  /// Exponent of the falloff.
  float power = 1;
  /// Flow velocity at the centre, in the object's space (m/s).
  engine::Vector3 flow;
  /// `flow` in world space, fixed when the current activates.
  engine::Vector3 globalFlow;

  /// Every active current, in order of activation.
  static std::vector<engine::Ref<Current>> all;

  void OnActivated() override;
  void OnDeactivated() override;

  /// The blended flow of every active current at `pos` (world) and their total weight: each
  /// current within its radius adds e = (1 - d / radius)^power of weight and e x its flow;
  /// when the weights add up to more than 1 the flow is divided by them and the weight is 1.
  static engine::Vector3 Sample(const engine::Vector3& pos, float& weight);

 private:
  /// A copy of `all`, made on demand and dropped whenever `all` changes.
  static std::optional<std::vector<engine::Ref<Current>>> allArray_;
};

#pragma once
// A water body with a flat surface at a settable height, for tests of what reads water.
#include <optional>

#include "character/WaterBody.h"

namespace water_test {

class FlatWater : public WaterBody {
 public:
  float surface = 0;
  /// When set, every point is this deep, wherever it is.
  std::optional<float> fixedDepth;
  engine::Vector3 flow;
  float SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) override {
    velocity = flow;
    return fixedDepth ? *fixedDepth : surface - pos.y;
  }
};

}  // namespace water_test

#pragma once
// NetGraph: a scrolling bar graph of the network statistics overlay. A user-interface graphic
// that builds its own mesh from a ring of the last 256 samples: a translucent black background
// over its rectangle, then one column per pair of neighbouring samples, oldest at the left.
#include <array>

#include "engine/ui/Graphic.h"

namespace Multiplayer {

class NetGraph : public engine::Graphic {
 public:
  static constexpr int kSamples = 256;
  /// Background: black at alpha 64 of 255.
  static constexpr float kBackgroundAlpha = 64.0f / 255.0f;

  std::array<float, kSamples> values{};
  /// Next slot to write, which holds the oldest sample.
  int samplePos = 0;
  /// The value drawn at full height (0: the columns have no height).
  float range = 1.0f;

  /// Stores a sample over the oldest one.
  void PushValue(float value);
  /// The largest of the 256 samples.
  float GetMax() const;
  void SetRange(float r) { range = r; }
  /// Background quad, then 255 columns in the graphic's colour between samples
  /// (samplePos + i) and (samplePos + i + 1); the last 1/256 of the width stays empty.
  void PopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace Multiplayer

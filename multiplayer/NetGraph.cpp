/*
 * Stores samples in a ring and turns them into quads. PushValue leaves samplePos on the oldest
 * sample, and PopulateMesh starts reading there, so the order of drawing depends on that index.
 */
#include "multiplayer/NetGraph.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Multiplayer {

void NetGraph::PushValue(float value) {
  values[static_cast<size_t>(samplePos)] = value;
  // Wraps from 255 to 0.
  samplePos = (samplePos + 1) % kSamples;
}

// Slots not yet written hold 0, so the result is not negative until the ring has filled.
float NetGraph::GetMax() const { return *std::max_element(values.begin(), values.end()); }

void NetGraph::PopulateMesh(engine::VertexHelper& vh) {
  const engine::Rect r = GetRectTransform().GetRect();
  const float w = r.width, h = r.height;
  // Corners relative to the rectangle's lower-left corner (the rectangle's origin is the pivot).
  auto at = [&](float x, float y, const engine::Color& c) {
    return engine::UiVertex{engine::Vector3(r.x + x, r.y + y, 0.0f), c, engine::Vector2(0.0f, 0.0f)};
  };
  const engine::Color back(0.0f, 0.0f, 0.0f, kBackgroundAlpha);
  vh.AddQuad(at(0, 0, back), at(0, h, back), at(w, h, back), at(w, 0, back));
  const engine::Color c = GetColor();
  // Samples are not clamped: with h 100 and range 50, a sample of 10 is drawn 20 high and one of
  // 60 is drawn 120 high.
  const float scale = range != 0.0f ? h / range : 0.0f;
  for (int i = 0; i < kSamples - 1; ++i) {
    const float a = values[static_cast<size_t>((samplePos + i) % kSamples)];
    const float b = values[static_cast<size_t>((samplePos + i + 1) % kSamples)];
    const float x0 = w * static_cast<float>(i) / kSamples;
    const float x1 = w * static_cast<float>(i + 1) / kSamples;
    vh.AddQuad(at(x0, 0, c), at(x0, a * scale, c), at(x1, b * scale, c), at(x1, 0, c));
  }
}

}  // namespace Multiplayer

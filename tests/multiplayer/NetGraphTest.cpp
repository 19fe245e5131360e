// The statistics graph: its ring of samples and the mesh it builds.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "multiplayer/NetGraph.h"

namespace Multiplayer {
namespace {

TEST(NetGraph, RingOverwritesTheOldestAndDrawsOldestFirst) {
  engine::Engine engine;
  auto& g = engine.CreateObject("graph").AddComponent<NetGraph>();
  for (int i = 1; i <= 257; ++i) g.PushValue(static_cast<float>(i));
  EXPECT_FLOAT_EQ(g.values[0], 257.0f) << "the 257th value overwrites the first";
  EXPECT_EQ(g.samplePos, 1);
  EXPECT_FLOAT_EQ(g.GetMax(), 257.0f);

  g.GetRectTransform().SetSizeDelta(engine::Vector2(512.0f, 100.0f));
  g.GetRectTransform().SetPivot(engine::Vector2(0.0f, 0.0f));
  g.SetRange(257.0f);
  engine::VertexHelper vh;
  g.PopulateMesh(vh);
  ASSERT_EQ(vh.vertices.size(), 4u * 256u) << "background and 255 columns";
  EXPECT_FLOAT_EQ(vh.vertices[0].color.a, 64.0f / 255.0f);
  // The first column runs from the oldest sample (2) to the next (3); the last from 256 to 257.
  const auto& first = vh.vertices[4];
  EXPECT_FLOAT_EQ(vh.vertices[5].position.y, 100.0f * 2.0f / 257.0f);
  EXPECT_FLOAT_EQ(vh.vertices[6].position.y, 100.0f * 3.0f / 257.0f);
  EXPECT_FLOAT_EQ(first.position.x, 0.0f);
  const size_t last = vh.vertices.size() - 4;
  EXPECT_FLOAT_EQ(vh.vertices[last + 2].position.y, 100.0f);
  EXPECT_FLOAT_EQ(vh.vertices[last + 2].position.x, 512.0f * 255.0f / 256.0f);

  g.SetRange(0.0f);
  vh.Clear();
  g.PopulateMesh(vh);
  EXPECT_FLOAT_EQ(vh.vertices[6].position.y, 0.0f) << "range 0: no height";
}

}  // namespace
}  // namespace Multiplayer

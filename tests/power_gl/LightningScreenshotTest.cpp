// A lightning stroke on screen: its noisy line runs across the view from its start to its pinned
// end, a tendril hangs off it at an angle in its own colour, and the rest of the view is sky.
// The picture is saved as lightning.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "power/LightningRenderer.h"
#include "power/PowerTypes.h"
#include "tests/support/GlFixture.h"

namespace {

using namespace gltest;

const Color kStroke{0.85f, 0.9f, 1.0f, 1.0f};
const Color kTendril{1.0f, 0.1f, 0.1f, 1.0f};

float Difference(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class LightningShot : public GlScene {
 protected:
  LightningRenderer& Stroke(const char* name, int points, float step, const Color& color) {
    Object& o = engine.CreateObject(name);
    o.SetActive(false);
    auto& line = o.AddComponent<LineRenderer>();
    line.SetUseWorldSpace(false);
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.2f);
    line.SetStartColor(color);
    line.SetEndColor(color);
    auto& l = o.AddComponent<LightningRenderer>();
    l.SetPoints(points);
    l.SetStep(step);
    l.SetScaleX(0.15f);
    l.SetScaleY(0.15f);
    l.SetScaleZ(0.05f);
    l.SetPerlinScale(0.3f);
    l.SetRandomSkipMax(0.0f);  // one shape, at full width
    l.SetAnchorEndPoint(true);
    o.SetActive(true);
    return l;
  }

  /// Whether a pixel within 2 of where `world` projects has `color`.
  bool Near(const Texture2D& shot, const Vector3& world, const Color& color) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const int x = std::clamp(static_cast<int>(s.x) + dx, 0, kW - 1);
        const int y = std::clamp(static_cast<int>(s.y) + dy, 0, kH - 1);
        if (Difference(shot.GetPixel(x, y), color) < 0.25f) return true;
      }
    return false;
  }
};

TEST_F(LightningShot, AStrokeRunsAcrossTheViewWithItsTendril) {
  RegisterPowerTypes();
  Random::Shared().InitState(11);
  // Across the view from x = -4 to +4 (the object's forward turned to +x), 10 in front.
  LightningRenderer& main = Stroke("Stroke", 33, 0.25f, kStroke);
  main.GetObject().GetTransform().SetPositionAndRotation({-4, 0, 0}, Quaternion::Euler(0, 90, 0));
  LightningRenderer& branch = Stroke("Tendril", 12, 0.2f, kTendril);
  branch.SetAnchorEndPoint(false);
  main.SetTendrils({Ref<LightningRenderer>(&branch)});
  main.SetTendrilStart(0.4f);
  main.SetTendrilEnd(0.6f);
  main.SetTendrilAngleRange({70, 0, 0});
  engine.Frame(0.02f);  // first frames: the tendril is aimed
  engine.Frame(0.02f);
  auto shot = window.Shot("lightning.png");
  ASSERT_TRUE(shot);

  const Transform& mt = main.GetObject().GetTransform();
  EXPECT_TRUE(Near(*shot, mt.TransformPoint(main.LocalPoint(0)), kStroke)) << "from its start";
  EXPECT_TRUE(Near(*shot, mt.TransformPoint(main.LocalPoint(32)), kStroke)) << "to its end";
  EXPECT_LT((mt.TransformPoint(main.LocalPoint(32)) - Vector3(4, 0, 0)).Magnitude(), 1e-4f) << "the end is pinned";
  int missing = 0;
  for (int i = 0; i < 33; ++i) missing += Near(*shot, mt.TransformPoint(main.LocalPoint(i)), kStroke) ? 0 : 1;
  EXPECT_LE(missing, 3) << "the stroke is drawn through its points (a tendril may cover a few)";

  // The tendril starts on the line and leaves it at an angle: its far points are off the axis.
  const Transform& bt = branch.GetObject().GetTransform();
  const Vector3 far = bt.TransformPoint(branch.LocalPoint(11));
  ASSERT_GT(std::fabs(far.y), 0.5f) << "this seed aims the tendril well off the line";
  int drawn = 0;
  for (int i = 3; i < 12; ++i) drawn += Near(*shot, bt.TransformPoint(branch.LocalPoint(i)), kTendril) ? 1 : 0;
  EXPECT_GE(drawn, 8) << "the tendril is drawn in its own colour where it hangs";

  // Away from both strokes there is only sky.
  for (const Vector3& p : {Vector3(-4, 3, 0), Vector3(4, -3, 0), Vector3(0, far.y > 0 ? -2.5f : 2.5f, 0)})
    ExpectColor(At(*shot, p), kSky, 0.05f);
}

}  // namespace

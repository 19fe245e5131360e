// The shipped levels as a player sees them: every solid (a collider that is not a trigger) is
// drawn by a mesh on its own object or on a child without a collider of its own, and that mesh
// covers what the collider covers; every water volume shows a see-through surface at its top.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/floppet/GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "power/ClothMesh.h"
#include "power/WaterPlane.h"
#include "tests/support/LevelHost.h"

using namespace engine;

namespace {

// Bullet grows a convex hull's bounds by twice its margin; a box's stay exact.
constexpr float kHullSlack = 0.1f;
constexpr float kBoxSlack = 0.01f;

bool Near(const Vector3& a, const Vector3& b, float slack) {
  return std::fabs(a.x - b.x) <= slack && std::fabs(a.y - b.y) <= slack && std::fabs(a.z - b.z) <= slack;
}

std::string Show(const Bounds& b) {
  auto v = [](const Vector3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
  };
  return v(b.min()) + ".." + v(b.max());
}

/// The drawn meshes that stand for `o`'s colliders: its own and those of children that carry no
/// collider (a child with a collider is a solid of its own).
std::vector<MeshRenderer*> DrawnBy(Object& o) {
  std::vector<MeshRenderer*> found;
  if (auto* r = o.GetComponent<MeshRenderer>()) found.push_back(r);
  for (Object* child : o.Children()) {
    if (child->GetComponent<Collider>()) continue;
    for (MeshRenderer* r : DrawnBy(*child)) found.push_back(r);
  }
  return found;
}

/// Whether `got` draws the solid `want`: the same box, or (a ground drawn as a plane) the same
/// top face.
bool Covers(const Bounds& got, const Bounds& want, float slack) {
  const bool topFace = got.size().y <= kBoxSlack && std::fabs(got.max().y - want.max().y) <= slack;
  const Vector3 lowWanted = topFace ? Vector3(want.min().x, got.min().y, want.min().z) : want.min();
  return Near(got.min(), lowWanted, slack) && Near(got.max(), want.max(), slack);
}

bool HasMesh(const MeshRenderer& r) {
  auto* f = r.GetObject().GetComponent<MeshFilter>();
  return r.Enabled() && f && f->SharedMesh() && r.GetObject().ActiveInHierarchy();
}

class LevelArt : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine_.AddSystem(renderer_.get());
    // As the game's root has them: the level reports to a host and boots no game of its own.
    Object& host = engine_.CreateObject("LevelHost");
    engine_.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    Object& root = engine_.CreateObject("GameRoot");
    root.SetActive(false);
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
  }
  void TearDown() override { engine_.RemoveSystem(renderer_.get()); }

  Engine engine_;
  AudioSystem audio_{[] {
                       AudioEngineOptions offline;
                       offline.offline = true;
                       return offline;
                     }(),
                     &engine_};
  std::unique_ptr<RenderSystem> renderer_ = RenderSystem::CreateHeadless();
};

TEST_P(LevelArt, EverySolidAndWaterIsDrawnWhereItIs) {
  {
    LogCapture cap;
    ASSERT_TRUE(SceneFile::LoadScene(GetParam()));
    for (const LogEntry& e : cap.Entries())
      if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
  }
  engine_.Frame();

  int solids = 0;
  for (Collider* c : engine_.FindObjectsOfType<Collider>()) {
    if (c->IsTrigger()) continue;
    ++solids;
    const Bounds want = c->WorldBounds();
    // A sail cloth's nodes are drawn by the cloth itself: each lies on the cloth's mesh.
    if (Object* parent = c->GetObject().Parent(); parent && parent->GetComponent<ClothMesh>()) {
      const auto* cloth = parent->GetComponent<MeshRenderer>();
      ASSERT_TRUE(cloth && HasMesh(*cloth)) << c->GetObject().Path() << ": its cloth is drawn";
      const Bounds drawn = cloth->WorldBounds();
      EXPECT_TRUE(Near(Vector3::Max(drawn.min(), Vector3::Min(drawn.max(), want.center)), want.center, 0.01f))
          << GetParam() << ": " << c->GetObject().Path() << " lies off its cloth " << Show(drawn);
      continue;
    }
    const float slack = dynamic_cast<MeshCollider*>(c) ? kHullSlack : kBoxSlack;
    std::string seen;
    bool matched = false;
    for (MeshRenderer* r : DrawnBy(c->GetObject())) {
      if (!HasMesh(*r)) continue;
      const Bounds got = r->WorldBounds();
      seen += " " + r->GetObject().Name() + " " + Show(got);
      matched = matched || Covers(got, want, slack);
    }
    EXPECT_TRUE(matched) << GetParam() << ": " << c->GetObject().Path() << " collides over " << Show(want)
                         << " but is drawn" << (seen.empty() ? " nowhere" : " over" + seen);
  }
  EXPECT_GT(solids, 0) << "a level with nothing to stand on";

  for (WaterPlane* w : engine_.FindObjectsOfType<WaterPlane>()) {
    auto* volume = w->GetObject().GetComponent<Collider>();
    ASSERT_NE(volume, nullptr) << w->GetObject().Path();
    const Bounds water = volume->WorldBounds();
    bool surface = false;
    for (MeshRenderer* r : DrawnBy(w->GetObject())) {
      if (!HasMesh(*r) || !r->SharedMaterial() || !r->SharedMaterial()->IsTransparent()) continue;
      if (r->SharedMaterial()->GetMainColor().a >= 1.0f) continue;
      const Bounds got = r->WorldBounds();
      // The slab's top is the surface, and it spans the volume across.
      surface = surface || (std::fabs(got.max().y - water.max().y) <= 0.01f && got.size().y <= 0.2f &&
                            Near(Vector3(got.min().x, 0, got.min().z), Vector3(water.min().x, 0, water.min().z), 0.01f) &&
                            Near(Vector3(got.max().x, 0, got.max().z), Vector3(water.max().x, 0, water.max().z), 0.01f));
    }
    EXPECT_TRUE(surface) << GetParam() << ": " << w->GetObject().Path() << " shows no see-through surface";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelArt, ::testing::Values("Intro", "Push", "River", "Break", "Playground"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

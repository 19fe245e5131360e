// The Playground scene stepped headless: its bodies fall and come to rest on the ground.
#include <gtest/gtest.h>

#include "apps/floppet/GameTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

TEST(PlaygroundPhysics, BodiesComeToRestOnTheGround) {
  RegisterGameTypes();
  Engine engine;
  ASSERT_TRUE(SceneFile::LoadScene("Playground"));
  auto bodies = engine.FindObjectsOfType<RigidBody>();
  ASSERT_EQ(bodies.size(), 3u);
  for (int i = 0; i < 250; ++i) engine.Frame();
  for (RigidBody* b : bodies) {
    Vector3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f) << b->GetObject().Name();
    EXPECT_TRUE(b->IsSleeping()) << b->GetObject().Name();
  }
}

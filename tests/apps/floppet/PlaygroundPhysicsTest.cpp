// The Playground scene stepped headless: its bodies fall and come to rest on the ground, and the
// ball's chime plays.
#include <gtest/gtest.h>

#include "apps/floppet/GameTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

TEST(PlaygroundPhysics, BodiesComeToRestOnTheGround) {
  RegisterGameTypes();
  Engine engine;
  AudioEngineOptions offline;
  offline.offline = true;
  // Declared after the engine it is given a pointer to, so it is destroyed first.
  AudioSystem audio(offline, &engine);
  ASSERT_TRUE(SceneFile::LoadScene("Playground"));
  auto bodies = engine.FindObjectsOfType<RigidBody>();
  // With no bodies found, the loop below would pass without checking anything.
  ASSERT_EQ(bodies.size(), 3u);
  for (int i = 0; i < 250; ++i) engine.Frame();
  for (RigidBody* b : bodies) {
    Vector3 p = b->GetTransform().Position();
    // Heights from 0.48 to 0.52 pass; the sleep check then rejects a body that is at that height
    // but still moving.
    EXPECT_NEAR(p.y, 0.5f, 0.02f) << b->GetObject().Name();
    EXPECT_TRUE(b->IsSleeping()) << b->GetObject().Name();
  }
  auto sources = engine.FindObjectsOfType<AudioSource>();
  // Fatal on a mismatch, so sources[0] is never read from an empty list.
  ASSERT_EQ(sources.size(), 1u);
  ASSERT_NE(sources[0]->Clip(), nullptr) << "the clip file loads from the assets";
  EXPECT_TRUE(sources[0]->IsPlaying());
}

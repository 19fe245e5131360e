// The belt and rolling samples as a level loads them: the belt carries its crates toward its far
// end; the wheeled cart rolls down its track, runs off at the bend, and the track switches its
// central rail off.
#include <gtest/gtest.h>

#include "character/CharacterTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/RailTrack.h"
#include "tests/mechanisms/MechanismFixture.h"

using mechanisms_test::MechanismFixture;

namespace {

class SampleScenes : public MechanismFixture {
 protected:
  void SetUp() override {
    MechanismFixture::SetUp();
    // Runs before a test body calls Load, so the physics, render and character types are
    // registered by the time a scene is read.
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterCharacterTypes();  // the carts' vehicle marker
  }
  void Load(const char* scene) {
    // Capture starts before the load so that errors logged during it are seen: a scene that loads
    // but logs an error still fails the test.
    engine::LogCapture log;
    // On failure this returns from Load alone, skipping the log check; the calling test carries
    // on.
    ASSERT_TRUE(engine::SceneFile::LoadScene(scene));
    for (const engine::LogEntry& e : log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
  }
  engine::Object& Find(const char* path) {
    engine::Object* o = engine.FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST_F(SampleScenes, BeltCarriesItsCrates) {
  Load("test/Belt");
  auto* belt = Find("Belt").GetComponent<FloppetAPI::Conveyor>();
  ASSERT_NE(belt, nullptr);
  ASSERT_TRUE(belt->loop.Built());
  ASSERT_NE(belt->loop.itemPrefab.Get(), nullptr);
  EXPECT_FALSE(belt->loop.itemPrefab.Get()->ActiveSelf()) << "the item template is hidden";
  const float a0 = Find("CrateA").GetTransform().Position().z;
  const float b0 = Find("CrateB").GetTransform().Position().z;
  for (int i = 0; i < 100; ++i) engine.Frame();  // 2 s at 1.5 units/s
  // At full speed a crate covers 2 x 1.5 = 3 units, so 2.5 leaves half a unit of slack.
  EXPECT_GT(Find("CrateA").GetTransform().Position().z - a0, 2.5f);
  EXPECT_GT(Find("CrateB").GetTransform().Position().z - b0, 2.5f);
  // Travel along z alone would not show a crate that had dropped off the side.
  EXPECT_GT(Find("CrateA").GetTransform().Position().y, 0.2f) << "still on the belt";
}

TEST_F(SampleScenes, RollingCartDerailsAtTheBend) {
  Load("test/Rolling");
  auto* track = Find("Track").GetComponent<FloppetAPI::RailTrack>();
  ASSERT_NE(track, nullptr);
  engine::Collider* central = track->m_centralRail.Get();
  ASSERT_NE(central, nullptr);
  bool rolledOnTrack = false;
  for (int i = 0; i < 40; ++i) {
    engine.Frame();
    // Latches, so one frame with three or more contacts is enough even if the count falls again
    // before the loop ends.
    rolledOnTrack = rolledOnTrack || track->m_contactCount >= 3;
  }
  EXPECT_TRUE(rolledOnTrack) << "its wheels on the ramp";
  // Has to be read here, 40 frames in; after the next 250 the same collider is expected to be off.
  EXPECT_TRUE(central->Enabled()) << "still on the track";
  for (int i = 0; i < 250; ++i) engine.Frame();
  EXPECT_TRUE(track->m_hasHadContact);
  EXPECT_FALSE(central->Enabled()) << "derailed at the bend";
  EXPECT_GT(Find("Cart").GetTransform().Position().z, 7.0f) << "it rolled down to the foot of the ramp";
}

}  // namespace

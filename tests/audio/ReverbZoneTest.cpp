// Reverb zones: the soft-edged weight of a position, the player's entries and exits, and the
// stored settings by zone name.
#include <gtest/gtest.h>

#include <string>

#include "audio/Reverb.h"
#include "audio/ReverbManager.h"
#include "audio/ReverbZone.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

class ReverbZoneTest : public AudioScene {
 protected:
  // Parent of every zone the tests make; a Reverb added to this object lists the zones beneath it.
  engine::Object* root = nullptr;
  void SetUp() override {
    AudioScene::SetUp();
    root = &scene.CreateObject("Reverb");
  }
  // Builds a zone as a child of the root with a trigger box of the given size. The collider is in
  // place before the ReverbZone is added.
  ReverbZone& Zone(const std::string& name, const engine::Vector3& at, const engine::Vector3& size) {
    engine::Object& o = scene.CreateObject(name, root);
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return o.AddComponent<ReverbZone>();
  }
};

TEST_F(ReverbZoneTest, WeightRisesFromTheFacesToFullAtTheInnerOffset) {
  // The box reaches 5 from its centre on each axis. The weight is the distance to the nearest face
  // divided by the inner offset, capped at 1: at x = 4 the face is 1 away, and 1 / 2 gives 0.5.
  ReverbZone& z = Zone("Hall", {10, 0, 0}, {10, 10, 10});
  // The zone is moved and turned, so the local points in the table must go through its transform
  // before GetWeight, which takes world positions.
  z.GetObject().GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  struct Case {
    engine::Vector3 local;
    float want;
  } cases[] = {
      {{0, 0, 0}, 1},       {{4, 0, 0}, 0.5f},  // 1 inside one face, deep inside the others
      {{0, -4.5f, 0}, 0.25f}, {{0, 0, 5}, 0},  // on a face
      {{0, 0, 7}, 0},       {{3, 3, 0}, 1},     // 2 inside: full
  };
  for (const Case& c : cases) {
    const engine::Vector3 world = z.GetTransform().TransformPoint(c.local);
    EXPECT_NEAR(z.GetWeight(world), c.want, 1e-4f) << c.local.x << "," << c.local.y << "," << c.local.z;
  }
  // The zone's own weight multiplies the positional one: 0.5 * 0.5 = 0.25.
  z.weight = 0.5f;
  EXPECT_NEAR(z.GetWeight(z.GetTransform().TransformPoint({4, 0, 0})), 0.25f, 1e-4f);
  // With a zero offset even the centre weighs nothing; the zone does not become a hard-edged box
  // of full weight.
  z.innerZoneOffset = 0;
  EXPECT_EQ(z.GetWeight(z.GetTransform().Position()), 0) << "no soft edge to rise over";
}

TEST_F(ReverbZoneTest, OnlyColliderTaggedPlayerAreListedOncePerEntryAndAResetEmptiesTheList) {
  auto& manager = scene.CreateObject("ReverbManager").AddComponent<ReverbManager>();
  ReverbZone& cave = Zone("Cave", {0, 0, 0}, {4, 4, 4});
  auto body = [&](const char* name, const char* tag) -> engine::Collider& {
    engine::Object& o = scene.CreateObject(name);
    o.SetTag(tag);
    return o.AddComponent<engine::BoxCollider>();
  };
  // Two colliders of one player stand for two entries, so the same zone is listed twice and leaves
  // the list only after both have gone.
  engine::Collider& head = body("Head", "Player");
  engine::Collider& hand = body("Hand", "Player");
  engine::Collider& crate = body("Crate", "Untagged");
  cave.OnZoneEnter(head);
  cave.OnZoneEnter(hand);
  cave.OnZoneEnter(crate);
  ASSERT_EQ(manager.zones.size(), 2u);
  // The crate never added an entry, so its exit must not take one away: 2 entries less the hand's
  // leaves 1, the head's.
  cave.OnZoneExit(crate);
  cave.OnZoneExit(hand);
  ASSERT_EQ(manager.zones.size(), 1u);
  EXPECT_EQ(manager.zones[0].Get(), &cave);
  manager.ResetState(3);
  EXPECT_TRUE(manager.zones.empty());
  cave.OnZoneExit(head);  // a leaving after the reset finds nothing to remove
  EXPECT_TRUE(manager.zones.empty());
}

TEST_F(ReverbZoneTest, StoredSettingsRoundTripByNameAndLeaveWeightAndEdgeAlone) {
  ReverbZone& a = Zone("A", {0, 0, 0}, {4, 4, 4});
  ReverbZone& twin = Zone("A", {9, 0, 0}, {4, 4, 4});
  ReverbZone& b = Zone("B", {0, 9, 0}, {4, 4, 4});
  // Added after the three zones exist, because the list is expected to hold them at once, with no
  // frame in between.
  auto& reverb = root->AddComponent<Reverb>();
  ASSERT_EQ(reverb.zones.size(), 3u);
  a.level = -12;
  a.delay = 1.5f;
  twin.level = -3;
  b.diffusion = 0.1f;
  b.lowPass = 8000;
  b.highPass = 200;
  const ReverbState saved = reverb.Capture();
  ASSERT_EQ(saved.zones.size(), 3u);
  EXPECT_EQ(saved.zones[1].id, "A") << "twins are both written";
  const std::string text = saved.ToJson();
  // Everything captured is overwritten so that the load has something to restore. The weight and
  // the inner offset of B are changed too, to show that loading does not touch them.
  a.level = 0;
  a.delay = 0.5f;
  b.diffusion = 0.5f;
  b.lowPass = 22000;
  b.highPass = 10;
  b.weight = 0.7f;
  b.innerZoneOffset = 1;
  twin.level = 6;
  ASSERT_TRUE(reverb.LoadJson(text));
  // Both records of "A" land on the first zone of that name, the later one last.
  EXPECT_FLOAT_EQ(a.level, -3);
  // The first record of A sets 1.5, then the twin's record, whose delay was never changed, puts
  // 0.5 over it.
  EXPECT_FLOAT_EQ(a.delay, 0.5f);
  EXPECT_FLOAT_EQ(twin.level, 6) << "a record goes to the first zone of its name only";
  EXPECT_FLOAT_EQ(b.diffusion, 0.1f);
  EXPECT_FLOAT_EQ(b.lowPass, 8000);
  EXPECT_FLOAT_EQ(b.highPass, 200);
  EXPECT_FLOAT_EQ(b.weight, 0.7f);
  EXPECT_FLOAT_EQ(b.innerZoneOffset, 1);
  // An unknown name is passed over without failing the load, and the record of B, which carries
  // only its name, resets the low pass from 8000 to 22000.
  ASSERT_TRUE(reverb.LoadJson(std::string(R"({"zones":[{"id":"Nobody","level":3},{"id":"B"}]})")));
  EXPECT_FLOAT_EQ(b.lowPass, 22000) << "absent keys take the defaults";
  // A zones value that is not a list makes the load report failure.
  EXPECT_FALSE(reverb.LoadJson(std::string("{\"zones\":3}")));
}

}  // namespace

// The overlap volume that switches off collisions on activation: what overlaps the volume then
// stops colliding with the object (and, recursively, with its active children), what lies
// outside keeps colliding, the volume itself is off again afterwards.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "levelkit/IgnoreCollisionOverlap.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Builds a hatch, some static boxes and a separate volume, activates the hatch and asks the
// physics world which collider pairs are now ignored. The work happens on activation, so the hatch
// is made inactive first, then given its component and settings, and only then switched on. The
// hatch need not touch the volume: what lies inside the volume is what stops colliding with it.
class IgnoreCollisionOverlapTest : public JointFixture {};

TEST_F(IgnoreCollisionOverlapTest, WhatOverlapsTheVolumeAtActivationNoLongerCollidesWithTheObject) {
  struct Case {
    bool recursive;
    bool childIgnored;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "recursive " << c.recursive);
    engine::Object& hatch = Body({0, 0, 0});
    hatch.SetActive(false);
    engine::Object& handle = engine.CreateObject("handle", &hatch);
    // The child has a collider of its own, so its pair with the frame is recorded separately from
    // the hatch's and shows whether the recursive setting reached it.
    handle.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& handleBox = handle.AddComponent<engine::BoxCollider>();
    handleBox.SetSize({0.2f, 0.2f, 0.2f});

    engine::Object& frame = engine.CreateObject("frame");  // static, inside the volume
    frame.GetTransform().SetPosition({3, 0, 0});
    auto& frameBox = frame.AddComponent<engine::BoxCollider>();
    engine::Object& wall = engine.CreateObject("wall");  // static, outside it
    wall.GetTransform().SetPosition({10, 0, 0});
    auto& wallBox = wall.AddComponent<engine::BoxCollider>();

    engine::Object& volumeObject = engine.CreateObject("volume");
    volumeObject.GetTransform().SetPosition({3, 0, 0});
    auto& volume = volumeObject.AddComponent<engine::BoxCollider>();
    // Centred at x = 3 with size 2, it spans 2 to 4: the frame at 3 is inside, the wall at 10 and
    // the hatch's centre at 0 are not.
    volume.SetSize({2, 2, 2});
    // Off from the start, so the check at the end shows that measuring does not leave it switched
    // on.
    volume.SetEnabled(false);

    auto& ignore = hatch.AddComponent<IgnoreCollisionOverlap>();
    ignore.volumeCollider.Reset(&volume);
    ignore.recursive = c.recursive;
    hatch.SetActive(true);

    auto* hatchBox = hatch.GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(world.GetIgnoreCollision(*hatchBox, frameBox));
    EXPECT_EQ(world.GetIgnoreCollision(handleBox, frameBox), c.childIgnored);
    EXPECT_FALSE(world.GetIgnoreCollision(*hatchBox, wallBox)) << "outside the volume";
    EXPECT_FALSE(world.GetIgnoreCollision(handleBox, wallBox));
    EXPECT_FALSE(volume.Enabled()) << "the volume is only a measure";

    // Nothing is undone when the object goes inactive.
    hatch.SetActive(false);
    EXPECT_TRUE(world.GetIgnoreCollision(*hatchBox, frameBox));
    // The handle goes with the hatch, its parent. The step after this lets the objects go before
    // the next case builds new ones at the same places.
    for (engine::Object* o : {&hatch, &frame, &wall, &volumeObject}) engine.Destroy(*o);
    engine.Step();
  }
}

TEST_F(IgnoreCollisionOverlapTest, WithoutAVolumeNothingChanges) {
  engine::Object& hatch = Body({0, 0, 0});
  hatch.SetActive(false);
  engine::Object& frame = engine.CreateObject("frame");
  auto& frameBox = frame.AddComponent<engine::BoxCollider>();
  hatch.AddComponent<IgnoreCollisionOverlap>();
  hatch.SetActive(true);
  // Frame and hatch both sit at the origin and overlap each other, yet the pair still collides:
  // without a volume, their own overlap counts for nothing.
  EXPECT_FALSE(world.GetIgnoreCollision(*hatch.GetComponent<engine::BoxCollider>(), frameBox));
}

}  // namespace

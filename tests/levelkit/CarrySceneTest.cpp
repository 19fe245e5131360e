// The third level and its samples as built by their builder: a load on the plate presses it and
// lifts the elevator, which comes down once the plate is free again; a crate on each pad parts
// the gap door, and taking one away closes it; a crate pushed off the ledge rides the belt
// towards the pads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "levelkit/DoorServos.h"
#include "levelkit/GapJoint.h"
#include "levelkit/PressurePlate.h"
#include "levelkit/TriggerVolume.h"
#include "levelkit/figures/FigureHelpers.h"
#include "mechanisms/MechanismTypes.h"
#include "multiplayer/NetTypes.h"
#include "tests/levelkit/LevelSceneFixture.h"
#include "tests/support/LevelHost.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class CarrySceneTest : public LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    RegisterMechanismTypes();  // the belt
  }
  /// A heavy box resting on what lies below `p`.
  engine::Object& Weight(const engine::Vector3& p, float mass) {
    engine::Object& o = Body(p, false, true, "weight");
    o.GetComponent<engine::RigidBody>()->SetMass(mass);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
};

TEST_F(CarrySceneTest, ALoadOnThePlateLiftsTheElevatorUntilThePlateIsFree) {
  Load("test/ElevatorSample");
  auto& plate = On<PressurePlate2>("ElevatorSample/Plate");
  auto& lift = On<ElevatorServo>("ElevatorSample/ElevatorShaft/ElevatorCage");
  Frames(50);
  EXPECT_FLOAT_EQ(plate.value, 0) << "the plate's own top does not press it";
  const float bottom = lift.GetTransform().Position().y;

  engine::Object& weight = Weight({-2, 0.8f, 0}, 60);
  Frames(50);
  EXPECT_FLOAT_EQ(plate.value, 1) << "a figure's weight presses it";
  Frames(150);
  EXPECT_NEAR(lift.targetPos.y, 2, 1e-4f);
  EXPECT_NEAR(lift.GetTransform().Position().y, bottom + 2, 0.02f) << "the cage rose with its target";

  engine.Destroy(weight);
  Frames(100);
  EXPECT_FLOAT_EQ(plate.value, 0) << "released once free";
  Frames(150);
  EXPECT_NEAR(lift.GetTransform().Position().y, bottom, 0.02f) << "and the cage came back down";
}

TEST_F(CarrySceneTest, ACrateOnEachPadPartsTheGapDoor) {
  Load("Carry");
  auto& door = On<GapJoint>("Carry/GapDoor");
  auto& padA = On<TriggerVolume>("Carry/PadA");
  auto& padB = On<TriggerVolume>("Carry/PadB");
  engine::Object* crate1 = engine.FindObject("Carry/Crate1");
  engine::Object* crate2 = engine.FindObject("Carry/Crate2");
  ASSERT_TRUE(crate1 && crate2);
  Frames(50);
  EXPECT_NEAR(door.GetValue(), 0, 0.05f) << "shut";

  crate1->GetTransform().SetPosition({23, 0.4f, -1.5f});
  Frames(100);
  EXPECT_TRUE(padA.isActive);
  EXPECT_FALSE(padB.isActive);
  EXPECT_NEAR(door.GetValue(), 0, 0.05f) << "one crate is not enough";

  crate2->GetTransform().SetPosition({23, 0.4f, 1.5f});
  Frames(250);
  EXPECT_TRUE(padB.isActive);
  EXPECT_GT(door.GetValue(), 2.5f) << "both pads: the leaves part";

  crate1->GetTransform().SetPosition({18, 0.4f, -1.5f});
  Frames(250);
  EXPECT_FALSE(padA.isActive);
  EXPECT_LT(door.GetValue(), 0.1f) << "closed again";
}

TEST_F(CarrySceneTest, ACratePushedOffTheLedgeRidesTheBeltTowardsThePads) {
  Load("Carry");
  engine::Object* crate = engine.FindObject("Carry/Crate1");
  ASSERT_TRUE(crate);
  // Just past the ledge's end, dropped onto the belt's top (a step above the ground).
  crate->GetTransform().SetPosition({16.5f, 1.6f, -4});
  Frames(30);
  const engine::Vector3 landed = crate->GetTransform().Position();
  EXPECT_GT(landed.y, 1.1f) << "it rests on the belt, not on the ground beside it";
  Frames(120);
  const engine::Vector3 carried = crate->GetTransform().Position();
  EXPECT_GT(carried.x - landed.x, 1.0f) << "carried along +x, towards the door";
  EXPECT_NEAR(carried.z, -4, 0.3f) << "straight along the belt, off the path";
  EXPECT_GT(carried.y, 1.1f) << "still on the belt";
  Frames(600);
  const engine::Vector3 end = crate->GetTransform().Position();
  EXPECT_GT(end.x, 23.0f) << "off the belt's far end, beside pad A";
  EXPECT_LT(end.x, 26.0f) << "short of the door walls";
  EXPECT_LT(end.y, 0.5f) << "down on the ground";
}

}  // namespace

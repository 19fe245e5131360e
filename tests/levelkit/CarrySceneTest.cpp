// The third level and its samples as built by their builder: a load on the plate presses it and
// lifts the elevator, which comes down once the plate is free again; a crate on each pad parts
// the gap door, and taking one away closes it.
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
#include "multiplayer/NetTypes.h"
#include "tests/levelkit/LevelSceneFixture.h"
#include "tests/support/LevelHost.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Each test loads a built level, finds its parts by their path and then lets whole engine frames
// run, so plates, signals, joints and physics act together. The checks are made after enough
// frames for the slower parts to arrive.
class CarrySceneTest : public LevelSceneFixture {
 protected:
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
  // Taken after the scene has settled, so the later heights are measured from where the cage
  // really rests.
  const float bottom = lift.GetTransform().Position().y;

  engine::Object& weight = Weight({-2, 0.8f, 0}, 60);
  Frames(50);
  EXPECT_FLOAT_EQ(plate.value, 1) << "a figure's weight presses it";
  // The plate answers within the first 50 frames; the cage needs the rest of the time to travel
  // its 2 units.
  Frames(150);
  EXPECT_NEAR(lift.targetPos.y, 2, 1e-4f);
  EXPECT_NEAR(lift.GetTransform().Position().y, bottom + 2, 0.02f) << "the cage rose with its target";

  // The load vanishes instead of being lifted off, so the plate has to notice that a body it was
  // carrying no longer exists.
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
  // Both crates are dereferenced below, so a missing one ends the test here.
  ASSERT_TRUE(crate1 && crate2);
  Frames(50);
  EXPECT_NEAR(door.GetValue(), 0, 0.05f) << "shut";

  // Placed straight onto the first pad; the second pad lies at the same x, 3 units further along
  // z, and stays empty.
  crate1->GetTransform().SetPosition({23, 0.4f, -1.5f});
  Frames(100);
  EXPECT_TRUE(padA.isActive);
  EXPECT_FALSE(padB.isActive);
  EXPECT_NEAR(door.GetValue(), 0, 0.05f) << "one crate is not enough";

  crate2->GetTransform().SetPosition({23, 0.4f, 1.5f});
  // Longer than the wait for a pad, since the leaves also have to travel more than 2.5.
  Frames(250);
  EXPECT_TRUE(padB.isActive);
  EXPECT_GT(door.GetValue(), 2.5f) << "both pads: the leaves part";

  // Moved 5 units along x while the other crate stays on its pad, so losing one of the two is
  // enough to close the door.
  crate1->GetTransform().SetPosition({18, 0.4f, -1.5f});
  Frames(250);
  EXPECT_FALSE(padA.isActive);
  EXPECT_LT(door.GetValue(), 0.1f) << "closed again";
}

}  // namespace

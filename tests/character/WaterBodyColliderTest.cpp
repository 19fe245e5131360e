// Water trigger volumes: which sensors they tell (duplicates per volume, leaving one volume
// keeps the body), what deactivation and a missing body do, and the client's camera crossing.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/CameraController3.h"
#include "character/WaterBodyCollider.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "tests/character/WaterFixture.h"

using water_test::FlatWater;

namespace {

class WaterVolumes : public testing::Test {
 protected:
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  void TearDown() override { Multiplayer::NetGame::isClient = false; }

  /// A water body whose trigger volumes are boxes of `size` at the given local centres.
  FlatWater& Water(std::initializer_list<engine::Vector3> centres, engine::Vector3 size = {2, 2, 2}) {
    engine::Object& o = engine.CreateObject("Pond");
    for (const engine::Vector3& c : centres) {
      auto& box = o.AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize(size);
      box.SetCenter(c);
    }
    return o.AddComponent<FlatWater>();
  }
  /// A small floating probe carrying a sensor.
  WaterSensor& Probe(const engine::Vector3& p) {
    engine::Object& o = engine.CreateObject("Probe");
    o.GetTransform().SetPosition(p);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    o.AddComponent<engine::RigidBody>().SetUseGravity(false);
    return o.AddComponent<WaterSensor>();
  }
  void MoveTo(WaterSensor& s, const engine::Vector3& p) {
    s.GetObject().GetComponent<engine::RigidBody>()->SetVelocity(engine::Vector3::zero());
    s.GetTransform().SetPosition(p);
    engine.Step();
    engine.Step();
  }
  static long Count(const WaterSensor& s, const WaterBody* b) {
    return std::count_if(s.waterBodies.begin(), s.waterBodies.end(), [&](const auto& r) { return r.Get() == b; });
  }
};

TEST_F(WaterVolumes, ASensorInTwoVolumesOfOneBodyListsItTwiceAndStaysWetUntilItLeavesBoth) {
  // Two boxes overlapping on x in [0.5, 1.5].
  FlatWater& water = Water({{0, 0, 0}, {2, 0, 0}});
  WaterSensor& s = Probe({-5, 0, 0});
  engine.Step();
  EXPECT_TRUE(s.waterBodies.empty());
  MoveTo(s, {-0.5f, 0, 0});  // the first box only
  EXPECT_EQ(Count(s, &water), 1);
  MoveTo(s, {1, 0, 0});  // both
  EXPECT_EQ(Count(s, &water), 2);
  EXPECT_EQ(water.sensors.size(), 2u);
  MoveTo(s, {2.5f, 0, 0});  // left the first, still in the second
  EXPECT_EQ(Count(s, &water), 1);
  EXPECT_EQ(s.waterBody.Get(), &water);
  MoveTo(s, {6, 0, 0});
  EXPECT_TRUE(s.waterBodies.empty());
  EXPECT_EQ(s.waterBody.Get(), nullptr);
  EXPECT_TRUE(water.sensors.empty());
}

// A hull floating where a river runs into a lake samples the water it is still in once it leaves
// the other, whichever it entered first.
TEST_F(WaterVolumes, LeavingOneWaterWhileInAnotherDropsOnlyTheWaterLeft) {
  FlatWater& river = Water({});
  FlatWater& lake = Water({});
  struct Case {
    const char* name;
    FlatWater* left;
    FlatWater* stays;
  };
  for (const Case& c : {Case{"the first entered left", &river, &lake}, Case{"the last entered left", &lake, &river}}) {
    SCOPED_TRACE(c.name);
    WaterSensor& s = Probe({50, 0, 0});
    s.OnEnterBody(&river);
    s.OnEnterBody(&lake);
    ASSERT_EQ(s.waterBody.Get(), &river);
    s.OnLeaveBody(c.left);
    EXPECT_EQ(Count(s, c.left), 0);
    EXPECT_EQ(Count(s, c.stays), 1);
    EXPECT_EQ(s.waterBody.Get(), c.stays);
    s.OnLeaveBody(c.left);
    EXPECT_EQ(s.waterBody.Get(), c.stays) << "leaving a water it is no longer in changes nothing";
    s.OnLeaveBody(c.stays);
    EXPECT_EQ(s.waterBody.Get(), nullptr);
  }
}

TEST_F(WaterVolumes, DeactivatingTellsEverySensorItLeft) {
  FlatWater& water = Water({{0, 0, 0}, {0.5f, 0, 0}});
  WaterSensor& a = Probe({0, 0, 0});
  WaterSensor& b = Probe({0.2f, 0, 0});
  engine.Step();
  engine.Step();
  ASSERT_EQ(Count(a, &water), 2);
  ASSERT_EQ(Count(b, &water), 2);
  water.GetObject().SetActive(false);
  EXPECT_TRUE(a.waterBodies.empty());
  EXPECT_TRUE(b.waterBodies.empty());
  EXPECT_TRUE(water.sensors.empty());
}

TEST_F(WaterVolumes, AVolumeWithoutABodyLogsAndStillTellsTheSensor) {
  engine::Object& o = engine.CreateObject("Puddle");
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({2, 2, 2});
  o.AddComponent<WaterBodyCollider>();
  engine::LogCapture log;
  WaterSensor& s = Probe({0, 0, 0});
  engine.Step();
  engine.Step();
  EXPECT_TRUE(log.Contains("waterbody null"));
  ASSERT_EQ(s.waterBodies.size(), 1u);
  EXPECT_EQ(s.waterBody.Get(), nullptr);
}

TEST_F(WaterVolumes, AVolumeFindsTheBodyOnItsParents) {
  FlatWater& water = Water({});
  engine::Object& child = engine.CreateObject("Arm", &water.GetObject());
  auto& box = child.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({2, 2, 2});
  WaterBodyCollider& volume = child.AddComponent<WaterBodyCollider>();
  EXPECT_EQ(volume.waterBody.Get(), &water);
  WaterSensor& s = Probe({0, 0, 0});
  engine.Step();
  engine.Step();
  EXPECT_EQ(s.waterBody.Get(), &water);
}

// ---------------------------------------------------------------- the camera on a client

class CameraCrossing : public WaterVolumes {
 protected:
  engine::Object* rig = nullptr;
  WaterSensor* eye = nullptr;

  /// A client with the player's rig at `p` and a body of two side-by-side boxes: x in [-1, 1]
  /// and [1, 3] (2 m cubes centred on y = 0).
  FlatWater& Setup(const engine::Vector3& p) {
    Multiplayer::NetGame::isClient = true;
    rig = &engine.CreateObject("Rig");
    rig->GetTransform().SetPosition(p);
    rig->AddComponent<CameraController3>();
    FlatWater& water = Water({{0, 0, 0}, {2, 0, 0}});
    engine.Frame();  // the rig makes its sensor at its first frame
    eye = rig->GetComponent<WaterSensor>();
    return water;
  }
  void CameraTo(const engine::Vector3& p) {
    rig->GetTransform().SetPosition(p);
    engine.Frame();
  }
};

TEST_F(CameraCrossing, TheCameraEntersAndLeavesThroughTheSurface) {
  FlatWater& water = Setup({-0.5f, 3, 0});
  ASSERT_NE(eye, nullptr);
  CameraTo({-0.5f, 3, 0});  // still: nothing
  EXPECT_TRUE(eye->waterBodies.empty());
  CameraTo({-0.5f, 0.5f, 0});  // down through the first box's top
  EXPECT_EQ(Count(*eye, &water), 1);
  EXPECT_EQ(water.sensors.size(), 1u);
  CameraTo({-0.5f, 0.2f, 0});  // moving inside: no crossing (the second box, not holding it, keeps out of it)
  EXPECT_EQ(Count(*eye, &water), 1);
  CameraTo({-0.5f, 4, 0});  // out of every box's bounds
  EXPECT_TRUE(eye->waterBodies.empty());
  EXPECT_TRUE(water.sensors.empty());
  // Only the camera's own moves count: a camera that keeps still keeps its state even when the
  // water moves away from under it.
  CameraTo({-0.5f, 0.5f, 0});
  ASSERT_EQ(Count(*eye, &water), 1);
  water.GetTransform().SetPosition({0, 10, 0});
  CameraTo({-0.5f, 0.5f, 0});
  EXPECT_EQ(Count(*eye, &water), 1);
}

TEST_F(CameraCrossing, MovingFromOneVolumeIntoTheNextKeepsTheCameraInsideOnce) {
  // Out of the first box's bounds (that one's leave) and through the second box's side (that
  // one's enter) in one frame: each judges by its own reading, so the camera stays in, once.
  FlatWater& water = Setup({-0.5f, 3, 0});
  CameraTo({0.5f, 0.5f, 0});
  ASSERT_EQ(Count(*eye, &water), 1);
  CameraTo({2.5f, 0.5f, 0});
  EXPECT_EQ(Count(*eye, &water), 1);
  EXPECT_EQ(water.sensors.size(), 1u);
}

TEST_F(CameraCrossing, OnlyAClientFollowsTheCamera) {
  FlatWater& water = Setup({-0.5f, 3, 0});
  Multiplayer::NetGame::isClient = false;
  CameraTo({-0.5f, 0.5f, 0});
  EXPECT_EQ(Count(*eye, &water), 0);
}

}  // namespace

// The joints test level: every joint loads from its scene file, sets itself up on its body, and
// behaves in the engine (the wheel turns past one turn, the slider stops at its end, the gap door
// opens, the load hangs on its tether).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/GapJoint.h"
#include "levelkit/JamDoorAchievement.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/PullJoint.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Vector3;

namespace {

class JointsSceneTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    engine::RegisterPhysicsTypes();
    JamDoorAchievement::added = 0;
  }
  template <typename T>
  T& On(const char* name) {
    engine::Object* o = engine.FindObject(std::string("Joints/") + name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

}  // namespace

TEST_F(JointsSceneTest, EveryJointOfTheLevelSetsUpAndMoves) {
  engine::LogCapture cap;
  ASSERT_TRUE(engine::SceneFile::LoadScene("test/Joints"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
  for (const engine::LogEntry& e : cap.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;

  auto& wheel = On<AngularJoint>("Wheel");
  auto& slider = On<LinearJoint>("Slider");
  auto& door = On<GapJoint>("GapDoor");
  auto& load = On<PullJoint>("Load");
  for (JointImplementation* j : std::initializer_list<JointImplementation*>{&wheel, &slider, &load}) {
    EXPECT_TRUE(j->jointCreated()) << j->GetObject().Name();
    EXPECT_TRUE(j->anchorRigid) << j->GetObject().Name();
  }
  EXPECT_TRUE(wheel.useLimitJoint);
  EXPECT_FLOAT_EQ(slider.centerValue, 1);
  EXPECT_FLOAT_EQ(load.centerValue, 2.5f);

  door.EnsureInitialized();  // what its driver does first
  EXPECT_EQ(JamDoorAchievement::added, 1);
  EXPECT_NE(door.GetObject().Find("JamDoorAchievement"), nullptr);

  slider.SetTarget(5);  // beyond the end: the limit holds it at 3
  door.SetTarget(1.7f);
  const float loadStart = load.body->GetTransform().Position().y;
  load.SetValue(-1);  // wind the tether in by 1
  float wheelMax = 0;
  for (int i = 0; i < 1500; ++i) {
    // The drive aims at a rotation, which knows no whole turns: a multi-turn wheel is wound by
    // moving its target a little each step, as its servo does.
    wheel.SetTarget(std::min(800.0f, wheel.GetTarget() + 1.0f));
    engine.Step();
    wheelMax = std::max(wheelMax, wheel.GetValue());
  }
  EXPECT_GT(wheelMax, 700) << "the wheel turned almost two whole turns";
  EXPECT_LE(wheelMax, 720 + 2) << "and its upper guard held it at the end, 80 short of the target";
  EXPECT_NEAR(slider.GetValue(), 3, 0.05f);
  EXPECT_GT(door.GetValue(), 1.5f);
  EXPECT_LT(door.GetValue(), 1.75f);
  EXPECT_NEAR(load.body->GetTransform().Position().y, loadStart + 1, 0.05f);
}

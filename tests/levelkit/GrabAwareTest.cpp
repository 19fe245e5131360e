// Level objects that follow the figures' hold and weight, driven through the figures' own grab
// and ground managers: the grab sensor and the mass that changes while held (once per holding
// period, over several hands), the weld that lets go while held, and the joint that turns while
// stood on.
#include <gtest/gtest.h>

#include <vector>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "engine/physics/Joint.h"
#include "levelkit/figures/FigureHelpers.h"
#include "levelkit/figures/GrabAware.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

class GrabAwareTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    RegisterLevelKitFigureTypes();
  }
  void TearDown() override {
    GrabManager::grabStartPositions.clear();
    GroundManager::ResetOnSceneUnload();
    Floppet::all.clear();
    JointFixture::TearDown();
  }
  struct Figure {
    GrabManager* grab;
    GroundManager* ground;
  };
  /// A figure with its managers (no ragdoll: the hands report to the managers directly).
  Figure MakeFigure(const char* name) {
    engine::Object& root = engine.CreateObject(name);
    auto& f = root.AddComponent<Floppet>();
    auto& g = root.AddComponent<GrabManager>();
    auto& s = root.AddComponent<GroundManager>();
    f.grabManager = &g;
    f.groundManager = &s;
    g.floppet = &f;
    return {&g, &s};
  }
  /// A child of `parent` with its own collider: what a hand actually touches.
  engine::Object& Handle(engine::Object& parent) {
    engine::Object& h = engine.CreateObject("handle", &parent);
    h.AddComponent<engine::BoxCollider>();
    return h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  std::vector<engine::FixedJoint*> Welds(engine::Object& o) {
    std::vector<engine::FixedJoint*> out;
    o.GetComponents(out);
    return out;
  }
};

}  // namespace

// Two figures, three hands, on a child of the held object: the object hears the first hand and
// the last one only.
TEST_F(GrabAwareTest, GrabSensorAndMassFollowTheHoldingPeriod) {
  Figure a = MakeFigure("a"), b = MakeFigure("b");
  engine::Object& crate = engine.CreateObject("crate");
  auto& sensor = crate.AddComponent<GrabSensor>();
  engine::Object& sack = Body({0, 0, 0}, false, false, "sack");
  sack.SetActive(false);
  sack.GetComponent<engine::RigidBody>()->SetMass(2);
  auto& heavy = sack.AddComponent<MassChangeOnGrab>();
  heavy.massMultiplyOnGrab = 3;
  sack.SetActive(true);
  engine::Object* handles[] = {&Handle(crate), &Handle(sack)};
  engine::RigidBody& body = *sack.GetComponent<engine::RigidBody>();
  EXPECT_FLOAT_EQ(heavy.mass, 2) << "recorded at activation";

  struct Step {
    const char* what;
    GrabManager* who;
    bool grab;
    float output, mass;
  };
  for (const Step& s : {Step{"a's first hand", a.grab, true, 1, 6}, Step{"a's second hand", a.grab, true, 1, 6},
                        Step{"b's hand", b.grab, true, 1, 6}, Step{"a lets go of one", a.grab, false, 1, 6},
                        Step{"b lets go", b.grab, false, 1, 6}, Step{"a's last hand", a.grab, false, 0, 2},
                        Step{"a takes it again", a.grab, true, 1, 6}, Step{"and lets go", a.grab, false, 0, 2}}) {
    SCOPED_TRACE(s.what);
    for (engine::Object* h : handles) {
      if (s.grab) s.who->ObjectGrabbed(*h);
      else s.who->ObjectReleased(*h);
    }
    EXPECT_EQ(sensor.output.value, s.output);
    EXPECT_FLOAT_EQ(body.Mass(), s.mass) << "never multiplied twice";
  }
}

// The weld holds the object on its parent against gravity, lets go while held (it falls), and
// holds it again where it was let go; a second release does not stack a second weld.
TEST_F(GrabAwareTest, FixOnReleaseWeldsExceptWhileHeld) {
  Figure a = MakeFigure("a");
  engine::Object& base = Body({0, 0, 0}, true, false, "base");
  engine::Object& box = Body({0, 2, 0}, false, true, "box");
  auto& fix = box.AddComponent<FixOnRelease>();
  fix.lockParent.Reset(base.GetComponent<engine::RigidBody>());
  Frames(25);
  ASSERT_EQ(Welds(box).size(), 1u);
  EXPECT_EQ(fix.joint.Get(), Welds(box)[0]);
  EXPECT_EQ(Welds(box)[0]->ConnectedBody(), base.GetComponent<engine::RigidBody>());
  EXPECT_NEAR(box.GetTransform().Position().y, 2, 0.01f) << "welded";

  a.grab->ObjectGrabbed(box);
  Frames(15);
  EXPECT_TRUE(Welds(box).empty());
  const float fallen = box.GetTransform().Position().y;
  EXPECT_LT(fallen, 1.8f) << "falls while held";

  a.grab->ObjectReleased(box);
  fix.OnRelease();  // a second release of the same period
  Frames(1);
  EXPECT_EQ(Welds(box).size(), 1u);
  Frames(25);
  EXPECT_NEAR(box.GetTransform().Position().y, fallen, 0.05f) << "held where it was let go";
}

TEST_F(GrabAwareTest, RotateWhenSteppedFollowsWhoStandsOnIt) {
  Figure a = MakeFigure("a"), b = MakeFigure("b");
  engine::Object& plate = Body({0, 0, 0}, false, false, "plate");
  plate.SetActive(false);
  auto& joint = plate.AddComponent<engine::ConfigurableJoint>();
  auto& turn = plate.AddComponent<RotateWhenStepped>();
  turn.rotationNotStepped = {0, 0, 10};
  turn.rotationStepped = {0, 0, -30};
  plate.SetActive(true);
  engine::Object& tile = Handle(plate);
  engine::Object& elsewhere = Body({5, 0, 0}, true, false, "elsewhere");

  struct Case {
    const char* what;
    engine::Object* aOn;
    engine::Object* bOn;
    Vector3 euler;
  };
  for (const Case& c : {Case{"nobody", nullptr, nullptr, {0, 0, 10}}, Case{"a on a tile of it", &tile, nullptr, {0, 0, -30}},
                        Case{"b on the plate itself", nullptr, &plate, {0, 0, -30}},
                        Case{"a elsewhere", &elsewhere, nullptr, {0, 0, 10}}}) {
    SCOPED_TRACE(c.what);
    a.ground->PostFixedUpdate();
    a.ground->PostFixedUpdate();
    b.ground->PostFixedUpdate();
    b.ground->PostFixedUpdate();
    if (c.aOn) a.ground->ObjectEnter(*c.aOn);
    if (c.bOn) b.ground->ObjectEnter(*c.bOn);
    turn.FrameTick();
    ExpectNear(joint.TargetRotation(), Quaternion::Euler(c.euler));
  }
}

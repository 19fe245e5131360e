// The wind column and the figures: a strong push pulls a held body out of every hand (which then
// waits before grabbing again), a weak one does not; a figure's own body is driven by its share
// of the figure's mass.
#include <gtest/gtest.h>

#include "character/CollisionSensor.h"
#include "character/FloppetControls.h"
#include "character/GrabManager.h"
#include "character/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "levelkit/LevelKitTypes.h"
#include "power/PowerTypes.h"
#include "power/Wind2.h"
#include "tests/character/FigureFixture.h"

namespace {

using engine::Vector3;
using FloppetAPI::Wind2;

// Runs wind against whole figures: the base fixture supplies the figure, the hold and the
// stepping, and SetUp adds the level kit and power types after the base has set itself up.
class WindFigure : public figure_test::FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
  }
  // Builds a column whose push is set by maxAcceleration alone. Still air against a wind of 100
  // gives a drag of 100 x 100 = 10000 per unit of mass, far above either limit used here, so the
  // force is cut to mass x maxAcceleration. With a core radius and a distance of 5, a body 1 m
  // downwind gets the wind unfaded.
  Wind2& Column(const Vector3& at, float maxAcceleration) {
    engine::Object& o = engine.CreateObject("Column");
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.1f, 0.1f, 0.1f});
    Wind2& w = o.AddComponent<Wind2>();
    w.SetWind({100, 0, 0});
    w.SetCoreRadius(5);
    w.SetDist(5);
    w.SetMaxAcceleration(maxAcceleration);
    w.input.value = 1;
    return w;
  }
};

// The two limits lie on either side of the release threshold: 20 must break the hold and 8 must
// leave it.
TEST_F(WindFigure, AStrongPushPullsTheBodyOutOfTheHandsAndAWeakOneDoesNot) {
  struct Case {
    float maxAcceleration;
    bool released;
  } cases[] = {{20, true}, {8, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.maxAcceleration);
    Floppet& f = Make();
    f.GetTransform().SetPosition({0, 3, 0});
    CollisionSensor& hand = *f.ragdoll->partLeftHand.sensor;
    engine::Object& box = engine.CreateObject("Box");
    box.GetTransform().SetPosition(hand.GetTransform().Position());
    box.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    engine::RigidBody& body = box.AddComponent<engine::RigidBody>();
    Hold(hand, *box.GetComponent<engine::Collider>());
    Step();
    ASSERT_TRUE(GrabManager::IsGrabbedAny(&box));
    // Standing 1 m upwind of the centre of mass puts the body exactly on the axis, so no centring
    // force adds to the push.
    Wind2& w = Column(body.WorldCenterOfMass() - Vector3(1, 0, 0), c.maxAcceleration);
    // Push is called directly, so the result does not depend on when the trigger reports the box.
    w.Push(*box.GetComponent<engine::Collider>());
    EXPECT_EQ(GrabManager::IsGrabbedAny(&box), !c.released);
    if (c.released) {
      EXPECT_NEAR(hand.blockGrab, 0.2f, 1e-6f) << "it waits before grabbing again";
    }
    // Figure, box and column all go before the next case, which would otherwise start with a
    // second hand and a second wind at the same spot.
    engine.DestroyImmediate(f.GetObject());
    engine.DestroyImmediate(box);
    engine.DestroyImmediate(w.GetObject());
  }
}

// The root's ball counts as the figure's mass divided by its number of bodies, while a part's body
// counts as its own mass. The check for an empty body list keeps that division from dividing by
// zero.
TEST_F(WindFigure, AFiguresOwnBodyIsDrivenByItsShareOfTheFiguresMass) {
  Floppet& f = Make();
  f.GetTransform().SetPosition({0, 3, 0});
  engine::RigidBody* own = f.GetObject().GetComponent<engine::RigidBody>();
  ASSERT_NE(own, nullptr) << "the figure's root carries its ball";
  ASSERT_FALSE(f.rigidbodies.empty());
  EXPECT_NEAR(FloppetAPI::WindMass(*own), f.mass / f.rigidbodies.size(), 1e-5f);
  engine::RigidBody* part = f.ragdoll->partLeftHand.sensor->GetObject().GetComponent<engine::RigidBody>();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(FloppetAPI::WindMass(*part), part->Mass()) << "a part's own object carries no figure";
}

}  // namespace

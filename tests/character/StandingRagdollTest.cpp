// The standing prop of a display ragdoll: full strength while nobody holds on, weakening while
// the player walks holding something, off for good once weakened and released, never below
// zero, the hand lift near the player, and the prop keeping a real figure's head up.
#include <gtest/gtest.h>

#include "character/FloppetControls.h"
#include "character/GrabManager.h"
#include "character/StandingRagdoll.h"
#include "engine/scene/Transform.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/ExpectNear.h"

namespace figure_test {
namespace {

using engine::Vector3;
using floppet_test::ExpectNear;

TEST(StandingProp, WeakensOnlyWhileThePlayerWalksHoldingOn) {
  struct Case {
    const char* what;
    float stepSeconds;
    bool holds;
    float walkSpeed;
    float seconds;
    float expected;
  };
  const Case cases[] = {
      {"walking holding on for 1 s at 50 steps/s", 0.02f, true, 1.0f, 1.0f, 700.0f},
      {"walking holding on for 1 s at 100 steps/s", 0.01f, true, 0.5f, 1.0f, 700.0f},
      {"holding on, standing still", 0.02f, true, 0.0f, 1.0f, 1000.0f},
      {"walking without holding", 0.02f, false, 1.0f, 1.0f, 1000.0f},
      {"walking holding on for 5 s stops at 0", 0.02f, true, 1.0f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    StandingRagdoll prop;
    const int steps = static_cast<int>(c.seconds / c.stepSeconds + 0.5f);
    StandingRagdoll::Forces f;
    for (int i = 0; i < steps; ++i) f = prop.Advance(c.stepSeconds, c.holds, c.walkSpeed, 10.0f);
    EXPECT_NEAR(prop.standForce, c.expected, 0.05f) << c.what;
    EXPECT_GE(prop.standForce, 0.0f) << c.what;
    EXPECT_EQ(f.apply, c.expected > 0.0f) << c.what;
    if (f.apply) {
      SCOPED_TRACE(c.what);
      ExpectNear(f.head, Vector3(0, prop.standForce, 0), 1e-3f);
      ExpectNear(f.foot, Vector3(0, -prop.standForce / 2, 0), 1e-3f);
    }
  }
}

TEST(StandingProp, ASpentPropNeverPullsTheHeadDown) {
  StandingRagdoll prop;
  for (int i = 0; i < 200; ++i) {  // 4 s: past the 3 1/3 s that would take it below zero
    const StandingRagdoll::Forces f = prop.Advance(0.02f, true, 1.0f, 10.0f);
    if (f.apply) {
      EXPECT_GT(f.head.y, 0.0f) << "step " << i;
    }
  }
  EXPECT_EQ(prop.standForce, 0.0f);
}

TEST(StandingProp, ReleasingAWeakenedPropSwitchesItOffForGood) {
  StandingRagdoll prop;
  prop.Advance(0.02f, true, 1.0f, 10.0f);
  ASSERT_LT(prop.standForce, 1000.0f);
  EXPECT_FALSE(prop.Advance(0.02f, false, 0.0f, 10.0f).apply);
  EXPECT_EQ(prop.standForce, 0.0f);
  for (bool holds : {true, false}) EXPECT_FALSE(prop.Advance(0.02f, holds, 1.0f, 10.0f).apply);
  EXPECT_EQ(prop.standForce, 0.0f);

  StandingRagdoll full;
  EXPECT_TRUE(full.Advance(0.02f, false, 0.0f, 10.0f).apply) << "a prop at full strength survives a release";
  EXPECT_EQ(full.standForce, 1000.0f);
}

TEST(StandingProp, LiftsTheHandOnlyWithinThreeUnits) {
  struct Case {
    float distance;
    bool lift;
  };
  for (const Case c : {Case{2.9f, true}, Case{3.0f, false}, Case{0.0f, true}, Case{8.0f, false}}) {
    StandingRagdoll prop;
    const StandingRagdoll::Forces f = prop.Advance(0.02f, false, 0.0f, c.distance);
    EXPECT_EQ(f.handLift, c.lift) << c.distance;
    if (c.lift) ExpectNear(f.hand, Vector3(-10.0f, 50.0f, 0.0f), 1e-3f);
  }
}

class StandingRagdollFigure : public FigureTest {};

TEST_F(StandingRagdollFigure, ThePropHoldsAFigureUpAndReadsThePlayersGrab) {
  Floor();
  Floppet& display = Make();
  display.GetTransform().SetPosition({4, 1.2f, 0});
  // The loose figure, made last, is the player's.
  Floppet& loose = Make();
  loose.GetTransform().SetPosition({-4, 1.2f, 0});
  Ragdoll* ragdoll = display.GetObject().GetComponentInChildren<Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  // A display figure is not steered: switch both figures off so only the prop holds one up.
  loose.SetEnabled(false);
  display.SetEnabled(false);
  StandingRagdoll& prop = ragdoll->GetObject().AddComponent<StandingRagdoll>();
  ASSERT_EQ(prop.ragdoll.Get(), ragdoll);
  Steps(100);
  const float loneHead = loose.GetObject().GetComponentInChildren<Ragdoll>()->partHead.transform->GetTransform().Position().y;
  const float proppedHead = ragdoll->partHead.transform->GetTransform().Position().y;
  EXPECT_GT(proppedHead, loneHead + 0.3f) << "the prop keeps the head up";
  EXPECT_EQ(prop.standForce, 1000.0f);

  // The player's figure (the last one activated) holds on and walks for a second.
  Floppet& player = *Floppet::instance;
  ASSERT_EQ(&player, &loose);
  player.controls = &player.GetObject().AddComponent<FloppetControls>();
  ASSERT_TRUE(player.grabManager);
  player.grabManager->grabbedObjects.push_back({engine::Ref<engine::Object>(&display.GetObject()), 1});
  for (int i = 0; i < 50; ++i) {
    player.controls->walkSpeed = 1.0f;
    Step();
  }
  EXPECT_NEAR(prop.standForce, 700.0f, 1.0f);
  player.grabManager->grabbedObjects.clear();
  Step();
  EXPECT_EQ(prop.standForce, 0.0f);
}

}  // namespace
}  // namespace figure_test

// What each kind of tutorial block counts as helpful and as success, one row per condition:
// each row sets the world up, then reads the two answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/GroundManager.h"
#include "destruction/ShatterBase.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/BendTutorial.h"
#include "levels/FeetPushTutorial.h"
#include "levels/GrabTutorial.h"
#include "levels/LookTutorial.h"
#include "levels/RockTutorial.h"
#include "levels/TutorialBlock.h"
#include "levels/WallBreakTutorial.h"
#include "mechanisms/Bendable.h"

using namespace FloppetAPI;

namespace {

// Asks each kind of block its two questions directly, with no frames or physics steps run: whether
// what the player does makes sense, and whether the goal is reached. The blocks are not handed a
// figure, so they find the figures and what those stand on by themselves. Poses, velocities, grab
// inputs and ground contacts are written straight into the components before each question. Blocks
// that measure from a start pose or gather targets are built on an inactive object and switched on
// once their references are set.
class TutorialKinds : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override { engine::Log::SetEcho(true); }
  Floppet& Figure() {
    engine::Object& o = engine.CreateObject("Figure");
    Floppet& f = o.AddComponent<Floppet>();
    // The figure's references are wired by hand, since the blocks read its grab inputs and its
    // ground through them.
    f.controls.Reset(&o.AddComponent<FloppetControls>());
    f.groundManager.Reset(&o.AddComponent<GroundManager>());
    return f;
  }
  static void StandOn(Floppet& f, engine::Object& ground) {
    // Reports the contact directly, so the figure counts as standing there wherever it is placed.
    f.groundManager->ObjectEnter(ground);
  }
  engine::RigidBody& Body(const char* name) {
    engine::Object& o = engine.CreateObject(name);
    return o.AddComponent<engine::RigidBody>();
  }
  engine::Engine engine;
};

TEST_F(TutorialKinds, GrabAndLookFollowGrabInputsAndTheirSignal) {
  for (bool look : {false, true}) {
    SCOPED_TRACE(look);
    engine::Object& o = engine.CreateObject("Block");
    // The cast gives both branches the common type TutorialBlock*; without it the conditional
    // would mix two unrelated pointer types and not compile.
    TutorialBlock* block = look ? static_cast<TutorialBlock*>(&o.AddComponent<LookTutorial>()) : &o.AddComponent<GrabTutorial>();
    // Each kind has its own successSignal, so the block is cast back to its kind. Binding a
    // reference makes the values set below reach the block itself.
    NodeInput& signal = look ? static_cast<LookTutorial*>(block)->successSignal : static_cast<GrabTutorial*>(block)->successSignal;
    Floppet& f = Figure();
    EXPECT_FALSE(block->IsPlayerActivityMakingSense());
    f.controls->rightGrab = true;
    EXPECT_TRUE(block->IsPlayerActivityMakingSense());
    f.controls->rightGrab = false;
    f.controls->leftGrab = true;
    EXPECT_TRUE(block->IsPlayerActivityMakingSense());
    f.controls->leftGrab = false;
    // The threshold is 0.5 in either direction and includes 0.5 itself, so 0.49 and -0.49 both
    // fail.
    const std::pair<float, bool> signals[] = {{0, false}, {0.49f, false}, {0.5f, true}, {-0.5f, true}, {-0.49f, false}};
    for (const auto& [v, ok] : signals) {
      signal.value = v;
      // False means no player is inside; the signal alone is enough for these two kinds.
      EXPECT_EQ(block->CheckInstantSuccess(false), ok) << v;
    }
    // The figure is removed so that the second round does not find it beside its own.
    engine.DestroyImmediate(f.GetObject());
  }
}

TEST_F(TutorialKinds, RockNeedsTenDegreesAboutZ) {
  engine::RigidBody& body = Body("Rocker");
  engine::Object& o = engine.CreateObject("Rock");
  o.SetActive(false);
  RockTutorial& rock = o.AddComponent<RockTutorial>();
  rock.body.Reset(&body);
  // The body must have this rotation before the block is switched on, because angles are measured
  // from the pose it has then.
  body.GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 350));
  o.SetActive(true);  // takes the start pose
  // Measured from 350 degrees: 355 is 5 away, 340.5 is 9.5 and 339 is 11. Across the wrap at 360,
  // 1 is 11 away and counts, while 359.5 is 9.5 away and does not; a plain subtraction would make
  // 1 look 349 degrees off.
  const std::pair<float, bool> angles[] = {{355, false}, {340.5f, false}, {339, true}, {1, true}, {359.5f, false}};
  for (const auto& [z, ok] : angles) {
    body.GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, z));
    EXPECT_EQ(rock.CheckInstantSuccess(true), ok) << z;
  }
  // Rocking helps only while somebody stands on it and it turns faster than 0.1 rad/s.
  Floppet& f = Figure();
  // Fast enough at 0.5 rad/s, but with nobody on the body it still does not help; the contact
  // added next is what changes the answer.
  body.SetAngularVelocity({0, 0, 0.5f});
  EXPECT_FALSE(rock.IsPlayerActivityMakingSense());
  StandOn(f, body.GetObject());
  EXPECT_TRUE(rock.IsPlayerActivityMakingSense());
  body.SetAngularVelocity({0, 0, 0.09f});
  EXPECT_FALSE(rock.IsPlayerActivityMakingSense());
}

TEST_F(TutorialKinds, FeetPushNeedsOneMetreWithSomebodyOnIt) {
  engine::RigidBody& platform = Body("Platform");
  platform.GetTransform().SetPosition({0, 0, 0});
  engine::Object& o = engine.CreateObject("Push");
  o.SetActive(false);
  FeetPushTutorial& push = o.AddComponent<FeetPushTutorial>();
  push.platform.Reset(&platform);
  o.SetActive(true);
  Floppet& f = Figure();
  // 1.5 m from the start at the origin is far enough, yet it counts only once a figure stands on
  // the platform. At 0.9 m the figure is still there and the distance is what fails.
  platform.GetTransform().SetPosition({1.5f, 0, 0});
  EXPECT_FALSE(push.CheckInstantSuccess(true));  // nobody on it
  StandOn(f, platform.GetObject());
  EXPECT_TRUE(push.CheckInstantSuccess(true));
  platform.GetTransform().SetPosition({0.9f, 0, 0});
  EXPECT_FALSE(push.CheckInstantSuccess(true));
  // Helpful: a figure holding something stands on it while it moves faster than 0.5 m/s.
  platform.SetVelocity({0.6f, 0, 0});
  // The figure already stands on a platform moving at 0.6 m/s, so the missing grab is the one
  // condition not met.
  EXPECT_FALSE(push.IsPlayerActivityMakingSense());
  f.hasGrabbed = true;
  EXPECT_TRUE(push.IsPlayerActivityMakingSense());
  platform.SetVelocity({0.4f, 0, 0});
  EXPECT_FALSE(push.IsPlayerActivityMakingSense());
}

TEST_F(TutorialKinds, BendAndWallBreakWatchTheirTargets) {
  engine::Object& parent = engine.CreateObject("Bendables");
  engine::Object& rope = engine.CreateObject("Rope", &parent);
  Bendable& bendable = rope.AddComponent<Bendable>();
  engine::Object& o = engine.CreateObject("Bend");
  o.SetActive(false);
  BendTutorial& bend = o.AddComponent<BendTutorial>();
  bend.bendableParent.Reset(&parent);
  o.SetActive(true);
  // The parent's bendables are gathered when the block is switched on, so the parent has to be set
  // and filled before that.
  ASSERT_EQ(bend.bendables.size(), 1u);
  EXPECT_FALSE(bend.IsPlayerActivityMakingSense());
  EXPECT_FALSE(bend.CheckInstantSuccess(true));
  bendable.isBent = true;
  EXPECT_FALSE(bend.CheckInstantSuccess(false));  // only with a player inside
  EXPECT_TRUE(bend.CheckInstantSuccess(true));

  WallBreakTutorial& wallBreak = engine.CreateObject("Wall").AddComponent<WallBreakTutorial>();
  // No target is assigned here, and the block then answers no to both questions, even with a
  // player inside.
  EXPECT_FALSE(wallBreak.CheckInstantSuccess(true));
  EXPECT_FALSE(wallBreak.IsPlayerActivityMakingSense());
}

}  // namespace

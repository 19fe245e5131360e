// The level model: checkpoint numbering, the reset walk, completion, the delivery checkpoint and
// level objects placed outside a level.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/Dependencies.h"
#include "core/IReset.h"
#include "core/level/IPostReset.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/level/Level.h"
#include "game/level/LevelObjects.h"
#include "tests/game/level/FakeGame.h"

namespace {

// Both passes write to one shared list, so the order of entries shows how the two walks relate
// across objects, for example "A.reset(2)" before "A.post(2)". The log pointer has to be set
// before a reset, because both methods use it without a null check.
struct Recorder : engine::Component, IReset, IPostReset {
  void ResetState(int checkpoint) override { log->push_back(GetObject().Name() + ".reset(" + std::to_string(checkpoint) + ")"); }
  void PostResetState(int checkpoint) override { log->push_back(GetObject().Name() + ".post(" + std::to_string(checkpoint) + ")"); }
  std::vector<std::string>* log = nullptr;
};

// Members are destroyed in reverse order, so the renderer goes before the engine. That is why
// TearDown takes the renderer out of the engine first: the engine must not keep a pointer to a
// system that is gone.
class LevelModel : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine.AddSystem(renderer.get());
    // The fake game has to be registered before a level is activated, since activation is when the
    // level reports itself through LevelLoaded.
    game = &engine.CreateObject("Game").AddComponent<FakeGame>();
    game->Initialize();
  }
  void TearDown() override { engine.RemoveSystem(renderer.get()); }
  /// An inactive level with checkpoints of the given numbers; activate it to collect them.
  engine::Object& LevelWith(std::vector<int> numbers) {
    engine::Object& root = engine.CreateObject("Level");
    // Switched off before Level is added, so the checkpoints below can be created and numbered
    // before activation collects them.
    root.SetActive(false);
    // Points at the level built last; a further call replaces it.
    level = &root.AddComponent<Level>();
    for (int n : numbers) {
      engine::Object& c = engine.CreateObject("Checkpoint", &root);
      c.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
      c.AddComponent<Checkpoint>().number = n;
    }
    return root;
  }
  engine::Engine engine;
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
  FakeGame* game = nullptr;
  Level* level = nullptr;
};

// The number of checkpoints sets how many entries there are, and each number fills the entry at
// its own index. The lowest entry left empty is the one named in the error. With {0, 1, 1} there
// are entries 0 to 2, 1 is filled twice and 2 stays empty, hence "Checkpoint 2 missing".
TEST_F(LevelModel, CheckpointNumbersMustRunFromZeroWithoutGaps) {
  struct Case {
    std::vector<int> numbers;
    const char* error;  // null: no error
  };
  const Case cases[] = {
      {{0, 1, 2}, nullptr},
      {{2, 0, 1}, nullptr},
      {{0, 1, 1}, "Checkpoint 2 missing"},
      {{1, 1}, "Checkpoint 0 missing"},
      {{0, 5}, "Checkpoint 1 missing"},   // a number past the end fills no entry
      {{-1, 0}, "Checkpoint 1 missing"},  // nor does a negative one
  };
  for (const Case& c : cases) {
    engine::Object& root = LevelWith(c.numbers);
    if (c.error) {
      try {
        // The exception comes straight out of the activation, so the next line is reached only if
        // nothing was thrown.
        root.SetActive(true);
        ADD_FAILURE() << "no error for " << c.error;
      } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_EQ(game->loaded, level) << "the game recorded the level before the error";
    } else {
      EXPECT_NO_THROW(root.SetActive(true));
      // An assertion that stops the test, so the loop below does not walk a list of the wrong
      // length. For {2, 0, 1} it shows that the lookup goes by number and not by order of
      // creation.
      ASSERT_EQ(level->CheckpointCount(), static_cast<int>(c.numbers.size()));
      for (int i = 0; i < level->CheckpointCount(); ++i)
        EXPECT_EQ(level->GetCheckpoint(i)->GetComponent<Checkpoint>()->number, i);
      EXPECT_EQ(level->GetCheckpoint(level->CheckpointCount()), nullptr) << "one past the last";
      EXPECT_EQ(level->GetCheckpoint(-1), nullptr);
    }
    engine.DestroyImmediate(root);
  }
}

// Number 2 would continue the run 0, 1, so a count of 3 would mean the hidden one was collected.
// It is inactive in its own right and stays so when the root is switched on.
TEST_F(LevelModel, AnInactiveCheckpointIsNotCounted) {
  engine::Object& root = LevelWith({0, 1});
  engine::Object& hidden = engine.CreateObject("Hidden", &root);
  hidden.SetActive(false);
  hidden.AddComponent<Checkpoint>().number = 2;
  root.SetActive(true);
  EXPECT_EQ(level->CheckpointCount(), 2);
}

// A comes before its child B, and B before A's sibling C. No post entry appears until every reset
// entry is written. The level only has checkpoint 0, yet 2 reaches the objects unchanged.
TEST_F(LevelModel, ResetWalksEverythingUnderTheLevelDepthFirstThenThePostPass) {
  std::vector<std::string> log;
  engine::Object& root = LevelWith({0});
  engine::Object& a = engine.CreateObject("A", &root);
  engine::Object& b = engine.CreateObject("B", &a);
  engine::Object& c = engine.CreateObject("C", &root);
  c.SetActive(false);  // inactive objects are reset too
  for (engine::Object* o : {&a, &b, &c}) o->AddComponent<Recorder>().log = &log;
  root.SetActive(true);
  level->Reset(2);
  const std::vector<std::string> expected = {"A.reset(2)", "B.reset(2)", "C.reset(2)", "A.post(2)", "B.post(2)", "C.post(2)"};
  EXPECT_EQ(log, expected);
}

TEST_F(LevelModel, TriggersActOnlyWhileTheLevelIsActiveAndCompletionDisablesThem) {
  engine::Object& root = LevelWith({0, 1});
  root.SetActive(true);
  engine::Object& player = engine.CreateObject("Player");
  player.SetTag("Player");
  auto& collider = player.AddComponent<engine::SphereCollider>();
  auto* cp = level->GetCheckpoint(1)->GetComponent<Checkpoint>();
  // The zone callbacks are called directly, so no physics step is needed and the rules of the
  // trigger alone decide the result.
  cp->OnZoneEnter(collider);
  EXPECT_TRUE(game->checkpoints.empty()) << "the level has not begun";
  level->BeginLevel();
  cp->OnZoneEnter(collider);
  EXPECT_EQ(game->checkpoints, std::vector<int>{1});
  // Made after the level has begun, so the missing tag is the only thing that can hold this
  // collider back.
  engine::Object& untagged = engine.CreateObject("Crate");
  cp->OnZoneEnter(untagged.AddComponent<engine::SphereCollider>());
  EXPECT_EQ(game->checkpoints, std::vector<int>{1}) << "only the players' colliders count";
  level->CompleteLevel();
  cp->OnZoneEnter(collider);
  EXPECT_EQ(game->checkpoints, std::vector<int>{1});
  EXPECT_FALSE(level->GetCheckpoint(1)->GetComponent<engine::BoxCollider>()->Enabled());
}

// Three bodies are listed but two are enough. The cargo has no Player tag: a delivery counts the
// listed bodies and not the players.
TEST_F(LevelModel, DeliveryPassesOnTheSecondDistinctRequiredBody) {
  engine::Object& root = LevelWith({});  // the delivery is the level's checkpoint 0
  engine::Object& zone = engine.CreateObject("Delivery", &root);
  std::vector<engine::Collider*> cargo;
  std::vector<engine::Ref<engine::RigidBody>> bodies;
  for (int i = 0; i < 3; ++i) {
    engine::Object& o = engine.CreateObject("Cargo" + std::to_string(i));
    cargo.push_back(&o.AddComponent<engine::BoxCollider>());
    bodies.emplace_back(&o.AddComponent<engine::RigidBody>());
  }
  auto& delivery = zone.AddComponent<DeliverCheckpoint>();
  // The level has no other checkpoint, so this must be 0 for the numbering to have no gap. It is
  // set before the root is activated, when numbers are collected.
  delivery.number = 0;
  delivery.requiredBodies = bodies;
  delivery.requiredCount = 2;
  root.SetActive(true);
  level->BeginLevel();
  delivery.OnZoneEnter(*cargo[0]);
  delivery.OnZoneEnter(*cargo[0]);
  EXPECT_TRUE(game->checkpoints.empty()) << "one body entering twice counts once";
  // The second different body brings the count from 1 to the required 2, and checkpoint 0 is
  // reported once.
  delivery.OnZoneEnter(*cargo[1]);
  EXPECT_EQ(game->checkpoints, std::vector<int>{0});
}

TEST_F(LevelModel, ALevelObjectOutsideALevelSaysSoAndNeverActs) {
  // The capture has to exist before the component is added, because the error is logged during
  // AddComponent.
  engine::LogCapture log;
  engine::Object& stray = engine.CreateObject("Stray");
  auto& trigger = stray.AddComponent<LevelPassTrigger>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LevelObject must be placed in a level"));
  EXPECT_FALSE(trigger.Active());
  engine::Object& player = engine.CreateObject("Player");
  // Tagged as a player, so it is the missing level and not the tag that keeps the pass from being
  // counted.
  player.SetTag("Player");
  trigger.OnZoneEnter(player.AddComponent<engine::SphereCollider>());
  EXPECT_EQ(game->passes, 0);
}

TEST_F(LevelModel, SetStateOnResetSwitchesItsObjectBackOn) {
  engine::Object& root = LevelWith({0});
  engine::Object& lamp = engine.CreateObject("Lamp", &root);
  lamp.AddComponent<SetStateOnReset>().activeOnReset = true;
  root.SetActive(true);
  // Switched off after the level is active, so the lamp is inactive when the reset comes. It can
  // only come back because the reset walk also visits inactive objects.
  lamp.SetActive(false);
  level->Reset(0);
  EXPECT_TRUE(lamp.ActiveSelf());
}

}  // namespace

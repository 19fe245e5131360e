#pragma once
// A fresh engine per case with the figure made from its template the way the player code makes
// it (template, BindBall, Initialize), and the player's post-step work that swaps every ground
// manager's standing lists after the PhysicsTick hooks, before the integration.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterTypes.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetGame.h"

namespace figure_test {

/// The network player's post-step work as far as the figure needs it: last of every step's
/// PhysicsTick hooks, each ground manager starts the list the coming integration fills.
struct PostStep : engine::Component {
  void PhysicsTick() override {
    for (const auto& m : std::vector<engine::Ref<GroundManager>>(GroundManager::all))
      if (m) m->PostFixedUpdate();
  }
};

class FigureTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    RegisterCharacterTypes();
    FloppetHooks::Clear();
    Multiplayer::NetGame::ResetStatics();
    engine.SetExecutionOrder<PostStep>(engine::Engine::kLastOrder);
    engine.CreateObject("post-step").AddComponent<PostStep>();
  }
  void TearDown() override {
    FloppetHooks::Clear();
    Multiplayer::NetGame::ResetStatics();
  }

  static std::string TemplateText() {
    auto text = engine::Resources::LoadText("templates/Floppet.json");
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
  }
  /// The figure of `text` (default: the checked-in template), ball bound and initialised.
  Floppet& Make(const std::string& text = TemplateText()) {
    auto roots = engine::SceneFile::Load(text, "Floppet.json");
    EXPECT_EQ(roots.size(), 1u);
    engine::Object& root = *roots.at(0);
    Floppet* f = root.GetComponent<Floppet>();
    Ragdoll* r = root.GetComponentInChildren<Ragdoll>();
    EXPECT_TRUE(f && r);
    r->BindBall(root);
    f->Initialize();
    return *f;
  }
  /// The flat floor scene (top face at y = 0).
  void Floor() {
    auto text = engine::Resources::LoadText("scenes/test/Ground.json");
    ASSERT_TRUE(text.has_value());
    engine::SceneFile::Load(*text, "Ground.json");
  }
  /// A targeted grab of `target` at the hand's own position, made in the next PhysicsTick.
  static void Hold(CollisionSensor& hand, engine::Collider& target) {
    hand.grabFilter = &target;
    hand.grabPosition = hand.GetTransform().Position();
    hand.grab = true;
  }
  void Step() { engine.Step(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  engine::Engine engine;
};

}  // namespace figure_test

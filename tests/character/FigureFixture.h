#pragma once
// A fresh engine per case with the figure made from its template the way the player code makes
// it (template, BindBall, Initialize), and a stand-in for the ground manager's contact feed: the
// ball and feet report touching anything during an integration, and Step() hands that to the
// figure's ground manager as the standing of the coming step.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetGame.h"

namespace figure_test {

struct Touch : engine::Component {
  bool* touched = nullptr;
  // Only static things count (the figure's own parts touch each other), and only at the body:
  // a teleported body may still report the pair it just left.
  void Note(const engine::Contact& c) {
    if (c.rigidBody) return;
    for (const engine::ContactPoint& p : c.contacts)
      if (engine::Vector3::Distance(p.point, GetTransform().Position()) < 0.5f) *touched = true;
  }
  void OnContactEnter(const engine::Contact& c) override { Note(c); }
  void OnContactStay(const engine::Contact& c) override { Note(c); }
};

class FigureTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    RegisterCharacterTypes();
    FloppetHooks::Clear();
    Multiplayer::NetGame::ResetStatics();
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
  /// Feeds the figure's ground manager from real contacts of the ball and feet.
  void FeedGround(Floppet& f) {
    fed = &f;
    for (engine::Object* o : {&f.GetObject(), &*f.ragdoll->partLeftFoot.transform, &*f.ragdoll->partRightFoot.transform})
      o->AddComponent<Touch>().touched = &touched;
  }
  void Step() {
    if (fed) {
      fed->groundManager->onGround = touched;
      touched = false;
    }
    engine.Step();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  engine::Engine engine;
  Floppet* fed = nullptr;
  bool touched = false;
};

}  // namespace figure_test

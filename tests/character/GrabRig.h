#pragma once
// Hands without a whole figure, for the contact cases: a rig is a root object carrying the
// figure's managers (and a Floppet, so the figure's standing and state are there) with one hand
// below it: a 0.07 sphere on a 5 kg body, with its contact sensor, in a world without gravity.
// The course (assets/scenes/test/GrabCourse.json) gives the things to hold.
#include <gtest/gtest.h>

#include <string>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/IGrabbable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/character/FigureFixture.h"

namespace grab_test {

/// Counts what a held object hears.
struct Counter : engine::Component, IGrabbable {
  int grabs = 0, releases = 0;
  void OnGrab() override { ++grabs; }
  void OnRelease() override { ++releases; }
};

struct Rig {
  engine::Object* root = nullptr;
  Floppet* figure = nullptr;
  GrabManager* grab = nullptr;
  GroundManager* ground = nullptr;
  CollisionSensor* hand = nullptr;
  engine::RigidBody* body = nullptr;
};

class GrabTest : public figure_test::FigureTest {
 protected:
  static constexpr float kHandRadius = 0.07f;

  void SetUp() override {
    FigureTest::SetUp();
    engine::PhysicsWorld::Get().SetGravity(engine::Vector3::zero());
  }
  void TearDown() override {
    GrabManager::grabStartPositions.clear();
    GroundManager::ResetOnSceneUnload();
    FigureTest::TearDown();
  }

  void LoadCourse() {
    auto text = engine::Resources::LoadText("scenes/test/GrabCourse.json");
    ASSERT_TRUE(text.has_value());
    engine::SceneFile::Load(*text, "GrabCourse.json");
  }
  engine::Object& Find(const std::string& path) {
    engine::Object* o = engine.FindObject(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  engine::Collider& ColliderOf(const std::string& path) { return *Find(path).GetComponent<engine::Collider>(); }

  /// A rig whose hand centre is at `at`; `wantsGrab` sets the hand's grab flag.
  Rig MakeRig(const engine::Vector3& at, bool wantsGrab = true, const std::string& name = "rig") {
    Rig r;
    r.root = &engine.CreateObject(name);
    r.figure = &r.root->AddComponent<Floppet>();
    r.grab = &r.root->AddComponent<GrabManager>();
    r.ground = &r.root->AddComponent<GroundManager>();
    r.figure->grabManager = r.grab;
    r.figure->groundManager = r.ground;
    r.grab->floppet = r.figure;
    engine::Object& hand = engine.CreateObject(name + "Hand", r.root);
    hand.GetTransform().SetPosition(at);
    hand.AddComponent<engine::SphereCollider>().SetRadius(kHandRadius);
    r.body = &hand.AddComponent<engine::RigidBody>();
    r.body->SetMass(5);  // a hand of the figure
    r.hand = &hand.AddComponent<CollisionSensor>();
    r.hand->grab = wantsGrab;
    return r;
  }
};

}  // namespace grab_test

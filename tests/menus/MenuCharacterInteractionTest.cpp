// Poking the figure behind the menus: a click or tap on a body part of the "Player" layer, seen
// through the main camera, pushes that part along world +Z for a short while.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "menus/MenuCharacterInteraction.h"
#include "tests/support/ExpectNear.h"

namespace floppet_test {
namespace {

class MenuPoke : public testing::Test {
 protected:
  void SetUp() override {
    MenuCharacterInteraction::ResetStatics();
    engine::Object& cam = engine.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<engine::Camera>();
    partA = &Body("A", {2, 1, 0}, MenuCharacterInteraction::kPlayerLayer);
    partB = &Body("B", {-2, -1, 0}, MenuCharacterInteraction::kPlayerLayer);
    wall = &Body("Wall", {0, 2, 0}, 0);
    engine.Frame(0.02f);
  }
  void TearDown() override { MenuCharacterInteraction::ResetStatics(); }

  engine::RigidBody& Body(const char* name, engine::Vector3 at, int layer) {
    engine::Object& o = engine.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    auto& body = o.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    body.SetMass(1);
    body.SetMaxAngularVelocity(50);  // above the spin limit under test
    return body;
  }
  /// The left button goes down over `body`'s centre; one input sample, then the poke looks.
  void ClickOn(const engine::RigidBody& body) {
    const engine::Vector3 s = camera->WorldToScreenPoint(body.GetObject().GetTransform().Position());
    input.InjectMouseButton(engine::MouseButton::Left, true, {s.x, s.y});
    input.Update();
    MenuCharacterInteraction::CheckForInputAndApplyForce();
    input.InjectMouseButton(engine::MouseButton::Left, false, {s.x, s.y});
    input.Update();
  }
  /// One poke look, then one physics step; the part's velocity along +Z afterwards.
  float PushOnce(engine::RigidBody& body) {
    MenuCharacterInteraction::CheckForInputAndApplyForce();
    engine.Frame(0.02f);
    return body.Velocity().z;
  }

  engine::Engine engine;
  engine::Input input{false};
  engine::Camera* camera = nullptr;
  engine::RigidBody *partA = nullptr, *partB = nullptr, *wall = nullptr;
};

TEST_F(MenuPoke, AClickOnABodyPartAimsWhereThePointerIsAndPushesAlongZ) {
  ClickOn(*partA);
  ASSERT_EQ(MenuCharacterInteraction::playerBody.Get(), partA);
  ExpectNear(MenuCharacterInteraction::hitPosition, {2, 1, 0}, 1e-4f);
  EXPECT_NEAR(MenuCharacterInteraction::hitEndTime, engine::Time::TimeSinceStart() + 0.12, 1e-6);
  // 1000 N on 1 kg for one 0.02 s step.
  EXPECT_NEAR(PushOnce(*partA), 20.0f, 0.5f);
  ExpectNear(partA->AngularVelocity(), {0, 0, 0}, 1e-3f);
  EXPECT_NEAR(partB->Velocity().z, 0.0f, 1e-6f);
}

TEST_F(MenuPoke, ThePushEndsAfterItsDuration) {
  ClickOn(*partA);
  for (int i = 0; i < 6; ++i) PushOnce(*partA);  // 0.12 s of steps
  const float settled = partA->Velocity().z;
  EXPECT_NEAR(PushOnce(*partA), settled, 1e-3f) << "no push once the time is up";
}

TEST_F(MenuPoke, APartSpinningAtTheLimitIsNotPushed) {
  struct Case {
    float spin;
    bool pushed;
  };
  for (const Case& c : {Case{9.9f, true}, Case{10.0f, false}, Case{-12.0f, false}}) {
    SCOPED_TRACE(c.spin);
    MenuCharacterInteraction::ResetStatics();
    partA->SetVelocity({0, 0, 0});
    ClickOn(*partA);
    ASSERT_EQ(MenuCharacterInteraction::playerBody.Get(), partA) << "the hit is recorded either way";
    partA->SetAngularVelocity({0, c.spin, 0});
    const float vz = PushOnce(*partA);
    if (c.pushed) {
      EXPECT_GT(vz, 10.0f);
    } else {
      EXPECT_NEAR(vz, 0.0f, 1e-4f);
    }
  }
}

TEST_F(MenuPoke, ASecondTapDuringAPushIsIgnored) {
  ClickOn(*partA);
  ClickOn(*partB);
  EXPECT_EQ(MenuCharacterInteraction::playerBody.Get(), partA);
}

TEST_F(MenuPoke, OnlyThePlayerLayerAndOnlyANewClickCount) {
  ClickOn(*wall);
  EXPECT_EQ(MenuCharacterInteraction::playerBody.Get(), nullptr) << "another layer is not the figure";
  // A held button (no new press) over a part starts nothing.
  const engine::Vector3 s = camera->WorldToScreenPoint(partA->GetObject().GetTransform().Position());
  input.InjectMouseButton(engine::MouseButton::Left, true, {s.x, s.y});
  input.Update();
  input.Update();
  MenuCharacterInteraction::CheckForInputAndApplyForce();
  EXPECT_EQ(MenuCharacterInteraction::playerBody.Get(), nullptr);
}

}  // namespace
}  // namespace floppet_test

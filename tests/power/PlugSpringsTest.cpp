// The two springs that seat a plug or a hose end in its socket: where they hold, how a hand
// weakens them, and when a pull breaks the hold.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "power/PlugSprings.h"

namespace {

class PlugSpringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterPhysicsTypes();
    plug = &engine.CreateObject("plug");
    plug->AddComponent<engine::RigidBody>();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  engine::Engine engine;
  engine::Object* plug = nullptr;
};

TEST_F(PlugSpringsTest, ASocketOnABodyIsHeldInItsOwnSpaceAndTheBodiesMayTouch) {
  engine::Object& box = engine.CreateObject("box");
  auto& body = box.AddComponent<engine::RigidBody>();
  box.GetTransform().SetPosition({0, 2, 0});
  engine::Object& socket = engine.CreateObject("socket", &box);
  socket.GetTransform().SetPosition({0, 2, 1});
  PlugSprings springs;
  springs.Attach(*plug, socket, {0, 0, 0}, {0, 0, 1}, {0.2f, 0.1f, 800.0f, 40.0f});
  ASSERT_NE(springs.In(), nullptr);
  ASSERT_NE(springs.Out(), nullptr);
  for (engine::SpringJoint* j : {springs.In(), springs.Out()}) {
    EXPECT_EQ(j->ConnectedBody(), &body);
    EXPECT_TRUE(j->EnableCollision()) << "a plug must not sink into the box its socket is on";
    EXPECT_FLOAT_EQ(j->Spring(), 800.0f);
    EXPECT_FLOAT_EQ(j->Damper(), 40.0f);
  }
  // The front spring draws past the socket's mouth by torque + tension, the back one stops short
  // of it by torque + half the tension; both in the box's own space.
  EXPECT_LT((springs.In()->ConnectedAnchor() - engine::Vector3{0, 0, 1.3f}).Magnitude(), 1e-5f);
  EXPECT_LT((springs.Out()->ConnectedAnchor() - engine::Vector3{0, 0, 0.75f}).Magnitude(), 1e-5f);
}

TEST_F(PlugSpringsTest, AHandHalvesThePullAndDroppingRemovesBothSprings) {
  engine::Object& socket = engine.CreateObject("socket");
  PlugSprings springs;
  springs.Attach(*plug, socket, {0, 0, 0}, {0, 0, 1}, {});
  springs.Hold(true, 1000.0f);
  EXPECT_FLOAT_EQ(springs.In()->Spring(), 500.0f);
  EXPECT_FLOAT_EQ(springs.Out()->Spring(), 500.0f);
  springs.Hold(false, 1000.0f);
  EXPECT_FLOAT_EQ(springs.In()->Spring(), 1000.0f);
  EXPECT_FLOAT_EQ(springs.Out()->Spring(), 1000.0f);
  springs.Drop();
  EXPECT_EQ(springs.In(), nullptr);
  EXPECT_EQ(springs.Out(), nullptr);
  EXPECT_EQ(plug->GetComponent<engine::SpringJoint>(), nullptr) << "gone at once, not at the end of the frame";
  springs.Hold(true, 1000.0f);  // nothing left to weaken
}

// The point `tolerance` behind the plug's alignment point, measured from the socket, less the
// tolerance: out once that passes the threshold. A plug without springs is never pulled out.
TEST_F(PlugSpringsTest, APullBreaksTheHoldOncePastTheThreshold) {
  engine::Object& socket = engine.CreateObject("socket");
  PlugSprings loose;
  EXPECT_FALSE(loose.PulledOut({0, 0, 10}, {0, 0, 1}, {0, 0, 0}, 0.5f, 0.1f)) << "no springs";
  PlugSprings springs;
  springs.Attach(*plug, socket, {0, 0, 0}, {0, 0, 1}, {});
  struct Case {
    float z;
    bool out;
  };
  for (const Case c : {Case{0.5f, false}, Case{1.05f, false}, Case{1.2f, true}, Case{-0.5f, true}})
    EXPECT_EQ(springs.PulledOut({0, 0, c.z}, {0, 0, 1}, {0, 0, 0}, 0.5f, 0.1f), c.out) << c.z;
}

}  // namespace

// Pre-built pieces: they appear and fly off on the authoritative side, stay put on a client,
// hide again on a reset; and no shatter keeps a shard scope id it has no scope for.
#include <gtest/gtest.h>

#include "destruction/OfflineShatter.h"
#include "engine/physics/RigidBody.h"
#include "tests/destruction/ShatterFixture.h"
#include "tests/support/ExpectNear.h"

using namespace shatter_test;
using floppet_test::ExpectNear;

namespace {

class OfflineShatterTest : public ShatterTest {
 protected:
  OfflineShatter& MakeOffline() {
    // Away from the fixture's own pane at the origin.
    OfflineShatter& s = MakePane<OfflineShatter>("Window");
    s.GetTransform().SetPosition({0, 0, 5});
    pieces = &engine.CreateObject("Pieces", root);
    for (int i = 0; i < 3; ++i) {
      engine::Object& p = engine.CreateObject("piece" + std::to_string(i), pieces);
      p.GetTransform().SetPosition({0, -0.5f + 0.5f * i, 5});
      p.AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.4f, 0.4f});
      p.AddComponent<engine::RigidBody>().SetMass(i == 2 ? 0.5f : 2.0f);
    }
    pieces->SetActive(false);
    s.shardRoot.Reset(pieces);
    return s;
  }
  engine::RigidBody& Body(int i) { return *pieces->Children()[static_cast<size_t>(i)]->GetComponent<engine::RigidBody>(); }
  engine::Object* pieces = nullptr;
};

}  // namespace

TEST_F(OfflineShatterTest, PiecesAppearAndArePushedAwayFromTheImpact) {
  OfflineShatter& s = MakeOffline();
  s.perShardImpulseFraction = 0.25f;
  s.maxShardVelocity = 80;
  Step(s, {400, 0, 0});  // the pane takes (-400, 0, 0)
  ASSERT_TRUE(s.shattered);
  EXPECT_TRUE(pieces->ActiveSelf());
  EXPECT_FALSE(s.renderer->Enabled());
  engine.Step();
  // Each piece: 400 x 0.25 = 100 along +x (away from where the hit came from), at most 80 x mass:
  // 50 m/s for the 2 kg pieces, the 0.5 kg one held to 80 m/s.
  EXPECT_NEAR(Body(0).Velocity().x, 50.0f, 0.5f);
  EXPECT_NEAR(Body(1).Velocity().x, 50.0f, 0.5f);
  EXPECT_NEAR(Body(2).Velocity().x, 80.0f, 0.5f);

  // A reset hides the pieces where they lie.
  const engine::Vector3 moved = pieces->Children()[0]->GetTransform().Position();
  s.ResetState(0);
  EXPECT_FALSE(s.shattered);
  EXPECT_FALSE(pieces->ActiveSelf());
  ExpectNear(pieces->Children()[0]->GetTransform().Position(), moved);
}

TEST_F(OfflineShatterTest, TheImpulseIsClampedAndSharedOut) {
  OfflineShatter& s = MakeOffline();
  s.minExplodeImpulse = 0;
  s.maxExplodeImpulse = 40;  // 400 is clamped to 40: 10 per piece
  Step(s, {400, 0, 0});
  engine.Step();
  EXPECT_NEAR(Body(0).Velocity().x, 10 / 2.0f, 0.2f);
  EXPECT_NEAR(Body(2).Velocity().x, 10 / 0.5f, 0.5f);
}

TEST_F(OfflineShatterTest, AClientShowsThePiecesWithoutAPush) {
  OfflineShatter& s = MakeOffline();
  Multiplayer::NetGame::isClient = true;
  s.ShatterNet({{0, 0, 0, 10}, 1000, 3, 40});
  EXPECT_TRUE(s.shattered);
  EXPECT_TRUE(pieces->ActiveSelf());
  engine::PhysicsWorld::Get().SetGravity(engine::Vector3::zero());
  engine.Step();
  ExpectNear(Body(0).Velocity(), engine::Vector3::zero());
}

TEST_F(OfflineShatterTest, ShattersGiveTheirIdsBackAtOnce) {
  OfflineShatter& s = MakeOffline();
  const size_t before = PoolSize();
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(s.ShatterLocal({0, 0, 0}, {0, 0, 500})) << i;
    ASSERT_EQ(PoolSize(), before) << "after shatter " << i;
    s.ResetState(0);
  }
  EXPECT_EQ(PoolSize(), before);
  // The record still names the id the shatter drew.
  EXPECT_GE(s.netState.netId, ShatterBase::kFirstShardScopeId);
  // A client never gives back an id its own pool did not hand out.
  Multiplayer::NetGame::isClient = true;
  s.ShatterNet({{0, 0, 0, 10}, 1000, 3, 40});
  EXPECT_EQ(PoolSize(), before);
}

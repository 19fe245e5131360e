// Tree cutting: freezing on the stump, weak and hard blows, felling, the effect pool and the hit
// event's payload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "mechanisms/MechScriptTreeCutting1.h"
#include "mechanisms/TreeCutting.h"
#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;

// Builds a trunk with its axe, stump and five idle effects, and lets tests hand contacts straight
// to OnContactEnter instead of waiting for real collisions. ActiveEffects and IdleEffects read and
// empty the effect pool between blows.
class TreeCuttingTest : public MechanismsFixture {
 protected:
  void SetUp() override {
    MechanismsFixture::SetUp();
    engine::Object& t = Point({0, 1, 0}, "trunk");
    t.AddComponent<engine::BoxCollider>().SetSize({0.5f, 2, 0.5f});
    body = &t.AddComponent<engine::RigidBody>();
    // Without gravity the trunk does not fall by itself in the steps a test runs, so sideways
    // motion after felling points to the push.
    body->SetUseGravity(false);
    tree = &t.AddComponent<TreeCutting>();
    axe = &Point({1, 1, 0}, "axe").AddComponent<engine::BoxCollider>();
    stump = &Point({0, 0, 0}, "stump").AddComponent<engine::BoxCollider>();
    tree->axe.Reset(axe);
    tree->stump.Reset(stump);
    tree->pushDirection = {500, 0, 0};
    tree->pushLocation = {0, 2, 0};
    // Effects start inactive because an active one counts as in use; five of them is what makes
    // the sixth hit fail in the pool test.
    for (int i = 0; i < 5; ++i) {
      engine::Object& fx = engine.CreateObject("chips", &t);
      fx.SetActive(false);
      tree->poolObjects.emplace_back(&fx);
    }
    engine.Step();
  }
  // The speed is the whole relative velocity, along x, so its magnitude is the number compared
  // with the cut force.
  void Blow(engine::Collider* by, float speed, const Vector3& at = {0.2f, 1, 0}) {
    engine::Contact c;
    c.collider = by;
    c.relativeVelocity = Vector3(speed, 0, 0);
    c.contacts.push_back({at, {}, 0, nullptr, by});
    tree->OnContactEnter(c);
  }
  int ActiveEffects() const {
    int n = 0;
    for (auto& r : tree->poolObjects) n += r.Get()->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Frees the pool by hand, as if the effects had finished; otherwise repeated blows would use it
  // up.
  void IdleEffects() {
    for (auto& r : tree->poolObjects) r.Get()->SetActive(false);
  }

  engine::RigidBody* body = nullptr;
  TreeCutting* tree = nullptr;
  engine::Collider* axe = nullptr;
  engine::Collider* stump = nullptr;
};

TEST_F(TreeCuttingTest, TheFirstStumpContactFreezesTheTrunk) {
  // A speed of 10 would count as a cut from the axe, so the zero count below shows that the
  // collider decides.
  Blow(stump, 10);
  EXPECT_TRUE(tree->isOnStump);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(tree->cutCount, 0);  // the stump is no axe
  EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(TreeCuttingTest, BlowsCountAboveTheCutForceAndThreeFellTheTrunk) {
  // Freezes the trunk first, so that the later check for a cleared kinematic flag means something;
  // even a contact at speed 0 does it.
  Blow(stump, 0);
  struct Row {
    float speed;
    int cuts;
    bool felled;
  };
  // The limit is exclusive: 4 does not count, 4.01 does. The weak blow at 1 leaves the count at 2
  // rather than resetting it, and the blow at 6 is the third that counts.
  const Row rows[] = {{4, 0, false}, {3, 0, false}, {4.01f, 1, false}, {10, 2, false}, {1, 2, false}, {6, 3, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.speed);
    Blow(axe, r.speed);
    EXPECT_EQ(tree->cutCount, r.cuts);
    EXPECT_EQ(tree->IsCut(), r.felled);
    EXPECT_EQ(ActiveEffects(), 1);  // weak blows show chips too
    IdleEffects();
  }
  EXPECT_FALSE(body->IsKinematic());
  // The push shows in the velocity only once physics has stepped.
  engine.Step();
  EXPECT_GT(body->Velocity().x, 0);  // pushed over
  // After felling a blow shows nothing and counts nothing.
  Blow(axe, 20);
  EXPECT_EQ(tree->cutCount, 3);
  EXPECT_EQ(ActiveEffects(), 0);

  // A restart makes it fellable again.
  tree->ResetState(0);
  EXPECT_FALSE(tree->IsCut());
  EXPECT_FALSE(tree->isOnStump);
  EXPECT_EQ(tree->cutCount, 0);
  Blow(axe, 20);
  EXPECT_EQ(tree->cutCount, 1);
}

TEST_F(TreeCuttingTest, ASixthEffectIsDropped) {
  // Each hit has its own height, so entry 3 standing at y = 3 shows that effects are taken in pool
  // order.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(tree->DoHit(TreeCutting::HitType::Cut, {0, float(i), 0}));
  EXPECT_FALSE(tree->DoHit(TreeCutting::HitType::Cut, {0, 9, 0}));
  EXPECT_EQ(ActiveEffects(), 5);
  EXPECT_NEAR(tree->poolObjects[3].Get()->GetTransform().Position().y, 3, 1e-5f);
}

TEST_F(TreeCuttingTest, AReceivedHitShowsItsEffectAtTheSentPoint) {
  Multiplayer::NetStream* s = Multiplayer::NetStream::AllocStream(64);
  s->Write(true);
  tree->posEncoder.CollectState(*s, Vector3(12.5f, -3, 40));
  // One bit for the flag and 18 for each of the three coordinates, 55 in all.
  EXPECT_EQ(s->Position(), 1 + 3 * 18);
  s->Seek(0);
  tree->OnHit(*s);
  // Released before the ASSERT, which would leave the test early on failure and skip the release.
  s->Release();
  ASSERT_EQ(ActiveEffects(), 1);
  const Vector3 at = tree->poolObjects[0].Get()->GetTransform().Position();
  EXPECT_NEAR((at - Vector3(12.5f, -3, 40)).Magnitude(), 0, 0.01f);
  EXPECT_EQ(tree->cutCount, 0);  // the effect only: the host keeps the count
}

// The level-script twin: blows count above 2, felling is silent, a respawn resets, and each step
// of the trunk's life is logged after its name with showDebug.
TEST_F(MechanismsFixture, TheScriptTreeCountsAboveTwoAndLogsItsSteps) {
  std::vector<std::string> logs;
  // Subscribed before the tree is enabled, so its first lines are caught. The callback refers to
  // the local list and must be unsubscribed before that list goes away.
  const auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) { logs.push_back(e.text); });
  engine::Object& t = Point({0, 1, 0}, "oak");
  // Kept inactive until showDebug and the axe are set, or the Enabled line would be missed.
  t.SetActive(false);
  t.AddComponent<engine::RigidBody>().SetUseGravity(false);
  auto& tree = t.AddComponent<MechScriptTreeCutting1>();
  EXPECT_FLOAT_EQ(tree.cutForce, 2);
  tree.showDebug = true;
  engine::Collider* axe = &Point({1, 1, 0}, "axe").AddComponent<engine::BoxCollider>();
  tree.axe.Reset(axe);
  tree.cutsRequired = 2;
  t.SetActive(true);
  engine.Step();
  auto blow = [&](float speed) {
    engine::Contact c;
    c.collider = axe;
    c.relativeVelocity = Vector3(speed, 0, 0);
    tree.OnContactEnter(c);
  };
  struct Case {
    float speed;
    int cuts;
  };
  // A blow at exactly 2 does not count; 2.5 gives one cut, 1 adds none, and 3 gives the second,
  // which reaches cutsRequired.
  const Case cases[] = {{2, 0}, {2.5f, 1}, {1, 1}, {3, 2}};
  for (const Case& c : cases) {
    blow(c.speed);
    EXPECT_EQ(tree.cutCount, c.cuts) << c.speed;
  }
  EXPECT_TRUE(tree.IsCut());
  EXPECT_FALSE(t.GetComponent<engine::RigidBody>()->IsKinematic());
  tree.Respawn({});
  EXPECT_FALSE(tree.IsCut());
  EXPECT_EQ(tree.cutCount, 0);
  engine::Log::Unsubscribe(token);
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const std::string& l : logs) n += l == text;
    return n;
  };
  EXPECT_EQ(count("oak Enabled "), 1);
  EXPECT_EQ(count("oak Started "), 1);
  EXPECT_EQ(count("oak Collision Enter "), 4);
  EXPECT_EQ(count("oak Hit by the Axe "), 4);
  EXPECT_EQ(count("oak More Cuts needed "), 2);
  EXPECT_EQ(count("oak Hit Hard enough "), 2);
  // All four blows send and show a hit, though only the two at 2.5 and 3 are hard enough to count.
  EXPECT_EQ(count("oak SendHit "), 4);
  EXPECT_EQ(count("oak DoHit "), 4);
  EXPECT_EQ(count("oak No More cuts needed "), 1);
  EXPECT_EQ(count("oak Turning off kinematic flag "), 1);
  EXPECT_EQ(count("oak OnRespawn "), 1);
  EXPECT_EQ(count("oak ResetState "), 1);
}

}  // namespace
}  // namespace mechanisms_test

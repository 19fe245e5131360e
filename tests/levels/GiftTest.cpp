// Gifts: the parachute's opening by height and its braking, the weighted choice of spawn places,
// the parachute pool, and the hole that counts a gift once until it comes back.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "levels/Gift.h"
#include "levels/GiftGroup.h"
#include "levels/GiftHole.h"
#include "levels/GiftParachute.h"
#include "multiplayer/NetBody.h"
#include "tests/levels/XmasFixture.h"

namespace {

class Gifts : public xmas_test::XmasFixture {};

TEST_F(Gifts, TheParachuteOpensNearTheGroundAndFoldsJustBeforeLanding) {
  // Opening runs linearly from 0 at 15 m to 1 at 5 m, so 10 m gives (15 - 10) / 10 = 0.5. It stays
  // full down to 3 m and folds within the next metre: 2.5 m gives 2.5 - 2 = 0.5.
  struct Case {
    float height;
    float opening;
  } cases[] = {{20, 0}, {15, 0}, {10, 0.5f}, {5, 1}, {4, 1}, {3, 1}, {2.5f, 0.5f}, {2, 0}, {1.9f, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Gift::ChuteOpening(c.height), c.opening) << c.height << " m";
}

TEST_F(Gifts, TheParachuteBrakesOnlyAFastDescent) {
  // The rows fit a braking of 50 times the opening, applied only when the fall is faster than 2
  // minus the opening. Fully open, the limit is 1, so -1.0 is not braked and -1.5 gets 50. Half
  // open, the limit is 1.5, so -1.5 gets nothing and -1.6 gets 25. A closed parachute never
  // brakes.
  struct Case {
    float opening, speed, braking;
  } cases[] = {{1, -0.5f, 0}, {1, -1.0f, 0}, {1, -1.5f, 50}, {0.5f, -1.5f, 0}, {0.5f, -1.6f, 25}, {0, -1.9f, 0}, {0, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opening) + " open at " + std::to_string(c.speed));
    EXPECT_FLOAT_EQ(Gift::Braking(c.opening, c.speed), c.braking);
  }
}

TEST_F(Gifts, SpawnPlacesAreChosenByWeight) {
  engine::Object& g = engine.CreateObject("Group");
  engine::Object& a = engine.CreateObject("A", &g);
  engine::Object& b = engine.CreateObject("B", &g);
  engine::Object& off = engine.CreateObject("Off", &g);
  a.AddComponent<GiftSpawn>().probability = 1;
  b.AddComponent<GiftSpawn>().probability = 3;
  // The large weight would dominate the choice if the inactive place were counted.
  off.AddComponent<GiftSpawn>().probability = 100;
  off.SetActive(false);
  GiftGroup& group = g.AddComponent<GiftGroup>();
  group.OnBuilt();
  ASSERT_EQ(group.spawns.size(), 2u) << "inactive places are left out";
  // The map holds running sums of the weights: 1, then 1 + 3 = 4. A number picks the first place
  // whose sum is greater, so 0.99 is the first place and exactly 1 already the second.
  EXPECT_EQ(group.spawnProbabilityMap, (std::vector<float>{1, 4}));
  struct Case {
    float r;
    const engine::Object* spawn;
  } cases[] = {{0, &a}, {0.99f, &a}, {1, &b}, {3.99f, &b}, {4, &a}};
  // The last row is the end of the range itself: 4 is below no sum, and the choice falls back to
  // the first place instead of running off the list.
  for (const Case& c : cases) EXPECT_EQ(&group.SpawnAt(c.r)->GetObject(), c.spawn) << c.r;
  engine::Random random(7);
  int first = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) first += &group.GetRandomSpawn(random)->GetObject() == &a;
  // The first place has weight 1 of 4. Over 4000 draws the share has a standard deviation of about
  // 0.007, so 0.03 is a wide margin, and the fixed seed makes the run repeatable.
  EXPECT_NEAR(first / static_cast<double>(n), 0.25, 0.03);
  // A point of a place lies in its unit cube.
  b.GetTransform().SetPosition({10, 20, 30});
  // A unit cube scaled by 2 reaches 1 to each side of its centre, which gives the bounds below.
  b.GetTransform().SetLocalScale({2, 2, 2});
  for (int i = 0; i < 50; ++i) {
    const engine::Vector3 p = group.spawns[1]->GetPosition(random);
    EXPECT_LE(std::abs(p.x - 10), 1.0f);
    EXPECT_LE(std::abs(p.y - 20), 1.0f);
    EXPECT_LE(std::abs(p.z - 30), 1.0f);
  }
}

TEST_F(Gifts, APoolWithOneIdleParachuteMakesANewOneAndTheGiftShowsItsPhase) {
  engine::Object& poolObject = engine.CreateObject("Parachutes");
  engine::Object& master = engine.CreateObject("Chute", &poolObject);
  GiftParachute& pool = poolObject.AddComponent<GiftParachute>();
  pool.master = &master;
  pool.OnBuilt();
  // The master only serves as the pattern for copies, so it is switched off and never handed out.
  EXPECT_FALSE(master.ActiveSelf());
  engine::Object* first = pool.Allocate();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &master);
  EXPECT_TRUE(first->ActiveSelf());
  pool.Release(*first);
  EXPECT_FALSE(first->ActiveSelf());
  engine::Object* second = pool.Allocate();
  EXPECT_NE(second, first) << "the one idle parachute is kept back";
  pool.Release(*second);
  // Both are idle now, and the one released first is given out first.
  EXPECT_EQ(pool.Allocate(), first) << "with two idle, the oldest comes out";

  Gift& gift = engine.CreateObject("Gift").AddComponent<Gift>();
  gift.GetTransform().SetPosition({1, 2, 3});
  // The gift has no parachute yet; a phase above 0 makes it take one and place it at its own
  // position.
  gift.ApplyChutePhase(0.5f);
  ASSERT_TRUE(gift.chute);
  EXPECT_EQ(gift.chute->GetTransform().Position().x, 1.0f);
  const engine::Vector3 scale = gift.chute->GetTransform().LocalScale();
  EXPECT_FLOAT_EQ(scale.x, 0.5f);
  EXPECT_FLOAT_EQ(scale.z, 1.1f);
  // The gift drops its reference when the phase returns to 0, so the object is remembered here to
  // see that it was switched off and not just forgotten.
  engine::Object* used = gift.chute.Get();
  gift.ApplyChutePhase(0.0f);
  EXPECT_FALSE(gift.chute);
  EXPECT_FALSE(used->ActiveSelf());
  EXPECT_EQ(gift.chutePhase, 0.0f);
}

TEST_F(Gifts, TheHoleCountsAGiftOnceUntilItComesBackAndFindsBigGiftsByTheirTallCapsule) {
  engine::Object& holeObject = engine.CreateObject("Hole");
  GiftHole& hole = holeObject.AddComponent<GiftHole>();
  Fireworks& f = MakeFireworks();
  engine.Step();
  engine::Object& small = engine.CreateObject("Gift");
  Gift& gift = small.AddComponent<Gift>();
  engine::Collider& box = small.AddComponent<engine::BoxCollider>();
  engine::Collider& box2 = small.AddComponent<engine::SphereCollider>();
  // Two colliders of one gift entering are one delivery, and one firework with no service.
  hole.OnZoneEnter(box);
  // The second collider belongs to a gift already marked as delivered, so it must add nothing.
  hole.OnZoneEnter(box2);
  EXPECT_EQ(hole.Deliveries(), 1);
  EXPECT_EQ(f.projectiles.size(), 1u);
  // Coming back clears the mark, and the same collider counts again.
  gift.Respawned();
  hole.OnZoneEnter(box);
  EXPECT_EQ(hole.Deliveries(), 2);

  engine::Object& big = engine.CreateObject("BigGift");
  big.AddComponent<BigGift>();
  engine::Object& child = engine.CreateObject("Shape", &big);
  auto& tall = child.AddComponent<engine::CapsuleCollider>();
  // A big gift has several capsules but only the tall one stands for it: 3.5 is accepted and 2.0
  // is not. Its other shapes entering the hole therefore count nothing.
  tall.SetHeight(3.5f);
  engine::Object& other = engine.CreateObject("Shape", &big);
  auto& shortCapsule = other.AddComponent<engine::CapsuleCollider>();
  shortCapsule.SetHeight(2.0f);
  EXPECT_EQ(GiftHole::GiftOf(shortCapsule), nullptr);
  EXPECT_EQ(GiftHole::GiftOf(tall), big.GetComponent<BigGift>());
  hole.OnZoneEnter(tall);
  EXPECT_EQ(hole.Deliveries(), 3);
  // One rocket for each of the two small deliveries plus the first of the big celebration.
  EXPECT_EQ(f.projectiles.size(), 3u) << "the big celebration starts with its first rocket";
  // Clients leave deliveries to the host.
  SetPeer(false, true);
  // With the mark cleared, the gift would count again on a host, so only the client role can hold
  // the number at 3.
  gift.Respawned();
  hole.OnZoneEnter(box);
  EXPECT_EQ(hole.Deliveries(), 3);
}

TEST_F(Gifts, AGiftFallenOutOfTheWorldFloatsDownToASpawnPlace) {
  engine::Object& g = engine.CreateObject("Group");
  engine::Object& place = engine.CreateObject("Place", &g);
  place.GetTransform().SetPosition({5, 10, 5});
  place.AddComponent<GiftSpawn>();
  g.AddComponent<GiftGroup>().OnBuilt();
  engine::Object& o = engine.CreateObject("Gift", &g);
  o.AddComponent<Multiplayer::NetIdentity>();
  auto& nb = o.AddComponent<Multiplayer::NetBody>();
  o.AddComponent<engine::RigidBody>();
  o.AddComponent<engine::BoxCollider>();
  Gift& gift = o.AddComponent<Gift>();
  // This step is what lets the gift find its group, without which there is no spawn place to
  // return to.
  engine.Step();
  ASSERT_TRUE(gift.group);
  gift.delivered = true;
  // Still 5 above the height at which the body would despawn: the gift has to act before it gets
  // there.
  o.GetTransform().SetPosition({0, nb.despawnHeight + 5.0f, 0});
  gift.Step();
  EXPECT_EQ(gift.phase, Gift::GiftPhase::Chute);
  EXPECT_FALSE(gift.delivered) << "back in the world it counts again";
  const float y = o.GetTransform().Position().y;
  // The place is at 10 with a unit cube around it, so the chosen point is within 0.5 of that, and
  // the gift starts 20 to 29 above the point: between 29.5 and 39.5.
  EXPECT_GE(y, 10 - 0.5f + 20 - 1e-3f);
  EXPECT_LE(y, 10 + 0.5f + 29 + 1e-3f);
  EXPECT_NEAR(gift.targetHeight, 10.0f, 0.5f);
  // At 1.9 above the target the parachute is fully folded, as it is from 2 m down, so the next
  // step ends the descent.
  o.GetTransform().SetPosition({5, gift.targetHeight + 1.9f, 5});
  gift.Step();
  EXPECT_EQ(gift.phase, Gift::GiftPhase::Normal) << "landed";
}

}  // namespace

// The fireworks: a pool of 20 rockets, the flight to the burst, the burst's light, push and
// knock-out, the launchers' cooldown, and a rocket's replicated state with its late-joiner rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "levels/FireworksWeapon.h"
#include "tests/levels/XmasFixture.h"
#include "engine/core/Log.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace {

using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using State = FireworksProjectile::FireworkState;

class FireworksPool : public xmas_test::XmasFixture {};

// Walks one pool from full to empty and back: every rocket is launched, the next launch is
// refused, and one returned rocket makes launching possible again. The order matters, since the
// launcher checks at the end rely on the pool being empty when they start.
TEST_F(FireworksPool, TwentyRocketsFlyAndTheTwentyFirstLaunchDoesNothing) {
  Fireworks& f = MakeFireworks({0, 100, 0});
  engine.Step();
  ASSERT_EQ(f.queue.size(), 20u);
  for (size_t i = 0; i < f.queue.size(); ++i) {
    SCOPED_TRACE(i);
    FireworksProjectile* r = f.queue[i].Get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetObject().GetComponent<Multiplayer::NetIdentity>()->sceneId, i) << "numbered in queue order";
    ASSERT_TRUE(r->body);
    // The address comparison catches a copied rocket whose reference still points at another
    // rocket's body, which the null check above would let through.
    EXPECT_EQ(&r->body->GetObject(), &r->GetObject()) << "each copy flies its own body";
    ASSERT_TRUE(r->light);
    EXPECT_EQ(&r->light->GetObject(), &r->GetObject());
  }
  EXPECT_EQ(f.list.size(), 20u) << "the scope replicates all twenty";
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(f.ShootFirework()) << i;
  EXPECT_FALSE(f.ShootFirework());
  EXPECT_EQ(f.projectiles.size(), 20u);
  // A launcher that finds no rocket keeps its cooldown.
  engine::Object& l = engine.CreateObject("Launcher");
  FireworksWeapon& w = l.AddComponent<FireworksWeapon>();
  // A successful shot writes the engine time plus one second, so finding exactly -5 afterwards
  // shows that the refused shot wrote nothing.
  w.cooldown = -5.0;
  w.Shoot();
  EXPECT_EQ(w.cooldown, -5.0);
  // Given back, a rocket can fly again.
  f.Kill(*f.projectiles.front().Get());
  EXPECT_EQ(f.projectiles.size(), 19u);
  w.Shoot();
  EXPECT_EQ(f.projectiles.size(), 20u);
  // The cooldown is held as a point in time, not a duration. The clock has not moved since the
  // shot, so CanShoot must still refuse.
  EXPECT_NEAR(w.cooldown, engine.Time() + 1.0, 1e-9);
  EXPECT_FALSE(w.CanShoot());
}

TEST_F(FireworksPool, ALaunchGoesUpAtMostThirtyDegreesOffTheVertical) {
  Fireworks& f = MakeFireworks({3, 100, 4});
  engine.Step();
  float widest = 0.0f;
  // Twenty rounds of a full pool of twenty give 400 launch directions, enough to judge both the
  // limit and the spread.
  for (int round = 0; round < 20; ++round) {
    // The launch call is the loop condition itself, so the pool is emptied when it first returns
    // false.
    while (f.ShootFirework()) {
    }
    for (const auto& ref : f.projectiles) {
      FireworksProjectile* r = ref.Get();
      // Read before the engine steps again, so this is the launch velocity with no flight behind
      // it.
      const engine::Vector3 v = r->body->Velocity();
      EXPECT_NEAR(v.Magnitude(), FireworksProjectile::kSpeed, 1e-3f);
      EXPECT_EQ(r->GetTransform().Position().x, 3.0f) << "from the launch point";
      // The arc cosine of the upward share of the velocity is the angle off the vertical, and
      // 57.29578 turns radians into degrees. The clamp matters: rounding could push the ratio just
      // over 1, acos would return NaN, and std::max would then silently drop that sample.
      widest = std::max(widest, std::acos(std::clamp(v.y / v.Magnitude(), -1.0f, 1.0f)) * 57.29578f);
    }
    while (!f.projectiles.empty()) f.Kill(*f.projectiles.front().Get());
  }
  EXPECT_LE(widest, 30.0f + 1e-3f);
  // Without a lower bound, a launcher that only shoots straight up would pass the limit above.
  EXPECT_GT(widest, 15.0f) << "the launches spread";
}

TEST_F(FireworksPool, ARocketBurstsAfterTwoSecondsAndItsFlashFadesInHalfASecond) {
  Fireworks& f = MakeFireworks({0, 100, 0});
  engine.Step();
  FireworksProjectile* r = f.GetProjectile();
  ASSERT_NE(r, nullptr);
  r->Shoot({0, 100, 0}, {0, 1, 0});
  const engine::Light* light = r->light.Get();
  // Stays at -1 if no burst is seen, so the range check below cannot pass by accident.
  float burstLight = -1.0f;
  int steps = 0;
  // The cap of 1000 steps ends the loop even if the rocket never bursts; the step count check then
  // fails instead of the test hanging.
  while (r->state == State::Shot && steps < 1000) {
    r->Step(0.02f);
    ++steps;
    // Taken in the very step that changes the state, before a later step starts to fade the light.
    if (r->state == State::Exploded) burstLight = light->Range();
  }
  // 2 / 0.02 is 100 steps; one step of slack absorbs the rounding of adding 0.02f again and again.
  EXPECT_NEAR(steps, 100, 1) << "2 s of 0.02 s steps";
  EXPECT_FLOAT_EQ(burstLight, 50.0f);
  EXPECT_EQ(r->explodeParticles->ParticleCount(), FireworksProjectile::kBurstParticles);
  for (int i = 0; i < 25; ++i) r->Step(0.02f);
  EXPECT_NEAR(light->Range(), 0.0f, 1e-4) << "0.5 s later";
  // With the 25 steps above this makes 250 steps of 0.02 s, which is 5 s since the burst.
  for (int i = 0; i < 225; ++i) r->Step(0.02f);
  EXPECT_EQ(r->state, State::Inactive) << "5 s after the burst it is back in the pool";
  EXPECT_TRUE(f.projectiles.empty());
  EXPECT_EQ(r->GetTransform().Position().y, FireworksProjectile::kParked.y);
}

TEST_F(FireworksPool, ABurstPushesLooseBodiesWithinTwoMetresOnly) {
  Fireworks& f = MakeFireworks({0, 100, 0});
  engine.Step();
  // Three boxes around the burst: a loose one 1.5 m away is pushed, a kinematic one at the same
  // distance is not, and a loose one 4 m away is out of reach.
  struct Case {
    engine::Vector3 at;
    bool kinematic;
    bool pushed;
  } cases[] = {{{1.5f, 0, 0}, false, true}, {{-1.5f, 0, 0}, true, false}, {{0, 0, 4}, false, false}};
  std::vector<engine::RigidBody*> bodies;
  for (const Case& c : cases) {
    engine::Object& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(engine::Vector3{0, 50, 0} + c.at);
    auto& b = o.AddComponent<engine::RigidBody>();
    // A falling box would gain speed by itself and look pushed.
    b.SetUseGravity(false);
    b.SetIsKinematic(c.kinematic);
    o.AddComponent<engine::BoxCollider>();
    bodies.push_back(&b);
  }
  engine.Step();
  FireworksProjectile* r = f.GetProjectile();
  r->Shoot({0, 50, 0}, {0, 1, 0});
  // A rocket at rest bursts in the middle of the boxes, so the distances in the table hold.
  r->body->SetVelocity({0, 0, 0});
  // Bursting in its own physics step, as it does in play.
  r->life = 0.999f;
  engine.Step();
  ASSERT_EQ(r->state, State::Exploded);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    // A squared speed of 1e-4 is 0.01 m/s, which leaves room for solver noise in the boxes that
    // must stay still.
    EXPECT_EQ(bodies[i]->Velocity().SqrMagnitude() > 1e-4f, cases[i].pushed);
  }
}

TEST_F(FireworksPool, ARocketsStateIsTwoFlagsAndItsProgressInThirteenBitsAtMost) {
  Fireworks& f = MakeFireworks();
  engine.Step();
  FireworksProjectile& r = *f.prefab.Get();
  EXPECT_EQ(r.CalculateMaxDeltaSizeInBits(), 13);
  // The full state is 11 bits: a flag for Shot, a flag for Exploded and nine bits of progress.
  // Read with the high bit first, 0.5 gives 001000000, which is 64, and 1.0 gives 010000000, which
  // is 128, so the progress counts in steps of 1/128.
  struct Case {
    State state;
    float life;
    const char* full;
  } cases[] = {{State::Inactive, 0.0f, "00000000000"}, {State::Shot, 0.5f, "10001000000"}, {State::Exploded, 1.0f, "01010000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    r.state = c.state;
    r.life = c.life;
    auto s = Fresh(), base = Fresh(), delta = Fresh(), rebuilt = Fresh();
    r.CollectState(*s);
    EXPECT_EQ(Bits(*s), c.full);
    s->Seek(0);
    // A null base means that no earlier state is known, so the delta has to carry everything.
    // Rebuilding it against the same null base must return the same bits.
    r.CalculateDelta(nullptr, *s, *delta);
    EXPECT_LE(delta->Position(), 13);
    delta->Seek(0);
    r.AddDelta(nullptr, *delta, *rebuilt);
    EXPECT_EQ(Bits(*rebuilt), c.full);
  }
}

TEST_F(FireworksPool, AClientJoiningLateSeesNoOldBang) {
  SetPeer(false, true);
  Fireworks& f = MakeFireworks();
  engine.Step();
  // The template has the burst particles (copies have what the scene file holds).
  FireworksProjectile& r = *f.prefab.Get();
  FireworksProjectile& source = *f.queue.back().Get();
  // The two ages lie on either side of the limit: a burst 0.2 along still shows its particles to a
  // newcomer, one 0.75 along shows only its state.
  struct Case {
    float life;
    int particles;
  } cases[] = {{0.2f, FireworksProjectile::kBurstParticles}, {0.75f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    auto s = Fresh();
    // Particles left from the case before would be counted as this one's, and a rocket not reset
    // to Inactive would not see the burst as something new.
    r.explodeParticles->Clear();
    r.Apply(State::Inactive, 0, false);
    source.state = State::Exploded;
    source.life = c.life;
    source.CollectState(*s);
    // The stream already holds the burst, so the source can go back to Inactive here; the idle
    // state collected further down depends on it.
    source.state = State::Inactive;
    s->Seek(0);
    r.ApplyState(*s);
    EXPECT_EQ(r.state, State::Exploded);
    EXPECT_EQ(r.explodeParticles->ParticleCount(), c.particles);
    EXPECT_NE(std::find(f.projectiles.begin(), f.projectiles.end(), engine::Ref<FireworksProjectile>(&r)), f.projectiles.end())
        << "marked in use";
    // An inactive state gives it back.
    auto idle = Fresh();
    source.CollectState(*idle);
    idle->Seek(0);
    r.ApplyState(*idle);
    EXPECT_EQ(r.state, State::Inactive);
    EXPECT_EQ(std::find(f.projectiles.begin(), f.projectiles.end(), engine::Ref<FireworksProjectile>(&r)), f.projectiles.end());
  }
}

}  // namespace

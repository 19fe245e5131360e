// What a figure stands on, step by step: the double buffer against real contacts, the queries
// over objects and their children, the push back on the ground, ground speed, and the boat and
// vehicle rides booked for the statistics.
#include <gtest/gtest.h>

#include <vector>

#include "character/FloppetHooks.h"
#include "character/GroundVehicle.h"
#include "engine/physics/RigidBody.h"
#include "tests/character/GrabRig.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace grab_test;

namespace {

/// Stands for a floating body (boats are found through the figure's hook).
struct Boat : engine::Component {};

/// Records, first thing in every step, whether the rig stands on the crate.
struct StandProbe : engine::Component {
  // Both pointers must be set before the first step, as PhysicsTick uses manager without a check.
  GroundManager* manager = nullptr;
  engine::Object* crate = nullptr;
  // One entry per physics step, oldest first: index 0 is step 1.
  std::vector<bool> standing;
  void PhysicsTick() override { standing.push_back(manager->IsStanding(crate)); }
};

// Sends the ride statistics into two lists instead of the game's own, so a test can count the
// bookings and read each distance.
class GroundTest : public GrabTest {
 protected:
  void SetUp() override {
    GrabTest::SetUp();
    FloppetHooks::addShip = [this](float m) { ships.push_back(m); };
    FloppetHooks::addDrive = [this](float m) { drives.push_back(m); };
    // The search goes up from the object stood on, so a deck parented to a boat leads to that
    // boat.
    FloppetHooks::findFloatingBody = [](engine::Object& o) -> engine::Component* {
      return o.GetComponentInParent<Boat>(true);
    };
  }
  // Has no collider or body unless the test adds one, so such an object gets under a figure by a
  // direct ObjectEnter call and not by contact.
  engine::Object& Thing(const char* name, const Vector3& at = {}, engine::Object* parent = nullptr) {
    engine::Object& o = engine.CreateObject(name, parent);
    o.GetTransform().SetPosition(at);
    return o;
  }
  std::vector<float> ships, drives;
};

}  // namespace

TEST_F(GroundTest, AContactCountsOnlyForTheStepAfterTheIntegrationThatReportedIt) {
  LoadCourse();
  engine::Object& crate = Find("Box");
  crate.AddComponent<GroundVehicle>();
  // The hand of radius 0.07 stands in for a foot. Centred 0.06 above height 0.5 it reaches down to
  // 0.49, so it touches a top at 0.5 in the first integration, with no gravity needed to bring it
  // there.
  Rig foot = MakeRig({-4, 0.5f + 0.06f, 0}, false);
  foot.hand->groundCheck = true;
  engine.SetExecutionOrder<StandProbe>(engine::Engine::kFirstOrder);
  StandProbe& probe = engine.CreateObject("probe").AddComponent<StandProbe>();
  probe.manager = foot.ground;
  probe.crate = &crate;

  Steps(3);
  // The probe of step 1 runs before any integration, hence false; steps 2 and 3 see the contacts
  // of integrations 1 and 2.
  EXPECT_EQ(probe.standing, (std::vector<bool>{false, true, true})) << "from the step after the first touch";
  // The crate carries the foot 2 along.
  for (engine::Object* o : {&crate, &foot.hand->GetObject()})
    o->GetTransform().SetPosition(o->GetTransform().Position() + Vector3{2, 0, 0});
  // Crate and foot were shifted by the same amount, so they still touch and integration 4 reports
  // the contact that step 5 will see.
  Step();
  EXPECT_TRUE(probe.standing.back());
  // The foot leaves before integration 5, which reports nothing of the crate.
  foot.hand->GetTransform().SetPosition({-2, 3, 0});
  Step();
  EXPECT_TRUE(probe.standing.back()) << "step 5 still sees integration 4";
  EXPECT_TRUE(drives.empty());
  Step();
  EXPECT_FALSE(probe.standing.back()) << "step 6 sees that integration 5 had no contact";
  ASSERT_EQ(drives.size(), 1u) << "the ride ends at step 6's post-step work";
  EXPECT_NEAR(drives[0], 2.0f, 0.05f);
  EXPECT_FALSE(foot.ground->onGround());
}

TEST_F(GroundTest, StandingListsHoldEachObjectOnceAndQueriesSeeInsideIt) {
  // The second figure tells the two kinds of query apart: IsStanding asks one manager,
  // IsStandingAny asks them all.
  Rig a = MakeRig({0, 10, 0}, false, "a"), b = MakeRig({0, 10, 5}, false, "b");
  engine::Object& platform = Thing("platform");
  engine::Object& plank = Thing("plank", {}, &platform);
  auto& body = platform.AddComponent<engine::RigidBody>();
  a.ground->ObjectEnter(plank);
  a.ground->ObjectEnter(plank);  // the other foot on the same plank
  EXPECT_EQ(a.ground->groundObjects.size(), 1u);
  ASSERT_EQ(a.ground->groundRigids.size(), 1u);
  EXPECT_EQ(a.ground->groundRigids[0].Get(), &body) << "the body found upward";
  EXPECT_TRUE(a.ground->onGround());
  EXPECT_TRUE(GroundManager::IsStandingAny(&platform)) << "the plank is part of the platform";
  EXPECT_TRUE(GroundManager::IsStandingAny(&plank));
  EXPECT_FALSE(b.ground->IsStanding(&platform));
  // With no new ObjectEnter, one PostFixedUpdate takes the plank off a's standing list. This must
  // happen before the next queries, because a still on the plank would make IsStandingAny(&plank)
  // true whatever b stands on.
  a.ground->PostFixedUpdate();
  b.ground->ObjectEnter(platform);
  EXPECT_FALSE(GroundManager::IsStandingAny(&plank)) << "standing on the platform is not on its plank";
  EXPECT_TRUE(GroundManager::IsStandingAny(&platform));
  EXPECT_FALSE(a.ground->onGround());
  // Null is accepted and gives false, even while b is standing on something.
  EXPECT_FALSE(GroundManager::IsStandingAny(nullptr));
}

// The size of a component decides and its sign is kept: x takes -2 over 1, y takes -3 over 1, z
// takes 0.5 over 0.25. The result can therefore be a velocity that no single body has.
TEST_F(GroundTest, GroundSpeedTakesTheLargestComponentPerAxis) {
  Rig r = MakeRig({0, 10, 0}, false);
  EXPECT_EQ(r.ground->groudSpeed(), Vector3::zero()) << "nothing stood on";
  engine::Object& slow = Thing("slow");
  engine::Object& fast = Thing("fast", {5, 0, 0});
  engine::Object& still = Thing("static");
  slow.AddComponent<engine::RigidBody>().SetVelocity({1, -3, 0.25f});
  fast.AddComponent<engine::RigidBody>().SetVelocity({-2, 1, 0.5f});
  r.ground->ObjectEnter(slow);
  // An object without a body adds nothing. Entering it between the two moving ones, with x won by
  // the last and y by the first, also shows that the order of entry does not decide.
  r.ground->ObjectEnter(still);
  r.ground->ObjectEnter(fast);
  ExpectNear(r.ground->groudSpeed(), {-2, -3, 0.5f});
}

TEST_F(GroundTest, DistributeForceSharesThePushAndLimitsEachBody) {
  struct Case {
    const char* name;
    float force, mass;
    bool withStatic;
    float dv;  // velocity change of the body over one 0.02 s step
  };
  // The push is split evenly over everything stood on, static ground included, so beside the floor
  // the 100 kg body gets 500 and gains 0.1 instead of 0.2. The limit depends on mass: 1 kg takes
  // 500 of the 1000 and gains 10, while 100 kg takes all of it.
  const Case cases[] = {
      {"1000 on 1 kg: limited to 500", 1000, 1, false, 500.0f * 0.02f / 1},
      {"1000 on 100 kg", 1000, 100, false, 1000.0f * 0.02f / 100},
      {"1000 on 100 kg beside static ground", 1000, 100, true, 500.0f * 0.02f / 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r = MakeRig({0, 10, 0}, false);
    engine::Object& crate = Thing("crate");
    crate.AddComponent<engine::SphereCollider>();
    auto& body = crate.AddComponent<engine::RigidBody>();
    body.SetMass(c.mass);
    engine::Object& floor = Thing("floor");
    // Lets the crate join the world before it is stood on. ObjectEnter has to follow this step:
    // the rig is 10 above the crate and has no contact to renew the standing, so the step's own
    // PostFixedUpdate would drop it.
    Step();
    r.ground->ObjectEnter(crate);
    if (c.withStatic) r.ground->ObjectEnter(floor);
    r.ground->DistributeForce({c.force, 0, 0}, crate.GetTransform().Position());
    // The force takes effect in this integration; with gravity off, the velocity read below comes
    // from the push alone.
    Step();
    EXPECT_NEAR(body.Velocity().x, c.dv, 1e-3f);
    ExpectNear(body.AngularVelocity(), Vector3::zero(), 1e-4f);  // pushed at its centre
    // Each case puts its crate at the origin, so one left behind would overlap the next and push
    // it off the expected speed.
    engine.Destroy(*r.root);
    engine.Destroy(crate);
    engine.Destroy(floor);
    Step();
  }
}

TEST_F(GroundTest, BoatRidesAreBookedInStretchesOverFiveAndTheRestWhenTheLastFigureLeaves) {
  Rig a = MakeRig({0, 10, 0}, false, "a"), b = MakeRig({0, 10, 5}, false, "b");
  engine::Object& boat = Thing("boat");
  boat.AddComponent<Boat>();
  engine::Object& deck = Thing("deck", {}, &boat);
  // One frame by hand, without physics: contacts first, then the boat's move, then both managers'
  // frame and post-step work. As the move follows ObjectEnter, the first frame's 0.1 already
  // counts toward the ride.
  auto frame = [&](bool aAboard, bool bAboard) {
    if (aAboard) a.ground->ObjectEnter(deck);
    if (bAboard) b.ground->ObjectEnter(deck);
    boat.GetTransform().SetPosition(boat.GetTransform().Position() + Vector3{0.1f, 0, 0});
    a.ground->FrameTick();
    b.ground->FrameTick();
    a.ground->PostFixedUpdate();
    b.ground->PostFixedUpdate();
  };
  // Fifty frames bring the boat to about 5.0, which is not past the limit; the 51st makes it 5.1,
  // and the whole stretch is booked. Two figures aboard still give one booking, since the ride
  // belongs to the boat.
  for (int i = 0; i < 51; ++i) frame(true, true);
  ASSERT_EQ(ships.size(), 1u) << "booked once the ride passed 5";
  EXPECT_NEAR(ships[0], 5.1f, 1e-3f);
  EXPECT_TRUE(drives.empty()) << "a boat is no vehicle";
  // A new stretch starts where the last was booked, so these 20 frames add up to 2.0 and stay
  // under the limit.
  for (int i = 0; i < 20; ++i) frame(true, true);
  EXPECT_EQ(ships.size(), 1u);
  for (int i = 0; i < 5; ++i) frame(false, true);  // a has left; b is still aboard
  EXPECT_EQ(ships.size(), 1u) << "nothing booked while b rides on";
  // The first of these frames still adds its 0.1, because the ride ends in that frame's post-step
  // work. The boat moves on in the other two, but with nobody aboard they add nothing.
  for (int i = 0; i < 3; ++i) frame(false, false);
  ASSERT_EQ(ships.size(), 2u) << "the rest, once both have left";
  // Since the last stretch: 20 frames with both, 5 with b, and the frame b stepped off in.
  EXPECT_NEAR(ships[1], 2.6f, 1e-3f);
  EXPECT_TRUE(GroundManager::shipStartPositions.empty());
}

TEST_F(GroundTest, ResetEndsEveryRideAndASceneUnloadDropsThemUnbooked) {
  Rig r = MakeRig({0, 10, 0}, false);
  engine::Object& cart = Thing("cart");
  cart.AddComponent<GroundVehicle>();
  engine::Object& wagon = Thing("wagon", {3, 0, 0});
  wagon.AddComponent<GroundVehicle>();
  r.ground->ObjectEnter(cart);
  r.ground->ObjectEnter(wagon);
  cart.GetTransform().SetPosition({1, 0, 0});
  // Moves 4 up and 2 along z: the horizontal part is 2, whereas the full distance would be about
  // 4.47.
  wagon.GetTransform().SetPosition({3, 4, 2});
  // Books at once, with no post-step work in between, and each vehicle is measured from its own
  // start. The rig stays where it is, so the distances are the vehicles' own.
  r.ground->Reset();
  EXPECT_FALSE(r.ground->onGround());
  ASSERT_EQ(drives.size(), 2u) << "both rides end";
  EXPECT_NEAR(drives[0], 1.0f, 1e-4f);
  EXPECT_NEAR(drives[1], 2.0f, 1e-4f) << "horizontal distance only";
  EXPECT_TRUE(GroundManager::vehicleStartPositions.empty());

  // A new ride begins at x = 1; the move to 9 would book 8 if the unload ended the ride as Reset
  // does.
  r.ground->ObjectEnter(cart);
  cart.GetTransform().SetPosition({9, 0, 0});
  // A static call, yet it also clears what this one manager stands on.
  GroundManager::ResetOnSceneUnload();
  EXPECT_FALSE(r.ground->onGround());
  EXPECT_TRUE(GroundManager::vehicleStartPositions.empty());
  // Two rounds take the manager through both halves of its double buffer, so a ride still
  // remembered in either would be booked by now.
  r.ground->PostFixedUpdate();
  r.ground->PostFixedUpdate();
  EXPECT_EQ(drives.size(), 2u) << "dropped, not booked";
}

// Magnets: the pole force by distance, sign, cone and strength; who runs it; the switch by
// signal; the zone and contact book-keeping; the lock after an unheld touch; and the crane
// magnet's hold, release and reset, with a target it cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/MagneticBody.h"
#include "power/MagneticCrane.h"
#include "power/MagneticPoint.h"
#include "power/PowerTypes.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;
using FloppetAPI::MagneticBody;
using FloppetAPI::MagneticCrane;

// Checks magnets made of a body with poles as child objects, and a crane magnet that holds its
// target with a joint. Some tests ask a pole for its force directly, some step the physics and
// read velocities, and others call the zone, contact and tick handlers by hand to follow the lists
// and timers. The lists of nearby poles and touching bodies are public and are filled directly
// where a test needs a certain state. Client and replay flags are static, so teardown clears them.
// The crane tests reuse this setup.
class Magnets : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
  }
  void TearDown() override {
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
  }
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();

  /// A magnet body at `p` with one pole of `magnetism` (range 1) at its centre.
  MagneticBody& Magnet(const char* name, const Vector3& p, float magnetism, float range = 1) {
    // The pole is a child without an offset, so the distance between two magnets is also the
    // distance between their poles. Gravity is off so that velocities show the magnets' pushes
    // alone.
    engine::Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    auto& b = o.AddComponent<engine::RigidBody>();
    b.SetUseGravity(false);
    MagneticBody& m = o.AddComponent<MagneticBody>();
    engine::Object& pole = engine.CreateObject(std::string(name) + "Pole", &o);
    MagneticPoint& q = pole.AddComponent<MagneticPoint>();
    q.SetMagnetism(magnetism);
    q.SetRange(range);
    // Run by hand once the pole exists. Pole() then reads it from magneticPoints, where at(0)
    // throws on an empty list.
    m.OnFirstFrame();
    return m;
  }
  static MagneticPoint& Pole(MagneticBody& m) { return *m.magneticPoints.at(0); }
};

TEST_F(Magnets, PoleForceByDistanceSignAndStrength) {
  // The expected sizes follow (|mine| + |theirs|) x (1 - (distance / range)²). Strengths 1 and 2
  // at 0.5 give 3 x 0.75 = 2.25, and the minus sign in the table means pushed away.
  struct Case {
    const char* what;
    float mine, theirs, distance;
    bool reached;
    float towardMe;  // the force on the other magnet along the direction toward this pole
  } cases[] = {
      {"+1 and -1 at 0.5 of range 1: 2 x 0.75 toward", 1, -1, 0.5f, true, 1.5f},
      {"exactly at the range: 0 but reached", 1, -1, 1, true, 0},
      {"beyond the range: nothing", 1, -1, 1.01f, false, 0},
      {"equal signs push away", 1, 2, 0.5f, true, -2.25f},
      {"a pole of 0 is pulled by a negative one", -1, 0, 0.5f, true, 0.75f},
      {"a pole of 0 counts as positive: pushed by a positive one", 1, 0, 0.5f, true, -0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MagneticBody& a = Magnet("A", {0, 0, 0}, c.mine);
    MagneticBody& b = Magnet("B", {c.distance, 0, 0}, c.theirs);
    bool reached = false;
    const Vector3 f = Pole(a).ForceOn(Pole(b), reached);
    EXPECT_EQ(reached, c.reached);
    // B lies on the positive x side of A, so toward A is -x, and a negative table value turns the
    // expected force round.
    ExpectNear(f, Vector3(-1, 0, 0) * c.towardMe, 1e-5f);
    engine.DestroyImmediate(a.GetObject());
    engine.DestroyImmediate(b.GetObject());
  }
}

TEST_F(Magnets, ConeActsOnlyWithinHalfItsAngleOfTheForwardAxis) {
  // An angle of 90 allows 45 degrees to either side. (0.3, 0.4) is about 37 degrees off the axis
  // and acts, (0.45, 0.45) is exactly on the edge and still acts, (0.4, 0.3) is about 53 and does
  // not. Every distance is below the range of 1, so the cone alone decides.
  struct Case {
    Vector3 other;
    bool reached;
  } cases[] = {{{0, 0, 0.5f}, true}, {{0.3f, 0, 0.4f}, true}, {{0.45f, 0, 0.45f}, true}, {{0.4f, 0, 0.3f}, false},
               {{0, 0, -0.5f}, false}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.other.x << " " << c.other.z);
    MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
    Pole(a).SetAngle(90);
    MagneticBody& b = Magnet("B", c.other, -1);
    bool reached = false;
    Pole(a).ForceOn(Pole(b), reached);
    EXPECT_EQ(reached, c.reached);
    engine.DestroyImmediate(a.GetObject());
    engine.DestroyImmediate(b.GetObject());
  }
}

TEST_F(Magnets, PolesPushTheOtherBodyOnlyOnTheAuthorityAndOnlyWhenOn) {
  MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
  MagneticBody& b = Magnet("B", {0.5f, 0, 0}, -1);
  a.nearbyMagnetics.emplace_back(&Pole(b));
  a.nearbyMagnetics.emplace_back(&Pole(b));  // listed twice, acts once
  a.nearbyMagnetics.emplace_back(&Pole(a));  // its own pole is skipped
  // Three entries give two distinct poles. The magnet's own pole is still among them, so it is
  // left out later, when the forces are applied.
  EXPECT_EQ(a.NearbyMagnetics().size(), 2u);
  engine.Step();  // the bodies join the world; the poles' pushes of this step are lost
  b.Body()->SetVelocity({});
  engine.Step();  // the poles run in the step
  EXPECT_TRUE(Pole(a).magnetActive);
  // A force of 1.5 over one step of 0.02 s gives 0.03. Had the doubled entry acted twice, it would
  // be 0.06.
  EXPECT_NEAR(b.Body()->Velocity().x, -1.5f * 0.02f, 1e-4f) << "pulled toward A, once";
  // B's list is empty, so its pole has nothing to act on. A pole does not push its own body in
  // return.
  EXPECT_EQ(a.Body()->Velocity(), Vector3::zero()) << "only the other body";

  // Each row changes one condition, and each alone must leave B at rest. The loop puts everything
  // back, because the rows share one pair of magnets.
  struct Off {
    const char* what;
    bool client, replay, magnetOff, zero;
  } offs[] = {{"client", true, false, false, false},
              {"replay", false, true, false, false},
              {"magnet off", false, false, true, false},
              {"magnetism 0", false, false, false, true}};
  for (const auto& o : offs) {
    SCOPED_TRACE(o.what);
    b.Body()->SetVelocity({});
    Multiplayer::NetGame::isClient = o.client;
    Multiplayer::NetReplaySeam::isPlaying = o.replay;
    a.magnetActive = !o.magnetOff;
    Pole(a).SetMagnetism(o.zero ? 0 : 1);
    engine.Step();
    EXPECT_EQ(b.Body()->Velocity(), Vector3::zero());
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    a.magnetActive = true;
    Pole(a).SetMagnetism(1);
  }
}

TEST_F(Magnets, DisableOnContactStopsAttractionButNotRepulsion) {
  MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
  MagneticBody& b = Magnet("B", {0.5f, 0, 0}, -1);
  a.SetDisableOnContact(true);
  engine.Step();
  a.nearbyMagnetics.emplace_back(&Pole(b));
  // The touch is entered in the list directly, so the colliders and the contact handler play no
  // part here.
  a.contactMagnetBodies.emplace_back(b.Body());
  b.Body()->SetVelocity({});
  engine.Step();
  EXPECT_EQ(b.Body()->Velocity(), Vector3::zero()) << "touching: no pull";
  // With both poles at +1 the pair now repels, while the contact entry is still there. B was at
  // rest after the last step, so its speed comes from this one.
  Pole(b).SetMagnetism(1);
  b.nearbyMagnetics.clear();  // only A's pole acts
  engine.Step();
  EXPECT_GT(b.Body()->Velocity().x, 0) << "equal signs still push apart";
}

TEST_F(Magnets, SignalSwitchesTheMagnetAtHalf) {
  MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
  a.SetToggleViaSignal(true);
  // The size of the signal counts and not its sign, and 0.5 itself is on. The rows alternate
  // between on and off, so from the second row on a switch that did not react would show.
  struct Case {
    float input;
    bool on;
  } cases[] = {{-0.6f, true}, {0.4f, false}, {0.5f, true}, {0, false}};
  for (auto c : cases) {
    a.input.value = c.input;
    a.Process();
    EXPECT_EQ(a.magnetActive, c.on) << c.input;
  }
}

TEST_F(Magnets, PoleWithoutAMagnetSaysSoOnce) {
  engine::Object& o = engine.CreateObject("Stray");
  MagneticPoint& p = o.AddComponent<MagneticPoint>();
  p.SetMagnetism(1);
  engine::LogCapture log;
  // Ticked by hand, with no magnet above the pole. Four ticks must give one message, since a pole
  // that complained on every tick would flood the log.
  for (int i = 0; i < 4; ++i) p.PhysicsTick();
  int errors = 0;
  // The comparison adds 0 or 1 per entry and needs the full text, including the object's name.
  for (const auto& e : log.Entries()) errors += e.text == "Magnetics need a parent MagneticBody to function: Stray";
  EXPECT_EQ(errors, 1);
}

TEST_F(Magnets, ZonesAndContactsKeepTheirLists) {
  MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
  MagneticBody& b = Magnet("B", {3, 0, 0}, -1);
  engine::Collider& bc = b.GetObject().AddComponent<engine::SphereCollider>();
  a.OnZoneEnter(bc);
  a.OnZoneEnter(bc);
  // The raw list keeps one entry per zone entry, and NearbyMagnetics() reports each pole once. A
  // magnet that entered twice therefore stays listed until it has left twice.
  EXPECT_EQ(a.nearbyMagnetics.size(), 2u);
  EXPECT_EQ(a.NearbyMagnetics().size(), 1u);
  a.OnZoneExit(bc);
  EXPECT_EQ(a.nearbyMagnetics.size(), 1u) << "one removed";
  engine::Contact c;
  c.rigidBody = b.Body();
  c.object = &b.GetObject();
  a.OnContactEnter(c);
  EXPECT_TRUE(a.IsInContact(b.Body()));
  a.OnContactExit(c);
  EXPECT_FALSE(a.IsInContact(b.Body()));
  // A contact that reports the magnet's own body must not be listed, or the magnet would count as
  // touching itself.
  engine::Contact self;
  self.rigidBody = a.Body();
  a.OnContactEnter(self);
  EXPECT_FALSE(a.IsInContact(a.Body())) << "not itself";
}

TEST_F(Magnets, LocksTheChosenBodyAfterAnUnheldTouch) {
  MagneticBody& a = Magnet("A", {0, 0, 0}, 1);
  MagneticBody& b = Magnet("B", {0.3f, 0, 0}, -1);
  a.SetFixInPlace(true);
  a.SetDisableOnFix(true);
  // Just this body may be locked, and the touch has to last for the time set below.
  a.SetBodyToFix(b.Body());
  a.SetTimeToFix(0.09f);
  engine::Contact c;
  c.rigidBody = b.Body();
  a.OnContactEnter(c);
  // Each tick adds 0.02 s. Four give 0.08, short of 0.09, and a fifth would reach 0.10.
  for (int i = 0; i < 4; ++i) a.PhysicsTick();
  EXPECT_FALSE(a.fixJoint) << "0.08 s of 0.09";
  a.OnContactExit(c);
  a.PhysicsTick();
  EXPECT_EQ(a.fixTimer, 0) << "a break starts the timer again";
  a.OnContactEnter(c);
  // After the break the count starts from 0, so four ticks are again too few and the fifth one
  // locks.
  for (int i = 0; i < 4; ++i) a.PhysicsTick();
  EXPECT_FALSE(a.fixJoint);
  a.PhysicsTick();
  ASSERT_TRUE(a.fixJoint);
  // The joint is placed on the locked body and connected to the magnet's, so it has to be looked
  // for on B and not on A.
  EXPECT_EQ(a.fixJoint->GetObject().Name(), "B");
  EXPECT_EQ(a.fixJoint->ConnectedBody(), a.Body());
  EXPECT_FALSE(a.magnetActive) << "switched off once locked";
}

// Adds a crane with a kinematic body, which forces do not move, and a way to make contacts by
// hand.
class Crane : public Magnets {
 protected:
  MagneticCrane& Make() {
    engine::Object& o = engine.CreateObject("Crane");
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    return o.AddComponent<MagneticCrane>();
  }
  // The body is looked up on the target itself and is null when it has none, which the test with
  // the bodiless target relies on.
  engine::Contact Touch(engine::Object& target) {
    engine::Contact c;
    c.object = &target;
    c.rigidBody = target.GetComponent<engine::RigidBody>();
    return c;
  }
};

TEST_F(Crane, HoldsATargetWhileOnAndLetsGoWhenOffOrReset) {
  MagneticCrane& crane = Make();
  engine::Object& crate = engine.CreateObject("Crate");
  // The crate starts kinematic on purpose: being held must make it dynamic, as checked further
  // down, or the joint could not carry it along.
  crate.AddComponent<engine::RigidBody>().SetIsKinematic(true);
  crate.AddComponent<MagneticCraneTarget>();
  engine::Object& plain = engine.CreateObject("Plain");
  plain.AddComponent<engine::RigidBody>();

  crane.OnContactEnter(Touch(crate));
  EXPECT_FALSE(crane.fixJoint) << "off: holds nothing";
  // A negative signal switches the crane on as well. Its size counts, and the 0.2 further down is
  // too little to hold.
  crane.activateMagnet.value = -0.7f;
  crane.Process();
  // Switched on while resting on the crate: the touch goes on, and it takes hold.
  crane.OnContactStay(Touch(crate));
  ASSERT_TRUE(crane.fixJoint) << "a target it already touches";
  // Frees the crate without switching the crane off, so the next touch is refused because the
  // object is no target.
  crane.Release();
  crane.OnContactEnter(Touch(plain));
  EXPECT_FALSE(crane.fixJoint) << "not a target";
  crane.OnContactEnter(Touch(crate));
  ASSERT_TRUE(crane.fixJoint);
  EXPECT_FALSE(crate.GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_EQ(crane.fixJoint->ConnectedBody(), crane.GetObject().GetComponent<engine::RigidBody>());
  crane.activateMagnet.value = 0.2f;
  crane.Process();
  EXPECT_FALSE(crane.fixJoint);
  // Looks on the crate too, as the joint itself must be gone and not merely forgotten by the
  // crane.
  EXPECT_EQ(crate.GetComponent<engine::FixedJoint>(), nullptr);
  crane.activateMagnet.value = 1;
  crane.Process();
  crane.OnContactEnter(Touch(crate));
  ASSERT_TRUE(crane.fixJoint);
  // The signal is still at 1 here, so the release comes from the reset and not from the switch.
  crane.ResetState(0);
  EXPECT_FALSE(crane.fixJoint);
  EXPECT_EQ(crate.GetComponent<engine::FixedJoint>(), nullptr);
}

TEST_F(Crane, ATargetWithoutABodyIsIgnoredAndSaidOnce) {
  MagneticCrane& crane = Make();
  crane.activateMagnet.value = 1;
  crane.Process();
  engine::Object& ghost = engine.CreateObject("Ghost");
  // Marked as a target but without a body to joint to. Repeated touches must neither create a
  // joint nor repeat the warning.
  ghost.AddComponent<MagneticCraneTarget>();
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) crane.OnContactEnter(Touch(ghost));
  EXPECT_FALSE(crane.fixJoint);
  int warnings = 0;
  for (const auto& e : log.Entries()) warnings += e.text.find("without a rigid body") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// The field names in the text must match the registered ones. The pole is a child object, as in
// the tests above, and is found from the root by searching its children. No frame is run, so the
// values read back are those the loader set.
TEST_F(Magnets, SettingsLoadThroughTheSceneLoader) {
  const char* scene = R"({"objects": [{"name": "M", "components": [
      {"type": "engine::RigidBody", "fields": {}},
      {"type": "FloppetAPI::MagneticBody", "fields": {"toggleViaSignal": true, "disableOnContact": true,
        "fixInPlace": true, "disableOnFix": true, "timeToFix": 2, "showDebug": true}}],
      "children": [{"name": "P", "components": [{"type": "MagneticPoint", "fields": {"magnetism": -3,
        "range": 2, "magneticPointOffset": [0, 1, 0], "angle": 45}}]}]}]})";
  auto roots = engine::SceneFile::Load(scene, "magnet.json");
  ASSERT_EQ(roots.size(), 1u);
  MagneticBody* m = roots[0]->GetComponent<MagneticBody>();
  MagneticPoint* p = roots[0]->GetComponentInChildren<MagneticPoint>();
  ASSERT_TRUE(m && p);
  EXPECT_TRUE(m->ToggleViaSignal());
  EXPECT_TRUE(m->DisableOnContact());
  EXPECT_TRUE(m->FixInPlace());
  EXPECT_TRUE(m->DisableOnFix());
  EXPECT_EQ(m->TimeToFix(), 2);
  EXPECT_TRUE(m->ShowDebug());
  EXPECT_EQ(p->Magnetism(), -3);
  EXPECT_EQ(p->Range(), 2);
  EXPECT_EQ(p->MagneticPointOffset(), Vector3(0, 1, 0));
  EXPECT_EQ(p->Angle(), 45);
}

}  // namespace

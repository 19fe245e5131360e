// Hand and foot sensors on real contacts: which touches become a grab joint (reach, refusals,
// the facing rule on the ground, the climbing rule), the joint itself and when it is there,
// breaking and blocking, no-grab zones, targeted grabs, standing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/FloppetMotion2.h"
#include "character/Ragdoll.h"
#include "character/ReleaseGrabTrigger.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "tests/character/GrabRig.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace grab_test;

namespace {

constexpr float kTouch = 0.06f;  // hand centre to the surface: 0.01 into it

/// A static box made for one case.
engine::Object& Block(engine::Engine& e, const std::string& name, const Vector3& pos, const Vector3& size,
                      engine::Object* parent = nullptr) {
  engine::Object& o = e.CreateObject(name, parent);
  o.GetTransform().SetPosition(pos);
  o.AddComponent<engine::BoxCollider>().SetSize(size);
  return o;
}

/// A weak second joint of the hand (break force 10), tying it to a small body 1 above it.
engine::FixedJoint& Tie(engine::Engine& e, CollisionSensor& hand) {
  engine::Object& o = e.CreateObject("tether");
  o.GetTransform().SetPosition(hand.GetTransform().Position() + Vector3{0, 1, 0});
  o.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
  auto& tie = hand.GetObject().AddComponent<engine::FixedJoint>();
  tie.SetConnectedBody(&o.AddComponent<engine::RigidBody>());
  tie.SetBreakForce(10);
  return tie;
}

/// Records, at the very start of each step, whether a hand holds and its figure knows it.
struct Probe : engine::Component {
  CollisionSensor* hand = nullptr;
  GrabManager* manager = nullptr;
  std::vector<long long> holdingAt;
  void PhysicsTick() override {
    if (hand->grabJoint && manager->hasGrabbed()) holdingAt.push_back(engine::Engine::Instance().StepCount());
  }
};

}  // namespace

TEST_F(GrabTest, ContactGrabsWithinHalfAUnitOfTheAimAndRefusesWhatItMayNotHold) {
  LoadCourse();
  struct Case {
    const char* name;
    Vector3 hand, aim;
    const char* held;  // name of the object held, or nullptr
    std::function<void(Rig&)> setup;
  };
  // The box's +x face is at x = -3.75, its -x face at -4.25; contact points lie on them.
  const Case cases[] = {
      {"0.45 from the aim", {-3.75f + kTouch, 0.25f, 0}, {-3.75f, 0.25f, 0.45f}, "Box", {}},
      {"0.6 from the aim", {-4.25f - kTouch, 0.25f, 0}, {-4.25f, 0.25f, 0.6f}, nullptr, {}},
      {"tagged NoGrab", {-3.75f + kTouch, 0.75f, 4}, {-3.75f, 0.75f, 4}, nullptr, {}},
      {"the door's handle", {0.35f, 1.0f, 3.85f - kTouch}, {0.35f, 1.0f, 3.85f}, "Handle", {}},
      {"not wanting to grab", {0.2f, 1.5f, 4.05f + kTouch}, {0.2f, 1.5f, 4.05f}, nullptr,
       [](Rig& r) { r.hand->grab = false; }},
      {"blocked for a second", {-0.3f, 1.5f, 4.05f + kTouch}, {-0.3f, 1.5f, 4.05f}, nullptr,
       [](Rig& r) { r.hand->ReleaseGrab(1.0f); }},
      {"its own body", {12, 1, 12}, {12 - kTouch, 1, 12}, nullptr,
       [this](Rig& r) { Block(engine, "torso", {12 - kTouch - 0.25f, 1, 12}, {0.5f, 0.5f, 0.5f}, r.root); }},
  };
  std::vector<Rig> rigs;
  for (const Case& c : cases) {
    rigs.push_back(MakeRig(c.hand, true, c.name));
    rigs.back().hand->targetPosition = c.aim;
    if (c.setup) c.setup(rigs.back());
  }
  Steps(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Rig& r = rigs[i];
    EXPECT_EQ(static_cast<bool>(r.hand->grabJoint), cases[i].held != nullptr);
    EXPECT_EQ(r.grab->hasGrabbed(), cases[i].held != nullptr);
    if (cases[i].held) {
      ASSERT_TRUE(r.hand->grabObject);
      EXPECT_EQ(r.hand->grabObject->Name(), cases[i].held);
    } else {
      EXPECT_FALSE(r.hand->grabObject);
    }
  }
}

TEST_F(GrabTest, OnTheGroundAHandTakesOnlyWhatFacesItAlongItsReach) {
  LoadCourse();
  engine::Object& floor = Find("Floor");
  struct Case {
    const char* name;
    float behind;  // how far the aim lies behind the touched face, along its normal
    bool body, target, figure, grabbed;
  };
  const Case cases[] = {
      {"wall, aim 0.1 behind", 0.1f, false, false, false, false},
      {"wall, aim 0.2 behind", 0.2f, false, false, false, true},
      {"loose box, aim 0.1 behind", 0.1f, true, false, false, true},
      {"loose box, aim level with the face", -0.04f, true, false, false, false},
      {"wall tagged Target, aim 0.1 behind", 0.1f, false, true, false, true},
      {"another figure, aim 0.1 behind", 0.1f, false, false, true, true},
  };
  std::vector<Rig> rigs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A wall whose -x face (at x = 10) looks back at the hand.
    const Vector3 face{10, 1.5f, -10.0f - 3.0f * static_cast<float>(i)};
    engine::Object* owner = c.figure ? &engine.CreateObject("other") : nullptr;
    if (owner) owner->AddComponent<Floppet>();
    engine::Object& wall = Block(engine, c.name, face + Vector3{0.25f, 0, 0}, {0.5f, 2, 2}, owner);
    if (c.body) wall.AddComponent<engine::RigidBody>().SetMass(1000);
    if (c.target) wall.SetTag("Target");
    rigs.push_back(MakeRig(face - Vector3{kTouch, 0, 0}, true, std::string(c.name) + " rig"));
    rigs.back().hand->targetPosition = face + Vector3{c.behind, 0, 0};
  }
  // A hand brushing the floor while it aims straight ahead at its own height.
  Rig brush = MakeRig({-10, kTouch, -10});
  brush.hand->targetPosition = {-10, kTouch, -9.6f};
  for (int step = 0; step < 2; ++step) {
    for (Rig& r : rigs) r.ground->ObjectEnter(floor);
    brush.ground->ObjectEnter(floor);
    Step();
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(rigs[i].figure->onGround);
    EXPECT_EQ(static_cast<bool>(rigs[i].hand->grabJoint), cases[i].grabbed);
  }
  EXPECT_FALSE(brush.hand->grabJoint) << "the floor lies across the reach";
  // In the air the facing rule does not apply: the same brush takes the floor.
  Step();
  Step();
  EXPECT_TRUE(brush.hand->grabJoint);
}

TEST_F(GrabTest, TheJointOfAContactGrabIsLockedBreakableAndInPlaceForTheNextStep) {
  LoadCourse();
  Rig r = MakeRig({-3.75f + kTouch, 0.25f, 0});
  r.hand->targetPosition = {-3.75f, 0.25f, 0};
  engine.SetExecutionOrder<Probe>(engine::Engine::kFirstOrder);
  Probe& probe = engine.CreateObject("probe").AddComponent<Probe>();
  probe.hand = r.hand;
  probe.manager = r.grab;
  std::vector<long long> taps;
  Vector3 tapPoint;
  engine::Object* tapSource = nullptr;
  r.hand->onGrabTap.Subscribe([&](engine::Object* src, Vector3 p, const engine::PhysicsMaterial* m, Vector3) {
    taps.push_back(engine.StepCount());
    tapPoint = p;
    tapSource = src;
    EXPECT_TRUE(m);
  });

  Step();  // integration 1 reports the touch; its hooks make the joint
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], 1) << "raised from the contact hooks of the first integration";
  EXPECT_EQ(tapSource, &r.hand->GetObject());
  EXPECT_NEAR(tapPoint.x, -3.75f, 0.02f);
  EXPECT_TRUE(probe.holdingAt.empty());
  engine::ConfigurableJoint* j = r.hand->grabJoint.Get();
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->IsBuilt()) << "not yet in the simulation";
  Step();
  ASSERT_EQ(probe.holdingAt.size(), 1u);
  EXPECT_EQ(probe.holdingAt[0], 1) << "the first hook of step 2 already sees the grab";
  EXPECT_TRUE(j->IsBuilt());
  EXPECT_EQ(j->ConnectedBody(), Find("Box").GetComponent<engine::RigidBody>());
  EXPECT_EQ(r.hand->grabBody.Get(), j->ConnectedBody());
  for (engine::JointMotion m : {j->XMotion(), j->YMotion(), j->ZMotion(), j->AngularXMotion(), j->AngularYMotion(),
                                j->AngularZMotion()})
    EXPECT_EQ(m, engine::JointMotion::Locked);
  EXPECT_EQ(j->BreakForce(), 20000.0f);
  EXPECT_EQ(j->BreakTorque(), 20000.0f);
  EXPECT_FALSE(j->EnablePreprocessing());
  int offTaps = 0;
  r.hand->offGrabTap.Subscribe([&] { ++offTaps; });
  // Held, the box keeps its place in the hand's frame while the hand moves.
  engine::Transform& box = Find("Box").GetTransform();
  const Vector3 inHand = r.hand->GetTransform().InverseTransformPoint(box.Position());
  r.body->SetVelocity({0, 0, 1});
  Steps(10);
  EXPECT_GT(box.Position().z, 0.03f) << "dragged along";
  ExpectNear(r.hand->GetTransform().InverseTransformPoint(box.Position()), inHand, 0.03f);
  EXPECT_EQ(taps.size(), 1u) << "one grab, one tap";
  // Not wanting to grab any more lets go in the next PhysicsTick.
  r.hand->grab = false;
  Step();
  EXPECT_FALSE(r.hand->grabJoint);
  EXPECT_FALSE(r.grab->hasGrabbed());
  EXPECT_EQ(offTaps, 1);
}

TEST_F(GrabTest, ABrokenGrabJointLetsGoAndOtherJointsOfTheHandDoNot) {
  LoadCourse();
  struct Case {
    const char* name;
    std::function<void(Rig&, engine::RigidBody& box, engine::RigidBody& tether)> load;
    bool released;
    bool logged;
  };
  const Case cases[] = {
      {"pulled with 60000", [](Rig&, engine::RigidBody& box, engine::RigidBody&) { box.AddForce({-60000, 0, 0}); },
       true, true},
      {"pulled with 10000", [](Rig&, engine::RigidBody& box, engine::RigidBody&) { box.AddForce({-10000, 0, 0}); },
       false, false},
      {"twisted with 60000", [](Rig&, engine::RigidBody& box, engine::RigidBody&) { box.AddTorque({0, 0, 60000}); },
       true, true},
      // A level object may weaken the joint: whatever the load, a broken grab lets go.
      {"weakened to 100, pulled with 1000",
       [](Rig& r, engine::RigidBody& box, engine::RigidBody&) {
         r.hand->grabJoint->SetBreakForce(100);
         box.AddForce({-1000, 0, 0});
       },
       true, true},
      {"the hand's tether breaks",
       [](Rig&, engine::RigidBody&, engine::RigidBody& tether) { tether.AddForce({0, 0, 5000}); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& boxObject = Find("Box");
    auto& box = *boxObject.GetComponent<engine::RigidBody>();
    boxObject.GetTransform().SetPosition({-4, 0.25f, 0});
    boxObject.GetTransform().SetRotation(engine::Quaternion::identity());
    box.SetVelocity(Vector3::zero());
    box.SetAngularVelocity(Vector3::zero());
    Rig r = MakeRig({-3.75f + kTouch, 0.25f, 0});
    r.hand->targetPosition = {-3.75f, 0.25f, 0};
    auto& tie = Tie(engine, *r.hand);
    engine::RigidBody& tether = *tie.ConnectedBody();
    engine::Object& tetherObject = tether.GetObject();
    int offTaps = 0;
    r.hand->offGrabTap.Subscribe([&] { ++offTaps; });
    Steps(2);
    ASSERT_TRUE(r.hand->grabJoint);
    engine::LogCapture log;
    c.load(r, box, tether);
    Step();  // the loaded integration; a joint over its limit breaks right after it
    EXPECT_EQ(!r.hand->grabJoint, c.released);
    EXPECT_EQ(!r.grab->hasGrabbed(), c.released);
    EXPECT_EQ(offTaps, c.released ? 1 : 0);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Joint break force: "), c.logged);
    engine.Destroy(*r.root);
    engine.Destroy(tetherObject);
    Step();
  }
}

TEST_F(GrabTest, ReleaseGrabOnAFreeHandOnlyBlocksGrabbingForItsTime) {
  LoadCourse();
  Block(engine, "wall", {-3.5f, 5, 0}, {0.5f, 0.5f, 0.5f});
  Rig r = MakeRig({-3.25f + kTouch, 5, 0});
  r.hand->targetPosition = {-3.25f, 5, 0};
  int offTaps = 0;
  r.hand->offGrabTap.Subscribe([&] { ++offTaps; });
  r.hand->ReleaseGrab(3.0f);
  EXPECT_EQ(offTaps, 0) << "nothing was held";
  EXPECT_EQ(r.hand->blockGrab, 3.0f);
  r.hand->ReleaseGrab(1.0f);
  EXPECT_EQ(r.hand->blockGrab, 3.0f) << "a shorter block does not shorten it";
  int steps = 0;
  while (!r.hand->grabJoint && steps < 400) {
    r.body->SetVelocity({-0.1f, 0, 0});  // kept on the wall
    Step();
    ++steps;
  }
  // Blocked while above 0: about the 150th countdown reaches 0 and that step's contacts grab.
  EXPECT_NEAR(steps, 150, 1);
}

TEST_F(GrabTest, ANoGrabZoneLetsGoOnEntryAndRefusesEveryGrabInside) {
  LoadCourse();
  // Hold a box outside the zone, then carry it in.
  engine::Object& crate = Block(engine, "crate", {5.5f, 1, 0}, {0.4f, 0.4f, 0.4f});
  crate.AddComponent<engine::RigidBody>();
  Rig r = MakeRig({5.7f + kTouch, 1, 0});
  r.hand->targetPosition = {5.7f, 1, 0};
  Steps(2);
  ASSERT_TRUE(r.hand->grabJoint);
  r.body->SetVelocity({5, 0, 0});
  int steps = 0;
  while (!r.hand->blockGrabTrigger && steps < 100) {
    Step();
    ++steps;
  }
  ASSERT_TRUE(r.hand->blockGrabTrigger) << "the hand reached the zone";
  EXPECT_FALSE(r.hand->grabJoint) << "let go on entry";
  EXPECT_FALSE(r.grab->hasGrabbed());

  // Inside: neither a touch nor a named collider is taken.
  r.body->SetVelocity(Vector3::zero());
  const Vector3 hand = r.hand->GetTransform().Position();
  engine::Object& inside = Block(engine, "inside", hand + Vector3{0.2f + kTouch, 0, 0}, {0.4f, 0.4f, 0.4f});
  r.hand->targetPosition = hand + Vector3{kTouch, 0, 0};
  Steps(3);
  EXPECT_FALSE(r.hand->grabJoint) << "contact grab";
  r.hand->grabFilter = inside.GetComponent<engine::Collider>();
  r.hand->grabPosition = r.hand->targetPosition;
  Steps(3);
  EXPECT_FALSE(r.hand->grabJoint) << "targeted grab";

  // Out again, it may grab.
  r.hand->grabFilter.Reset();
  r.body->SetVelocity({0, 0, 20});
  Steps(10);
  r.body->SetVelocity(Vector3::zero());
  EXPECT_FALSE(r.hand->blockGrabTrigger);
  engine::Object& outside = Block(engine, "outside", r.hand->GetTransform().Position() + Vector3{0.2f + kTouch, 0, 0},
                                  {0.4f, 0.4f, 0.4f});
  r.hand->grabFilter = outside.GetComponent<engine::Collider>();
  r.hand->grabPosition = r.hand->GetTransform().Position();
  Step();
  EXPECT_TRUE(r.hand->grabJoint);
}

TEST_F(GrabTest, ATargetedGrabJoinsTheHandsSurfaceToThePointUnlessRefused) {
  LoadCourse();
  struct Case {
    const char* name;
    const char* filter;
    Vector3 point;
    bool grabbed;
  };
  const Case cases[] = {
      {"the box", "Box", {-3.75f, 0.4f, 0.1f}, true},
      {"the door's handle", "Door/Handle", {0.35f, 1.0f, 3.85f}, true},
      {"a NoGrab post", "NoGrabPost", {-3.75f, 0.75f, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hand floats 0.3 off the point; the joint pulls its facing surface onto it.
    Rig r = MakeRig(c.point + Vector3{0.3f, 0, 0});
    int taps = 0;
    r.hand->onGrabTap.Subscribe([&](engine::Object*, Vector3 p, const engine::PhysicsMaterial*, Vector3) {
      ++taps;
      ExpectNear(p, c.point);
    });
    r.hand->grabFilter = &ColliderOf(c.filter);
    r.hand->grabPosition = c.point;
    engine::RigidBody* body = Find(c.filter).GetComponentInParent<engine::RigidBody>();
    const Vector3 local = body ? body->GetTransform().InverseTransformPoint(c.point) : c.point;
    Step();
    EXPECT_EQ(static_cast<bool>(r.hand->grabJoint), c.grabbed);
    EXPECT_EQ(taps, c.grabbed ? 1 : 0);
    if (c.grabbed) {
      engine::ConfigurableJoint& j = *r.hand->grabJoint;
      EXPECT_FALSE(j.AutoConfigureConnectedAnchor());
      ExpectNear(j.Anchor(), {-kHandRadius, 0, 0}, 1e-4f);  // the side of the hand facing the point
      EXPECT_EQ(j.ConnectedBody(), body);
      ExpectNear(j.ConnectedAnchor(), local, 1e-4f);
      EXPECT_EQ(r.hand->grabObject.Get(), &Find(c.filter));
      // The joint pulls that side of the hand onto the point of the body.
      Steps(30);
      const Vector3 surface = r.hand->GetTransform().TransformPoint(j.Anchor());
      ExpectNear(body->GetTransform().InverseTransformPoint(surface), local, 0.01f);
    }
    engine.Destroy(*r.root);
    Step();
  }
  // Static geometry: the connected anchor is the world point.
  Rig r = MakeRig({-3.5f, 0.75f, 4.3f});
  engine::Object& post = Find("NoGrabPost");
  post.SetTag("Untagged");
  r.hand->grabFilter = post.GetComponent<engine::Collider>();
  r.hand->grabPosition = {-3.75f, 0.75f, 4.2f};
  Step();
  ASSERT_TRUE(r.hand->grabJoint);
  EXPECT_FALSE(r.hand->grabJoint->ConnectedBody());
  ExpectNear(r.hand->grabJoint->ConnectedAnchor(), {-3.75f, 0.75f, 4.2f});
  EXPECT_FALSE(r.hand->grabBody);
}

TEST_F(GrabTest, ClimbingAHandMayNotTakeTheSameObjectMoreThanAFifthAboveTheOther) {
  LoadCourse();
  struct Case {
    const char* name;
    float above;
    bool cheat, grabbed;
  };
  const Case cases[] = {
      {"0.1 above", 0.1f, false, true},
      {"0.3 above", 0.3f, false, false},
      {"0.3 above with the climb cheat", 0.3f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloppetHooks::climbCheat = [&c] { return c.cheat; };
    Floppet& f = Make();
    f.motionControl2->SetEnabled(false);  // the sensors' rule alone, with the grab flags set here
    f.GetObject().AddComponent<FloppetControls>();
    f.controls = f.GetObject().GetComponent<FloppetControls>();
    f.GetTransform().SetPosition({0, 3, -6});
    CollisionSensor& left = *f.ragdoll->partLeftHand.sensor;
    CollisionSensor& right = *f.ragdoll->partRightHand.sensor;
    engine::Object& wall = Block(engine, "wall", {0, 3, -5.5f}, {4, 4, 0.2f});
    Hold(left, *wall.GetComponent<engine::Collider>());
    Steps(3);
    ASSERT_TRUE(left.grabJoint);
    ASSERT_EQ(f.state, FloppetState::Climb) << "holding on in the air";
    right.grabFilter = wall.GetComponent<engine::Collider>();
    right.grabPosition = right.GetTransform().Position();
    right.grabPosition.y = left.GetTransform().Position().y + c.above;
    right.grab = true;
    Step();
    EXPECT_EQ(static_cast<bool>(right.grabJoint), c.grabbed);
    EXPECT_EQ(right.grabObject.Get(), &wall) << "the refused object stays noted";
    right.grab = false;
    Step();
    EXPECT_FALSE(right.grabObject) << "until the hand stops wanting to grab";
    engine.Destroy(f.GetObject());
    engine.Destroy(wall);
    Step();
  }
}

TEST_F(GrabTest, GroundSensorsStandOnWalkableContactsOnly) {
  LoadCourse();
  struct Case {
    const char* name;
    Vector3 at;
    bool standing;
    float angle;  // smallest ground angle seen
  };
  // Feet made as hands with ground checking: on the floor, against the kerb's face, on its own
  // body.
  const Case cases[] = {
      {"on the floor", {-8, kTouch, 8}, true, 0},
      {"against the kerb's side", {3.5f - kTouch, 0.05f + 0.08f, -2}, false, 90},
      {"on a 55 degree slope", {}, true, 55},
      {"on a 65 degree slope", {}, false, 65},
  };
  std::vector<Rig> rigs;
  std::vector<engine::Object*> under;  // what each foot should stand on
  for (const Case& c : cases) {
    Vector3 at = c.at;
    under.push_back(&Find("Floor"));
    if (at == Vector3::zero()) {
      // A slab tilted about z; the foot rests on the middle of its top face.
      const Vector3 centre{-12, 3, 12 + c.angle};
      const engine::Quaternion tilt = engine::Quaternion::AngleAxis(c.angle, {0, 0, 1});
      under.back() = &Block(engine, c.name, centre, {2, 0.5f, 2});
      under.back()->GetTransform().SetRotation(tilt);
      at = centre + tilt * Vector3::up() * (0.25f + kTouch);
    }
    rigs.push_back(MakeRig(at, false, c.name));
    rigs.back().hand->groundCheck = true;
    rigs.back().hand->groundAngle = 90;
  }
  Rig own = MakeRig({14, 5, 14}, false);
  own.hand->groundCheck = true;
  Block(engine, "own floor", {14, 5 - kTouch - 0.25f, 14}, {1, 0.5f, 1}, own.root);
  int grounded = 0;
  rigs[0].hand->onGroundTap2.Subscribe([&](CollisionSensor&, const engine::Contact&) { ++grounded; });
  Steps(3);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    CollisionSensor& s = *rigs[i].hand;
    EXPECT_EQ(s.onGround, cases[i].standing);
    EXPECT_EQ(rigs[i].ground->onGround(), cases[i].standing);
    EXPECT_NEAR(s.groundAngle, cases[i].angle, 3.0f);
    if (cases[i].standing) {
      EXPECT_EQ(s.groundObject.Get(), under[i]);
      EXPECT_TRUE(rigs[i].ground->IsStanding(under[i]));
    }
  }
  EXPECT_EQ(grounded, 1) << "raised when it became grounded";
  EXPECT_FALSE(own.hand->onGround) << "its own body is no ground";
  EXPECT_FALSE(own.ground->onGround());

  // Lifted off, the ending contact clears the flag.
  int lost = 0;
  rigs[0].hand->offGroundTap2.Subscribe([&](CollisionSensor&) { ++lost; });
  rigs[0].body->SetVelocity({0, 5, 0});
  Steps(3);
  EXPECT_FALSE(rigs[0].hand->onGround);
  EXPECT_FALSE(rigs[0].hand->groundObject);
  EXPECT_EQ(lost, 1);
}

TEST_F(GrabTest, AHandWhoseHeldThingIsDestroyedLetsGoInsteadOfHangingInTheAir) {
  LoadCourse();
  Find("NoGrabPost").SetTag("Untagged");
  struct Case {
    const char* name;
    const char* held;
    Vector3 hand;
  };
  const Case cases[] = {
      {"a loose box", "Box", {-3.75f + kTouch, 0.25f, 0}},
      {"a static post", "NoGrabPost", {-3.75f + kTouch, 0.75f, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r = MakeRig(c.hand);
    r.hand->targetPosition = c.hand - Vector3{kTouch, 0, 0};
    Steps(2);
    ASSERT_TRUE(r.hand->grabJoint);
    int offTaps = 0;
    r.hand->offGrabTap.Subscribe([&] { ++offTaps; });
    engine.Destroy(Find(c.held));
    Steps(2);
    EXPECT_FALSE(r.hand->grabJoint);
    EXPECT_FALSE(r.grab->hasGrabbed()) << "the destroyed entry is dropped";
    EXPECT_TRUE(GrabManager::grabStartPositions.empty());
    EXPECT_EQ(offTaps, 1);
    r.body->SetVelocity({0, 0, 1});
    Steps(5);
    EXPECT_GT(r.hand->GetTransform().Position().z, c.hand.z + 0.05f) << "nothing pins the hand";
  }
}

TEST_F(GrabTest, AJointOfTheHandBreakingInTheStepOfAGrabLeavesTheNewGrab) {
  LoadCourse();
  Rig r = MakeRig({-3.75f + kTouch, 0.25f, 0}, false);
  r.hand->targetPosition = {-3.75f, 0.25f, 0};
  auto& tie = Tie(engine, *r.hand);
  engine::RigidBody& tether = *tie.ConnectedBody();
  Step();  // builds the tie
  r.hand->grab = true;
  tether.AddForce({0, 0, 5000});
  engine::LogCapture log;
  const engine::Ref<engine::FixedJoint> tied(&tie);
  Step();  // the touch grabs and the tie breaks after the same integration
  EXPECT_FALSE(tied) << "the tie broke and went";
  EXPECT_TRUE(r.hand->grabJoint) << "the new grab joint was not in that integration";
  EXPECT_FALSE(log.Contains("Joint break force: "));
}

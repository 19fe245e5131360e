// Building the ragdoll from the figure's template: parts by name (case ignored), sensors, the
// ignored pairs, the anti-stretch joints, the ball's spring and the mass operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CollisionSensor.h"
#include "character/FloppetMotion2.h"
#include "character/GrabParticles.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace figure_test;

namespace {

// The sixteen body parts, each listed once and without the ball, so a test can check or change
// them all in one loop. The pointers lead into the given ragdoll and hold only as long as it does.
std::vector<FloppetSegment*> Parts(Ragdoll& r) {
  return {&r.partHead,     &r.partChest,        &r.partWaist,     &r.partHips,      &r.partLeftArm,
          &r.partLeftForearm, &r.partLeftHand,  &r.partLeftThigh, &r.partLeftLeg,   &r.partLeftFoot,
          &r.partRightArm, &r.partRightForearm, &r.partRightHand, &r.partRightThigh, &r.partRightLeg,
          &r.partRightFoot};
}

// Changes the first match only. If the text is absent, the expectation fails but the function
// still returns the input unchanged; the second check is needed because replacing at npos would
// throw.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Reads through the part's transform without a check, so it is only for parts the build has found.
Vector3 Pos(const FloppetSegment& s) { return s.transform->GetTransform().Position(); }

class RagdollTest : public FigureTest {};

}  // namespace

TEST_F(RagdollTest, FindsTheSixteenPartsIgnoringLetterCase) {
  // Only the letter case of one name differs from the template, so the lookup succeeds only if it
  // ignores case.
  Floppet& f = Make(Replace(TemplateText(), "\"name\": \"leftHand\"", "\"name\": \"LeftHAND\""));
  Ragdoll& r = *f.ragdoll;
  EXPECT_TRUE(r.initialized);
  for (FloppetSegment* s : Parts(r)) {
    // Fatal, unlike the checks after it, because their failure messages read the name through this
    // transform.
    ASSERT_TRUE(s->transform);
    EXPECT_TRUE(s->rigidbody) << s->transform->Name();
    EXPECT_TRUE(s->collider) << s->transform->Name();
    EXPECT_TRUE(s->sensor) << s->transform->Name();
  }
  EXPECT_EQ(r.partLeftHand.transform->Name(), "LeftHAND");
  // The ball is the figure's own object rather than a body part below it, which is why Parts
  // leaves it out and the count of bodies is 16 + 1 = 17.
  EXPECT_EQ(r.partBall.transform.Get(), &f.GetObject());
  EXPECT_EQ(f.rigidbodies.size(), 17u) << "the ball and the sixteen parts";
  EXPECT_NEAR(r.handLength, 0.35f + 0.25f, 1e-4f) << "shoulder to elbow plus elbow to hand in the template";
}

TEST_F(RagdollTest, AMissingPartStopsTheBuildWithItsName) {
  // The capture has to exist before the scene is loaded, since the build runs during the load and
  // reports its error then.
  engine::LogCapture log;
  auto roots = engine::SceneFile::Load(Replace(TemplateText(), "\"name\": \"waist\"", "\"name\": \"belly\""), "x");
  Ragdoll* r = roots.at(0)->GetComponentInChildren<Ragdoll>();
  ASSERT_TRUE(r);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ragdoll part not found: waist"));
  // Chest is looked up before waist and hips after it, so the pair of checks shows that the build
  // keeps what it found and goes no further.
  EXPECT_TRUE(r->partChest.transform) << "parts before it were found";
  EXPECT_FALSE(r->partHips.transform) << "the build stopped at the missing part";
}

TEST_F(RagdollTest, SensorsCarryTheirSettings) {
  Ragdoll& r = *Make().ragdoll;
  // The knockdown value falls from the centre outward: 2 for the head, 1 for the three torso
  // parts, 0 for the limbs sampled here.
  EXPECT_EQ(r.partHead.sensor->knockdown, 2);
  for (FloppetSegment* s : {&r.partChest, &r.partWaist, &r.partHips}) EXPECT_EQ(s->sensor->knockdown, 1);
  for (FloppetSegment* s : {&r.partLeftArm, &r.partRightLeg, &r.partLeftHand}) EXPECT_EQ(s->sensor->knockdown, 0);
  EXPECT_TRUE(r.partLeftFoot.sensor->groundCheck);
  EXPECT_TRUE(r.partRightFoot.sensor->groundCheck);
  EXPECT_FALSE(r.partLeftLeg.sensor->groundCheck);
  // The link between the hands is checked both ways, because each sensor holds its own reference
  // to the other.
  EXPECT_EQ(r.partLeftHand.sensor->otherSide.Get(), r.partRightHand.sensor.Get());
  EXPECT_EQ(r.partRightHand.sensor->otherSide.Get(), r.partLeftHand.sensor.Get());
}

TEST_F(RagdollTest, TheSoundSensorsGoThroughTheirHook) {
  std::vector<std::string> made;
  // Both hooks are set before Make, as the build calls them while it runs. The suffix makes the
  // sensor kind visible in the recorded name, so a foot given the wrong kind would fail the
  // comparison.
  FloppetHooks::addSoundSensor = [&](engine::Object& part, PartSoundSensor kind) {
    made.push_back(part.Name() + (kind == PartSoundSensor::FootCollision ? " foot" : ""));
  };
  std::vector<std::string> heads;
  FloppetHooks::attachHead = [&](Floppet&, engine::Object& head) { heads.push_back(head.Name()); };
  Make();
  // The lists are compared in order, so changing the order in which the build adds sound sensors
  // fails this test even if the same parts get them.
  const std::vector<std::string> expected = {"head", "chest", "waist", "hips", "leftFoot foot", "rightFoot foot",
                                             "leftHand", "rightHand"};
  EXPECT_EQ(made, expected);
  EXPECT_EQ(heads, std::vector<std::string>{"head"}) << "the figure puts its head sounds on the head part";
}

TEST_F(RagdollTest, TwentyTwoNeighbourPairsNeverCollide) {
  Ragdoll& r = *Make().ragdoll;
  const auto parts = Parts(r);
  int ignored = 0;
  // Starting j after i visits each unordered pair once: 16 x 15 / 2 = 120 pairs, with every
  // ignored one adding 1 to the sum.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      ignored += engine::PhysicsWorld::Get().GetIgnoreCollision(*parts[i]->collider, *parts[j]->collider);
  EXPECT_EQ(ignored, 22);
  auto& w = engine::PhysicsWorld::Get();
  // Being ignored doesn't simply follow from being adjacent: the hips and a foot are on the list,
  // while a leg and its own foot are not.
  EXPECT_TRUE(w.GetIgnoreCollision(*r.partHips.collider, *r.partRightFoot.collider));
  EXPECT_TRUE(w.GetIgnoreCollision(*r.partLeftHand.collider, *r.partLeftArm.collider));
  EXPECT_FALSE(w.GetIgnoreCollision(*r.partLeftLeg.collider, *r.partLeftFoot.collider));
  EXPECT_FALSE(w.GetIgnoreCollision(*r.partLeftHand.collider, *r.partRightHand.collider));
}

TEST_F(RagdollTest, AntiStretchJointsHoldTheTemplateDistanceUnderALargePull) {
  // Without gravity the pulls below are the only outside load on the figure.
  engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  Ragdoll& r = *Make().ragdoll;
  // A limb end, the torso part it is tied to, and the direction in which the limb end is pulled;
  // the torso part gets the opposite pull.
  struct Tie {
    FloppetSegment *a, *b;
    Vector3 pull;
  };
  const Tie ties[] = {{&r.partLeftHand, &r.partChest, {-1, 0, 0}},
                      {&r.partRightHand, &r.partChest, {1, 0, 0}},
                      {&r.partLeftFoot, &r.partHips, {0, -1, 0}},
                      {&r.partRightFoot, &r.partHips, {0, -1, 0}}};
  std::vector<float> rest;
  for (const Tie& t : ties) {
    // Measured before the first step, while the parts still stand where the template put them.
    rest.push_back(Vector3::Distance(Pos(*t.a), Pos(*t.b)));
    int limited = 0;
    for (auto* j : t.a->transform->GetComponents<engine::ConfigurableJoint>())
      if (j->ConnectedBody() == t.b->rigidbody.Get()) {
        // A limb end has other joints too, so only those leading to the torso part are counted,
        // and there must be exactly one.
        ++limited;
        // Limited in distance but free to turn, the tie acts like a rope: it stops the limb at its
        // template distance and leaves its pose alone.
        EXPECT_EQ(j->XMotion(), engine::JointMotion::Limited);
        EXPECT_EQ(j->AngularXMotion(), engine::JointMotion::Free);
        EXPECT_NEAR(j->LinearLimit().limit, rest.back(), 1e-4f);
      }
    EXPECT_EQ(limited, 1) << t.a->transform->Name();
  }
  // Limb end and torso part pulled apart, far harder than any muscle does: without the ties the
  // limb's own joints give way and it flies metres off.
  for (int i = 0; i < 60; ++i) {
    for (const Tie& t : ties) {
      // Each pair of forces is equal and opposite, so the figure as a whole gets no net push. On
      // the chest the pulls of the two hands also cancel out.
      t.a->rigidbody->AddForce(t.pull * 20000.0f);
      t.b->rigidbody->AddForce(t.pull * -20000.0f);
    }
    engine.Step();
  }
  for (size_t i = 0; i < std::size(ties); ++i) {
    SCOPED_TRACE(ties[i].a->transform->Name());
    // Five percent of give is allowed for the solver: a tie of 0.6 may reach just under 0.63.
    EXPECT_LT(Vector3::Distance(Pos(*ties[i].a), Pos(*ties[i].b)), rest[i] * 1.05f);
  }
}

TEST_F(RagdollTest, TheBallIsSprungToTheHips) {
  Floppet& f = Make();
  Ragdoll& r = *f.ragdoll;
  auto* spring = f.GetObject().GetComponent<engine::SpringJoint>();
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->ConnectedBody(), r.partHips.rigidbody.Get());
  // The anchor is given explicitly, so it can be compared with an exact point.
  EXPECT_FALSE(spring->AutoConfigureConnectedAnchor());
  // Ball radius 0.2 plus the spring's reach 0.6 above the ragdoll's root, in the hips' frame.
  const Vector3 point = r.GetTransform().Position() + Vector3{0, 0.8f, 0};
  ExpectNear(spring->ConnectedAnchor(), r.partHips.transform->GetTransform().InverseTransformPoint(point), 1e-4f);
}

TEST_F(RagdollTest, HeavyArmsAndTheirRelease) {
  Ragdoll& r = *Make().ragdoll;
  // The template's arm parts weigh 5: the release's fixed 5 is indistinguishable here, so one is changed.
  r.partRightHand.rigidbody->SetMass(3);
  // The first flag is for the left arm and the second for the right, so the right arm must keep
  // its masses, including the altered 3.
  r.ToggleHeavyArms(true, false);
  for (FloppetSegment* s : {&r.partLeftArm, &r.partLeftForearm, &r.partLeftHand}) EXPECT_EQ(s->rigidbody->Mass(), 20);
  EXPECT_EQ(r.partRightArm.rigidbody->Mass(), 5);
  EXPECT_EQ(r.partRightHand.rigidbody->Mass(), 3);
  r.ToggleHeavyArms(false, true);
  EXPECT_EQ(r.partRightHand.rigidbody->Mass(), 20);
  // The right hand has gone from 3 to 20 by now; ending at 5 shows that its earlier mass is not
  // restored.
  r.ReleaseHeavyArms();
  for (FloppetSegment* s : {&r.partLeftArm, &r.partLeftForearm, &r.partLeftHand, &r.partRightArm,
                            &r.partRightForearm, &r.partRightHand})
    EXPECT_EQ(s->rigidbody->Mass(), 5) << "a fixed 5, not the template's mass";
  EXPECT_EQ(r.partChest.rigidbody->Mass(), 10) << "the torso is untouched";
}

TEST_F(RagdollTest, StretchPushesArmsAlongTheDirectionAndLegsAgainstIt) {
  engine::PhysicsWorld::Get().SetGravity(Vector3::zero());
  Floppet& f = Make();
  Ragdoll& r = *f.ragdoll;
  // Parts set free, so each one's change of speed shows its own push: force / mass x step.
  for (engine::Joint* j : f.GetObject().GetComponentsInChildren<engine::Joint>(true)) engine.DestroyImmediate(*j);
  // Equal masses let one factor serve every part.
  for (FloppetSegment* s : Parts(r)) s->rigidbody->SetMass(2);
  f.motionControl2->SetEnabled(false);  // no muscles: only the push moves the parts
  // A step before the push lets the removed joints and new masses take effect first.
  engine.Step();
  const Vector3 forward{0, 0, 1}, right{1, 0, 0};
  r.StretchHandsLegs(forward, right, 100);
  engine.Step();
  // A strength of 100 gives 50 per unit of direction, so the speed gained is 50 / 2 x 0.02 = 0.5.
  // The left hand should reach (-0.5, 0, 0.5).
  const float perUnit = 50.0f / 2.0f * 0.02f;
  struct Push {
    FloppetSegment* part;
    Vector3 push;  // in units of 50
  };
  // Hands and forearms go forward and outward, feet and lower legs backward and outward. The head
  // and an upper arm are listed with no push to show that the force stops there.
  const Push pushes[] = {{&r.partLeftHand, forward - right},     {&r.partRightHand, forward + right},
                         {&r.partLeftFoot, -forward - right},    {&r.partRightFoot, right - forward},
                         {&r.partLeftForearm, forward - right},  {&r.partRightForearm, forward + right},
                         {&r.partLeftLeg, -forward - right},     {&r.partRightLeg, right - forward},
                         {&r.partHead, {}},                      {&r.partLeftArm, {}}};
  for (const Push& p : pushes) {
    SCOPED_TRACE(p.part->transform->Name());
    ExpectNear(p.part->rigidbody->Velocity(), p.push * perUnit, 1e-3f);
  }
}

TEST_F(RagdollTest, HandRotationAndLock) {
  Ragdoll& r = *Make().ragdoll;
  // GetComponent returns the first match, and the hand also carries its tie to the chest, so the
  // order of the joints matters here.
  auto* leftOwn = r.partLeftHand.transform->GetComponent<engine::ConfigurableJoint>();
  ASSERT_TRUE(leftOwn);
  EXPECT_NE(leftOwn->ConnectedBody(), r.partChest.rigidbody.Get()) << "the hand's own joint comes first";
  r.AllowHandBallRotation(false);
  EXPECT_EQ(leftOwn->AngularYMotion(), engine::JointMotion::Locked);
  r.AllowHandBallRotation(true);
  EXPECT_EQ(leftOwn->AngularZMotion(), engine::JointMotion::Free);
  // Comes last because kinematic parts no longer respond to forces or joints.
  r.Lock();
  for (FloppetSegment* s : Parts(r)) EXPECT_TRUE(s->rigidbody->IsKinematic());
}

TEST_F(RagdollTest, TheGrabFeedbackOnTheFigureListensToTheHandsItBuilds) {
  // Puts the new component just ahead of GrabManager on the same object, so it must cope with
  // being listed before it.
  Floppet& f = Make(Replace(TemplateText(), "\"type\": \"GrabManager\"", "\"type\": \"GrabParticles\"}, {\"type\": \"GrabManager\""));
  auto* particles = f.GetObject().GetComponent<GrabParticles>();
  ASSERT_TRUE(particles);
  EXPECT_EQ(particles->ragdoll.Get(), f.ragdoll.Get());
  // A listener on both events shows that the component reached the sensors of this figure's hands,
  // not just its ragdoll.
  EXPECT_FALSE(f.ragdoll->partLeftHand.sensor->onGrabTap.Empty());
  EXPECT_FALSE(f.ragdoll->partRightHand.sensor->onGrabTap.Empty());
}

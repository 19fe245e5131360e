// The kit's figure-aware helpers: the knock-out blow (weighted by the struck part, sparing the
// figure that carries the object), bodies frozen while no figure is near, and who holds what.
#include <gtest/gtest.h>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/physics/PhysicsTypes.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/figures/FigureHelpers.h"
#include "tests/levelkit/JointFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;
using engine::Vector3;

namespace {

// Drives the figure-aware helpers against hand-built figures rather than a simulated character.
// The fixture registers the component types, and MakeFigure wires up just the parts the helpers
// read: a chest for distances, and a left hand whose sensor carries the knock-out weight and the
// held object. The tests then call the contact handlers or PhysicsTick directly and read the
// result off the figure, body or object. Figures are found through shared static state, so a test
// that loops over cases destroys its figures before the next case.
class FigureHelpersTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    RegisterLevelKitFigureTypes();
  }
  void TearDown() override {
    // The hook and the figure list are static and outlive the fixture, so both are cleared here;
    // otherwise the next test would start with this one's figures.
    FigureQueries::isGrabbedAny = nullptr;
    Floppet::all.clear();
    JointFixture::TearDown();
  }
  // Plain pointers into objects the engine owns. They are valid until the floppet's object is
  // destroyed, which takes the chest and hand, its children, along.
  struct Figure {
    Floppet* floppet;
    engine::Object* chest;
    engine::Object* hand;
    CollisionSensor* handSensor;
  };
  /// A figure whose ragdoll has a chest at `chest` and a left hand with its sensor and body.
  Figure MakeFigure(const Vector3& chest) {
    engine::Object& root = engine.CreateObject("figure");
    auto& f = root.AddComponent<Floppet>();
    engine::Object& rig = engine.CreateObject("rig", &root);
    rig.SetActive(false);  // the stand-in ragdoll is filled by hand, never built
    auto& r = rig.AddComponent<Ragdoll>();
    engine::Object& c = engine.CreateObject("chest", &root);
    // The chest alone is moved; root and hand stay at the origin. A figure made at {60, 0, 0} is
    // therefore 60 away by its chest and 0 by its root, so the distance tests also pin down which
    // point is measured.
    c.GetTransform().SetPosition(chest);
    engine::Object& h = engine.CreateObject("hand", &root);
    auto& sensor = h.AddComponent<CollisionSensor>();
    sensor.knockdown = 2;
    h.AddComponent<engine::BoxCollider>();
    auto& rb = h.AddComponent<engine::RigidBody>();
    rb.SetMass(5);
    rb.SetUseGravity(false);
    r.partChest.transform.Reset(&c);
    r.partLeftHand.transform.Reset(&h);
    r.partLeftHand.sensor.Reset(&sensor);
    f.ragdoll.Reset(&r);
    return {&f, &c, &h, &sensor};
  }
  /// A contact of the struck part as the log sees it: impulse against the normal.
  static engine::Contact Hit(engine::Object& part, const Vector3& impulse, bool withPoints = true) {
    engine::Contact c;
    c.object = &part;
    c.rigidBody = part.GetComponent<engine::RigidBody>();
    // The single point supplies the normal, +z. Without it the impulse has nothing to be oriented
    // against, and the knock-out test expects no hit at all.
    if (withPoints) c.contacts.push_back({Vector3::zero(), Vector3(0, 0, 1)});
    c.impulse = impulse;
    return c;
  }
};

}  // namespace

TEST_F(FigureHelpersTest, KnockoutHitsTheFigureWithImpulsePerMassTimesKnockdown) {
  engine::Object& log = Body({0, 0, 2}, true, false, "log");
  auto& k = log.AddComponent<Knockout>();
  struct Case {
    const char* what;
    float knockdown;
    bool holds, points;
    float hit;
  };
  // Impulse 10 against the normal: oriented along it, negated, / mass 5 x knockdown.
  const Case cases[] = {
      {"a weighted part", 2, false, true, 4},
      {"a head counts double", 4, false, true, 8},
      {"an immune part", 0, false, true, 0},
      {"the carrier of the log", 2, true, true, 0},
      {"a report without points", 2, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new figure per case starts with no recorded hit, so the value read below comes from this
    // case's contacts alone.
    Figure f = MakeFigure({0, 0, 0});
    f.handSensor->knockdown = c.knockdown;
    if (c.holds) f.handSensor->grabObject.Reset(&log);
    k.OnContactEnter(Hit(*f.hand, {0, 0, -10}, c.points));
    EXPECT_FLOAT_EQ(f.floppet->thisFrameHit, c.hit);
    // The stay blow is 15 / 5 x 2 = 6 for the weighted part, and 6 is what is expected, not 4 + 6
    // = 10: blows within a frame do not add up.
    k.OnContactStay(Hit(*f.hand, {0, 0, -15}, c.points));
    EXPECT_FLOAT_EQ(f.floppet->thisFrameHit, c.hit == 0 ? 0 : c.hit * 1.5f) << "every staying contact counts too";
    engine.DestroyImmediate(f.floppet->GetObject());
  }
  engine::Object& stranger = Body({0, 0, 0});
  stranger.AddComponent<CollisionSensor>().knockdown = 2;
  EXPECT_NO_THROW(k.OnContactEnter(Hit(stranger, {0, 0, -10}))) << "a sensor outside any figure";
}

TEST_F(FigureHelpersTest, FreezerFollowsTheNearestFigure) {
  engine::Object& crate = Body({0, 0, 0});
  auto* rb = crate.GetComponent<engine::RigidBody>();
  // Set before the first frame, because this is the value the freezer must give back when a figure
  // comes near.
  rb->SetConstraints(engine::kFreezeRotationY);
  auto& freezer = crate.AddComponent<DistanceBodyFreezer>();
  freezer.toFreeze.Reset(rb);
  engine.Frame();  // records the body's own constraints
  struct Case {
    std::vector<float> distances;
    uint32_t constraints;
  };
  // The cases run on one freezer, so their order matters: the fourth, at 49.9, follows two frozen
  // ones and shows that thawing restores the recorded rotation lock instead of clearing the
  // constraints. In the first, the near figure is listed second, so looking at one figure is not
  // enough.
  const Case cases[] = {
      {{60, 40}, engine::kFreezeRotationY},  // one near is enough
      {{60, 60}, engine::kFreezeAll},
      {{50}, engine::kFreezeAll},            // exactly at the distance counts as far
      {{49.9f}, engine::kFreezeRotationY},
      {{}, engine::kFreezeAll},              // no figures at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distances.size());
    std::vector<Figure> figures;
    for (float d : c.distances) figures.push_back(MakeFigure({d, 0, 0}));
    freezer.PhysicsTick();
    EXPECT_EQ(rb->Constraints(), c.constraints);
    for (Figure& f : figures) engine.DestroyImmediate(f.floppet->GetObject());
  }
}

TEST_F(FigureHelpersTest, DisablerSwitchesTheObjectWithDistance) {
  engine::Object& machine = engine.CreateObject("machine");
  // The component sits on an object of its own, so switching the machine off leaves the disabler's
  // object active and able to switch it on again.
  auto& d = engine.CreateObject("disabler").AddComponent<DistanceDisabler>();
  d.toDisable.Reset(&machine);
  d.PhysicsTick();
  EXPECT_FALSE(machine.ActiveSelf());
  MakeFigure({10, 0, 0});
  d.PhysicsTick();
  EXPECT_TRUE(machine.ActiveSelf());
}

TEST_F(FigureHelpersTest, HeldMeansTheItemOrAnythingBelowIt) {
  engine::Object& button = engine.CreateObject("button");
  engine::Object& cap = engine.CreateObject("cap", &button);
  engine::Object& other = engine.CreateObject("other");
  EXPECT_FALSE(FigureQueries::IsGrabbedAny(button));
  Figure f = MakeFigure({0, 0, 0});
  f.handSensor->grabObject.Reset(&cap);
  // The search runs downwards from the item: a hand on the cap counts for the button above it,
  // while a hand on the button, tried last, does not count for the cap.
  EXPECT_TRUE(FigureQueries::IsGrabbedAny(button));
  EXPECT_TRUE(FigureQueries::IsGrabbedAny(cap));
  EXPECT_FALSE(FigureQueries::IsGrabbedAny(other));
  f.handSensor->grabObject.Reset(&button);
  EXPECT_FALSE(FigureQueries::IsGrabbedAny(cap)) << "holding the parent is not holding the child";
}

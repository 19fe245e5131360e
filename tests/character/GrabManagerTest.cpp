// What the figures' hands hold, per object: the first and last hand of anybody, carry
// distances, the class-wide queries over objects and their children, resets, forced releases
// and the push of the legs through what is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/FloppetHooks.h"
#include "character/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "tests/character/GrabRig.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;
using namespace grab_test;

namespace {

struct Booked {
  std::vector<std::pair<Floppet*, float>> carries;
};

class GrabBookTest : public GrabTest {
 protected:
  void SetUp() override {
    GrabTest::SetUp();
    FloppetHooks::addCarry = [this](Floppet& f, float m) { book.carries.emplace_back(&f, m); };
  }
  /// A held thing with a counter, at `at`.
  Counter& Thing(const std::string& name, const Vector3& at = Vector3::zero(), engine::Object* parent = nullptr) {
    engine::Object& o = engine.CreateObject(name, parent);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<Counter>();
  }
  Booked book;
};

}  // namespace

TEST_F(GrabBookTest, TwoFiguresOnOneObjectMakeOneGrabOneReleaseAndTheLastBooksTheCarry) {
  Rig a = MakeRig({0, 0, 0}, true, "a"), b = MakeRig({0, 0, 1}, true, "b");
  Counter& crate = Thing("crate", {1, 0, 1});
  engine::Object& o = crate.GetObject();

  a.grab->ObjectGrabbed(o);
  b.grab->ObjectGrabbed(o);
  b.grab->ObjectGrabbed(o);  // b's second hand
  EXPECT_EQ(crate.grabs, 1);
  EXPECT_TRUE(GrabManager::IsGrabbedAny(&o));
  EXPECT_EQ(GrabManager::GrabbedBy(&o), a.figure) << "the first manager holding it";

  o.GetTransform().SetPosition({4, 2, 5});  // carried 5 horizontally, lifted 2
  a.grab->ObjectReleased(o);
  b.grab->ObjectReleased(o);
  EXPECT_EQ(crate.releases, 0) << "b still holds it with one hand";
  EXPECT_TRUE(book.carries.empty());
  b.grab->ObjectReleased(o);
  EXPECT_EQ(crate.releases, 1);
  ASSERT_EQ(book.carries.size(), 1u);
  EXPECT_EQ(book.carries[0].first, b.figure) << "booked for the one who let go last";
  EXPECT_NEAR(book.carries[0].second, 5.0f, 1e-4f);
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&o));
  EXPECT_FALSE(a.grab->hasGrabbed() || b.grab->hasGrabbed());

  // A second holding period is told again.
  a.grab->ObjectGrabbed(o);
  EXPECT_EQ(crate.grabs, 2);
  a.grab->ObjectReleased(o);
  EXPECT_EQ(crate.releases, 2);
  // A release of what this figure does not hold tells nobody.
  b.grab->ObjectReleased(o);
  EXPECT_EQ(crate.releases, 2);
}

TEST_F(GrabBookTest, OnlyHorizontalCarriesOverATenthAreBooked) {
  struct Case {
    const char* name;
    Vector3 move;
    float booked;  // 0: nothing
  };
  const Case cases[] = {
      {"0.05 sideways", {0.05f, 0, 0}, 0},
      {"0.1 sideways", {0.1f, 0, 0}, 0},
      {"3 straight up", {0, 3, 0}, 0},
      {"0.3 by 0.4, and up", {0.3f, 1, 0.4f}, 0.5f},
  };
  Rig r = MakeRig({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book.carries.clear();
    Counter& thing = Thing(c.name, {2, 0, 2});
    r.grab->ObjectGrabbed(thing.GetObject());
    thing.GetTransform().SetPosition(Vector3{2, 0, 2} + c.move);
    r.grab->ObjectReleased(thing.GetObject());
    if (c.booked == 0) {
      EXPECT_TRUE(book.carries.empty());
    } else {
      ASSERT_EQ(book.carries.size(), 1u);
      EXPECT_NEAR(book.carries[0].second, c.booked, 1e-4f);
    }
    EXPECT_TRUE(GrabManager::grabStartPositions.empty()) << "the start is forgotten either way";
  }
}

TEST_F(GrabBookTest, QueriesSeeInsideTheHeldObjectNotAbove) {
  LoadCourse();
  engine::Object& door = Find("Door");
  engine::Object& handle = Find("Door/Handle");
  Rig r = MakeRig({0, 10, 0});  // clear of the course
  r.grab->ObjectGrabbed(handle);
  EXPECT_TRUE(GrabManager::IsGrabbedAny(&door)) << "its handle is held";
  EXPECT_TRUE(GrabManager::IsGrabbedAny(&handle));
  EXPECT_EQ(GrabManager::GrabbedBy(&door), r.figure);
  r.grab->ObjectReleased(handle);
  r.grab->ObjectGrabbed(door);
  EXPECT_TRUE(GrabManager::IsGrabbedAny(&door));
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&handle)) << "holding the door is not holding its handle";
  EXPECT_EQ(GrabManager::GrabbedBy(&handle), nullptr);
  EXPECT_FALSE(GrabManager::IsGrabbedAny(nullptr));

  // A destroyed held object is skipped by the queries and can still be let go.
  Counter& doomed = Thing("doomed", {0, 0, 0}, &Find("Box"));
  r.grab->ObjectGrabbed(doomed.GetObject());
  const uint64_t id = doomed.GetObject().Id();
  engine.Destroy(doomed.GetObject());
  Step();
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&Find("Box")));
  r.grab->ObjectReleased(id);
  EXPECT_EQ(GrabManager::grabStartPositions.size(), 1u) << "only the door's start is left";
  EXPECT_TRUE(book.carries.empty());
}

TEST_F(GrabBookTest, TheFirstGrabOfAnObjectTellsTheNearestGrabbableAbove) {
  Counter& outer = Thing("outer");
  Counter& inner = Thing("inner", {}, &outer.GetObject());
  engine::Object& leaf = engine.CreateObject("leaf", &inner.GetObject());
  Rig r = MakeRig({0, 0, 0});
  r.grab->ObjectGrabbed(leaf);
  EXPECT_EQ(inner.grabs, 1);
  EXPECT_EQ(outer.grabs, 0) << "only the first one upward";
  r.grab->ObjectReleased(leaf);
  EXPECT_EQ(inner.releases, 1);
  EXPECT_EQ(outer.releases, 0);
}

TEST_F(GrabBookTest, AGrabbedFigureKnowsWhoHoldsItUntilTheLastHandLetsGo) {
  struct Case {
    const char* name;
    bool throwCheat;
    bool keptAfterRelease;
  };
  const Case cases[] = {{"plain", false, false}, {"throw cheat", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloppetHooks::throwCheat = [&c] { return c.throwCheat; };
    Rig holder = MakeRig({0, 0, 0}, true, "holder"), held = MakeRig({1, 0, 0}, true, "held");
    engine::Object& arm = engine.CreateObject("arm", held.root);
    holder.grab->ObjectGrabbed(arm);
    holder.grab->ObjectGrabbed(arm);
    EXPECT_EQ(held.figure->grabbedByFloppet.Get(), holder.figure);
    holder.grab->ObjectReleased(arm);
    EXPECT_EQ(held.figure->grabbedByFloppet.Get(), holder.figure) << "one hand still holds it";
    holder.grab->ObjectReleased(arm);
    EXPECT_EQ(held.figure->grabbedByFloppet.Get() == holder.figure, c.keptAfterRelease);
    engine.Destroy(*holder.root);
    engine.Destroy(*held.root);
    Step();
  }
}

TEST_F(GrabBookTest, ResetReleasesEachObjectOnceAndOnlyWhenNobodyElseHoldsIt) {
  Rig r = MakeRig({0, 0, 0}, true, "r"), other = MakeRig({0, 0, 1}, true, "other");
  Counter& both = Thing("both hands", {0, 0, 0});
  Counter& one = Thing("one hand", {0, 0, 0});
  Counter& shared = Thing("shared", {0, 0, 0});
  r.grab->ObjectGrabbed(both.GetObject());
  r.grab->ObjectGrabbed(both.GetObject());
  r.grab->ObjectGrabbed(one.GetObject());
  r.grab->ObjectGrabbed(shared.GetObject());
  other.grab->ObjectGrabbed(shared.GetObject());
  both.GetTransform().SetPosition({2, 0, 0});
  r.grab->Reset();
  EXPECT_FALSE(r.grab->hasGrabbed());
  EXPECT_EQ(both.releases, 1) << "held by both hands, released once";
  EXPECT_EQ(one.releases, 1);
  EXPECT_EQ(shared.releases, 0) << "the other figure still holds it";
  ASSERT_EQ(book.carries.size(), 1u) << "the carried one is booked";
  EXPECT_NEAR(book.carries[0].second, 2.0f, 1e-4f);
  EXPECT_TRUE(GrabManager::IsGrabbedAny(&shared.GetObject()));
  // The hands let go after the reset: nobody is told twice.
  r.grab->ObjectReleased(both.GetObject());
  r.grab->ObjectReleased(both.GetObject());
  EXPECT_EQ(both.releases, 1);
}

TEST_F(GrabBookTest, DistributeForceSharesThePushAmongEveryHeldEntry) {
  LoadCourse();
  Rig r = MakeRig({0, 5, 0});
  engine::RigidBody& box = *Find("Box").GetComponent<engine::RigidBody>();
  r.grab->ObjectGrabbed(Find("Box"));
  r.grab->ObjectGrabbed(Find("NoGrabPost"));  // static: no body, but it takes its share
  Step();
  box.SetVelocity(Vector3::zero());
  r.grab->DistributeForce({100, 0, 0});
  Step();
  // Half of 100 N on 2 kg for one 0.02 s step.
  EXPECT_NEAR(box.Velocity().x, 50.0f / 2.0f * 0.02f, 1e-3f);
}

TEST_F(GrabTest, ReleaseMakesEveryFigureLetGoOfTheObjectAndWaitBeforeGrabbingAgain) {
  LoadCourse();
  Floppet& a = Make();
  Floppet& b = Make();
  a.GetTransform().SetPosition({0, 3, -6});
  b.GetTransform().SetPosition({0, 3, 6});
  engine::Collider& box = ColliderOf("Box");
  engine::Collider& post = ColliderOf("NoGrabPost");
  Find("NoGrabPost").SetTag("Untagged");
  Hold(*a.ragdoll->partLeftHand.sensor, box);
  Hold(*a.ragdoll->partRightHand.sensor, post);
  Hold(*b.ragdoll->partRightHand.sensor, box);
  Step();
  ASSERT_TRUE(GrabManager::IsGrabbedAny(&Find("Box")));
  GrabManager::Release(&Find("Box"), 2.0f);
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&Find("Box")));
  EXPECT_FALSE(a.ragdoll->partLeftHand.sensor->grabJoint);
  EXPECT_FALSE(b.ragdoll->partRightHand.sensor->grabJoint);
  EXPECT_TRUE(a.ragdoll->partRightHand.sensor->grabJoint) << "the post stays held";
  EXPECT_EQ(a.ragdoll->partLeftHand.sensor->blockGrab, 2.0f);
  EXPECT_LE(a.ragdoll->partRightHand.sensor->blockGrab, 0.0f);
  Steps(5);
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&Find("Box"))) << "the hands still want it but wait";
}

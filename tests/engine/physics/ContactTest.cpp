// Contact and zone hooks: Enter once, Stay every step, Exit once (also on disable and destroy),
// reports, delivery to the body's object, ignored pairs and layers.
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

struct Log : Component {
  std::vector<std::string>* out = nullptr;
  std::string name;
  Contact lastEnter;
  Log(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void Note(const std::string& what, const Object& other) { out->push_back(name + " " + what + " " + other.Name()); }
  void OnContactEnter(const Contact& c) override {
    lastEnter = c;
    Note("enter", *c.object);
  }
  void OnContactStay(const Contact& c) override { Note("stay", *c.object); }
  void OnContactExit(const Contact& c) override { Note("exit", *c.object); }
  void OnZoneEnter(Collider& c) override { Note("zone-enter", c.GetObject()); }
  void OnZoneStay(Collider& c) override { Note("zone-stay", c.GetObject()); }
  void OnZoneExit(Collider& c) override { Note("zone-exit", c.GetObject()); }
};

int Count(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (auto& l : log) n += l == line;
  return n;
}

// Index of the first line, or -1.
int Find(const std::vector<std::string>& log, const std::string& line) {
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == line) return int(i);
  return -1;
}

class Contacts : public PhysicsTest {
 protected:
  std::vector<std::string> log;
  /// A box resting on the ground after the settling steps, both logging.
  Object& Resting() {
    Object& g = Ground();
    g.AddComponent<Log>(&log, "ground");
    Object& b = Box({0, 0.6f, 0});
    b.AddComponent<Log>(&log, "box");
    Steps(30);
    return b;
  }
};

}  // namespace

TEST_F(Contacts, EnterOnceStayEveryStepExitOnce) {
  Object& box = Resting();
  box.GetComponent<RigidBody>()->SetSleepThreshold(0);  // stays awake
  EXPECT_EQ(Count(log, "box enter ground"), 1);
  EXPECT_EQ(Count(log, "ground enter box"), 1);
  int enter = Find(log, "box enter ground");
  EXPECT_GE(Count(log, "box stay ground"), 20);
  EXPECT_GT(Find(log, "box stay ground"), enter);
  log.clear();
  box.GetComponent<RigidBody>()->SetMass(3.0f);  // changed in place: the contact goes on
  Steps(5);
  EXPECT_EQ(Count(log, "box stay ground"), 5);
  EXPECT_EQ(Count(log, "ground stay box"), 5);
  EXPECT_EQ(Count(log, "box exit ground"), 0);
  // Lifted away: one Exit each, then nothing.
  box.GetTransform().SetPosition({0, 5, 0});
  log.clear();
  Steps(3);
  EXPECT_EQ(Count(log, "box exit ground"), 1);
  EXPECT_EQ(Count(log, "ground exit box"), 1);
  EXPECT_EQ(Count(log, "box stay ground"), 0);
}

TEST_F(Contacts, SleepingPairStaysSilentUntilWoken) {
  Object& box = Resting();
  RigidBody& rb = *box.GetComponent<RigidBody>();
  Steps(100);
  ASSERT_TRUE(rb.IsSleeping());
  log.clear();
  Steps(5);
  EXPECT_TRUE(log.empty());  // no Stay, and no Exit either: the contact is kept
  rb.WakeUp();
  Steps(1);
  EXPECT_EQ(Count(log, "box stay ground"), 1);
  EXPECT_EQ(Count(log, "box enter ground"), 0);
}

TEST_F(Contacts, ReportCarriesOtherSidePointsImpulseAndVelocity) {
  Object& g = Ground();
  Object& b = Box({0, 3, 0});
  Log& l = b.AddComponent<Log>(&log, "box");
  Steps(60);
  const Contact& c = l.lastEnter;
  ASSERT_NE(c.object, nullptr);
  EXPECT_EQ(c.object, &g);
  EXPECT_EQ(c.collider, g.GetComponent<Collider>());
  EXPECT_EQ(c.rigidBody, nullptr);  // the ground is static
  EXPECT_EQ(c.thisCollider, b.GetComponent<Collider>());
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground toward the box
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);  // the box sinks in a little on impact
    EXPECT_EQ(p.otherCollider, c.collider);
  }
  // Falling 2.5 m: about 7 m/s at impact; the ground's velocity minus the box's points up.
  EXPECT_NEAR(c.relativeVelocity.y, 7.0f, 0.5f);
  EXPECT_GT(c.impulse.y, 3.0f);
}

TEST_F(Contacts, DisablingAColliderSendsExitToBothSides) {
  Object& box = Resting();
  log.clear();
  box.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Count(log, "box exit ground"), 1);
  EXPECT_EQ(Count(log, "ground exit box"), 1);
  log.clear();
  Steps(3);
  EXPECT_TRUE(log.empty());
  // Enabled again (still resting there): a new Enter.
  box.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(Count(log, "box enter ground"), 1);
}

TEST_F(Contacts, DeactivatingOrDestroyingAnObjectSendsExitToTheOtherSide) {
  for (bool destroy : {false, true}) {
    log.clear();
    Object& box = Resting();
    log.clear();
    if (destroy) {
      engine.Destroy(box);
      engine.Step();  // destroyed at the end of the phase
    } else {
      box.SetActive(false);
    }
    EXPECT_EQ(Count(log, "ground exit box"), 1) << destroy;
    EXPECT_EQ(Count(log, "box exit ground"), 0) << destroy;  // its own object is gone
    log.clear();
    Steps(2);
    EXPECT_EQ(Count(log, "ground stay box"), 0) << destroy;
    engine.DestroyImmediate(*engine.FindObject("ground"));
    if (!destroy) engine.DestroyImmediate(box);
  }
}

TEST_F(Contacts, ZoneEnterStayExitAndExitOnDisable) {
  Object& zone = engine.CreateObject("zone");
  zone.GetTransform().SetPosition({0, 0, 0});
  auto& trig = zone.AddComponent<BoxCollider>();
  trig.SetSize({2, 1, 2});
  trig.SetIsTrigger(true);
  zone.AddComponent<Log>(&log, "zone");
  Object& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition({0, 2, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  ball.AddComponent<RigidBody>();
  ball.AddComponent<Log>(&log, "ball");
  Steps(40);  // falls through the zone (nothing pushes it)
  EXPECT_EQ(Count(log, "zone zone-enter ball"), 1);
  EXPECT_EQ(Count(log, "ball zone-enter zone"), 1);
  EXPECT_GE(Count(log, "zone zone-stay ball"), 1);
  EXPECT_EQ(Count(log, "zone zone-exit ball"), 1);
  EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
  EXPECT_EQ(Count(log, "ball enter zone"), 0);  // never a contact
  // Held inside the zone, then the trigger switched off.
  ball.GetComponent<RigidBody>()->SetUseGravity(false);
  ball.GetComponent<RigidBody>()->SetVelocity(Vector3::zero());
  ball.GetTransform().SetPosition({0, 0, 0});
  log.clear();
  Steps(3);
  EXPECT_EQ(Count(log, "zone zone-enter ball"), 1);
  EXPECT_EQ(Count(log, "zone zone-stay ball"), 2);
  trig.SetEnabled(false);
  EXPECT_EQ(Count(log, "zone zone-exit ball"), 1);
  EXPECT_EQ(Count(log, "ball zone-exit zone"), 1);
  // Back on, then the ball destroyed inside it: the zone hears it leave.
  trig.SetEnabled(true);
  Steps(2);
  log.clear();
  engine.Destroy(ball);
  engine.Step();
  EXPECT_EQ(Count(log, "zone zone-exit ball"), 1);
  Steps(2);
  EXPECT_EQ(Count(log, "zone zone-exit ball"), 1);
  EXPECT_EQ(Count(log, "zone zone-stay ball"), 0);
}

TEST_F(Contacts, ChildColliderReportsReachTheBodysObject) {
  Ground().AddComponent<Log>(&log, "ground");
  Object& body = engine.CreateObject("body");
  body.GetTransform().SetPosition({0, 1, 0});
  body.AddComponent<Log>(&log, "body");
  Object& foot = engine.CreateObject("foot", &body);
  foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
  foot.AddComponent<BoxCollider>().SetSize({0.5f, 0.2f, 0.5f});
  foot.AddComponent<Log>(&log, "foot");
  RigidBody& rb = body.AddComponent<RigidBody>();
  Steps(60);
  EXPECT_EQ(Count(log, "foot enter ground"), 1);
  EXPECT_EQ(Count(log, "body enter ground"), 1);
  EXPECT_EQ(Count(log, "ground enter body"), 0);
  EXPECT_EQ(Count(log, "ground enter foot"), 1);
  EXPECT_EQ(foot.GetComponent<Collider>()->AttachedRigidBody(), &rb);
  // The compound rests on its child's box: the body's origin 0.6 above the ground.
  EXPECT_NEAR(body.GetTransform().Position().y, 0.6f, 0.02f);
}

// A body standing on several child colliders loses one: destroying the child's object, or the
// collider alone, ends that collider's contact and the body rests on the others (its shape is
// rebuilt without the dying collider, which must not be gathered back while it still reads as
// active).
TEST_F(Contacts, DestroyingOneChildColliderOfABodyEndsItsContactOnly) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object" : "collider");
    log.clear();
    Object& ground = Ground();
    ground.AddComponent<Log>(&log, "ground");
    Object& body = engine.CreateObject("cart");
    body.GetTransform().SetPosition({0, 1, 0});
    std::vector<Object*> wheels;
    for (float x : {-0.5f, 0.0f, 0.5f}) {
      Object& w = engine.CreateObject(x == 0 ? "mid" : "wheel", &body);
      w.GetTransform().SetLocalPosition({x, -0.5f, 0});
      w.AddComponent<SphereCollider>().SetRadius(0.2f);
      wheels.push_back(&w);
    }
    body.AddComponent<RigidBody>().SetSleepThreshold(0);
    Steps(60);
    ASSERT_EQ(Count(log, "ground enter mid"), 1);
    if (wholeObject) engine.Destroy(*wheels[1]);
    else engine.Destroy(*wheels[1]->GetComponent<Collider>());
    Steps(5);
    EXPECT_EQ(Count(log, "ground exit mid"), 1);
    EXPECT_EQ(Count(log, "ground exit wheel"), 0);
    Steps(30);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.7f, 0.03f) << "still on its two wheels";
    engine.DestroyImmediate(body);
    engine.DestroyImmediate(ground);
  }
}

TEST_F(Contacts, IgnoredPairsPassThroughAndUndoRestoresThem) {
  Object& g = Ground();
  Object& a = Box({0, 0.5f, 0}, Vector3::one(), "a");
  a.GetComponent<RigidBody>()->SetIsKinematic(true);
  Object& b = Box({0, 2, 0}, Vector3::one(), "b");
  Collider& ca = *a.GetComponent<Collider>();
  Collider& cb = *b.GetComponent<Collider>();
  world.IgnoreCollision(ca, cb);
  world.IgnoreCollision(*g.GetComponent<Collider>(), cb);
  EXPECT_TRUE(world.GetIgnoreCollision(cb, ca));
  Steps(40);
  EXPECT_LT(b.GetTransform().Position().y, -0.5f);  // fell through both
  world.IgnoreCollision(*g.GetComponent<Collider>(), cb, false);
  world.IgnoreCollision(ca, cb, false);
  EXPECT_FALSE(world.GetIgnoreCollision(ca, cb));
  b.GetTransform().SetPosition({0, 2, 0});
  b.GetComponent<RigidBody>()->SetVelocity(Vector3::zero());
  Steps(80);
  EXPECT_NEAR(b.GetTransform().Position().y, 1.5f, 0.02f);  // rests on a again
}

TEST_F(Contacts, LayerMatrixDecidesWhoCollides) {
  Object& g = Ground();
  g.SetLayer(8);
  Object& b = Box({0, 2, 0});
  b.SetLayer(9);
  world.IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
  Steps(40);
  EXPECT_LT(b.GetTransform().Position().y, -0.5f);
  // Moving the box to a layer that collides takes effect at the next step.
  b.SetLayer(10);
  b.GetTransform().SetPosition({0, 2, 0});
  b.GetComponent<RigidBody>()->SetVelocity(Vector3::zero());
  Steps(80);
  EXPECT_NEAR(b.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_THROW(world.IgnoreLayerCollision(32, 0), std::out_of_range);
}

TEST_F(Contacts, MaterialsCombineByTheirModes) {
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, CombineMode::Average, 0.6f, CombineMode::Average), 0.4f);
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, CombineMode::Average, 0.6f, CombineMode::Maximum), 0.6f);
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, CombineMode::Multiply, 0.6f, CombineMode::Minimum), 0.2f * 0.6f);
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, CombineMode::Minimum, 0.6f, CombineMode::Average), 0.2f);
  // A collider's own copy leaves the shared material alone.
  auto shared = std::make_shared<PhysicsMaterial>();
  Object& a = engine.CreateObject("a");
  Object& b = engine.CreateObject("b");
  auto& ca = a.AddComponent<SphereCollider>();
  auto& cb = b.AddComponent<SphereCollider>();
  ca.SetSharedMaterial(shared);
  cb.SetSharedMaterial(shared);
  ca.Material().dynamicFriction = 0.1f;
  EXPECT_FLOAT_EQ(shared->dynamicFriction, 0.6f);
  EXPECT_FLOAT_EQ(cb.EffectiveMaterial().dynamicFriction, 0.6f);
  EXPECT_FLOAT_EQ(ca.EffectiveMaterial().dynamicFriction, 0.1f);
  engine.DestroyImmediate(a);
  engine.DestroyImmediate(b);
  // A bouncy ball on a bouncy floor comes back up; a dead one does not.
  for (float bounce : {0.0f, 0.9f}) {
    Object& g = Ground();
    g.GetComponent<Collider>()->Material().bounciness = bounce;
    Object& ball = engine.CreateObject("ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    auto& sc = ball.AddComponent<SphereCollider>();
    sc.Material().bounciness = bounce;
    ball.AddComponent<RigidBody>();
    float maxUp = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Step();
      maxUp = std::max(maxUp, ball.GetComponent<RigidBody>()->Velocity().y);
    }
    if (bounce > 0) EXPECT_GT(maxUp, 3.0f);
    else EXPECT_LT(maxUp, 0.5f);
    engine.DestroyImmediate(g);
    engine.DestroyImmediate(ball);
  }
}

namespace {
// Destroys whatever touches it, at once, from inside the hook.
struct Crusher : Component {
  int crushed = 0;
  void OnContactEnter(const Contact& c) override {
    ++crushed;
    Engine::Instance().DestroyImmediate(*c.object);
  }
};
}  // namespace

TEST_F(Contacts, ObjectsDestroyedAtOnceInsideAHookGetNoFurtherReports) {
  Object& g = Ground();
  Crusher& crusher = g.AddComponent<Crusher>();
  // Two boxes landing in the same step, each also touching the other.
  for (float x : {-0.49f, 0.49f}) Box({x, 0.55f, 0}).AddComponent<Log>(&log, "box");
  Steps(10);
  EXPECT_EQ(crusher.crushed, 2);
  EXPECT_EQ(engine.FindObject("box"), nullptr);
  log.clear();
  Steps(3);
  EXPECT_TRUE(log.empty());
}

namespace {
// Hears only one hook, through a class in between.
struct StayHook : Component {
  int stays = 0;
  void OnContactStay(const Contact&) override { ++stays; }
};
struct CountingStays : StayHook {};
struct Deaf : Component {};
}  // namespace

TEST_F(Contacts, ListenerAddedToATouchingPairHearsItFromTheNextStep) {
  // Pairs nobody hears are not tracked; a listener that arrives later still hears the pair,
  // starting with an Enter.
  Ground();
  Object& box = Box({0, 0.5f, 0});
  box.GetComponent<RigidBody>()->SetSleepThreshold(0);
  Steps(20);
  auto& stays = box.AddComponent<CountingStays>();
  engine.Step();
  EXPECT_EQ(stays.stays, 0);  // new to the bookkeeping: an Enter first
  Steps(5);
  EXPECT_EQ(stays.stays, 5);
  box.AddComponent<Log>(&log, "box");
  Steps(3);
  EXPECT_EQ(stays.stays, 8);  // the pair was known already: no second Enter
  EXPECT_EQ(Count(log, "box enter ground"), 0);
  EXPECT_EQ(Count(log, "box stay ground"), 3);
  engine.DestroyImmediate(stays);
  box.GetTransform().SetPosition({0, 5, 0});
  Steps(2);
  EXPECT_EQ(Count(log, "box exit ground"), 1);
}

TEST_F(Contacts, ListenerTakingAnotherComponentsPlaceIsHeard) {
  // The object's component list keeps its length and storage: a component that does not listen
  // leaves as one that does arrives.
  Ground();
  Object& box = Box({0, 0.5f, 0});
  box.GetComponent<RigidBody>()->SetSleepThreshold(0);
  auto& deaf = box.AddComponent<Deaf>();
  engine.DestroyImmediate(box.AddComponent<Deaf>());  // leaves room for one more in the list
  Steps(10);
  const void* storage = box.Components().data();
  engine.Destroy(deaf);
  box.AddComponent<Log>(&log, "box");
  Steps(3);
  ASSERT_EQ(box.Components().data(), storage);
  EXPECT_EQ(Count(log, "box enter ground"), 1);
  EXPECT_EQ(Count(log, "box stay ground"), 2);
}

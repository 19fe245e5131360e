// The siege pieces: the catapult rope's drum geometry and coupling, cement bag bursts and their
// event, the container wheel's friction and the projectile's one-shot explosion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "mechanisms/CatapultRope.h"
#include "mechanisms/CementBag.h"
#include "mechanisms/ContainerWheel.h"
#include "mechanisms/Projectile.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetStream.h"
#include "tests/mechanisms/MechanismsFixture.h"

namespace mechanisms_test {
namespace {

using engine::Vector3;
using Multiplayer::NetStream;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class SiegeTest : public MechanismsFixture {
 protected:
  /// A rope on an inactive object (with a mesh filter for the tube): set fields, then Build.
  CatapultRope& MakeCatapultRope(const Vector3& targetPos) {
    engine::Object& o = engine.CreateObject("catapult rope");
    o.SetActive(false);
    o.AddComponent<engine::MeshFilter>();
    CatapultRope& r = o.AddComponent<CatapultRope>();
    r.target.Reset(&Point(targetPos, "hook"));
    return r;
  }
  engine::RigidBody& Body(const Vector3& p, const char* name, bool kinematic) {
    engine::Object& o = Point(p, name);
    o.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    engine::RigidBody& b = o.AddComponent<engine::RigidBody>();
    b.SetUseGravity(false);
    b.SetIsKinematic(kinematic);
    return b;
  }
};

// ---------------------------------------------------------------- catapult rope

TEST(CatapultRopeMaths, TurnsOnTheDrum) {
  struct Case {
    float count, g, turns;
  };
  const Case cases[] = {{1.5f, 0.5f, 3.5f}, {0, 0, 2}, {0, 0.25f, 2.25f}, {2.2f, 0.25f, 4.25f}, {-1, 0.75f, 0.75f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CatapultRope::Turns(c.count, c.g), c.turns) << c.count << " " << c.g;
}

TEST(CatapultRopeMaths, TurnFractionRunsCounterClockwiseFromUp) {
  struct Case {
    Vector3 q;
    float g;
  };
  const Case cases[] = {{{0, 1, 0}, 0}, {{-1, 0, 0}, 0.25f}, {{0, -1, 0}, 0.5f}, {{1, 0, 0}, 0.75f}};
  for (const Case& c : cases) EXPECT_NEAR(CatapultRope::TurnFraction(c.q), c.g, 1e-6f) << c.g;
}

TEST(CatapultRopeMaths, UnwrapKeepsTheDrumAngleWithinHalfATurn) {
  struct Case {
    float a, previous, expected;
  };
  // 190 degrees past the last read is taken as 170 the other way.
  const Case cases[] = {{190, 0, -170}, {-170, 0, -170}, {10, 360, 370}, {-10, 350, 350}, {180, 0, 180}, {0, 720, 720}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CatapultRope::Unwrap(c.a, c.previous), c.expected) << c.a;
}

TEST(CatapultRopeMaths, TangentPointTouchesTheDrum) {
  const float r = 0.25f;
  for (const Vector3& t : {Vector3(2, -r, 0), Vector3(-3, 1, 0), Vector3(0.1f, 4, 0)}) {
    const Vector3 q = CatapultRope::TangentPoint(t, r);
    EXPECT_NEAR(q.Magnitude(), r, 1e-5f);
    // The straight part is perpendicular to the radius at the point it leaves the drum.
    EXPECT_NEAR(Vector3::Dot(t - q, q), 0, 1e-4f);
  }
  // A target on, inside or at the centre of the drum has no tangent point; the rope still gets
  // a point on the drum, never NaN.
  for (const Vector3& t : {Vector3(r, 0, 0), Vector3(0.1f, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 3)}) {
    const Vector3 q = CatapultRope::TangentPoint(t, r);
    EXPECT_TRUE(Finite(q));
    EXPECT_NEAR(q.Magnitude(), r, 1e-5f);
  }
}

TEST_F(SiegeTest, RopeLeavesTheDrumTangentiallyAfterItsTurns) {
  // windRadius 0.15 + 0.1; the tangent point of (2, -0.25) is the bottom of the drum (g = 0.5).
  CatapultRope& r = MakeCatapultRope({2, -0.25f, 0});
  r.catapultWindCount = 1.5f;
  r.totalLen = 20;
  Build(r);
  engine.Frame();  // the first rebuild reads the data
  EXPECT_FLOAT_EQ(r.windRadius, 0.25f);
  EXPECT_NEAR(r.exitWindPos.x, 0, 1e-5f);
  EXPECT_NEAR(r.exitWindPos.y, -0.25f, 1e-5f);
  EXPECT_NEAR(r.exitWindPos.z, 0.35f, 1e-5f);  // 3.5 turns of 0.1
  const float wound = 3.5f * 2 * engine::Mathf::PI * 0.25f;
  EXPECT_NEAR(r.straightT, wound / 20, 1e-5f);
  EXPECT_FLOAT_EQ(r.dataWindCount, 1.5f);

  Vector3 pos, n, b;
  // The helix ends where the straight part starts.
  r.GetPoint(r.straightT - 1e-6f, pos, n, b);
  EXPECT_NEAR((pos - r.exitWindPos).Magnitude(), 0, 1e-3f);
  EXPECT_EQ(b, Vector3(0, 0, -1));
  r.GetPoint(1, pos, n, b);
  EXPECT_NEAR((pos - Vector3(2, -0.25f, 0)).Magnitude(), 0, 1e-5f);
  r.GetPoint((r.straightT + 1) / 2, pos, n, b);  // the straight part runs evenly to the target
  EXPECT_NEAR((pos - (r.exitWindPos + Vector3(2, -0.25f, 0)) * 0.5f).Magnitude(), 0, 1e-4f);
  r.GetPoint(0, pos, n, b);
  EXPECT_NEAR((pos - Vector3(0, 0.25f, 0)).Magnitude(), 0, 1e-6f);
  // The straight part's axes: the radius at the exit point, and the same binormal as on the drum.
  EXPECT_NEAR((r.straightNormal - Vector3(0, -1, 0)).Magnitude(), 0, 1e-5f);
  EXPECT_NEAR((r.straightBinormal - Vector3(0, 0, -1)).Magnitude(), 0, 1e-5f);

  // A changed count makes the tube dirty; the same count does not.
  r.isDirty = false;
  r.CheckDirty();
  EXPECT_FALSE(r.isDirty);
  r.catapultWindCount = 2;
  r.CheckDirty();
  EXPECT_TRUE(r.isDirty);
}

TEST_F(SiegeTest, ShortFixedLengthLeavesTheWholeRopeOnTheDrum) {
  CatapultRope& r = MakeCatapultRope({2, -0.25f, 0});
  r.catapultWindCount = 1.5f;
  r.totalLen = 1;
  Build(r);
  engine.Frame();
  ASSERT_GE(r.straightT, 1.0f);
  Vector3 pos, n, b;
  r.GetPoint(1, pos, n, b);
  EXPECT_NEAR(Vector3(pos.x, pos.y, 0).Magnitude(), 0.25f, 1e-5f);
  EXPECT_TRUE(Finite(pos));
}

TEST_F(SiegeTest, TargetInsideTheDrumDrawsNoNaN) {
  CatapultRope& r = MakeCatapultRope({0.1f, 0, 0});
  Build(r);
  engine.Frame();
  ASSERT_FLOAT_EQ(r.windRadius, 0.25f);
  EXPECT_TRUE(Finite(r.exitWindPos));
  EXPECT_TRUE(Finite(r.straightNormal));
  EXPECT_TRUE(std::isfinite(r.straightT));
  for (const Vector3& v : r.meshVerts) ASSERT_TRUE(Finite(v));
}

TEST_F(SiegeTest, AutoWindCountsTheDrumsTurns) {
  CatapultRope& r = MakeCatapultRope({2, 0, 0});
  r.autoWind = true;
  Build(r);
  engine::Transform& t = r.GetTransform();
  for (int i = 1; i <= 37; ++i) {
    t.SetRotation(engine::Quaternion::AngleAxis(-10.0f * i, Vector3::forward()));
    r.ReadData();
  }
  EXPECT_NEAR(std::fabs(r.windAngle), 370, 1e-2f);
  EXPECT_NEAR(std::fabs(r.catapultWindCount), 370.0f / 360.0f, 1e-4f);
  EXPECT_FLOAT_EQ(r.straightT, 0.9f);
  // A jump of 190 degrees between two reads goes 170 the other way.
  const float before = r.windAngle;
  t.SetRotation(engine::Quaternion::AngleAxis(-370.0f - 190.0f, Vector3::forward()));
  r.ReadData();
  EXPECT_NEAR(std::fabs(r.windAngle - before), 170, 1e-2f);
  EXPECT_LT((r.windAngle - before) * before, 0);  // it went back
}

TEST_F(SiegeTest, PullInAppliesEachLengthChangeOnce) {
  CatapultRope& r = MakeCatapultRope({2, 0, 0});
  r.autoWind = true;
  engine::RigidBody& load = Body({2, 0, 0}, "load", true);
  engine::RigidBody& drum = Body({0, 0, 0}, "drum", true);
  r.attachedBody.Reset(&load);
  r.wheel.Reset(&drum);
  r.applyForceToWheel = false;
  Build(r);
  engine.Frame();
  const Vector3 start = load.Position();
  // Rope was wound on at the last read; the tube is off screen, so no further read follows.
  r.visible = false;
  r.lengthChange = -0.5f;
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_NEAR((load.Position() - start).Magnitude(), 0.5f, 1e-3f);
  EXPECT_LT(load.Position().x, start.x);  // toward the drum
}

TEST_F(SiegeTest, PullingTheLoadAwayTurnsTheWheel) {
  CatapultRope& r = MakeCatapultRope({2, 0, 0});
  engine::RigidBody& load = Body({2, 0, 0}, "load", true);
  engine::RigidBody& drum = Body({0, 0, 0}, "drum", true);
  r.attachedBody.Reset(&load);
  r.wheel.Reset(&drum);
  r.applyForceToAttachedBody = false;
  Build(r);
  engine.Frame();
  const engine::Quaternion before = drum.Rotation();
  // Moving toward the drum pays no rope out: the wheel stays.
  load.GetTransform().SetPosition({1.5f, 0, 0});
  engine.Frame();
  engine.Frame();
  EXPECT_NEAR(engine::Quaternion::Angle(before, drum.Rotation()), 0, 1e-3f);
  // Moving away by one drum circumference (2 pi x 0.25) turns it a whole turn... half of it here.
  const float half = engine::Mathf::PI * 0.25f;
  load.GetTransform().SetPosition({1.5f + half, 0, 0});
  engine.Frame();
  engine.Frame();
  EXPECT_NEAR(engine::Quaternion::Angle(before, drum.Rotation()), 180, 2.0f);
}

// ---------------------------------------------------------------- cement bag

TEST(CementBagEvent, ImpulseQuantisation) {
  struct Case {
    float impulse;
    uint32_t q;
  };
  const Case cases[] = {{0, 0}, {6000, 614}, {-6000, 614}, {9990, 1022}, {10000, 1023}, {50000, 1023}, {INFINITY, 1023}};
  for (const Case& c : cases) EXPECT_EQ(CementBagSegment::QuantizeImpulse(c.impulse), c.q) << c.impulse;
}

TEST(CementBagEvent, PayloadRoundTripAndWidth) {
  struct Case {
    float impulse;
    Vector3 offset;
    int bits;
    float impulseBack;
  };
  const Case cases[] = {
      {6000, {0.02f, 0, -0.02f}, 10 + 3 * 4, 614 * 10000.0f / 1024},
      {20000, {50, 0, 0}, 10 + 11 + 4 + 4, 1023 * 10000.0f / 1024},
      {150, {-50, 200, -300}, 10 + 3 * 11, 15 * 10000.0f / 1024},
  };
  for (const Case& c : cases) {
    NetStream* s = NetStream::AllocStream(64);
    CementBagSegment::WritePayload(*s, c.impulse, c.offset);
    EXPECT_EQ(s->Position(), c.bits) << c.impulse;
    s->Seek(0);
    float impulse = 0;
    Vector3 offset;
    CementBagSegment::ReadPayload(*s, impulse, offset);
    EXPECT_FLOAT_EQ(impulse, c.impulseBack);
    for (int axis = 0; axis < 3; ++axis) {
      const float sent = std::clamp(c.offset[axis], -100.0f, 100.0f * 511 / 512);
      EXPECT_NEAR(offset[axis], sent, 100.0f / 512 + 1e-4f) << axis;
    }
    s->Release();
  }
}

TEST_F(SiegeTest, BagBurstsAboveTheThresholdAtMostOncePerDelay) {
  engine::Object& o = engine.CreateObject("bag");
  CementBag& bag = o.AddComponent<CementBag>();
  EXPECT_FALSE(bag.ReportCollision(100, {}));  // exactly the threshold is not enough
  EXPECT_TRUE(bag.ReportCollision(100.1f, {}));
  EXPECT_EQ(bag.bursts, 1);
  Steps(25);  // 0.5 s
  EXPECT_FALSE(bag.ReportCollision(500, {}));
  Steps(25);  // 1.0 s after the burst: not yet later than the delay
  engine.Frame();
  engine.Frame();
  EXPECT_TRUE(bag.ReportCollision(500, {}));
  EXPECT_EQ(bag.bursts, 2);
  EXPECT_FLOAT_EQ(bag.maxImpulse, 500);
}

TEST_F(SiegeTest, SegmentsRegisterInHierarchyOrderWhateverTheirStartOrder) {
  engine::Object& root = engine.CreateObject("bag");
  root.AddComponent<Multiplayer::NetIdentity>().sceneId = 3;
  root.SetActive(false);
  root.AddComponent<CementBag>();
  std::vector<CementBagSegment*> segs;
  std::vector<engine::Object*> objs;
  for (int i = 0; i < 3; ++i) {
    engine::Object& s = engine.CreateObject("segment", &root);
    s.SetActive(false);
    segs.push_back(&s.AddComponent<CementBagSegment>());
    objs.push_back(&s);
  }
  // The segments start last-first, as they may on another peer.
  for (int i = 2; i >= 0; --i) objs[i]->SetActive(true);
  root.SetActive(true);
  engine.Frame();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(segs[i]->evtCollision, static_cast<uint32_t>(i + 1)) << i;
    EXPECT_EQ(segs[i]->bag.Get(), root.GetComponent<CementBag>());
  }
}

TEST_F(SiegeTest, ReceivedBurstAppliesTheBagsOwnThresholdAndDelay) {
  engine::Object& root = engine.CreateObject("bag");
  CementBag& bag = root.AddComponent<CementBag>();
  engine::Object& so = engine.CreateObject("segment", &root);
  so.GetTransform().SetPosition({1, 2, 3});
  CementBagSegment& seg = so.AddComponent<CementBagSegment>();
  ASSERT_EQ(seg.bag.Get(), &bag);
  for (float impulse : {6000.0f, 7000.0f}) {
    NetStream* s = NetStream::AllocStream(64);
    CementBagSegment::WritePayload(*s, impulse, {0, 1, 0});
    s->Seek(0);
    seg.OnReportCollision(*s);
    s->Release();
  }
  // The second arrives within the delay: one burst, at the segment plus the offset.
  EXPECT_EQ(bag.bursts, 1);
  EXPECT_NEAR(bag.maxImpulse, 7000 * 1.0f, 10);
}

// ---------------------------------------------------------------- container wheel

TEST(ContainerWheelFriction, ForceTable) {
  struct Case {
    float staticMu, rollingMu, mass, dt;
    Vector3 v;
    Vector3 force;
  };
  const Case cases[] = {
      {0.2f, 0.2f, 10, 0.02f, {0.005f, 0, 0}, {0, 0, 0}},      // standing still: nothing
      {0.2f, 0.2f, 10, 0.02f, {0.5f, 0, 0}, {-2, 0, 0}},       // mu x m
      {0.2f, 0.2f, 10, 1.0f, {0.1f, 0, 0}, {-1, 0, 0}},        // stopping within the step caps it
      {0.5f, 0.1f, 10, 0.02f, {0, 0, 0.5f}, {0, 0, -5}},       // slow: static
      {0.5f, 0.1f, 10, 0.02f, {0, 0, 1}, {0, 0, -5}},          // at the threshold: still static
      {0.5f, 0.1f, 10, 0.02f, {0, 0, 2}, {0, 0, -1}},          // fast: rolling
      {0, 0, 10, 0.02f, {3, 0, 0}, {0, 0, 0}},                 // no friction at all
      {0.2f, 0.2f, 0, 0.02f, {3, 0, 0}, {0, 0, 0}},            // nothing carried
  };
  for (const Case& c : cases) {
    ContainerWheel w;
    w.staticFriction = c.staticMu;
    w.rollingFriction = c.rollingMu;
    w.connectedMass = c.mass;
    const Vector3 f = w.Friction(c.v, c.dt);
    EXPECT_NEAR((f - c.force).Magnitude(), 0, 1e-4f) << c.v.x << " " << c.v.z;
  }
}

TEST_F(SiegeTest, WheelBrakesTheContainerAndTrailsItsMotion) {
  engine::RigidBody& box = Body({0, 0, 0}, "container", false);
  box.SetMass(10);
  engine::Object& wheelObj = engine.CreateObject("wheel", &box.GetObject());
  engine::Object& mesh = engine.CreateObject("wheel mesh", &wheelObj);
  wheelObj.SetActive(false);
  ContainerWheel& w = wheelObj.AddComponent<ContainerWheel>();
  w.connectedMass = 10;
  w.mesh.Reset(&mesh);
  w.upAxis = Vector3::up();
  w.forwardAxis = Vector3::forward();
  wheelObj.SetActive(true);
  EXPECT_EQ(w.body.Get(), &box);
  EXPECT_FLOAT_EQ(box.MaxAngularVelocity(), 50);
  // Still: no force, the mesh keeps its rotation.
  engine.Frame();
  EXPECT_NEAR(box.Velocity().Magnitude(), 0, 1e-6f);
  EXPECT_NEAR(engine::Quaternion::Angle(mesh.GetTransform().LocalRotation(), engine::Quaternion::identity()), 0, 1e-3f);
  // Rolling along +X at 20: the wheel turns to point along +X at once and the speed drops.
  box.SetVelocity({20, 0, 0});
  engine.Frame();
  EXPECT_LT(box.Velocity().x, 20);
  EXPECT_GT(box.Velocity().x, 19);
  const Vector3 facing = mesh.GetTransform().LocalRotation() * Vector3::forward();
  EXPECT_NEAR((facing - Vector3::right()).Magnitude(), 0, 1e-2f);
}

// ---------------------------------------------------------------- projectile

TEST_F(SiegeTest, ProjectileExplodesOncePerResetOnExplodableContact) {
  engine::Object& p = Point({0, 0, 0}, "projectile");
  Projectile& proj = p.AddComponent<Projectile>();
  engine::RigidBody& wall = Body({2, 0, 0}, "wall", false);
  wall.GetObject().SetTag("Explodable");
  engine::RigidBody& far = Body({5, 0, 0}, "far wall", false);
  far.GetObject().SetTag("Explodable");
  engine::RigidBody& plain = Body({-2, 0, 0}, "plain", false);
  // A tagged collider on a child of an untagged body: the body is not thrown.
  engine::RigidBody& parent = Body({0, 0, 2}, "parent", false);
  engine::Object& child = engine.CreateObject("tagged child", &parent.GetObject());
  child.SetTag("Explodable");
  child.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  engine.Frame();

  engine::Contact untagged;
  untagged.object = &plain.GetObject();
  proj.OnContactEnter(untagged);
  EXPECT_FALSE(proj.explode);

  engine::Contact hit;
  hit.object = &wall.GetObject();
  proj.OnContactEnter(hit);
  EXPECT_TRUE(proj.explode);
  EXPECT_NEAR(wall.Velocity().Magnitude(), 0, 1e-6f);  // the next physics step explodes
  engine.Step();
  EXPECT_TRUE(proj.exploded);
  EXPECT_FALSE(proj.explode);
  EXPECT_EQ(proj.pushed, 1);
  EXPECT_GT(wall.Velocity().x, 0);
  EXPECT_GT(wall.Velocity().y, 0);  // lifted by the lowered centre
  EXPECT_NEAR(far.Velocity().Magnitude(), 0, 1e-6f);
  EXPECT_NEAR(plain.Velocity().Magnitude(), 0, 1e-6f);
  EXPECT_NEAR(parent.Velocity().Magnitude(), 0, 1e-6f);

  // More explodable contacts do nothing until a reset.
  const Vector3 v = wall.Velocity();
  proj.OnContactEnter(hit);
  EXPECT_FALSE(proj.explode);
  engine.Step();
  EXPECT_NEAR((wall.Velocity() - v).Magnitude(), 0, 0.05f);
  proj.ResetState(0);
  EXPECT_FALSE(proj.exploded);
  proj.OnContactEnter(hit);
  EXPECT_TRUE(proj.explode);
}

}  // namespace
}  // namespace mechanisms_test

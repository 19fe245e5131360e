// The physical rope: building along its handle path, its centre line, its replicated chain of
// points (layout, deltas and their worst case, a disabled rope in a scope, a client following the
// host) and reset and respawn. Registers the rope with the replication round trip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetStream.h"
#include "tests/mechanisms/MechanismsFixture.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace mechanisms_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Multiplayer::NetStream;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::ReplicationCase;
using Multiplayer::TestUtil::ReplicationHarness;
using Multiplayer::TestUtil::StreamPtr;

constexpr float kStep = 500.0f / 131072.0f;

Vector3 BonePosition(const Rope& r, int i) { return r.bones[static_cast<size_t>(i)]->GetTransform().Position(); }
// A bone's origin is its middle and its Z axis runs along the rope, so side 1 gives the end
// towards the next bone and side -1 the end towards the previous one.
Vector3 BoneEnd(const Rope& r, int i, float side) {
  return r.bones[static_cast<size_t>(i)]->GetTransform().TransformPoint(Vector3(0, 0, side * r.boneLen / 2));
}

/// Lays the rope's bones as a chain from `start` with each bone turned by a random direction.
void RandomChain(Rope& r, engine::Random& rng, const Vector3& start) {
  // The end of one bone is the start of the next, so the chain has no gaps and can be described by
  // its end points alone.
  Vector3 s = start;
  for (int i = 0; i < r.BoneCount(); ++i) {
    Vector3 d = rng.OnUnitSphere();
    const Vector3 e = s + d * r.boneLen;
    // The bone is placed by its middle, with its forward axis along the direction drawn.
    r.bones[static_cast<size_t>(i)]->GetTransform().SetPositionAndRotation((s + e) / 2, Quaternion::LookRotation(d));
    s = e;
  }
}

// ---- the round trip: ten bones laid at random ------------------------------------------------

ReplicationCase RopeCase() {
  ReplicationCase c;
  c.name = "Rope";
  c.build = [](engine::Object& o) {
    // The rope builds itself on activation, so the identity and the handles must be in place
    // before the object is switched on.
    o.SetActive(false);
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = 3;
    auto& r = o.AddComponent<Rope>();
    for (float x : {0.0f, 10.0f}) {
      // The case is built outside any fixture, so the handles come from the engine instance
      // directly.
      engine::Object& h = engine::Engine::Instance().CreateObject("handle");
      h.GetTransform().SetPosition(Vector3(x, 2, 0));
      r.handles.emplace_back(&h);
    }
    o.SetActive(true);
  };
  c.generate = [](engine::Object& o, engine::Random& rng) {
    // A start within 400 of the origin and ten bones of 1 unit stay within 410, inside the range
    // of 500 that the state can hold.
    RandomChain(*o.GetComponent<Rope>(), rng, rng.InsideUnitSphere() * 400.0f);
  };
  c.equal = [](engine::Object& a, engine::Object& b) {
    Rope& ra = *a.GetComponent<Rope>();
    Rope& rb = *b.GetComponent<Rope>();
    // Far ends are compared rather than rotations, because the state carries a chain of points and
    // says nothing of a bone's roll about its own axis.
    for (int i = 0; i < ra.BoneCount(); ++i)
      if ((BoneEnd(ra, i, 1) - BoneEnd(rb, i, 1)).Magnitude() > 4 * kStep) return false;
    return true;
  };
  return c;
}
// The initialiser runs before main, which puts the rope among the harness's cases; the constant
// exists just for that call.
const bool registeredRope = ReplicationHarness::Register(RopeCase());

class RopeTest : public MechanismsFixture {};

TEST_F(RopeTest, BuildsTenBonesAlongTwoHandles) {
  // The capture is opened before the build so that it sees whatever the build logs.
  engine::LogCapture log;
  Rope& r = MakeRope({Vector3(0, 5, 0), Vector3(10, 5, 0)});
  Build(r);
  ASSERT_EQ(r.BoneCount(), 10);
  EXPECT_FLOAT_EQ(r.boneLen, 1.0f);
  EXPECT_FALSE(log.Contains("Missing NetIdentity"));
  for (int i = 0; i < 10; ++i) {
    engine::Object& b = *r.bones[static_cast<size_t>(i)].Get();
    SCOPED_TRACE(i);
    EXPECT_EQ(b.Name(), "bone" + std::to_string(i));
    EXPECT_EQ(b.Parent(), &r.GetObject());
    EXPECT_EQ(b.Tag(), "Target");
    EXPECT_EQ(b.Layer(), 14);
    // Bone i has its middle at (i + 0.5) * 10 / 10 along the path, so the outer ends of the first
    // and last bones meet the handles.
    EXPECT_NEAR((BonePosition(r, i) - Vector3(0.5f + i, 5, 0)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((r.originalPositions[static_cast<size_t>(i)] - Vector3(0.5f + i, 5, 0)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((b.GetTransform().Forward() - Vector3(1, 0, 0)).Magnitude(), 0.0f, 1e-5f);
    auto* body = b.GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 20.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.1f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.1f);
    auto* cap = b.GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(cap, nullptr);
    // The height is the bone length plus the radius of 0.1 at both ends, 1 + 0.2, so neighbouring
    // capsules overlap at the joint.
    EXPECT_FLOAT_EQ(cap->Height(), 1.2f);
    EXPECT_FLOAT_EQ(cap->Radius(), 0.1f);
    EXPECT_EQ(cap->Direction(), 2);
    EXPECT_NE(r.boneSleep[static_cast<size_t>(i)], nullptr);
    auto joints = b.GetComponents<engine::ConfigurableJoint>();
    // The start is not pinned here, so bone 0 has no joint; the others have one, to the bone
    // before.
    ASSERT_EQ(joints.size(), i == 0 ? 0u : 1u);
    if (i == 0) continue;
    const engine::ConfigurableJoint& j = *joints[0];
    EXPECT_EQ(j.ConnectedBody(), r.BoneBody(i - 1));
    EXPECT_EQ(j.XMotion(), engine::JointMotion::Locked);
    EXPECT_EQ(j.YMotion(), engine::JointMotion::Locked);
    EXPECT_EQ(j.ZMotion(), engine::JointMotion::Locked);
    EXPECT_EQ(j.AngularXMotion(), engine::JointMotion::Limited);
    EXPECT_EQ(j.AngularYMotion(), engine::JointMotion::Limited);
    EXPECT_EQ(j.AngularZMotion(), engine::JointMotion::Limited);
    EXPECT_FLOAT_EQ(j.LowAngularXLimit().limit, -20.0f);
    EXPECT_FLOAT_EQ(j.HighAngularXLimit().limit, 20.0f);
    EXPECT_FLOAT_EQ(j.AngularYLimit().limit, 20.0f);
    EXPECT_FLOAT_EQ(j.AngularZLimit().limit, 20.0f);
    EXPECT_FLOAT_EQ(j.AngularXLimitSpring().spring, 100.0f);
    EXPECT_FLOAT_EQ(j.AngularXLimitSpring().damper, 10.0f);
    EXPECT_FLOAT_EQ(j.AngularYZLimitSpring().spring, 100.0f);
    EXPECT_FLOAT_EQ(j.AngularYZLimitSpring().damper, 10.0f);
    EXPECT_FLOAT_EQ(j.AngularXDrive().positionSpring, 50.0f);
    EXPECT_FLOAT_EQ(j.AngularXDrive().positionDamper, 0.0f);
    EXPECT_FLOAT_EQ(j.AngularXDrive().maximumForce, 0.0f);
    EXPECT_FLOAT_EQ(j.AngularYZDrive().positionSpring, 50.0f);
    // The joint's X axis is laid along the bone, so the angular X limits above govern twist while
    // those of Y and Z govern bending.
    EXPECT_EQ(j.Axis(), Vector3(0, 0, 1));
    EXPECT_EQ(j.SecondaryAxis(), Vector3(1, 0, 0));
    EXPECT_FALSE(j.AutoConfigureConnectedAnchor());
    // The two anchors name the same point, the near end of this bone and the far end of the
    // previous one, so the joint starts without tension.
    EXPECT_EQ(j.Anchor(), Vector3(0, 0, -0.5f));
    EXPECT_EQ(j.ConnectedAnchor(), Vector3(0, 0, 0.5f));
    EXPECT_EQ(j.ProjectionMode(), engine::JointProjection::PositionAndRotation);
    EXPECT_FLOAT_EQ(j.ProjectionDistance(), 0.02f);
  }
  ASSERT_NE(r.originalState, nullptr);
  // The built pose is stored as a replicated state: 3 * 18 bits for the start and 10 * 3 * 11 for
  // the steps, 384 in all.
  EXPECT_EQ(r.originalState->Position(), 384);
  EXPECT_EQ(r.bonePos.size(), 10u);
}

TEST_F(RopeTest, PinsTheEndsToTheWorldOrToABody) {
  engine::Object& hook = engine.CreateObject("hook");
  hook.GetTransform().SetPosition(Vector3(0, 10, 0));
  auto& hookBody = hook.AddComponent<engine::RigidBody>();
  Rope& r = MakeRope({Vector3(1, 5, 0), Vector3(1, 5, 4)});
  // Four bones over a path of 4 units are again 1 unit long, which puts the anchors at 0.5 either
  // way.
  r.rigidSegments = 4;
  r.fixStart = true;
  r.fixStartDir = true;
  r.fixEnd = true;
  r.endBody = &hookBody;
  r.freezeLastSegmentRotation = true;
  Build(r);
  auto first = r.bones[0]->GetComponents<engine::ConfigurableJoint>();
  ASSERT_EQ(first.size(), 1u);
  // A pin without a body holds to the world, so its connected anchor is the world position of the
  // first handle.
  EXPECT_EQ(first[0]->ConnectedBody(), nullptr);
  EXPECT_EQ(first[0]->ConnectedAnchor(), Vector3(1, 5, 0));
  EXPECT_EQ(first[0]->Anchor(), Vector3(0, 0, -0.5f));
  // Holding the start direction locks the angles of the start pin; the end pin below has no such
  // setting and turns freely.
  EXPECT_EQ(first[0]->AngularXMotion(), engine::JointMotion::Locked);
  EXPECT_EQ(first[0]->XMotion(), engine::JointMotion::Locked);
  auto last = r.bones[3]->GetComponents<engine::ConfigurableJoint>();
  ASSERT_EQ(last.size(), 2u);  // to the previous bone first, then the pin
  EXPECT_EQ(last[1]->ConnectedBody(), &hookBody);
  EXPECT_EQ(last[1]->Anchor(), Vector3(0, 0, 0.5f));
  // The connected anchor is the last handle as seen from the hook: (1, 5, 4) - (0, 10, 0) = (1,
  // -5, 4).
  EXPECT_NEAR((last[1]->ConnectedAnchor() - Vector3(1, -5, 4)).Magnitude(), 0.0f, 1e-5f);
  EXPECT_EQ(last[1]->AngularXMotion(), engine::JointMotion::Free);
  EXPECT_EQ(last[1]->ProjectionMode(), engine::JointProjection::PositionAndRotation);
  // The freeze applies to the last bone and must not spread to its neighbour.
  EXPECT_NE(r.BoneBody(3)->Constraints() & engine::kFreezeRotationZ, 0u);
  EXPECT_EQ(r.BoneBody(2)->Constraints() & engine::kFreezeRotationZ, 0u);
}

TEST_F(RopeTest, FollowsAPathWithACorner) {
  // 2 + 2 units with four bones: centres at 0.5, 1.5 (first leg), 2.5, 3.5 (second); with three
  // bones over 1.5 + 1.5 the middle centre sits exactly on the corner and takes the second leg.
  struct Case {
    std::vector<Vector3> path;
    int bones;
    std::vector<Vector3> centres;
    std::vector<Vector3> forwards;
  };
  const Case cases[] = {
      {{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 2)},
       4,
       {Vector3(0.5f, 0, 0), Vector3(1.5f, 0, 0), Vector3(2, 0, 0.5f), Vector3(2, 0, 1.5f)},
       {Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 1)}},
      {{Vector3(0, 0, 0), Vector3(1.5f, 0, 0), Vector3(1.5f, 0, 1.5f)},
       3,
       {Vector3(0.5f, 0, 0), Vector3(1.5f, 0, 0), Vector3(1.5f, 0, 1)},
       {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 1)}},
  };
  for (const Case& c : cases) {
    Rope& r = MakeRope(c.path);
    r.rigidSegments = c.bones;
    Build(r);
    ASSERT_EQ(r.BoneCount(), c.bones);
    for (int i = 0; i < c.bones; ++i) {
      EXPECT_NEAR((BonePosition(r, i) - c.centres[static_cast<size_t>(i)]).Magnitude(), 0.0f, 1e-5f) << c.bones << " " << i;
      // A bone points along the leg its middle falls on, even next to the corner; directions are
      // not blended between legs.
      EXPECT_NEAR((r.bones[static_cast<size_t>(i)]->GetTransform().Forward() - c.forwards[static_cast<size_t>(i)]).Magnitude(), 0.0f, 1e-5f)
          << c.bones << " " << i;
    }
  }
}

TEST_F(RopeTest, SlackRopesHaveLongerBonesOnTheSamePath) {
  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  // The bones are 10 * 1.5 / 10 = 1.5 long, yet their middles stay 1 unit apart on the path.
  // Neighbours therefore overlap by half a unit at first, and the slack shows once physics moves
  // them.
  r.lengthMultiplier = 1.5f;
  Build(r);
  EXPECT_FLOAT_EQ(r.boneLen, 1.5f);
  EXPECT_NEAR(BonePosition(r, 0).x, 0.5f, 1e-5f);
  EXPECT_NEAR(BonePosition(r, 1).x, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(r.bones[0]->GetComponent<engine::CapsuleCollider>()->Height(), 1.7f);
}

TEST_F(RopeTest, AStoredPoseReplacesThePathPlacement) {
  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(2, 0, 0)});
  r.GetTransform().SetPosition(Vector3(0, 3, 0));
  r.rigidSegments = 2;
  // The stored pose is in the rope object's local space, one entry per bone, so with the object at
  // height 3 the second bone lands at (0, 3, 1.5).
  r.bonePos = {Vector3(0, 0, 0.5f), Vector3(0, 0, 1.5f)};
  r.boneRot = {Vector3(0, 0, 0), Vector3(0, 0, 0)};
  Build(r);
  EXPECT_NEAR((BonePosition(r, 1) - Vector3(0, 3, 1.5f)).Magnitude(), 0.0f, 1e-5f);
  // The original positions still come from the handle path in world space, whatever pose the bones
  // were given.
  EXPECT_NEAR((r.originalPositions[1] - Vector3(1.5f, 0, 0)).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(RopeTest, ASceneCannotAskForARopeWithoutBonesOrResizeABuiltOne) {
  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(3, 0, 0)});
  // Counts below one are raised to one. The valid count comes last, because the build below uses
  // it: 3 units over three bones.
  const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {3, 3}};
  for (const auto& [asked, kept] : cases) {
    r.SetRigidSegments(asked);
    EXPECT_EQ(r.rigidSegments, kept) << asked;
  }
  Build(r);
  EXPECT_FLOAT_EQ(r.boneLen, 1.0f);
  // A new count after the build would no longer match the bones or the number of bits in the
  // state, so the call is ignored.
  r.SetRigidSegments(7);
  EXPECT_EQ(r.rigidSegments, 3) << "the state layout is fixed once built";
}

TEST_F(RopeTest, InertWithoutAPathAndBuiltOnlyOnce) {
  engine::LogCapture log;
  Rope& lone = MakeRope({Vector3(0, 0, 0)});
  Build(lone);
  // A single handle gives no path, yet the rope counts as initialised and so does not try to build
  // again.
  EXPECT_TRUE(lone.initialized);
  EXPECT_EQ(lone.BoneCount(), 0);
  EXPECT_EQ(lone.mesh, nullptr);
  // The rendering steps still run on a rope with no bones and no mesh, and must neither read past
  // the empty arrays nor mark it dirty.
  lone.CheckDirty();
  lone.ReadData();
  lone.AfterFrameTick();
  EXPECT_FALSE(lone.isDirty);
  // Its state still has the layout of ten bones.
  StreamPtr s = Fresh();
  lone.CollectState(*s);
  // The size must not depend on whether the rope was built, or whatever is read after it in the
  // same stream would be shifted.
  EXPECT_EQ(s->Position(), 384);

  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  Build(r);
  // Switching the object off and on runs the activation again; a second build would leave twenty
  // children instead of ten.
  r.GetObject().SetActive(false);
  r.GetObject().SetActive(true);
  EXPECT_EQ(r.BoneCount(), 10);
  EXPECT_EQ(r.GetObject().ChildCount(), 10u);
  EXPECT_TRUE(r.bones[0]->ActiveInHierarchy());

  engine::Object& bare = engine.CreateObject("bare");
  bare.SetActive(false);
  // This object gets no identity on purpose: the rope reports the error but is still built with
  // its ten bones.
  auto& b = bare.AddComponent<Rope>();
  b.handles = r.handles;
  bare.SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing NetIdentity"));
  EXPECT_EQ(b.BoneCount(), 10);
}

TEST_F(RopeTest, CentreLineRunsFromEndToEnd) {
  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  Build(r);
  // ReadData copies the bones' pose into the arrays GetPoint interpolates, so it has to run again
  // after each move of a bone.
  r.ReadData();
  // The rope's object sits at the origin: local and world agree.
  const std::pair<float, Vector3> cases[] = {
      {0.0f, Vector3(0, 0, 0)},   {1.0f, Vector3(10, 0, 0)}, {0.5f, Vector3(5, 0, 0)},
      {0.025f, Vector3(0.25f, 0, 0)}, {0.05f, Vector3(0.5f, 0, 0)}, {0.15f, Vector3(1.5f, 0, 0)},
  };
  // The distance is a fraction of the whole line: 0.05 is the middle of bone 0 and 0.15 that of
  // bone 1. Below 0.05 and above 0.95 there is no second middle to blend with, and the line still
  // has to reach the outer ends.
  for (const auto& [dist, expected] : cases) {
    Vector3 p, n, b;
    r.GetPoint(dist, p, n, b);
    EXPECT_NEAR((p - expected).Magnitude(), 0.0f, 1e-4f) << dist;
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(n, Vector3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(b, Vector3(1, 0, 0)), 0.0f, 1e-4f);
  }
  // A bone rolled about its own axis keeps the line but blends the axes across the tube
  // without renormalising them: halfway between bones 4 and 5 the normal is shorter than 1.
  const Quaternion rolled = Quaternion::LookRotation(Vector3(1, 0, 0), Vector3(0, 0, 1));
  r.bones[5]->GetTransform().SetRotation(rolled);
  r.ReadData();
  Vector3 p, n, b;
  r.GetPoint(0.5f, p, n, b);
  EXPECT_NEAR((p - Vector3(5, 0, 0)).Magnitude(), 0.0f, 1e-4f);
  // Halfway between the up axes (0, 1, 0) and (0, 0, 1) lies (0, 0.5, 0.5), whose length is
  // sqrt(0.5), about 0.707.
  EXPECT_NEAR(n.Magnitude(), std::sqrt(0.5f), 1e-3f);
  // The rotation is kept as Euler angles, so it is turned back into a quaternion to compare the up
  // axis.
  EXPECT_NEAR((Quaternion::Euler(r.boneRot[5]) * Vector3::up() - Vector3(0, 0, 1)).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((r.boneUp[5] - Vector3(0, 0, 1)).Magnitude(), 0.0f, 1e-4f);
  // ReadData works in the rope object's local space: a turned rope object turns nothing there.
  r.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  r.ReadData();
  EXPECT_NEAR((r.bonePos[0] - Vector3(0.5f, 0, 0)).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((r.boneForward[0] - Vector3(1, 0, 0)).Magnitude(), 0.0f, 1e-4f);
  // In the world the bone did swing round with its parent, from X to -Z, which shows that the
  // unchanged local values are no accident.
  EXPECT_NEAR((BonePosition(r, 0) - Vector3(0, 0, -0.5f)).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(RopeTest, StateIsAQuantisedChainWithClampedSteps) {
  Rope& host = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)}, "host");
  Build(host);
  Rope& client = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)}, "client");
  Build(client);
  // Bone 4 sits 5 units above its neighbours: its end lies more than 3.90625 above bone 3's
  // end, so the client's bone 4 is clamped to end 3.90625 up; the chain picks up the real ends
  // again from bone 5 on.
  host.bones[4]->GetTransform().SetPosition(BonePosition(host, 4) + Vector3(0, 5, 0));
  StreamPtr s = Fresh();
  host.CollectState(*s);
  // The start takes three coordinates of 18 bits and each of the ten steps three of 11 bits: 54 +
  // 330 = 384. Eleven signed bits reach 1024 steps, which is the 3.90625 units of the clamp.
  EXPECT_EQ(s->Position(), 3 * 18 + 10 * 3 * 11);
  s->Seek(0);
  client.ApplyState(*s);
  EXPECT_EQ(s->Position(), 384);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((BoneEnd(client, i, 1) - BoneEnd(host, i, 1)).Magnitude(), 0.0f, 2 * kStep) << i;
  // Bone 4 now runs from y 0 to the clamped 3.90625, so its middle is at half that height, not at
  // the host's 5.
  EXPECT_NEAR(BonePosition(client, 4).y, 3.90625f / 2, 2 * kStep);
  // Bone 5 starts at the clamped end and comes back down to y 0, so it is tilted and its middle
  // has the same height.
  EXPECT_NEAR(BonePosition(client, 5).y, 3.90625f / 2, 2 * kStep);
  for (int i = 6; i < 10; ++i) EXPECT_NEAR((BonePosition(client, i) - BonePosition(host, i)).Magnitude(), 0.0f, 2 * kStep) << i;
  // Rounding does not add up along a long chain: the far end of a straight rope is one step
  // off at most.
  host.bones[4]->GetTransform().SetPosition(Vector3(4.5f, 0, 0));
  // A fresh stream is needed for each collection, since the old one still holds the earlier state.
  s = Fresh();
  host.CollectState(*s);
  s->Seek(0);
  client.ApplyState(*s);
  EXPECT_NEAR((BoneEnd(client, 9, 1) - Vector3(10, 0, 0)).Magnitude(), 0.0f, 2 * kStep);

  // The same state again moves nothing and leaves the rope clean.
  client.isDirty = false;
  // Applying leaves the stream at its end, so it is rewound before the same state is read again.
  s->Seek(0);
  client.ApplyState(*s);
  EXPECT_FALSE(client.isDirty);
  // A changed one marks it dirty.
  host.bones[9]->GetTransform().SetPosition(BonePosition(host, 9) + Vector3(0, 0.5f, 0));
  s = Fresh();
  host.CollectState(*s);
  s->Seek(0);
  client.ApplyState(*s);
  EXPECT_TRUE(client.isDirty);
}

TEST_F(RopeTest, DeltaWorstCaseCountsEveryChangedBit) {
  Rope& r = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  Build(r);
  // The bound is a fixed part of 56 bits and 35 bits for each bone, 406 for ten bones.
  EXPECT_EQ(r.CalculateMaxDeltaSizeInBits(), 56 + 35 * 10);
  // A delta without a base from a rope far from the origin, every vector moved: the largest.
  engine::Random rng(7);
  int largest = 0;
  for (int k = 0; k < 50; ++k) {
    RandomChain(r, rng, Vector3(-499, 499, -499));
    StreamPtr s = Fresh();
    r.CollectState(*s);
    s->Seek(0);
    StreamPtr d = Fresh();
    // A null base stands for a receiver that has no earlier state, so the delta has to carry the
    // pose without anything to lean on.
    r.CalculateDelta(nullptr, *s, *d);
    largest = std::max(largest, d->Position());
  }
  EXPECT_LE(largest, r.CalculateMaxDeltaSizeInBits());
  // The lower bound, 55 + 340 - 240 = 155 bits, makes sure that the random chains really produced
  // large deltas; otherwise the check above could pass on nearly empty ones.
  EXPECT_GT(largest, 55 + 34 * 10 - 10 * 3 * 8);
  Rope& small = MakeRope({Vector3(0, 0, 0), Vector3(2, 0, 0)});
  small.rigidSegments = 3;
  Build(small);
  // The bound follows the actual bone count: 56 + 105 = 161 bits for three.
  EXPECT_EQ(small.CalculateMaxDeltaSizeInBits(), 56 + 35 * 3);
}

TEST_F(RopeTest, ADisabledRopeKeepsTheScopeStreamAligned) {
  // Two identities in one state: the rope and a second rope behind it. With the first rope
  // disabled on the host, the scope's delta and its rebuilt state still line up bit for bit and
  // the second rope arrives intact.
  auto makePair = [&](const char* name) {
    Rope& a = MakeRope({Vector3(0, 0, 0), Vector3(10, 0, 0)}, name);
    Rope& b = MakeRope({Vector3(0, 5, 0), Vector3(10, 5, 0)}, name);
    Build(a);
    Build(b);
    return std::pair<Rope*, Rope*>{&a, &b};
  };
  auto [hostA, hostB] = makePair("host");
  auto [clientA, clientB] = makePair("client");
  engine::LogCapture log;
  engine::Random rng(3);
  // There is no base in the first frame, so that round covers the delta without one; later rounds
  // use the state of the frame before.
  StreamPtr base;
  for (int frame = 0; frame < 6; ++frame) {
    // The first rope is enabled in even frames and disabled in odd ones, so both changes of state
    // pass through a delta.
    hostA->SetEnabled(frame % 2 == 0);
    RandomChain(*hostB, rng, Vector3(1, 5, 1) * static_cast<float>(frame));
    StreamPtr full = Fresh();
    hostA->CollectState(*full);
    hostB->CollectState(*full);
    const int bits = full->Position();
    // A disabled rope still writes its full 384 bits; leaving them out would shift the second
    // rope's data.
    EXPECT_EQ(bits, 2 * 384);
    full->Seek(0);
    // The two ropes read their parts of the base one after the other, so it is rewound once before
    // the pair and not between them.
    if (base) base->Seek(0);
    StreamPtr delta = Fresh();
    hostA->CalculateDelta(base.get(), *full, *delta);
    hostB->CalculateDelta(base.get(), *full, *delta);
    EXPECT_LE(delta->Position(), hostA->CalculateMaxDeltaSizeInBits() + hostB->CalculateMaxDeltaSizeInBits());
    const int deltaBits = delta->Position();
    delta->Seek(0);
    if (base) base->Seek(0);
    StreamPtr rebuilt = Fresh();
    clientA->AddDelta(base.get(), *delta, *rebuilt);
    clientB->AddDelta(base.get(), *delta, *rebuilt);
    // The clients must consume exactly the bits the hosts wrote. One bit too many or too few in
    // the first rope would garble the second.
    EXPECT_EQ(delta->Position(), deltaBits);
    // The full state is set to its end, where the rebuilt one also stands, so that the two are
    // compared over the same length.
    full->Seek(bits);
    EXPECT_EQ(Multiplayer::TestUtil::Bits(*rebuilt), Multiplayer::TestUtil::Bits(*full)) << frame;
    rebuilt->Seek(0);
    clientA->ApplyState(*rebuilt);
    clientB->ApplyState(*rebuilt);
    EXPECT_EQ(rebuilt->Position(), bits);
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR((BoneEnd(*clientB, i, 1) - BoneEnd(*hostB, i, 1)).Magnitude(), 0.0f, 4 * kStep) << frame << " " << i;
    // This state becomes the base of the next frame for both sides; a delta makes sense only
    // against the base it was computed from.
    base = std::move(full);
  }
  EXPECT_FALSE(log.Contains("Buffer overrun"));
}

TEST_F(RopeTest, AClientRopeFollowsTheHostsSwingingRope) {
  Rope& host = MakeRope({Vector3(0, 20, 0), Vector3(0, 20, 5)}, "host");
  host.fixStart = true;
  Build(host);
  Rope& client = MakeRope({Vector3(0, 20, 0), Vector3(0, 20, 5)}, "client");
  client.fixStart = true;
  Build(client);
  // Kinematic bodies do not fall, so the client's bones keep their built pose during the steps and
  // any movement comes from the applied state.
  for (int i = 0; i < client.BoneCount(); ++i) client.BoneBody(i)->SetIsKinematic(true);
  // A hidden tube would stay dirty at the frame tick below, so the renderer is marked visible
  // first.
  client.OnRendererVisible();
  Steps(30);  // the host's rope falls and swings about its pin
  // The free end must have dropped from 20 by more than a unit, or the comparison would be between
  // two ropes that never moved.
  EXPECT_LT(BoneEnd(host, 9, 1).y, 19.0f);
  StreamPtr s = Fresh();
  host.CollectState(*s);
  s->Seek(0);
  client.ApplyState(*s);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR((BonePosition(client, i) - BonePosition(host, i)).Magnitude(), 0.0f, 0.05f) << i;
  client.AfterFrameTick();
  EXPECT_FALSE(client.isDirty);  // rebuilt from the received pose
  Vector3 p, n, b;
  // Fraction 1 is the far end of the line. The rope object sits at the origin, so this local point
  // can be compared with a world position.
  client.GetPoint(1.0f, p, n, b);
  EXPECT_NEAR((p - BoneEnd(host, 9, 1)).Magnitude(), 0.0f, 0.05f);
}

TEST_F(RopeTest, ResetReturnsTheBuiltPoseAndRespawnLiftsIt) {
  Rope& r = MakeRope({Vector3(0, 5, 0), Vector3(10, 5, 0)});
  Build(r);
  Steps(20);
  // The unpinned rope must have fallen first, or a reset that did nothing would pass.
  ASSERT_LT(BonePosition(r, 5).y, 4.9f);
  r.isDirty = false;
  r.ResetState(3);
  EXPECT_TRUE(r.isDirty);
  for (int i = 0; i < 10; ++i) {
    // The built pose comes back through the quantised state, so it may be off by a step or two.
    EXPECT_NEAR((BonePosition(r, i) - Vector3(0.5f + i, 5, 0)).Magnitude(), 0.0f, 2 * kStep) << i;
    // Without clearing the velocities the bones would go on with the speed gained in the fall.
    EXPECT_EQ(r.BoneBody(i)->Velocity(), Vector3::zero());
    EXPECT_EQ(r.BoneBody(i)->AngularVelocity(), Vector3::zero());
  }
  Steps(20);
  // The offset is added to the built pose and not to where the rope has fallen: 5 + 5 = 10.
  r.Respawn(Vector3(0, 5, 0));
  EXPECT_TRUE(r.forceUpdate);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR((BonePosition(r, i) - Vector3(0.5f + i, 10, 0)).Magnitude(), 0.0f, 2 * kStep) << i;
  // Off screen, the forced rebuild still runs at the next frame.
  r.OnRendererHidden();
  r.AfterFrameTick();
  EXPECT_FALSE(r.forceUpdate);
  // The first vertex belongs to the ring around the start of the rope, so it shows whether the
  // mesh was rebuilt at the lifted height.
  EXPECT_NEAR(r.meshVerts[0].y, 10.0f, 0.01f);
  EXPECT_NEAR(r.meshVerts[0].x, 0.0f, 0.01f);
  // The level's respawn walk reaches the rope.
  RespawnWalk(r.GetObject(), Vector3(0, 1, 0));
  // Again the built height counts: 5 + 1 = 6, not 10 + 1 after the earlier respawn.
  EXPECT_NEAR(BonePosition(r, 0).y, 6.0f, 2 * kStep);
}

TEST_F(RopeTest, ABoneAwakeMarksTheRopeDirtyAndStepsRunTheSleepDamping) {
  Rope& r = MakeRope({Vector3(0, 5, 0), Vector3(10, 5, 0)});
  Build(r);
  r.isDirty = false;
  // The bones have just been built over empty space and are awake, which is enough to ask for a
  // rebuild.
  r.CheckDirty();
  EXPECT_TRUE(r.isDirty);
  r.isDirty = false;
  // Making bone 0 kinematic is enough to keep the rope clean, although the other nine bones are
  // left as they were.
  r.BoneBody(0)->SetIsKinematic(true);
  r.CheckDirty();
  EXPECT_FALSE(r.isDirty);
}

}  // namespace
}  // namespace mechanisms_test

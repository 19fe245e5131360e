// A session player dressed with the real figure replicates thirteen of its parts: the right
// identities, modes, ranges and widths on the right segments, ball, hips and head hidden on a
// client until their first state, and a host's full frame shown on a second figure within one
// quantisation step of every part.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/LocalPlayer.h"
#include "character/NetPlayerFigure.h"
#include "character/Ragdoll.h"
#include "engine/math/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetStream.h"
#include "tests/character/PlayerWorld.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

namespace Multiplayer {
namespace {

using Pos = NetBodySyncPosition;
using Rot = NetBodySyncRotation;

class NetPlayerBodiesTest : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    NetPlayerHooks::dressPlayer = [](NetPlayer& p) { NetPlayerFigure::SpawnRemote(p.GetObject()); };
    NetPlayerHooks::figureBodies = [](NetPlayer& p) { return NetPlayerFigure::BodiesUnder(p.GetObject()); };
  }
  void TearDown() override {
    NetPlayerHooks::dressPlayer = nullptr;
    NetPlayerHooks::figureBodies = nullptr;
    player_test::ResetPlayerWorld();
  }
  NetPlayer& Spawn(uint32_t netId, bool start = true) {
    NetPlayerInfo info;
    info.netId = netId;
    info.host = &remote;
    NetPlayer& p = NetPlayer::SpawnPlayer(engine, info, nullptr);
    if (start) p.StartNetwork(true);
    return p;
  }
  static Ragdoll& RagdollOf(NetPlayer& p) {
    Floppet* f = p.GetObject().GetComponentInChildren<Floppet>(true);
    EXPECT_TRUE(f && f->ragdoll);
    return *f->ragdoll;
  }
  static engine::Object* BodyObject(NetPlayer& p, const char* segment) {
    const FloppetSegment* s = NetPlayerFigure::Segment(RagdollOf(p), segment);
    return s ? s->transform.Get() : nullptr;
  }
  /// What a client without a base receives of the host's full frame: a delta against the
  /// defaults, rebuilt and shown on the client's figure.
  static void ShowFullFrame(NetPlayer& host, NetPlayer& client) {
    TestUtil::StreamPtr full(host.CollectFullState());
    TestUtil::StreamPtr delta = TestUtil::Fresh(), rebuilt = TestUtil::Fresh();
    full->Seek(0);
    for (NetIdentity* id : host.list) id->CalculateDelta(nullptr, *full, *delta);
    delta->Seek(0);
    for (NetIdentity* id : client.list) id->AddDelta(nullptr, *delta, *rebuilt);
    EXPECT_EQ(delta->Position(), delta->LengthBits()) << "the client consumes the delta exactly";
    rebuilt->Seek(0);
    for (NetIdentity* id : client.list) id->ApplyState(*rebuilt);
  }

  engine::Engine engine;
  NetHost remote{ConnectionId{}, "remote"};
};

struct ExpectedBody {
  uint32_t sceneId;
  const char* segment;
  Pos pos;
  Rot rot;
  float posRange;  // 0: position not sent
  uint16_t posfull, rotfull;
};

// Ball and hips absolute (range 4000, 18 + 3 + 2 bits), the head relative with its position
// (range 2, 12 + 5 - 2 bits), the rest relative rotations (9 + precision bits).
const ExpectedBody kExpected[] = {
    {1, "partBall", Pos::Absolute, Rot::Absolute, 4000, 23, 12},
    {2, "partHips", Pos::Absolute, Rot::Absolute, 4000, 23, 12},
    {3, "partWaist", Pos::None, Rot::Relative, 0, 0, 12},
    {4, "partChest", Pos::None, Rot::Relative, 0, 0, 12},
    {5, "partHead", Pos::Relative, Rot::Relative, 2, 15, 14},
    {6, "partLeftArm", Pos::None, Rot::Relative, 0, 0, 12},
    {7, "partLeftForearm", Pos::None, Rot::Relative, 0, 0, 12},
    {8, "partLeftThigh", Pos::None, Rot::Relative, 0, 0, 12},
    {9, "partLeftLeg", Pos::None, Rot::Relative, 0, 0, 12},
    {10, "partRightArm", Pos::None, Rot::Relative, 0, 0, 9},
    {11, "partRightForearm", Pos::None, Rot::Relative, 0, 0, 12},
    {12, "partRightThigh", Pos::None, Rot::Relative, 0, 0, 12},
    {13, "partRightLeg", Pos::None, Rot::Relative, 0, 0, 12},
};

TEST_F(NetPlayerBodiesTest, ThirteenPartsWithTheirIdsModesAndWidths) {
  NetPlayer& p = Spawn(9, false);
  for (NetIdentity* id : p.list)
    EXPECT_TRUE(id->GetObject().GetComponent<NetBody>()->isStarted) << "the set-up runs at registration";
  // Starting the scope keeps exactly the registered parts, whatever else carries an identity.
  engine.CreateObject("stray", &p.GetObject()).AddComponent<NetIdentity>().SetSceneId(40);
  p.StartNetwork(true);
  ASSERT_EQ(p.list.size(), std::size(kExpected));
  EXPECT_EQ(p.nextIdentityId, 14);
  EXPECT_TRUE(p.AllowSuspendCollect()) << "a figure at rest costs its clients nothing";
  engine::Object* hips = BodyObject(p, "partHips");
  ASSERT_NE(hips, nullptr);
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const ExpectedBody& e = kExpected[i];
    SCOPED_TRACE(e.segment);
    NetIdentity& id = *p.list[i];
    EXPECT_EQ(id.sceneId, e.sceneId);
    EXPECT_EQ(&id.GetObject(), BodyObject(p, e.segment));
    EXPECT_EQ(p.map.at(e.sceneId), &id);
    EXPECT_EQ(id.scope.Get(), &p);
    NetBody* b = id.GetObject().GetComponent<NetBody>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->syncPosition, e.pos);
    EXPECT_EQ(b->syncRotation, e.rot);
    EXPECT_EQ(b->relativeTo.Get(), e.rot == Rot::Relative ? hips : nullptr);
    if (e.posRange != 0) {
      EXPECT_FLOAT_EQ(b->posRange, e.posRange);
      EXPECT_EQ(b->posfull, e.posfull);
    }
    EXPECT_EQ(b->rotfull, e.rotfull);
    EXPECT_EQ(b->despawnHeight, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(b->disableSleep);
    EXPECT_EQ(b->Sleep(), nullptr);
    EXPECT_EQ(b->RigidBody(), id.GetObject().GetComponent<engine::RigidBody>());
  }
  // Hands and feet are left alone.
  for (const char* s : {"partLeftHand", "partRightHand", "partLeftFoot", "partRightFoot"})
    EXPECT_EQ(BodyObject(p, s)->GetComponent<NetIdentity>(), nullptr) << s;
  // A figure of another device reads no input here and has no camera of its own.
  EXPECT_EQ(p.GetObject().GetComponentInChildren<LocalPlayer>(true), nullptr);
  EXPECT_TRUE(LocalPlayer::all.empty());
}

TEST_F(NetPlayerBodiesTest, AMissingPartKeepsTheOthersIds) {
  NetPlayerHooks::figureBodies = [](NetPlayer& p) {
    std::vector<engine::Object*> bodies = NetPlayerFigure::BodiesUnder(p.GetObject());
    bodies[2] = nullptr;  // no waist
    return bodies;
  };
  NetPlayer& p = Spawn(9);
  ASSERT_EQ(p.list.size(), 12u);
  EXPECT_EQ(p.list[2]->sceneId, 4u);
  EXPECT_EQ(&p.list[2]->GetObject(), BodyObject(p, "partChest"));

  // A list of the wrong length registers nothing.
  NetPlayerHooks::figureBodies = [](NetPlayer& q) {
    std::vector<engine::Object*> bodies = NetPlayerFigure::BodiesUnder(q.GetObject());
    bodies.pop_back();
    return bodies;
  };
  EXPECT_TRUE(Spawn(10).list.empty());
}

TEST_F(NetPlayerBodiesTest, AHostsFullFrameShowsOnAClientFigureWithinOneStep) {
  // The host's figure far from the origin, each part turned and a little out of its template
  // place (the parts stay within the hips' reach, as on a real figure).
  NetPlayer& host = Spawn(9);
  engine::Random random(7);
  const engine::Vector3 away(-1234.5f, 37.25f, 2987.0f);
  for (NetIdentity* id : host.list) {
    engine::Transform& t = id->GetObject().GetTransform();
    const engine::Vector3 axis = engine::Vector3(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), 1).Normalized();
    t.SetRotation(engine::Quaternion::AngleAxis(random.Range(-170.f, 170.f), axis) * t.Rotation());
    const engine::Vector3 jitter(random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f));
    // The other parts are below the ball's object and go along with it.
    t.SetPosition(t.Position() + (id == host.list.front() ? away : jitter));
  }

  NetGame::isClient = true;
  NetPlayer& client = Spawn(10);
  for (const char* s : {"partBall", "partHips", "partHead"})
    EXPECT_FALSE(BodyObject(client, s)->ActiveSelf()) << s << " waits for its first state";
  EXPECT_TRUE(BodyObject(client, "partChest")->ActiveSelf());
  ASSERT_EQ(client.list.size(), host.list.size());

  ShowFullFrame(host, client);

  const NetBody& hipsBody = *BodyObject(host, "partHips")->GetComponent<NetBody>();
  const auto posStep = [](const NetBody& b) { return b.posRange / std::ldexp(1.0f, b.posfull - 1); };
  const auto rotStep = [](const NetBody& b) { return 2 * NetQuaternion::quatrange / std::ldexp(1.0f, b.rotfull - 1); };
  for (size_t i = 0; i < host.list.size(); ++i) {
    const NetBody& h = *host.list[i]->GetObject().GetComponent<NetBody>();
    const engine::Object& c = client.list[i]->GetObject();
    SCOPED_TRACE(c.Name());
    EXPECT_TRUE(c.ActiveSelf());
    const bool relative = h.relativeTo.Get() != nullptr;
    // A relative part inherits the hips' own step.
    const float rotTol = rotStep(h) + (relative ? rotStep(hipsBody) : 0);
    floppet_test::ExpectNear(c.GetTransform().Rotation(), h.GetTransform().Rotation(), rotTol);
    if (h.syncPosition != Pos::None) {
      const float posTol = posStep(h) + (relative ? posStep(hipsBody) : 0);
      floppet_test::ExpectNear(c.GetTransform().Position(), h.GetTransform().Position(), posTol);
    }
  }
}

// Every part of the figure, the four left to the physics included.
const char* const kAllParts[] = {
    "partBall",     "partHips",         "partWaist",     "partChest",      "partHead",      "partLeftArm",
    "partLeftForearm", "partLeftHand",  "partLeftThigh", "partLeftLeg",    "partLeftFoot",  "partRightArm",
    "partRightForearm", "partRightHand", "partRightThigh", "partRightLeg", "partRightFoot",
};

// The parts left to the physics, each with the part it hangs on.
const struct {
  const char *part, *parent;
} kEnds[] = {{"partLeftHand", "partLeftForearm"},
             {"partRightHand", "partRightForearm"},
             {"partLeftFoot", "partLeftLeg"},
             {"partRightFoot", "partRightLeg"}};

TEST_F(NetPlayerBodiesTest, AClientFigureHasEveryPartWhereTheHostsIs) {
  // Poses the real simulation makes on the floor: lying still after a fall, and mid-walk with
  // both arms reaching up (far from the arms' spawn pose). The soft joints let a loaded part sit
  // off its parent's anchor, and that adds up down a chain: measured up to 2 cm on the limbs and
  // 3.2 cm at the ankle of a striding leg (three joints below the hips), so 4 cm. A hand or
  // foot keeps on the client the turn relative to the part it hangs on it had at spawn, whatever
  // the host's physics did to it: its joint point is held as tightly, its centre may swing by
  // at most twice the anchor's length.
  struct Pose {
    const char* name;
    bool walk;
    int steps;
  };
  const Pose poses[] = {
      {"at rest", false, 250},
      {"mid-walk, arms up", true, 60},
  };
  constexpr float kTolerance = 0.04f;
  auto ground = engine::Resources::LoadText("scenes/test/Ground.json");
  ASSERT_TRUE(ground.has_value());
  engine::SceneFile::Load(*ground, "Ground.json");
  uint32_t netId = 20;
  float z = 0;
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    NetGame::isClient = false;
    NetPlayer& host = Spawn(netId++);
    // The turn of each hand and foot relative to the part it hangs on, as the figure is made.
    const auto turn = [&](NetPlayer& p, size_t end) {
      const engine::Object& part = *BodyObject(p, kEnds[end].part);
      const engine::Object& parent = *BodyObject(p, kEnds[end].parent);
      return engine::Quaternion::Inverse(parent.GetTransform().Rotation()) * part.GetTransform().Rotation();
    };
    std::vector<engine::Quaternion> madeTurns;
    for (size_t e = 0; e < std::size(kEnds); ++e) madeTurns.push_back(turn(host, e));
    z += 20;  // each case's figures away from the earlier ones
    Floppet& figure = *host.GetObject().GetComponentInChildren<Floppet>(true);
    figure.GetTransform().SetPosition({0, 0.2f, z});
    FloppetControls::InputState in;
    if (pose.walk) {
      in.walkForward = 1;
      in.leftExtend = in.rightExtend = 1;
      in.leftArmPitch = in.rightArmPitch = 70;
    }
    for (int i = 0; i < pose.steps; ++i) {
      if (figure.controls) figure.controls->HandleInput(in);
      engine.Step();
    }
    std::vector<engine::Vector3> hostPlaces;
    for (const char* part : kAllParts) hostPlaces.push_back(BodyObject(host, part)->GetTransform().Position());
    // The arms left their spawn pose (so the check below is not met by the spawn places).
    const engine::Vector3 hand = BodyObject(host, "partLeftHand")->GetTransform().Position();
    const engine::Vector3 ball = BodyObject(host, "partBall")->GetTransform().Position();
    EXPECT_GT(engine::Vector3::Distance(hand - ball, engine::Vector3(-1.05f, 1.5f, 0)), 0.3f);

    NetGame::isClient = true;
    NetPlayer& client = Spawn(netId++);
    ShowFullFrame(host, client);
    engine.Frame(0.0f);  // the frame's follow-up, without a physics step
    for (size_t i = 0; i < std::size(kAllParts); ++i) {
      SCOPED_TRACE(kAllParts[i]);
      const engine::Object& h = *BodyObject(host, kAllParts[i]);
      const engine::Object& c = *BodyObject(client, kAllParts[i]);
      EXPECT_EQ(h.GetTransform().Position(), hostPlaces[i]) << "the host's simulated figure is left alone";
      float tolerance = kTolerance;
      if (h.GetComponent<NetIdentity>() == nullptr) {
        const engine::Vector3 anchor = h.GetComponent<engine::ConfigurableJoint>()->Anchor();
        floppet_test::ExpectNear(c.GetTransform().TransformPoint(anchor), h.GetTransform().TransformPoint(anchor),
                                 kTolerance);
        tolerance += 2 * anchor.Magnitude();
      }
      floppet_test::ExpectNear(c.GetTransform().Position(), hostPlaces[i], tolerance);
    }
    for (size_t e = 0; e < std::size(kEnds); ++e) {
      SCOPED_TRACE(kEnds[e].part);
      floppet_test::ExpectNear(turn(client, e), madeTurns[e], 1e-3f);
    }
    // Hands and feet are held in place, not simulated, while the figure follows; they simulate
    // again with their own setting once the figure is master.
    engine::RigidBody& foot = *BodyObject(client, "partLeftFoot")->GetComponent<engine::RigidBody>();
    EXPECT_TRUE(foot.IsKinematic());
    NetGame::isClient = false;
    client.StartNetwork(false);  // the same figure, master now
    engine.Frame(0.0f);
    EXPECT_FALSE(foot.IsKinematic());
    EXPECT_FALSE(BodyObject(client, "partLeftHand")->GetComponent<engine::RigidBody>()->IsKinematic());
  }
}

}  // namespace
}  // namespace Multiplayer

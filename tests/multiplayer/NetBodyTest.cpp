// The replicated rigid body: its widths per mode, its deltas, applying received poses, the fall
// check and respawn with its hold and overrides, and the sleep damping. Registers its modes with
// the round-trip harness.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStreamWriter.h"
#include "tests/multiplayer/ReplicationHarness.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::ReplicationCase;
using TestUtil::ReplicationHarness;
using TestUtil::StreamPtr;
using floppet_test::ExpectNear;

// ---- the round-trip harness: one case per kind of mode -------------------------------------------

struct HarnessMode {
  // Shown as the name of the case when a round trip fails.
  const char* name;
  NetBodySyncPosition pos;
  NetBodySyncRotation rot;
  // Largest distance allowed between the sent and the received position. Each row sets it to two
  // quantisation steps, or to zero where no position is sent.
  float posTolerance;
};

// A step is the range divided by half the count of codes: 18 bits over +-500 give 500 / 2^17 =
// 0.0038, and 12 bits over +-10 give 10 / 2^11 = 0.0049. A change of a range or a default width in
// NetBody has to be followed here.
const HarnessMode kHarnessModes[] = {
    {"NetBody World", NetBodySyncPosition::World, NetBodySyncRotation::World, 2.0f * 500.0f / 131072.0f},
    {"NetBody Local", NetBodySyncPosition::Local, NetBodySyncRotation::Local, 2.0f * 10.0f / 2048.0f},
    {"NetBody Absolute+EulerY", NetBodySyncPosition::Absolute, NetBodySyncRotation::EulerY, 2.0f * 500.0f / 131072.0f},
    {"NetBody rotation only", NetBodySyncPosition::None, NetBodySyncRotation::Absolute, 0.0f},
};

// Bundles the three callbacks of one mode. Each lambda holds its own copy of the mode, so the case
// does not depend on the argument after this returns.
ReplicationCase BodyCase(const HarnessMode& m) {
  ReplicationCase c;
  c.name = m.name;
  c.build = [m](engine::Object& o) {
    o.AddComponent<NetIdentity>().sceneId = 2;
    // Without gravity the only motion is the one the generate callback makes, so the two ends can
    // be compared pose for pose.
    o.AddComponent<engine::RigidBody>().SetUseGravity(false);
    auto& b = o.AddComponent<NetBody>();
    b.syncPosition = m.pos;
    b.syncRotation = m.rot;
    b.disableSleep = true;
  };
  // One draw picks the kind of change: below 0.3 none, from 0.3 to 0.7 a nudge of at most 0.05
  // (about 13 World steps), above that a jump anywhere within reach. Small and large deltas
  // therefore both occur in one run.
  c.generate = [m](engine::Object& o, engine::Random& rng) {
    engine::Transform& t = o.GetTransform();
    const float pick = rng.Value();
    if (pick < 0.3f) return;  // unchanged: the one-bit delta
    // Local positions are coded over +-10, so a jump of at most 9 stays inside what the stream can
    // hold.
    const float reach = m.pos == NetBodySyncPosition::Local ? 9.0f : 200.0f;
    engine::Vector3 p = pick < 0.7f ? t.Position() + rng.InsideUnitSphere() * 0.05f : rng.InsideUnitSphere() * reach;
    // A position that is not sent must not change, since the receiver could not follow it and the
    // tolerance of this mode is zero.
    if (m.pos == NetBodySyncPosition::None) p = engine::Vector3::zero();
    t.SetPosition(p);
    // Only the yaw travels in this mode, so a tilt about another axis would be lost and fail the
    // comparison. Stopping at 179 degrees keeps clear of the wrap at 180.
    if (m.rot == NetBodySyncRotation::EulerY) t.SetRotation(engine::Quaternion::AngleAxis(rng.Range(-179.0f, 179.0f), engine::Vector3::up()));
    else t.SetRotation(engine::Quaternion::Euler(rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)));
  };
  // The 1e-5 covers float rounding, which matters where the tolerance is zero. One degree is more
  // than the 81 / 128 = 0.63 degrees that the precision diagnostic gives for the default rotation
  // width.
  c.equal = [m](engine::Object& a, engine::Object& b) {
    const engine::Transform& ta = a.GetTransform();
    const engine::Transform& tb = b.GetTransform();
    return (ta.Position() - tb.Position()).Magnitude() <= m.posTolerance + 1e-5f &&
           engine::Quaternion::Angle(ta.Rotation(), tb.Rotation()) <= 1.0f;
  };
  return c;
}

// Runs during static initialisation, so the cases are registered before the tests start. It reads
// kHarnessModes, which must stay defined above it.
const bool registeredBodies = [] {
  for (const HarnessMode& m : kHarnessModes) ReplicationHarness::Register(BodyCase(m));
  return true;
}();

// ---- fixture ------------------------------------------------------------------------------------

class NetBodyTest : public testing::Test {
 protected:
  // The flags, hooks and physics world are shared by the whole process, so each test starts by
  // putting them back, gravity included.
  void SetUp() override {
    engine::Log::SetEcho(false);
    NetGame::ResetStatics();
    NetLevelHooks::Clear();
    NetReplaySeam::isPlaying = false;
    engine::PhysicsWorld::Get().SetGravity(engine::Vector3(0, -9.81f, 0));
  }
  void TearDown() override {
    // Some tests leave hooks that refer to their own local variables. They must be gone before
    // anything else can call them.
    NetLevelHooks::Clear();
    NetGame::ResetStatics();
  }
  // Leaves Setup to the caller, because the modes and precisions have to be set before the widths
  // are derived from them. The default mass of 5 matters too: the sleep tests rely on the tuning
  // it gives.
  NetBody& Body(const std::string& name, engine::Vector3 at = {}, engine::Object* parent = nullptr, float mass = 5.0f) {
    engine::Object& o = engine.CreateObject(name, parent);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<engine::RigidBody>().SetMass(mass);
    return o.AddComponent<NetBody>();
  }
  /// Runs rendered frames until the frame counter is a multiple of 10 has passed once more.
  void FramesUntilFallCheck() {
    // Ten frames in a row contain a multiple of ten wherever the counter stands, so the caller
    // need not line it up first.
    for (int i = 0; i < 10; ++i) engine.Frame();
  }
  engine::Engine engine;
};

// The stream comes back positioned at its end: Position() is then the size in bits, and a reader
// must Seek(0) first. Collecting is not a pure read, as the body remembers the pose it last sent,
// so the number and order of calls count.
StreamPtr StateOf(NetBody& b) {
  StreamPtr s = Fresh();
  b.CollectState(*s);
  return s;
}

// ---- widths -------------------------------------------------------------------------------------

TEST_F(NetBodyTest, StateWidthsFollowTheModesAndPrecisions) {
  struct Case {
    NetBodySyncPosition pos;
    NetBodySyncRotation rot;
    int posPrecision, rotPrecision;
    float rangeOverride;
    float range;
    // The first two are bits per component, the last is the whole state. A quaternion costs a
    // 2-bit selector and three components, an Euler angle a single number of 12 bits plus the
    // rotation precision.
    int posfull, rotfull, stateBits;
  };
  // For example World with precisions 1 and 3 has 18 + 1 = 19 position bits and 9 + 3 = 12
  // rotation bits, so the state takes 57 + 2 + 36 = 95 bits. A part set to None adds nothing, yet
  // its width fields are still filled in.
  const Case cases[] = {
      {NetBodySyncPosition::World, NetBodySyncRotation::World, 0, 0, 0, 500, 18, 9, 3 * 18 + 2 + 3 * 9},
      {NetBodySyncPosition::Absolute, NetBodySyncRotation::Absolute, 0, 0, 0, 500, 18, 9, 3 * 18 + 2 + 3 * 9},
      {NetBodySyncPosition::Local, NetBodySyncRotation::Local, 0, 0, 0, 10, 12, 9, 3 * 12 + 2 + 3 * 9},
      {NetBodySyncPosition::Relative, NetBodySyncRotation::Relative, 0, 0, 0, 10, 12, 9, 3 * 12 + 2 + 3 * 9},
      // The override applies after the +-10 rule; precisions add to every count.
      {NetBodySyncPosition::Local, NetBodySyncRotation::None, 2, 0, 40, 40, 14, 9, 3 * 14},
      {NetBodySyncPosition::World, NetBodySyncRotation::World, 1, 3, 0, 500, 19, 12, 3 * 19 + 2 + 3 * 12},
      {NetBodySyncPosition::None, NetBodySyncRotation::EulerX, 0, 0, 0, 500, 18, 9, 12},
      {NetBodySyncPosition::World, NetBodySyncRotation::EulerZ, 0, 2, 0, 500, 18, 11, 3 * 18 + 14},
      {NetBodySyncPosition::None, NetBodySyncRotation::None, 0, 0, 0, 500, 18, 9, 0},
  };
  for (const Case& c : cases) {
    // The two modes read as decimal digits, position first, to tell which row failed.
    SCOPED_TRACE(static_cast<int>(c.pos) * 10 + static_cast<int>(c.rot));
    NetBody& b = Body("b");
    b.syncPosition = c.pos;
    b.syncRotation = c.rot;
    b.SetPosPrecision(c.posPrecision);
    b.SetRotPrecision(c.rotPrecision);
    b.posRangeOverride = c.rangeOverride;
    // Comes after all the settings, which it turns into range and widths.
    b.Setup();
    EXPECT_FLOAT_EQ(b.posRange, c.range);
    EXPECT_EQ(b.posfull, c.posfull);
    EXPECT_EQ(b.rotfull, c.rotfull);
    EXPECT_EQ(b.eulerEncoder.fullBits, 12 + c.rotPrecision);
    EXPECT_EQ(StateOf(b)->Position(), c.stateBits);
  }
}

TEST_F(NetBodyTest, PrecisionsOutsideTheirRangeAreRefused) {
  // Must exist before the setters run, to catch the one error that each refusal logs. A refused
  // value leaves the old one, here 0, instead of being clamped.
  engine::LogCapture log;
  NetBody& b = Body("b");
  b.SetPosPrecision(9);
  b.SetRotPrecision(-1);
  EXPECT_EQ(b.posPrecision, 0);
  EXPECT_EQ(b.rotPrecision, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(NetBodyTest, ThePrecisionDiagnosticReadsTheSettings) {
  struct Case {
    NetBodySyncPosition pos;
    NetBodySyncRotation rot;
    int posPrecision, rotPrecision;
    float position, rotation, furthest;  // furthest: the box's corner at sqrt(3)
  };
  // A box of side 2 has its corners at (1, 1, 1) from the centre, a distance of sqrt(3).
  const float s = std::sqrt(3.0f);
  // The shift of a point at that distance when the rotation is off by the given angle. For 81 /
  // 128 degrees it is 0.011 * 1.732 = 0.019.
  auto at = [s](float degrees) { return std::sin(degrees * 0.017453292f) * s; };
  // Each extra bit of precision halves the step, as 10 / 2048 becomes 10 / 4096 in the second row.
  // Where a part is not synchronised, 0.003 is expected for the position or for the furthest
  // point.
  const Case cases[] = {
      {NetBodySyncPosition::World, NetBodySyncRotation::World, 0, 0, 500.0f / 131072.0f, 81.0f / 128.0f, at(81.0f / 128.0f)},
      {NetBodySyncPosition::Local, NetBodySyncRotation::Local, 1, 1, 10.0f / 4096.0f, 81.0f / 256.0f, at(81.0f / 256.0f)},
      {NetBodySyncPosition::None, NetBodySyncRotation::EulerZ, 0, 0, 0.003f, 360.0f / 4096.0f, at(360.0f / 4096.0f)},
      {NetBodySyncPosition::Relative, NetBodySyncRotation::None, 0, 0, 10.0f / 2048.0f, 81.0f / 128.0f, 0.003f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pos) * 10 + static_cast<int>(c.rot));
    NetBody& b = Body("b", engine::Vector3(4, 0, 0));
    b.GetObject().GetComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2, 2, 2));
    // A child with its own body is another body's part and does not count.
    NetBody& other = Body("other", engine::Vector3(14, 0, 0), &b.GetObject());
    // The step below would otherwise let both bodies start to fall.
    for (NetBody* n : {&b, &other}) n->GetObject().GetComponent<engine::RigidBody>()->SetUseGravity(false);
    engine.Step();  // the colliders' world bounds come from the simulation
    b.syncPosition = c.pos;
    b.syncRotation = c.rot;
    b.SetPosPrecision(c.posPrecision);
    b.SetRotPrecision(c.rotPrecision);
    const NetBody::Precision p = b.CalculatePrecision();
    EXPECT_FLOAT_EQ(p.position, c.position);
    EXPECT_FLOAT_EQ(p.rotationDegrees, c.rotation);
    EXPECT_NEAR(p.rotationAtFurthestPoint, c.furthest, 1e-5f);
  }
}

// ---- deltas -------------------------------------------------------------------------------------

TEST_F(NetBodyTest, ASmallMoveQuantisesToTheSingleUnchangedBit) {
  struct Case {
    float move;
    bool unchanged;
  };
  // World positions step by 500 / 2^17 = 0.0038: 0.002 from a step boundary stays in it.
  const Case cases[] = {{0.002f, true}, {0.0039f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    NetBody& b = Body("b");
    b.Setup();
    StreamPtr s0 = StateOf(b);
    b.GetTransform().SetPosition(engine::Vector3(c.move, 0, 0));
    StreamPtr s1 = StateOf(b);
    // Both states were left at their ends by the collecting, and the delta reads them from the
    // start.
    s0->Seek(0);
    s1->Seek(0);
    StreamPtr delta = Fresh();
    b.CalculateDelta(s0.get(), *s1, *delta);
    // A lone 0 bit means nothing changed. Any real change needs more than one bit, whatever form
    // it takes.
    if (c.unchanged) EXPECT_EQ(Bits(*delta), "0");
    else EXPECT_GT(delta->Position(), 1);
  }
}

/// The delta from `a` to `b` as bits.
std::string DeltaBits(NetBody& body, NetStream& a, NetStream& b) {
  a.Seek(0);
  b.Seek(0);
  StreamPtr delta = Fresh();
  body.CalculateDelta(&a, b, *delta);
  return Bits(*delta);
}

TEST_F(NetBodyTest, ABodyWithinOneStepOfItsLastSentPoseSendsThatPoseAgain) {
  // Steps with the defaults: positions 500 / 2^17 a unit, rotation components 0.707107 / 2^8.
  const float posStep = 500.0f / 131072.0f, rotStep = 0.707107f / 256.0f;
  // Each row is collected three times, with the same motion before the second and the third. The
  // body should repeat its last sent pose until it is a full step away from that pose, not from
  // the previous collect.
  struct Case {
    const char* what;
    engine::Vector3 move;   // each collect moves the body by this
    float turnDegrees;      // and turns it by this about y
    bool secondUnchanged;   // the delta of the second collect against the first is the one bit
    bool thirdUnchanged;    // and of the third against the second
  };
  // A turn of a degrees moves the components by about a / 2 radians.
  const float turnStep = 2.0f * rotStep * 57.29578f;
  // Creeping shows the difference: at 0.6 steps the old pose is repeated, at 1.2 steps a new one
  // goes out, although neither move was a whole step. Swaying goes 0.4 steps off and returns, so
  // it never sends anything new. The turns follow the same rule, with a turn step of about 0.32
  // degrees.
  const Case cases[] = {
      {"creeping under a step", {0.6f * posStep, 0, 0}, 0, true, false},  // 1.2 steps from the sent pose by the third
      {"a step on one axis", {0, 0, 1.01f * posStep}, 0, false, false},
      {"swaying down and back", {-0.4f * posStep, 0.4f * posStep, 0}, 0, true, true},
      {"turning under a step", {}, 0.6f * turnStep, true, false},
      {"turning a step", {}, 1.1f * turnStep, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetBody& b = Body(c.what, engine::Vector3(1.0f + 0.3f * posStep, 2, 3));
    b.Setup();
    engine::Transform& t = b.GetTransform();
    StreamPtr s0 = StateOf(b);
    t.SetPositionAndRotation(t.Position() + c.move, engine::Quaternion::AngleAxis(c.turnDegrees, engine::Vector3::up()) * t.Rotation());
    StreamPtr s1 = StateOf(b);
    // The sway case comes back where it started; the others go on the same way.
    const bool back = c.move.x < 0;
    // The motion continues from where the body really is, not from the pose it sent, so small
    // moves add up.
    t.SetPositionAndRotation(back ? t.Position() - c.move : t.Position() + c.move,
                             engine::Quaternion::AngleAxis(c.turnDegrees, engine::Vector3::up()) * t.Rotation());
    StreamPtr s2 = StateOf(b);
    // Compared only after all three collects. Reading the streams does not touch the pose the body
    // holds.
    EXPECT_EQ(DeltaBits(b, *s0, *s1) == "0", c.secondUnchanged);
    EXPECT_EQ(DeltaBits(b, *s1, *s2) == "0", c.thirdUnchanged);
  }
}

TEST_F(NetBodyTest, TheHeldPoseTravelsThroughTheFrameWriterAsThroughTheStream) {
  // The level's bodies collect through the scope's writer: the same held pose, the same bits.
  NetBody& direct = Body("direct", engine::Vector3(4, 5, 6));
  NetBody& written = Body("written", engine::Vector3(4, 5, 6));
  const float posStep = 500.0f / 131072.0f;
  for (NetBody* b : {&direct, &written}) b->Setup();
  // The bodies are collected at 0, 0.7, 1.4 and 2.1 steps from the start, so the run has both
  // repeated poses (0.7 and 2.1) and a newly sent one (1.4). Both must move alike, or their held
  // poses would drift apart.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    StreamPtr a = StateOf(direct);
    StreamPtr w = Fresh();
    {
      // The inner block ends the writer's life before the stream's bits are read.
      NetStreamWriter writer(*w);
      written.CollectStateInto(writer);
    }
    EXPECT_EQ(Bits(*a), Bits(*w));
    for (NetBody* b : {&direct, &written}) b->GetTransform().SetPosition(b->GetTransform().Position() + engine::Vector3(0.7f * posStep, 0, 0));
  }
}

TEST_F(NetBodyTest, ABodyAsleepInThePhysicsSendsTheOneUnchangedBit) {
  // The ground below is 1 high and centred at -0.5, so its top is at y = 0 and the body starts
  // close to rest.
  NetBody& b = Body("resting", engine::Vector3(0, 0.5f, 0));
  engine::Object& ground = engine.CreateObject("ground");
  ground.GetTransform().SetPosition(engine::Vector3(0, -0.5f, 0));
  ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(10, 1, 10));
  b.Setup();
  // Gives the body up to 400 steps, 8 simulated seconds, to fall asleep. The assertion after the
  // loop tells a body that never slept from a wrong delta.
  for (int i = 0; i < 400 && !b.RigidBody()->IsSleeping(); ++i) engine::PhysicsWorld::Get().Simulate(0.02f);
  ASSERT_TRUE(b.RigidBody()->IsSleeping());
  StreamPtr s0 = StateOf(b);
  // Further steps must not stir the sleeping body by enough to change its coded pose.
  for (int i = 0; i < 5; ++i) engine::PhysicsWorld::Get().Simulate(0.02f);
  StreamPtr s1 = StateOf(b);
  EXPECT_EQ(DeltaBits(b, *s0, *s1), "0");
}

TEST_F(NetBodyTest, TheDeltaBoundCountsBothPartsAndTheEulerDelta) {
  NetBody& whole = Body("whole");
  whole.syncPosition = NetBodySyncPosition::None;  // counted anyway
  // One bit for changed or unchanged, then the worst case of both parts. The last argument of each
  // is the default full width, 18 and 9.
  EXPECT_EQ(whole.CalculateMaxDeltaSizeInBits(),
            1 + NetVector3Delta::CalculateMaxDeltaSizeInBits(4, 8, 18) + NetQuaternionDelta::CalculateMaxDeltaSizeInBits(4, 6, 9));
  NetBody& euler = Body("euler");
  euler.syncPosition = NetBodySyncPosition::None;
  euler.syncRotation = NetBodySyncRotation::EulerY;
  // With an Euler mode and no position the bound is that of the single angle, with no leading bit
  // added.
  EXPECT_EQ(euler.CalculateMaxDeltaSizeInBits(), NetFloat(180, 12, 4, 8).CalculateMaxDeltaSizeInBits());
}

// ---- applying -----------------------------------------------------------------------------------

TEST_F(NetBodyTest, ApplyingTheSamePoseLeavesTheTransformUntouched) {
  NetBody& sender = Body("sender");
  NetBody& receiver = Body("receiver");
  sender.Setup();
  receiver.Setup();
  sender.GetTransform().SetPositionAndRotation(engine::Vector3(3, 1, -2), engine::Quaternion::Euler(10, 20, 30));
  StreamPtr s = StateOf(sender);
  s->Seek(0);
  receiver.ApplyState(*s);
  // The version shows whether the transform was written, even with equal values. A resting body
  // must not be marked as changed by every received frame.
  const uint64_t version = receiver.GetTransform().Version();
  s->Seek(0);
  receiver.ApplyState(*s);
  EXPECT_EQ(receiver.GetTransform().Version(), version);
  ExpectNear(receiver.GetTransform().Position(), engine::Vector3(3, 1, -2), 0.01f);
}

TEST_F(NetBodyTest, AWorldPoseIsSentFromTheStartPlaceAndShownWhereTheSenderIs) {
  // Both start at the same place away from the origin, as a level's body does on every peer.
  NetBody& sender = Body("sender", engine::Vector3(5, 1, 2));
  NetBody& receiver = Body("receiver", engine::Vector3(5, 1, 2));
  sender.Setup();
  receiver.Setup();
  sender.GetTransform().SetPosition(engine::Vector3(6, 1.5f, 2));
  StreamPtr s = StateOf(sender);
  s->Seek(0);
  receiver.ApplyState(*s);
  // If only one side counted from the start place, the result would be off by (5, 1, 2), far more
  // than the tolerance.
  ExpectNear(receiver.GetTransform().Position(), engine::Vector3(6, 1.5f, 2), 0.01f);
}

TEST_F(NetBodyTest, ALerpedApplyJumpsBetweenFarFrames) {
  struct Case {
    float to;
    float expectedX;  // at mix 0.5
  };
  // From 0 to 3.8 the receiver shows the midpoint, 1.9. From 0 to 4 it goes straight to the later
  // frame, although the mix is still 0.5, so a teleport is not drawn as a slide.
  const Case cases[] = {{3.8f, 1.9f}, {4.0f, 4.0f}};  // squared distances 14.44 and 16
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    NetBody& sender = Body("sender");
    NetBody& receiver = Body("receiver");
    sender.Setup();
    receiver.Setup();
    StreamPtr s0 = StateOf(sender);
    sender.GetTransform().SetPosition(engine::Vector3(c.to, 0, 0));
    StreamPtr s1 = StateOf(sender);
    // Applying reads both states from their current positions, so each has to be rewound.
    s0->Seek(0);
    s1->Seek(0);
    receiver.ApplyLerpedState(*s0, *s1, 0.5f);
    EXPECT_NEAR(receiver.GetTransform().Position().x, c.expectedX, 0.01f);
  }
}

TEST_F(NetBodyTest, AReceivedRotationReachesTheTransformAsAUnitRotation) {
  NetBody& receiver = Body("receiver");
  // Leaves the rotation alone in the stream, so the bits written by hand below are the whole
  // state.
  receiver.syncPosition = NetBodySyncPosition::None;
  receiver.Setup();
  // Selector 3 (w dropped) and three kept components at the top of their range: their squares
  // sum to more than one, which no sender makes.
  StreamPtr s = Fresh();
  s->Write(3u, 2);
  // 255 is the largest signed 9-bit value and decodes to about 0.704. Three such squares sum to
  // 1.49, so deriving w as the root of one minus the sum would take the root of a negative number.
  for (int i = 0; i < 3; ++i) s->Write(int32_t{255}, 9);
  s->Seek(0);
  receiver.ApplyState(*s);
  const engine::Quaternion r = receiver.GetTransform().Rotation();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(r[i]));
  // Being finite is not enough: the length must be one as well, as the transform expects of a
  // rotation.
  EXPECT_NEAR(engine::Quaternion::Dot(r, r), 1.0f, 1e-4f);
}

TEST_F(NetBodyTest, NotMasterMakesTheBodyKinematicMasterKeepsItsOwnSetting) {
  NetBody& b = Body("b");
  // A body that is not the master follows received poses, so the simulation must not push it. The
  // body was not kinematic to begin with, which is the setting that comes back below.
  b.SetMaster(false);
  EXPECT_TRUE(b.RigidBody()->IsKinematic());
  b.SetMaster(true);
  EXPECT_FALSE(b.RigidBody()->IsKinematic());
}

// ---- fall check and respawn ----------------------------------------------------------------------

TEST_F(NetBodyTest, AFallenBodyRespawnsFiveUpAndIsHeldForFiveSteps) {
  NetBody& b = Body("crate", engine::Vector3(1, 2, 3));
  b.respawn = true;
  b.Setup();
  b.GetTransform().SetPosition(engine::Vector3(1, -60, 3));
  // The fall check waits for a rendered frame that is a multiple of ten.
  while (engine.FrameCount() % NetBody::kFallCheckFrames != 0) engine.Frame();
  // This frame makes the fall check and already counts one step of the hold, hence the count of
  // one less than the full hold.
  engine.Frame();
  ASSERT_EQ(b.mJustReset, NetBody::kResetFramesToReset - 1);
  EXPECT_TRUE(b.RigidBody()->IsKinematic());
  ExpectNear(b.GetTransform().Position(), engine::Vector3(1, 7, 3), 1e-3f);
  // The hold is five steps: one went by in the frame above, these three keep it, and the next one
  // lets go. Meanwhile gravity must not move the body from y = 2 + 5 = 7.
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_TRUE(b.RigidBody()->IsKinematic());
  ExpectNear(b.GetTransform().Position(), engine::Vector3(1, 7, 3), 1e-3f);
  engine.Step();
  EXPECT_EQ(b.mJustReset, 0);
  EXPECT_FALSE(b.RigidBody()->IsKinematic());
}

TEST_F(NetBodyTest, AFallenBodyWithoutRespawnIsHiddenAndStaysHidden) {
  NetBody& b = Body("crate", engine::Vector3(0, 1, 0));
  b.Setup();
  b.GetTransform().SetPosition(engine::Vector3(0, -51, 0));
  // Keeps the body at -51 while the frames run, so the fall check alone decides what happens.
  b.RigidBody()->SetIsKinematic(true);
  FramesUntilFallCheck();
  EXPECT_FALSE(b.GetObject().ActiveSelf());
  // Once lost, the body must not be brought back by an ordinary request to show it.
  b.SetVisible(true);
  EXPECT_FALSE(b.GetObject().ActiveSelf());
}

TEST_F(NetBodyTest, RespawnOnlyWhereAuthoritative) {
  struct Case {
    bool client, replay;
    bool moves;
  };
  // A client and a replay take their poses from recorded or received data, so a respawn there must
  // leave the body alone.
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client * 2 + c.replay);
    NetBody& b = Body("b", engine::Vector3(0, 1, 0));
    b.Setup();
    b.GetTransform().SetPosition(engine::Vector3(9, 9, 9));
    // Set only around the call. The body is built and set up without either flag, and the next row
    // starts clean.
    NetGame::isClient = c.client;
    NetReplaySeam::isPlaying = c.replay;
    b.Respawn();
    NetGame::isClient = false;
    NetReplaySeam::isPlaying = false;
    // The start at y = 1 plus the lift of 5 gives 6.
    ExpectNear(b.GetTransform().Position(), c.moves ? engine::Vector3(0, 6, 0) : engine::Vector3(9, 9, 9));
  }
}

TEST_F(NetBodyTest, ARespawnLetsGoOfTheBodyAndLogsAMissingEvent) {
  NetBody& b = Body("b");
  engine::Object* released = nullptr;
  // The hook keeps a reference to a local of this test. TearDown clears it.
  NetLevelHooks::releaseGrabs = [&](engine::Object& o) { released = &o; };
  engine::LogCapture log;
  b.ResetState(0);
  EXPECT_EQ(released, &b.GetObject());
  // No respawn event was set up for this body, which is reported without stopping the reset.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Null respawn event."));
}

/// A respawn place for the override tests: shifts by `shift` from checkpoint `from` on.
class ShiftOverride : public engine::Component, public INetBodyOverride {
 public:
  // Serves as the checkpoint and, times ten degrees, as the yaw, so the rotation also shows which
  // override was used.
  int from = 0;
  engine::Vector3 shift;
  int OverrideCheckpoint() const override { return from; }
  // Moves the start place of the body to its new place, so the shift adds to where the body began.
  engine::Matrix4x4 InitialToNewLocationMatrix() const override { return engine::Matrix4x4::Translate(shift); }
  engine::Quaternion InitialToNewLocationRotation() const override { return engine::Quaternion::AngleAxis(static_cast<float>(from) * 10.0f, engine::Vector3::up()); }
};

TEST_F(NetBodyTest, TheOverrideOfTheHighestReachedCheckpointApplies) {
  // Among the overrides at or below the current checkpoint the highest wins: at 3 that is the one
  // for 2, at 7 the one for 4. Below 2 none applies and the body returns to its start.
  struct Case {
    int current;
    float x;  // the respawned x, start 0
    float yaw;
  };
  // Overrides for checkpoints 2 (x + 20), 4 (x + 40) and a second 2 (x + 99) registered later.
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 20, 20}, {3, 20, 20}, {4, 40, 40}, {7, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    NetBody& b = Body("b");
    b.Setup();
    // Two overrides claim checkpoint 2. The one added first wins, so x = 99 must never appear.
    for (auto [from, x] : {std::pair{2, 20.0f}, std::pair{4, 40.0f}, std::pair{2, 99.0f}}) {
      auto& o = engine.CreateObject("override").AddComponent<ShiftOverride>();
      o.from = from;
      o.shift = engine::Vector3(x, 0, 0);
      b.AddOverride(o);
    }
    // Replaced for each row, because it refers to the row of the current pass.
    NetLevelHooks::currentCheckpoint = [&] { return c.current; };
    b.ResetState(c.current);
    // The height stays 0: a reset to a checkpoint puts the body exactly in place, without the lift
    // of 5 that Respawn gives.
    ExpectNear(b.GetTransform().Position(), engine::Vector3(c.x, 0, 0), 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(b.GetTransform().Rotation(), engine::Quaternion::identity()), c.yaw, 0.01f);
  }
}

// ---- sleep damping --------------------------------------------------------------------------------

TEST_F(NetBodyTest, SleepDampingScalesWithTheMass) {
  struct Case {
    float mass;
    float threshold, dampFrom, dampTo, restDrag, restAngular;
  };
  // The rows fit 0.025 / mass for the threshold and dampFrom, and ten times that for dampTo. The
  // rest drags fit 2 / sqrt(mass) and 1 / sqrt(mass), each at most 0.5. At mass 100 the threshold
  // would be 0.00025 and is raised to 0.001, while dampFrom is not.
  const Case cases[] = {
      {5.0f, 0.005f, 0.005f, 0.05f, 0.5f, 1.0f / std::sqrt(5.0f)},
      {1.0f, 0.025f, 0.025f, 0.25f, 0.5f, 0.5f},
      {20.0f, 0.00125f, 0.00125f, 0.0125f, 2.0f / std::sqrt(20.0f), 1.0f / std::sqrt(20.0f)},
      {100.0f, 0.001f, 0.00025f, 0.0025f, 0.2f, 0.1f},  // the threshold's floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    NetBody& b = Body("b", {}, nullptr, c.mass);
    b.Setup();
    b.RigidBody()->SetAngularDrag(0.0f);
    // Constructing it is enough to work out the tuning and to write the threshold to the rigid
    // body.
    NetBodySleep sleep(*b.RigidBody());
    EXPECT_NEAR(sleep.sleepTreshold, c.threshold, 1e-6f);
    EXPECT_NEAR(b.RigidBody()->SleepThreshold(), c.threshold, 1e-6f);
    EXPECT_NEAR(sleep.dampFrom, c.dampFrom, 1e-6f);
    EXPECT_NEAR(sleep.dampTo, c.dampTo, 1e-6f);
    EXPECT_NEAR(sleep.freezeDrag, c.restDrag, 1e-5f);
    EXPECT_NEAR(sleep.freezeDragAngular, c.restAngular, 1e-5f);
  }
}

TEST_F(NetBodyTest, SleepDampingBlendsTheDragsByMotion) {
  NetBody& b = Body("b");
  b.GetObject().GetComponent<engine::RigidBody>()->SetUseGravity(false);
  b.GetObject().GetComponent<engine::RigidBody>()->SetDrag(0.1f);
  b.Setup();
  NetBodySleep& sleep = *b.Sleep();
  sleep.HandleSleep();  // the first measurement compares with nothing
  // With no earlier pose the speed is not settled, so only the limits are checked: the body's own
  // drag of 0.1 and the rest drag.
  EXPECT_GE(b.RigidBody()->Drag(), 0.1f - 1e-6f);
  EXPECT_LE(b.RigidBody()->Drag(), sleep.freezeDrag + 1e-6f);
  sleep.HandleSleep();  // still: full rest drags
  EXPECT_NEAR(b.RigidBody()->Drag(), sleep.freezeDrag, 1e-6f);
  EXPECT_NEAR(b.RigidBody()->AngularDrag(), sleep.freezeDragAngular, 1e-6f);
  b.GetTransform().SetPosition(engine::Vector3(0, 0, 1));  // 1 unit in one step: moving
  sleep.HandleSleep();
  // Far above dampTo, which is 0.05 for this mass, the body gets its own drag back in full.
  EXPECT_NEAR(b.RigidBody()->Drag(), 0.1f, 1e-6f);
  // Measures the new place once more, so the jump does not count in the next measurement.
  sleep.HandleSleep();
  // A turn of 0.2 degrees written with all four components negated (as a physics engine may
  // hand a rotation back) is a slow turn, not one of 359.8 degrees.
  const engine::Quaternion q = engine::Quaternion::AngleAxis(0.2f, engine::Vector3::up()) * b.GetTransform().Rotation();
  // A quaternion and its negative are the same rotation. An angle taken from w without regard to
  // its sign would count as fast motion and bring the drag back to 0.1.
  b.GetTransform().SetRotation(engine::Quaternion{-q.x, -q.y, -q.z, -q.w});
  sleep.HandleSleep();
  EXPECT_NEAR(b.RigidBody()->Drag(), sleep.freezeDrag, 1e-6f);

  const float drag = b.RigidBody()->Drag();
  b.GetTransform().SetPosition(engine::Vector3(0, 0, 5));
  // On a client the jump of 4 units must change nothing. Without the flag it would put the drag
  // back to 0.1.
  NetGame::isClient = true;
  sleep.HandleSleep();
  EXPECT_EQ(b.RigidBody()->Drag(), drag);
}

TEST_F(NetBodyTest, ABodyWithoutMassIsNotDamped) {
  NetBody& b = Body("b");
  b.Setup();
  b.RigidBody()->SetDrag(0.3f);
  b.RigidBody()->SetAngularDrag(0.2f);
  // Set after Setup, which has already tuned the body for a mass of 5. The drags and the threshold
  // are written anew here so there are known values to compare with.
  b.RigidBody()->SetMass(0.0f);
  b.RigidBody()->SetSleepThreshold(0.005f);
  NetBodySleep sleep(*b.RigidBody());
  // Dividing by a mass of zero would give an infinite threshold, so the body's own value has to
  // stay.
  EXPECT_EQ(b.RigidBody()->SleepThreshold(), 0.005f);
  b.GetTransform().SetPosition(engine::Vector3(0, 0, 1));
  // The first call sees a move and the second a body at rest. Neither may touch the drags.
  sleep.HandleSleep();
  sleep.HandleSleep();
  EXPECT_EQ(b.RigidBody()->Drag(), 0.3f);
  EXPECT_EQ(b.RigidBody()->AngularDrag(), 0.2f);
  EXPECT_TRUE(std::isfinite(b.RigidBody()->SleepThreshold()));
}

TEST_F(NetBodyTest, ASleepOverrideAboveTheBodyReplacesTheTuning) {
  engine::Object& group = engine.CreateObject("group");
  // Sits on the parent and is in place before Setup, which looks for it above the body.
  auto& o = group.AddComponent<NetBodySleepOverride>();
  o.sleepTreshold = 0.02f;
  o.freezeDrag = 3.0f;
  NetBody& b = Body("b", {}, &group);
  b.Setup();
  // For a mass of 5 these would otherwise be 0.005 and 0.5.
  EXPECT_FLOAT_EQ(b.Sleep()->sleepTreshold, 0.02f);
  EXPECT_FLOAT_EQ(b.Sleep()->freezeDrag, 3.0f);
  EXPECT_FLOAT_EQ(b.Sleep()->dampTo, 0.05f);
}

}  // namespace
}  // namespace Multiplayer

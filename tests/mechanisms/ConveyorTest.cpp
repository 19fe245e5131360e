// Conveyor belts: the numbers a belt derives from its settings, the settings it refuses, its four
// tracks and meshes, the wrap table with the grabs it carries, the speed input, replication of the
// belt offset, the older tween-driven belt's freeze while no figure is near, and rides on a
// running belt (a crate end to end, a hand held across a wrap).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mechanisms/Conveyor.h"
#include "mechanisms/ConveyorBelt.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/mechanisms/MechanismFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using engine::Vector3;
using floppet_test::ExpectNear;
using mechanisms_test::MechanismFixture;

namespace {

class ConveyorTest : public MechanismFixture {
 protected:
  /// A conveyor on an inactive object at `at`: set it up, then Activate.
  Conveyor& MakeConveyor(int count = 10, float length = 5, float radius = 0.5f, const Vector3& at = Vector3::zero()) {
    engine::Object& o = engine.CreateObject("conveyor");
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<Conveyor>();
    c.loop.itemPrefab = &Item(0.4f);
    c.loop.segmentCount = count;
    c.loop.length = length;
    c.loop.radius = radius;
    return c;
  }
  static void Activate(engine::Component& c) { c.GetObject().SetActive(true); }
  static size_t Vertices(const engine::RigidBody* track) {
    return track->GetObject().GetComponent<engine::MeshFilter>()->SharedMesh()->VertexCount();
  }
  static const std::shared_ptr<engine::Mesh>& Shown(const engine::RigidBody* track) {
    return track->GetObject().GetComponent<engine::MeshFilter>()->SharedMesh();
  }
  static constexpr size_t kCubeVertices = 24;
};

struct GeometryCase {
  int count;
  float length, radius;
  float R, T, s, frac;
  int n, m;
};

TEST_F(ConveyorTest, DerivedNumbersAndMeshCopies) {
  const GeometryCase cases[] = {
      {10, 5, 0.5f, 1.5707964f, 13.141593f, 1.3141593f, 0.2566371f, 3, 1},
      {20, 5, 1.0f, 3.1415927f, 16.283185f, 0.8141593f, 0.6991148f, 6, 3},
      {11, 5, 0.5f, 1.5707964f, 13.141593f, 1.1946903f, 0.9734516f, 4, 0},
  };
  for (const GeometryCase& g : cases) {
    SCOPED_TRACE(g.count);
    Conveyor& c = MakeConveyor(g.count, g.length, g.radius);
    Activate(c);
    const ConveyorLoop& l = c.loop;
    ASSERT_TRUE(l.Built());
    EXPECT_NEAR(l.radialLength, g.R, 1e-5f);
    EXPECT_NEAR(l.totalLength, g.T, 1e-4f);
    EXPECT_NEAR(l.segmentSpacing, g.s, 1e-5f);
    EXPECT_NEAR(l.frac, g.frac, 1e-4f);
    EXPECT_EQ(l.linearCount, g.n);
    EXPECT_EQ(l.radialCount, g.m);
    EXPECT_EQ(l.linearShort->VertexCount(), g.n * kCubeVertices);
    EXPECT_EQ(l.linearLong->VertexCount(), (g.n + 1) * kCubeVertices);
    EXPECT_EQ(l.radialShort->VertexCount(), g.m * kCubeVertices);
    EXPECT_EQ(l.radialLong->VertexCount(), (g.m + 1) * kCubeVertices);
    EXPECT_EQ(l.linearLong->Name(), "Cube(Array)");
    EXPECT_NEAR(c.encoder.range, g.s, 1e-6f);
    EXPECT_EQ(c.encoder.fullBits, 8);
    EXPECT_EQ(c.encoder.deltaSmall, 3);
    EXPECT_EQ(c.encoder.deltaLarge, 5);
    // The loop shows 2 * floor(N / 2) items in the long state.
    EXPECT_EQ(Vertices(l.topTrack.Get()) + Vertices(l.bottomTrack.Get()) + Vertices(l.startTrack.Get()) +
                  Vertices(l.endTrack.Get()),
              static_cast<size_t>(g.count / 2 * 2) * kCubeVertices);
  }
}

TEST_F(ConveyorTest, FourKinematicTracksPlacedAroundTheLoop) {
  Conveyor& c = MakeConveyor();
  engine::Object& item = *c.loop.itemPrefab.Get();
  Activate(c);
  const ConveyorLoop& l = c.loop;
  const struct {
    const char* name;
    const engine::RigidBody* body;
    Vector3 position;
    float degrees;
  } tracks[] = {
      {"top", l.topTrack.Get(), Vector3::zero(), 0},
      {"end", l.endTrack.Get(), {0, 0, 5}, l.frac / l.radialLength * 180},
      {"bottom", l.bottomTrack.Get(), {0, 0, 5}, 180},
      {"start", l.startTrack.Get(), Vector3::zero(), l.frac / l.radialLength * 180 + 180},
  };
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.name);
    ASSERT_NE(t.body, nullptr);
    EXPECT_EQ(t.body->GetObject().Name(), t.name);
    EXPECT_EQ(t.body->GetObject().Parent(), &c.GetObject());
    EXPECT_TRUE(t.body->IsKinematic());
    EXPECT_FLOAT_EQ(t.body->Mass(), 1000);
    EXPECT_NE(t.body->GetObject().GetComponent<engine::MeshCollider>(), nullptr);
    ExpectNear(t.body->GetTransform().LocalPosition(), t.position, 1e-5f);
    const Vector3 up = t.body->GetTransform().LocalRotation() * Vector3::up();
    const Vector3 expected = engine::Quaternion::AngleAxis(t.degrees, Vector3::right()) * Vector3::up();
    ExpectNear(up, expected, 1e-5f);
  }
  EXPECT_FALSE(item.ActiveSelf()) << "the template is hidden once the belt is built";
  // The first item of the top run rides at the radius above its track.
  ExpectNear(l.linearLong->Vertices()[0] - engine::Mesh::CreateCube(0.4f)->Vertices()[0], {0, 0.5f, 0}, 1e-5f);
}

// A loop that cannot close (too few items for the straight runs, none at all, no radius) is
// refused with an error and builds no tracks; the belt then never moves.
TEST_F(ConveyorTest, SettingsThatCannotCloseTheLoopAreRefused) {
  const struct {
    int count;
    float length, radius;
    const char* message;
  } cases[] = {
      {9, 5, 0.1f, "cannot close its loop"},
      {1, 5, 0.5f, "cannot close its loop"},
      {3, 5, 0.5f, "cannot close its loop"},
      {0, 5, 0.5f, "at least one item"},
      {10, 5, 0, "radius must be above 0"},
      {10, -1, 0.5f, "length must not be below 0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    engine::LogCapture log;
    Conveyor& c = MakeConveyor(k.count, k.length, k.radius);
    c.input.value = 1;
    Activate(c);
    EXPECT_FALSE(c.loop.Built());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.message));
    EXPECT_EQ(c.GetObject().Children().size(), 0u);
    Steps(3);
    EXPECT_EQ(c.loop.currentOffset, 0);
  }
  engine::LogCapture log;
  Conveyor& bare = MakeConveyor();
  bare.loop.itemPrefab = nullptr;
  Activate(bare);
  EXPECT_FALSE(bare.loop.Built());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "item template"));
}

struct WrapCase {
  const char* name;
  bool long0;
  float c0, delta;
  bool long1;
  float c1;  // in spacings of the defaults' s
  float topShift, bottomShift;  // along forward, in spacings
  float endTurn;                // extra turn of the half-circle ends, in spacings of arc
};

TEST_F(ConveyorTest, WrapTableJumpsOnceAndSwapsMeshes) {
  Conveyor& c = MakeConveyor();
  Activate(c);
  ConveyorLoop& l = c.loop;
  const float s = l.segmentSpacing;
  const float k = (s - l.frac) / s;  // the long range's top, in spacings
  const WrapCase cases[] = {
      {"long backward past 0", true, 0.1f, -0.2f, false, (0.1f - 0.2f) + 1, 1, -1, 0},
      {"long forward past s - frac", true, k - 0.05f, 0.1f, false, k + 0.05f, 0, 0, -1},
      {"short forward past s", false, 0.95f, 0.1f, true, 0.05f, -1, 1, 0},
      {"short backward past s - frac", false, k + 0.05f, -0.1f, true, k - 0.05f, 0, 0, 1},
      {"long inside its range", true, 0.3f, 0.1f, true, 0.4f, 0, 0, 0},
      {"short inside its range", false, 0.9f, 0.05f, false, 0.95f, 0, 0, 0},
      // At a border itself nothing wraps: each range includes its ends.
      {"long at 0", true, 0, 0, true, 0, 0, 0, 0},
      {"long at s - frac", true, k, 0, true, k, 0, 0, 0},
      {"short at s - frac", false, k, 0, false, k, 0, 0, 0},
      {"short at s", false, 1, 0, false, 1, 0, 0, 0},
  };
  for (const WrapCase& w : cases) {
    SCOPED_TRACE(w.name);
    l.linearIsLong = w.long0;
    l.currentOffset = w.c0 == k ? s - l.frac : w.c0 * s;
    const Vector3 top0 = l.topTrack.Get()->GetTransform().Position();
    const Vector3 bottom0 = l.bottomTrack.Get()->GetTransform().Position();
    const engine::Quaternion end0 = l.endTrack.Get()->GetTransform().Rotation();
    const engine::Quaternion start0 = l.startTrack.Get()->GetTransform().Rotation();
    l.Wrap(w.delta * s);
    EXPECT_EQ(l.linearIsLong, w.long1);
    EXPECT_NEAR(l.currentOffset, w.c1 == k ? s - l.frac : w.c1 * s, 1e-5f);
    ExpectNear(l.topTrack.Get()->GetTransform().Position() - top0, Vector3::forward() * (w.topShift * s), 1e-5f);
    ExpectNear(l.bottomTrack.Get()->GetTransform().Position() - bottom0, Vector3::forward() * (w.bottomShift * s), 1e-5f);
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(w.endTurn * s / l.radialLength * 180, Vector3::right());
    ExpectNear(l.endTrack.Get()->GetTransform().Rotation() * Vector3::up(), turn * (end0 * Vector3::up()), 1e-5f);
    ExpectNear(l.startTrack.Get()->GetTransform().Rotation() * Vector3::up(), turn * (start0 * Vector3::up()), 1e-5f);
    if (w.long0 == w.long1) continue;  // no wrap: the meshes are not touched
    EXPECT_EQ(Shown(l.topTrack.Get()), l.linearIsLong ? l.linearLong : l.linearShort);
    EXPECT_EQ(Shown(l.bottomTrack.Get()), l.linearIsLong ? l.linearLong : l.linearShort);
    EXPECT_EQ(Shown(l.endTrack.Get()), l.linearIsLong ? l.radialShort : l.radialLong);
    EXPECT_EQ(Shown(l.startTrack.Get()), l.linearIsLong ? l.radialShort : l.radialLong);
  }
}

// Each copy of the item is the source moved by the step once more: its vertices, normals and UVs
// follow, and its triangles name its own vertices.
TEST_F(ConveyorTest, MeshArrayCopiesTheItemStepByStep) {
  auto cube = engine::Mesh::CreateCube(0.4f);
  const auto turn = engine::Quaternion::AngleAxis(30, Vector3::right());
  auto arr = ConveyorLoop::CreateMeshArray(*cube, 3, engine::Matrix4x4::Translate({0, 0.5f, 0}),
                                           engine::Matrix4x4::Rotate(turn));
  const size_t V = cube->VertexCount();
  const std::vector<int> src = cube->Triangles(), tris = arr->Triangles();
  ASSERT_EQ(tris.size(), 3 * src.size());
  ASSERT_EQ(arr->VertexCount(), 3 * V);
  ASSERT_EQ(arr->UV().size(), 3 * V);
  engine::Quaternion q = engine::Quaternion::identity();
  for (size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    for (size_t k = 0; k < src.size(); ++k) ASSERT_EQ(tris[j * src.size() + k], src[k] + static_cast<int>(j * V));
    for (size_t i = 0; i < V; ++i) {
      ExpectNear(arr->Vertices()[j * V + i], q * (cube->Vertices()[i] + Vector3{0, 0.5f, 0}), 1e-5f);
      ExpectNear(arr->Normals()[j * V + i], q * cube->Normals()[i], 1e-5f);
      EXPECT_EQ(arr->UV()[j * V + i].x, cube->UV()[i].x);
    }
    q = turn * q;
  }
}

// After a move the four tracks stand where the belt offset puts them: the top run c along
// forward, the bottom run L - c, the half-circle ends turned by the arc e = c + frac (less s when
// short) from their rest turns.
TEST_F(ConveyorTest, AdvancePosesTheFourTracks) {
  Conveyor& c = MakeConveyor(10, 5, 0.5f, {2, 1, 3});
  Activate(c);
  ConveyorLoop& l = c.loop;
  for (float delta : {0.3f, 0.5f, 0.4f}) {  // long, then short after the second
    SCOPED_TRACE(delta);
    l.AdvanceArrays(delta, true);
    const float e = l.currentOffset + l.frac - (l.linearIsLong ? 0 : l.segmentSpacing);
    ExpectNear(l.topTrack.Get()->GetTransform().Position(), Vector3{2, 1, 3 + l.currentOffset}, 1e-4f);
    ExpectNear(l.bottomTrack.Get()->GetTransform().Position(), Vector3{2, 1, 3 + 5 - l.currentOffset}, 1e-4f);
    const float deg = e / l.radialLength * 180;
    ExpectNear(l.endTrack.Get()->GetTransform().Rotation() * Vector3::up(),
               engine::Quaternion::AngleAxis(deg, Vector3::right()) * Vector3::up(), 1e-4f);
    ExpectNear(l.startTrack.Get()->GetTransform().Rotation() * Vector3::up(),
               engine::Quaternion::AngleAxis(deg + 180, Vector3::right()) * Vector3::up(), 1e-4f);
  }
  EXPECT_FALSE(l.linearIsLong);
}

// A step longer than a spacing wraps once; later steps catch up one wrap each.
TEST_F(ConveyorTest, AStepWrapsAtMostOnce) {
  Conveyor& c = MakeConveyor();
  Activate(c);
  ConveyorLoop& l = c.loop;
  const float s = l.segmentSpacing;
  l.Wrap(3 * s);
  EXPECT_FALSE(l.linearIsLong);
  EXPECT_NEAR(l.currentOffset, 3 * s, 1e-5f) << "out of its range until later steps catch up";
  l.Wrap(0);
  EXPECT_TRUE(l.linearIsLong);
  EXPECT_NEAR(l.currentOffset, 2 * s, 1e-5f);
  for (int i = 0; i < 4; ++i) l.Wrap(0);
  EXPECT_LE(l.currentOffset, s);
  EXPECT_GE(l.currentOffset, 0);
}

// Running steps shorter than min(frac, s - frac), both ways, keep c in its state's range.
TEST_F(ConveyorTest, RunningKeepsTheOffsetInItsStateRange) {
  Conveyor& c = MakeConveyor();
  Activate(c);
  ConveyorLoop& l = c.loop;
  const float s = l.segmentSpacing, frac = l.frac;
  int wraps = 0;
  bool was = l.linearIsLong;
  for (int i = 0; i < 600; ++i) {
    const float delta = (i < 300 ? 1 : -1) * 0.23f * std::min(frac, s - frac) * (1 + (i % 4));
    l.AdvanceArrays(delta, false);
    if (l.linearIsLong) {
      ASSERT_GE(l.currentOffset, -1e-5f) << i;
      ASSERT_LE(l.currentOffset, s - frac + 1e-5f) << i;
    } else {
      ASSERT_GE(l.currentOffset, s - frac - 1e-5f) << i;
      ASSERT_LE(l.currentOffset, s + 1e-5f) << i;
    }
    wraps += l.linearIsLong != was;
    was = l.linearIsLong;
  }
  EXPECT_GT(wraps, 20);
}

// Input exactly 0 gives the tracks no moves at all; any other value moves the belt that way.
TEST_F(ConveyorTest, InputSetsSpeedAndZeroMovesNothing) {
  const struct {
    float input, speed;
    float offsetAfterTenSteps;  // before any wrap
  } cases[] = {{0, 1, 0}, {0.5f, 1, 0.1f}, {1, 2, 0.4f}, {-1e-3f, 1, -2e-4f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.input);
    Conveyor& c = MakeConveyor();
    c.loop.speed = k.speed;
    c.input.value = k.input;
    Activate(c);
    Steps(10);
    const float s = c.loop.segmentSpacing;
    const float shown = c.loop.linearIsLong ? c.loop.currentOffset : c.loop.currentOffset - s;
    EXPECT_NEAR(shown, k.offsetAfterTenSteps, 1e-5f);
    ExpectNear(c.loop.topTrack.Get()->GetTransform().Position(), Vector3::forward() * c.loop.currentOffset, 1e-4f);
    engine.Destroy(c.GetObject());
    Steps(1);
  }
}

// On a client or in a replay the belt never moves by itself; it follows the replicated offset,
// posed directly.
TEST_F(ConveyorTest, ClientsAndReplaysShowOnlyTheReplicatedOffset) {
  for (bool client : {true, false}) {
    SCOPED_TRACE(client ? "client" : "replay");
    Conveyor& c = MakeConveyor();
    c.input.value = 1;
    Activate(c);
    Multiplayer::NetGame::isClient = client;
    Multiplayer::NetReplaySeam::isPlaying = !client;
    Steps(5);
    EXPECT_EQ(c.loop.currentOffset, 0);
    c.Apply(0.5f);
    EXPECT_FLOAT_EQ(c.loop.currentOffset, 0.5f);
    ExpectNear(c.loop.topTrack.Get()->GetTransform().Position(), {0, 0, 0.5f}, 1e-5f);  // posed at once
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
    engine.Destroy(c.GetObject());
    Steps(1);
  }
}

// The host's offset crosses as one spacing's NetFloat; a host wrap from near s to near 0 arrives
// as a backward step that the short state's backward row turns into the same long state.
TEST_F(ConveyorTest, ReplicatedOffsetBringsTheClientToTheHostsState) {
  Conveyor& host = MakeConveyor();
  Activate(host);
  Conveyor& client = MakeConveyor(10, 5, 0.5f, {0, 0, 10});
  Activate(client);
  const float s = host.loop.segmentSpacing;
  for (float delta : {0.5f, 0.4f, 0.3f, 0.2f, 0.3f, 0.5f, -0.7f, -0.4f}) {
    SCOPED_TRACE(delta);
    host.loop.AdvanceArrays(delta, false);
    auto full = Multiplayer::TestUtil::Fresh();
    host.CollectState(*full);
    EXPECT_EQ(full->Position(), 8);
    full->Seek(0);
    Multiplayer::NetGame::isClient = true;
    client.ApplyState(*full);
    Multiplayer::NetGame::isClient = false;
    EXPECT_EQ(client.loop.linearIsLong, host.loop.linearIsLong);
    EXPECT_NEAR(client.loop.currentOffset, host.loop.currentOffset, s / 128 + 1e-5f);
  }
}

// A figure's hand on a track: its joint's anchor follows each jump so the held world point stays
// put, and a point past the track's bound moves to the next track at the same world point.
TEST_F(ConveyorTest, WrapPartsKeepsTheHeldPointAndHandsItOn) {
  Conveyor& c = MakeConveyor();
  Activate(c);
  ConveyorLoop& l = c.loop;
  Steps(1);
  const float s = l.segmentSpacing;
  engine::RigidBody& top = *l.topTrack.Get();
  const struct {
    const char* name;
    float heldAt;  // local offset on the top run
    bool handedOn;
  } cases[] = {{"inside", 2.0f, false}, {"past the bound", 4.5f, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    l.linearIsLong = false;
    l.currentOffset = s - 0.01f;
    top.GetTransform().SetPosition({0, 0, l.currentOffset});
    const Vector3 world = top.GetTransform().TransformPoint({0, 0.5f, k.heldAt});
    engine::ConfigurableJoint& j = FigureHolding(top, world);
    Steps(1);
    top.GetTransform().SetPosition({0, 0, l.currentOffset});
    j.SetAutoConfigureConnectedAnchor(false);
    j.SetConnectedAnchor({0, 0.5f, k.heldAt});
    l.Wrap(0.02f);  // short, past s: the top run jumps back one spacing
    EXPECT_TRUE(l.linearIsLong);
    EXPECT_FALSE(j.AutoConfigureConnectedAnchor());
    const engine::RigidBody* now = j.ConnectedBody();
    EXPECT_EQ(now, k.handedOn ? l.endTrack.Get() : &top);
    // Kept on the top run, the held point is where it was. Handed on, the end track holds the
    // point where it reaches the border (this step's 0.01 before the wrap), set back by that
    // much along the end so that the end's own move of this step carries it there.
    const Vector3 held = now->GetTransform().TransformPoint(
        k.handedOn ? static_cast<const ConveyorLoop::Part&>(l.endPart).Move(j.ConnectedAnchor(), 0.01f)
                   : j.ConnectedAnchor());
    ExpectNear(held, k.handedOn ? world + Vector3::forward() * 0.01f : world, 1e-4f);
    Floppet::all.clear();
  }
}

// The half-circle ends measure their offset from the top of the circle (0) to the bottom (R), for
// the usual forward (0, 0, 1) as for forward (-1, 0, 0) with right (0, 0, 1).
TEST_F(ConveyorTest, HalfCircleOffsetsRunFromTopToBottom) {
  const struct {
    Vector3 forward, right;
  } frames[] = {{{0, 0, 1}, {1, 0, 0}}, {{-1, 0, 0}, {0, 0, 1}}};
  for (const auto& f : frames) {
    ConveyorLoop l;
    l.forward = f.forward;
    l.right = f.right;
    engine::Object& o = engine.CreateObject("frame");
    l.ComputeGeometry(o.GetTransform());
    ConveyorLoop::RadialPart part;
    part.belt = &l;
    const float R = l.radialLength;
    for (float share : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
      SCOPED_TRACE(share);
      const Vector3 p = part.Move(l.up * 0.5f, share * R);
      EXPECT_NEAR(part.ToOffset(p), share * R, 1e-4f);
    }
    part.upBound = R;
    EXPECT_TRUE(part.IsOutside(part.Move(l.up * 0.5f, R * 1.2f), false));
    part.lowBound = 0;
    EXPECT_TRUE(part.IsOutside(part.Move(l.up * 0.5f, -0.1f), true));
    EXPECT_FALSE(part.IsOutside(part.Move(l.up * 0.5f, 0.1f), true));
  }
}

// A straight run's bounds belong to it: a point exactly at a bound is not outside.
TEST_F(ConveyorTest, LinearBoundsAreInclusive) {
  ConveyorLoop l;
  ConveyorLoop::LinearPart part;
  part.belt = &l;
  part.lowBound = -0.5f;
  part.upBound = 5.5f;
  const struct {
    float z;
    bool checkLower, outside;
  } cases[] = {{-0.5f, true, false}, {-0.6f, true, true}, {5.5f, false, false}, {5.6f, false, true}, {-0.6f, false, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.z);
    EXPECT_EQ(part.IsOutside({0, 0.5f, k.z}, k.checkLower), k.outside);
  }
  EXPECT_FLOAT_EQ(part.ToOffset(part.Move({0, 0.5f, 1}, 2)), 3);
}

// The tween-driven belt moves only while a figure's ragdoll is within 40 units, wraps included,
// and with power exactly 0 not at all.
TEST_F(ConveyorTest, TweenBeltFreezesWithNoFigureNear) {
  const struct {
    const char* name;
    bool figure;
    Vector3 at;
    float power;
    bool moves;
  } cases[] = {
      {"no figure", false, {}, 1, false},
      {"figure 41 away", true, {41, 0, 0}, 1, false},
      {"figure 39 away", true, {39, 0, 0}, 1, true},
      {"figure near, power 0", true, {1, 0, 0}, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Object& o = engine.CreateObject("belt");
    o.SetActive(false);
    auto& belt = o.AddComponent<ConveyorBelt>();
    belt.loop.itemPrefab = &Item(0.4f);
    belt.loop.speed = 100;  // more than a spacing per step: a wrap every step when it runs
    o.SetActive(true);
    EXPECT_FLOAT_EQ(belt.power, 1) << "no trigger signal: power stays 1";
    belt.OnValueChanged(k.power);
    if (k.figure) {
      engine::Object& root = engine.CreateObject("figure");
      root.SetActive(false);
      root.GetTransform().SetPosition(k.at);
      auto& f = root.AddComponent<Floppet>();
      auto& r = root.AddComponent<Ragdoll>();
      r.initialized = true;
      f.ragdoll = &r;
      root.SetActive(true);
    }
    Steps(2);
    EXPECT_EQ(belt.loop.currentOffset != 0, k.moves);
    EXPECT_EQ(!belt.loop.linearIsLong || belt.loop.currentOffset != 0, k.moves);
    Floppet::all.clear();
    engine.Destroy(o);
    Steps(1);
  }
}

// Headless rides: a crate set on the top run is carried to the far end and over it; a hand
// holding the top run near its end passes to the end track and is carried on around it.
TEST_F(ConveyorTest, CrateRidesEndToEnd) {
  Conveyor& c = MakeConveyor();
  c.loop.itemPrefab = &Item(1.0f);
  c.input.value = 1;
  Activate(c);
  engine::Object& crate = Box({0, 1.45f, 0.6f}, 0.8f, true, "crate");
  float last = crate.GetTransform().Position().z;
  float lowest = crate.GetTransform().Position().y;
  for (int i = 0; i < 250; ++i) {
    engine.Step();
    const Vector3 p = crate.GetTransform().Position();
    lowest = std::min(lowest, p.y);
    if (p.z < 5) {
      EXPECT_GT(p.y, 1.2f) << "rides on the items at step " << i;
    }
    last = p.z;
  }
  EXPECT_GT(last, 5.0f) << "carried past the far end";
  EXPECT_LT(lowest, 0.5f) << "and over it";
}

TEST_F(ConveyorTest, HandIsCarriedAcrossAWrapAndAroundTheEnd) {
  Conveyor& c = MakeConveyor();
  c.input.value = 1;
  Activate(c);
  const ConveyorLoop& l = c.loop;
  engine::RigidBody& top = *l.topTrack.Get();
  engine::ConfigurableJoint& j = FigureHolding(top, {0, 0.5f, 4.6f});
  engine::Object& hand = j.GetObject();
  Vector3 before = hand.GetTransform().Position();
  bool reachedEnd = false;
  float lowest = before.y;
  for (int i = 0; i < 150; ++i) {
    engine.Step();
    const Vector3 p = hand.GetTransform().Position();
    EXPECT_LT(Vector3::Distance(p, before), 0.1f) << "no jump at step " << i;
    before = p;
    if (j.ConnectedBody() == l.endTrack.Get()) reachedEnd = true;
    lowest = std::min(lowest, p.y);
  }
  EXPECT_TRUE(reachedEnd) << "handed to the end track";
  EXPECT_LT(lowest, 0.0f) << "carried down around the end";
}

}  // namespace

// The shatter base: which contacts count and how much, the per-step choice between crack and
// shatter, the shatter record and its bits, the crack event, the replicated state on a client,
// resets, and the shard scope ids a shatter draws.
#include <gtest/gtest.h>

#include <set>

#include "character/Floppet.h"
#include "tests/destruction/ShatterFixture.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace shatter_test;
using floppet_test::ExpectNear;
using Multiplayer::NetGame;
using Multiplayer::NetStream;
using Multiplayer::NetVector3;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;
using Multiplayer::TestUtil::StreamPtr;

namespace {

/// An impact layer of one triangle with its first vertex where the fixture's hits land.
VoronoiTriangulate& Layer(engine::Object& pane) {
  auto& layer = pane.AddComponent<VoronoiTriangulate>();
  layer.vertices = {{0, 0.5f, 0.5f}, {0, -0.9f, -0.9f}, {0, -0.9f, 0.9f}};
  layer.triangles = {0, 1, 2};
  layer.OnFirstFrame();
  return layer;
}

}  // namespace

TEST_F(ShatterTest, ContactsCountFromTheThresholdWeighedByTheHittersHardness) {
  // Rows: the hitter's set-up, the impulse, the weight that reaches adjustedImpulse.
  engine::Object& crate = engine.CreateObject("Crate");
  crate.AddComponent<ShatterHardness>().hardness = 2;
  engine::Object& lid = engine.CreateObject("Lid", &crate);
  auto& lidCollider = lid.AddComponent<engine::BoxCollider>();

  engine::Object& figure = engine.CreateObject("Figure");
  figure.AddComponent<Floppet>();
  engine::Object& arm = engine.CreateObject("Arm", &figure);
  auto& armCollider = arm.AddComponent<engine::BoxCollider>();
  engine::Object& glove = engine.CreateObject("Glove", &arm);
  glove.AddComponent<ShatterHardness>().hardness = 3;
  auto& gloveCollider = glove.AddComponent<engine::BoxCollider>();
  figure.AddComponent<ShatterHardness>().hardness = 5;  // on the figure's own level: the figure wins

  struct Case {
    const char* what;
    engine::Collider* by;
    float impulse, floppetHardness, gathered;
  } cases[] = {
      {"plain rock at the threshold", hitterCollider, 10, 0, 10},
      {"plain rock just below", hitterCollider, 9.99f, 0, 0},
      {"hardness on a parent", &lidCollider, 20, 0, 40},
      {"figure with the default weight", &armCollider, 50, 0, 0},
      {"figure with a weight", &armCollider, 50, 0.5f, 25},
      {"hardness below the figure's root", &gloveCollider, 50, 0.5f, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pane->adjustedImpulse = Vector3::zero();
    pane->maxImpact = 0;
    pane->floppetHardness = c.floppetHardness;
    pane->HandleCollision(Hit(*c.by, {c.impulse, 0, 0}));
    EXPECT_NEAR(pane->adjustedImpulse.Magnitude(), c.gathered, 1e-3f);
    // The strongest contact is ranked by its squared impulse times the weight (not squared).
    const float w = c.impulse > 0 ? c.gathered / c.impulse : 0;
    EXPECT_NEAR(pane->maxImpact, c.gathered > 0 ? c.impulse * c.impulse * w : 0, 1e-2f);
  }
  // The gathered impulse points against the contact impulse (what the pane received).
  pane->adjustedImpulse = Vector3::zero();
  pane->HandleCollision(Hit(*hitterCollider, {0, 30, 0}));
  ExpectNear(pane->adjustedImpulse, {0, -30, 0});
  // Nothing without contact points, during a replay or on a client.
  engine::Contact empty = Hit(*hitterCollider, {0, 30, 0});
  empty.contacts.clear();
  pane->HandleCollision(empty);
  Multiplayer::NetReplaySeam::isPlaying = true;
  pane->HandleCollision(Hit(*hitterCollider, {0, 30, 0}));
  Multiplayer::NetReplaySeam::isPlaying = false;
  NetGame::isClient = true;
  pane->HandleCollision(Hit(*hitterCollider, {0, 30, 0}));
  NetGame::isClient = false;
  ExpectNear(pane->adjustedImpulse, {0, -30, 0});
}

TEST_F(ShatterTest, TwoStepsAboveTheThresholdShatterAndSmallerOnesCrack) {
  VoronoiTriangulate& layer = Layer(pane->GetObject());
  const Vector3 start = layer.vertices[0];
  // 40 + 40 in one direction: |80| < 100, two cracks, each a dent of 0.05 x 0.4 along the hit.
  Step(*pane, {40, 0, 0});
  Step(*pane, {40, 0, 0});
  EXPECT_FALSE(pane->shattered);
  EXPECT_TRUE(pane->calls.empty());
  ExpectNear(layer.vertices[0], start + Vector3(0.04f, 0, 0), 1e-4f);
  // A quiet step: no crack, and the last step's impulse is forgotten next time.
  Step(*pane, Vector3::zero());
  ExpectNear(layer.vertices[0], start + Vector3(0.04f, 0, 0), 1e-4f);
  // 60 then 60: the first cracks, |120| > 100 shatters at the second, with both steps' impulse.
  Step(*pane, {60, 0, 0});
  EXPECT_FALSE(pane->shattered);
  ExpectNear(layer.vertices[0], start + Vector3(0.07f, 0, 0), 1e-4f);
  const Vector3 dented = layer.vertices[0];
  Step(*pane, {60, 0, 0});
  ASSERT_TRUE(pane->shattered);
  ASSERT_EQ(pane->calls.size(), 1u);
  ExpectNear(pane->calls[0].impulse, {-120, 0, 0});
  EXPECT_FLOAT_EQ(pane->calls[0].magnitude, 120);
  // Steps in opposite directions cancel: |60 - 60| breaks nothing.
  TestShards& other = MakePane<TestShards>("Other");
  Step(other, {60, 0, 0});
  Step(other, {-60, 0, 0});
  EXPECT_FALSE(other.shattered);
  // Exactly at the threshold is not above it.
  TestShards& exact = MakePane<TestShards>("Exact");
  Step(exact, {50, 0, 0});
  Step(exact, {50, 0, 0});
  EXPECT_FALSE(exact.shattered);
  // A shattered pane gathers and decides nothing more, and cracks no longer dent.
  pane->PlayCrack({-40, 0, 0}, {0, 0.5f, 0.5f});
  Step(*pane, {300, 0, 0});
  EXPECT_EQ(pane->calls.size(), 1u);
  EXPECT_EQ(layer.vertices[0], dented);
}

TEST_F(ShatterTest, ManySmallHitsShatterThroughTheLifetimeSum) {
  // Alternating 50s never add up over two steps; each adds 2500 to the sum, which must pass
  // 300^2 = 90000: 36 steps reach it exactly, the 37th goes over.
  for (int i = 0; i < 36; ++i) Step(*pane, {i % 2 ? -50.0f : 50.0f, 0, 0});
  EXPECT_FALSE(pane->shattered);
  EXPECT_FLOAT_EQ(pane->accumulatedImpact, 90000);
  Step(*pane, {50, 0, 0});
  EXPECT_TRUE(pane->shattered);
}

TEST_F(ShatterTest, AShatterWithoutAContactPointUsesTheColliderCentre) {
  pane->GetTransform().SetPosition({3, 1, 0});
  pane->accumulatedImpact = 1e9f;  // the next step shatters, with no contact recorded
  pane->PhysicsTick();
  ASSERT_EQ(pane->calls.size(), 1u);
  ExpectNear(pane->maxImpactPoint, {3, 1, 0});
  ExpectNear(pane->calls[0].point, {3, 1, 0}, 0.01f);
}

TEST_F(ShatterTest, TheRecordQuantisesInsideTheBoxAndTheHostShattersAtTheQuantisedPoint) {
  pane->GetTransform().SetPosition({10, 0, 0});
  // (y, z) = (0.5, -0.25) inside the 2 x 2 face: 0.5 / 1 x 512 = 256, -128; the far corner clamps.
  struct Case {
    Vector3 world;
    int x, y, z;
  } cases[] = {{{10, 0.5f, -0.25f}, 0, 256, -128}, {{10.05f, 1, 1}, 511, 511, 511}, {{9, -5, -5}, -512, -512, -512}};
  for (const Case& c : cases) {
    const NetVector3 q = pane->QuantizePos(c.world);
    EXPECT_EQ(q.x, c.x);
    EXPECT_EQ(q.y, c.y);
    EXPECT_EQ(q.z, c.z);
  }
  ExpectNear(pane->DequantizePos({0, 256, -128, 10}), {10, 0.5f, -0.25f});
  ExpectNear(pane->DequantizePos({511, 511, 511, 10}), {10 + 0.05f * 511 / 512, 511 / 512.0f, 511 / 512.0f});

  ASSERT_TRUE(pane->ShatterLocal({10.0f, 0.3337f, 0.7771f}, {0, 0, 5000}));
  const ShatterBase::NetState& r = pane->netState;
  EXPECT_EQ(r.shatterPos.y, 170);  // 0.3337 x 512 = 170.85, truncated
  EXPECT_EQ(r.shatterPos.z, 397);
  EXPECT_EQ(r.shatterMagnitude, 512u);  // 5000 / 10000 x 1024
  EXPECT_LE(r.shatterSeed, 1022u);
  ExpectNear(pane->calls[0].point, {10, 170 / 512.0f, 397 / 512.0f}, 1e-5f);
  EXPECT_FLOAT_EQ(pane->calls[0].magnitude, 5000);  // the host keeps the exact magnitude
  EXPECT_EQ(pane->calls[0].netId, r.netId);
}

TEST(ShatterRecord, WireBitsAndLength) {
  struct Case {
    ShatterBase::NetState record;
    std::string bits;
  } cases[] = {
      {{{1, -1, 511, 10}, 1023, 1022, 8},
       "01000" "0000000001" "1111111111" "0111111111" "1111111111" "1111111110"},
      {{{-512, 0, 3, 10}, 0, 5, 40},
       "11111" "0000001001" "1000000000" "0000000000" "0000000011" "0000000000" "0000000101"},
      {{{0, 0, 0, 10}, 512, 0, 31},
       "11111" "0000000000" "0000000000" "0000000000" "0000000000" "1000000000" "0000000000"},
  };
  for (const Case& c : cases) {
    StreamPtr s = Fresh();
    c.record.Write(*s);
    EXPECT_EQ(Bits(*s), c.bits);
    EXPECT_EQ(s->Position(), c.record.SizeInBits());
    StreamPtr in = FromBits(c.bits);
    EXPECT_EQ(ShatterBase::NetState::Read(*in), c.record);
    EXPECT_EQ(in->Position(), static_cast<int>(c.bits.size()));
  }
}

TEST_F(ShatterTest, TheSeedIsNeverTheTopCode) {
  std::set<uint32_t> seeds;
  // 20000 draws: a generator that could give 1023 would, all but surely.
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(pane->ShatterLocal({0, 0, 0}, {0, 0, 200}));
    ASSERT_LE(pane->netState.shatterSeed, 1022u);
    seeds.insert(pane->netState.shatterSeed);
    pane->ResetState(0);
  }
  EXPECT_EQ(seeds.size(), 1023u);  // the draw covers the whole range
  EXPECT_TRUE(seeds.count(0));
}

TEST_F(ShatterTest, StateAndDeltaCarryTheBitAndTheRecord) {
  EXPECT_EQ(pane->CalculateMaxDeltaSizeInBits(), 66);
  ShatterBase::NetState record{{7, -7, 100, 10}, 300, 77, 40};
  StreamPtr intact = Fresh(), broken = Fresh();
  pane->CollectState(*intact);
  EXPECT_EQ(Bits(*intact), "0");
  pane->shattered = true;
  pane->netState = record;
  pane->CollectState(*broken);
  ASSERT_EQ(broken->Position(), 66);
  StreamPtr recordBits = Fresh();
  record.Write(*recordBits);
  EXPECT_EQ(Bits(*broken), "1" + Bits(*recordBits));

  // Rows: base (null: none), new state, the delta's bits, the rebuilt state's bits.
  const std::string on = Bits(*broken);
  StreamPtr brokenCopy = FromBits(on), intactCopy = FromBits("0");
  struct Case {
    const char* what;
    NetStream* base;
    NetStream* next;
    std::string delta;
  } cases[] = {
      {"none to intact", nullptr, intact.get(), "0"},
      {"none to shattered", nullptr, broken.get(), on},
      {"intact to shattered", intact.get(), broken.get(), on},
      {"shattered to intact", broken.get(), intact.get(), "1"},
      {"shattered, unchanged", broken.get(), brokenCopy.get(), "0"},
      {"intact, unchanged", intact.get(), intactCopy.get(), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.base) c.base->Seek(0);
    c.next->Seek(0);
    StreamPtr delta = Fresh();
    pane->CalculateDelta(c.base, *c.next, *delta);
    EXPECT_EQ(Bits(*delta), c.delta);
    if (c.base) c.base->Seek(0);
    delta->Seek(0);
    StreamPtr result = Fresh();
    pane->AddDelta(c.base, *delta, *result);
    EXPECT_EQ(delta->Position(), static_cast<int>(c.delta.size()));
    EXPECT_EQ(Bits(*result), c.next == intact.get() || c.next == intactCopy.get() ? "0" : on);
  }
  // Both shattered with different records: unchanged, and the base's record is kept.
  ShatterBase::NetState other = record;
  other.shatterSeed = 5;
  StreamPtr broken2 = Fresh();
  pane->netState = other;
  pane->CollectState(*broken2);
  broken->Seek(0);
  broken2->Seek(0);
  StreamPtr delta = Fresh();
  pane->CalculateDelta(broken.get(), *broken2, *delta);
  EXPECT_EQ(Bits(*delta), "0");
}

TEST_F(ShatterTest, WithoutAFreeNetIdThePaneStaysWholeAndSaysItDidNotShatter) {
  std::vector<uint32_t> taken;
  for (;;) {
    try {
      taken.push_back(NetStream::GetDynamicScopeId());
    } catch (const std::runtime_error&) {
      break;
    }
  }
  engine::LogCapture log;
  EXPECT_FALSE(pane->ShatterLocal({0, 0, 0}, {0, 0, 500}));
  EXPECT_FALSE(pane->shattered);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot shatter"));
  for (uint32_t id : taken) NetStream::ReturnDynamicScopeId(id);
}

TEST_F(ShatterTest, AClientShattersFromTheRecordAndResetsWhenTheBitClears) {
  NetGame::isClient = true;
  // A client ignores its own contacts and decides nothing.
  Step(*pane, {500, 0, 0});
  EXPECT_FALSE(pane->shattered);
  EXPECT_FALSE(pane->ShatterLocal({0, 0, 0}, {0, 0, 500}));
  EXPECT_FALSE(pane->shattered);

  ShatterBase::NetState record{{0, 256, -128, 10}, 512, 99, 200};
  auto stateOf = [&](bool set) {
    StreamPtr s = Fresh();
    s->Write(set);
    if (set) record.Write(*s);
    s->Seek(0);
    return s;
  };
  // Interpolating from an intact frame to a shattered one shows the older (intact) frame.
  StreamPtr off = stateOf(false), on = stateOf(true);
  pane->ApplyLerpedState(*off, *on, 0.9f);
  EXPECT_FALSE(pane->shattered);
  EXPECT_EQ(off->Position(), 1);
  EXPECT_EQ(on->Position(), 66);
  // Once the older frame carries the bit, the shards are built from the record, with no push.
  StreamPtr on2 = stateOf(true), on3 = stateOf(true);
  pane->ApplyLerpedState(*on2, *on3, 0.1f);
  ASSERT_TRUE(pane->shattered);
  ASSERT_EQ(pane->calls.size(), 1u);
  ExpectNear(pane->calls[0].point, {0, 0.5f, -0.25f});
  ExpectNear(pane->calls[0].impulse, Vector3::zero());
  EXPECT_FLOAT_EQ(pane->calls[0].magnitude, 5000);
  EXPECT_EQ(pane->calls[0].seed, 99u);
  EXPECT_EQ(pane->calls[0].netId, 200u);
  ASSERT_TRUE(pane->shardScope);
  EXPECT_EQ(Multiplayer::NetScope::Find(200), pane->shardScope->GetComponent<Multiplayer::NetScope>());
  EXPECT_FALSE(pane->renderer->Enabled());
  EXPECT_FALSE(pane->collider->Enabled());
  // Further frames with the bit change nothing; a clear bit resets the pane.
  StreamPtr again = stateOf(true);
  pane->ApplyState(*again);
  EXPECT_EQ(pane->calls.size(), 1u);
  StreamPtr clear = stateOf(false);
  pane->ApplyState(*clear);
  EXPECT_FALSE(pane->shattered);
  EXPECT_TRUE(pane->renderer->Enabled());
  EXPECT_TRUE(pane->collider->Enabled());
}

TEST_F(ShatterTest, AClientMakesNoShardScopeForAnIdItCannotUse) {
  NetGame::isClient = true;
  engine::Object& busy = engine.CreateObject("Busy");
  busy.AddComponent<Multiplayer::NetScope>().SetNetId(100);
  // Rows: the record's id, whether the shards get a scope under it.
  struct Case {
    uint32_t netId;
    bool scope;
  } cases[] = {{100, false}, {0, false}, {7, false}, {288, false}, {1054, false}, {8, true}, {287, true}, {101, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.netId);
    pane->ShatterNet({{0, 0, 0, 10}, 10, 1, c.netId});
    EXPECT_TRUE(pane->shattered);
    EXPECT_EQ(pane->calls.back().netId, c.scope ? c.netId : 0u);
    EXPECT_EQ(bool(pane->shardScope), c.scope);
    pane->ResetState(0);
  }
  EXPECT_EQ(Multiplayer::NetScope::Find(100), busy.GetComponent<Multiplayer::NetScope>());
}

TEST_F(ShatterTest, CracksTravelAsEventsAndDentTheReceiversLayer) {
  NetGame::isServer = true;
  auto& scope = *root->GetComponent<Multiplayer::NetScope>();
  scope.StartNetwork(true);
  ASSERT_NE(pane->evtCrack, 0u);
  Layer(pane->GetObject());  // the sender dents its own layer too (far from this vertex)
  // A 40 hit at (0.25, -0.5, 0) from the pane at the origin: point offset 81, -163, 0 of 32768
  // per 100; impulse / 100 = (-0.4, 0, 0): -1310 per 10.
  pane->OnContactStay(Hit(*hitterCollider, {40, 0, 0}, {0.25f, -0.5f, 0}));
  pane->PhysicsTick();
  ASSERT_TRUE(scope.eventStream);
  NetStream& events = *scope.eventStream;
  const int end = events.Position();
  events.Seek(0);
  EXPECT_EQ(events.ReadNetId(), 1u);  // scene id
  EXPECT_EQ(events.ReadNetId(), pane->evtCrack);
  const int payload = events.Position();
  NetVector3 point = NetVector3::Read(events, 6, 16);
  NetVector3 impulse = NetVector3::Read(events, 6, 16);
  EXPECT_EQ(point, (NetVector3{81, -163, 0, 16}));
  EXPECT_EQ(impulse, (NetVector3{-1310, 0, 0, 16}));
  EXPECT_EQ(end - payload, 17 + 17 + 7 + 17 + 7 + 7);

  // The receiving pane (a client's copy) plays the same crack from the event.
  TestShards& copy = MakePane<TestShards>("Copy");
  VoronoiTriangulate& copyLayer = Layer(copy.GetObject());
  copyLayer.vertices[0] = {0.25f, -0.5f, 0};
  const Vector3 before = copyLayer.vertices[0];
  events.Seek(payload);
  NetGame::isServer = false;
  NetGame::isClient = true;
  copy.OnCrack(events);
  EXPECT_EQ(events.Position(), end);
  ExpectNear(copyLayer.vertices[0] - before, {0.05f * 0.4f, 0, 0}, 1e-4f);
}

TEST_F(ShatterTest, AResetMakesThePaneWholeUnlessTheComponentIsDisabled) {
  Step(*pane, {500, 0, 0});
  ASSERT_TRUE(pane->shattered);
  pane->SetEnabled(false);
  pane->ResetState(0);
  EXPECT_TRUE(pane->shattered);
  pane->SetEnabled(true);
  const Vector3 point = pane->maxImpactPoint;
  pane->ResetState(0);
  EXPECT_FALSE(pane->shattered);
  EXPECT_EQ(pane->accumulatedImpact, 0);
  ExpectNear(pane->lastFrameImpact, Vector3::zero());
  ExpectNear(pane->maxImpactPoint, point);  // kept
  EXPECT_TRUE(pane->renderer->Enabled());
  EXPECT_FALSE(pane->shardScope);
  // Whole again: it shatters again.
  Step(*pane, {500, 0, 0});
  EXPECT_TRUE(pane->shattered);
  EXPECT_EQ(pane->calls.size(), 2u);
}

TEST_F(ShatterTest, AnEmptyIdPoolLeavesThePaneWhole) {
  const std::vector<uint32_t> all = DrainPool();
  ASSERT_FALSE(all.empty());
  Step(*pane, {500, 0, 0});
  EXPECT_FALSE(pane->shattered);
  EXPECT_TRUE(pane->calls.empty());
  EXPECT_TRUE(pane->renderer->Enabled());
  EXPECT_TRUE(pane->collider->Enabled());
  Refill(all);
  Step(*pane, {500, 0, 0});
  EXPECT_TRUE(pane->shattered);
  // The shard scope holds its id until the reset destroys it.
  EXPECT_EQ(PoolSize(), all.size() - 1);
  pane->ResetState(0);
  EXPECT_EQ(PoolSize(), all.size());
}

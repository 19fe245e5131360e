// A 0.1 x 2 x 2 pane (thin along x) cut into Voronoi shards: what each peer builds from one record,
// what a networked game changes, and what a reset leaves behind.
#include <gtest/gtest.h>

#include <functional>

#include "audio/CollisionAudioSensor.h"
#include "destruction/ShardLayout.h"
#include "destruction/VoronoiShatter.h"
#include "destruction/VoronoiShatterLinked.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "multiplayer/NetBody.h"
#include "tests/destruction/ShatterFixture.h"

using namespace shatter_test;

namespace {

// What one shard looks like to the tests. The defaulted == compares the floats exactly, so two
// plates match only when mass and pitch agree bit for bit, not just nearly.
struct ShardInfo {
  std::string name;
  uint32_t sceneId;
  float mass, pitch;
  size_t meshHash;
  bool operator==(const ShardInfo&) const = default;
};

// Lists the shards in the order of s.cells, so comparing two lists also compares the order of the
// cells. Every cell must still be alive and carry the four components read here, since nothing
// checks for null. Neither the plate's name nor the shards' positions enter the list, which lets
// two differently named plates compare equal.
std::vector<ShardInfo> Describe(const VoronoiShatter& s) {
  std::vector<ShardInfo> out;
  for (size_t i = 0; i < s.cells.size(); ++i) {
    engine::Object* o = s.cells[i].Get();
    size_t h = 0;
    const auto& mesh = o->GetComponent<engine::MeshFilter>()->SharedMesh();
    // The running hash is multiplied before each vertex is mixed in, so the same corners in
    // another order give another value. The shifts keep x, y and z apart: swapping two coordinates
    // normally changes the hash too.
    for (const Vector3& v : mesh->Vertices())
      h = h * 1000003u ^ std::hash<float>()(v.x) ^ (std::hash<float>()(v.y) << 1) ^ (std::hash<float>()(v.z) << 2);
    out.push_back({o->Name(), o->GetComponent<Multiplayer::NetIdentity>()->sceneId,
                   o->GetComponent<engine::RigidBody>()->Mass(), o->GetComponent<CollisionAudioSensor>()->pitch, h});
    EXPECT_EQ(mesh->Name(), o->Name());
  }
  return out;
}

class VoronoiShatterTest : public ShatterTest {
 protected:
  // The base fixture does not clear isNetStarted. The flag is static, so if it stayed set, later
  // tests in the same process would get 4 shards where they expect 8.
  void TearDown() override {
    Multiplayer::NetGame::isNetStarted = false;
    ShatterTest::TearDown();
  }
  // The low density keeps the weights near the floor of 4: a cell of 1 m^2 would weigh 3 and is
  // raised to 4, while one of 2 m^2 weighs 6.
  VoronoiShatter& Plate(const std::string& name = "Glass") {
    VoronoiShatter& v = MakePane<VoronoiShatter>(name);
    v.densityPerSqMeter = 3;  // 4 m^2 of face: 12 kg in all
    return v;
  }
};

}  // namespace

TEST_F(VoronoiShatterTest, ShatterBuildsNamedWeighedShardsUnderOneScope) {
  VoronoiShatter& s = Plate();
  // Counted before the shatter, because the shard scope keeps its id for as long as it lives.
  const size_t pool = PoolSize();
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0.4f, -0.3f}), {-500, 0, 0}));
  ASSERT_TRUE(s.shattered);
  EXPECT_FALSE(s.renderer->Enabled());
  EXPECT_EQ(PoolSize(), pool - 1);

  Multiplayer::NetScope* scope = s.shardParent.Get();
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->GetObject().Name(), "Glassshards");
  EXPECT_EQ(scope->GetObject().Parent(), &s.GetObject());
  EXPECT_EQ(static_cast<uint32_t>(scope->NetId()), s.netState.netId);
  EXPECT_TRUE(scope->isStarted);

  // 2 x 2 face: 8 sites; every cell of such a layout has at least 3 corners.
  ASSERT_EQ(s.cells.size(), 8u);
  float total = 0;
  for (const ShardInfo& i : Describe(s)) {
    // Strips the four letters of "cell" and reads the number. The next check rebuilds the whole
    // name from it, so trailing characters that stoi would ignore still fail.
    const int L = std::stoi(i.name.substr(4));
    EXPECT_EQ(i.name, "cell" + std::to_string(L));
    EXPECT_EQ(i.sceneId, static_cast<uint32_t>(L) + 1) << "scene id 0 would mean no object";
    EXPECT_GE(i.mass, 4.0f);
    EXPECT_FLOAT_EQ(i.pitch, ShardLayout::ShardPitch(i.mass));
    total += i.mass;
  }
  // Each cell's mass is max(4, 3 x area): at least the plate's 12 kg, at most 8 x 4 + 12.
  EXPECT_GE(total, 12.0f - 1e-3f);
  EXPECT_LE(total, 44.0f);
  for (auto& ref : s.cells) {
    engine::Object* o = ref.Get();
    EXPECT_EQ(o->Parent(), &scope->GetObject());
    EXPECT_EQ(o->Layer(), 10);
    auto* mc = o->GetComponent<engine::MeshCollider>();
    ASSERT_NE(mc, nullptr);
    EXPECT_TRUE(mc->Convex());
    // A prism has six vertices per outline corner, so k is the corner count. The sides take 6k
    // indices and the two fans 3(k - 2) each, 12k - 12 together: a four-cornered cell has 24
    // vertices and 36 indices.
    const size_t k = o->GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices().size() / 6;
    EXPECT_EQ(mc->Mesh()->triangles.size(), 12 * k - 12);
    EXPECT_NE(o->GetComponent<Multiplayer::NetBody>(), nullptr);
    // Visible with the plate's look, and centred in the plate's thickness (x here).
    auto* look = o->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->SharedMaterial(), s.material);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.0f);
  }
  // The host pushes the shards away from where the hit came from.
  engine.Step();
  float vx = 0;
  for (auto& ref : s.cells) vx += ref->GetComponent<engine::RigidBody>()->Velocity().x;
  EXPECT_GT(vx, 1.0f);
}

// The shared generator is seeded differently for the two cuts, so equal shards can only come from
// the record. The shards and the record are copied out before the host's reset, which destroys the
// cells that Describe reads.
TEST_F(VoronoiShatterTest, HostAndClientBuildTheSameShardsFromOneRecord) {
  VoronoiShatter& host = Plate("PaneA");
  VoronoiShatter& client = Plate("PaneB");
  engine::Random::Shared().InitState(42);
  ASSERT_TRUE(host.ShatterLocal(host.GetTransform().TransformPoint({0, -0.7f, 0.6f}), {-300, 0, 0}));
  const std::vector<ShardInfo> made = Describe(host);
  const ShatterBase::NetState record = host.netState;
  host.ResetState(0);  // frees the scope id for the client's copy
  Multiplayer::NetGame::isClient = true;
  engine::Random::Shared().InitState(9);  // the client's generator stands elsewhere
  client.ShatterNet(record);
  // The shared generator is put back as it was before the cut.
  EXPECT_EQ(engine::Random::Shared().GetState(), engine::Random(9).GetState());
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(Describe(client), made);
  EXPECT_EQ(static_cast<uint32_t>(client.shardParent->NetId()), record.netId);
  // The client pushes nothing: it follows the host's frames.
  engine.Step();
  for (auto& ref : client.cells) EXPECT_LT(ref->GetComponent<engine::RigidBody>()->Velocity().SqrMagnitude(), 1.0f);
}

// The density is raised from Plate's 3 because the floor of 4 would otherwise hide the 0.6 factor.
// At 40, a cell of 1 m^2 weighs 40 x 0.6 = 24, and the four cells together 96.
TEST_F(VoronoiShatterTest, ANetworkedGameHalvesTheShardsAndLightensThem) {
  Multiplayer::NetGame::isNetStarted = true;
  VoronoiShatter& s = Plate();
  s.densityPerSqMeter = 40;
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0, 0}), {-50, 0, 0}));
  ASSERT_EQ(s.cells.size(), 4u);  // 8 / 2
  float total = 0;
  for (const ShardInfo& i : Describe(s)) total += i.mass;
  EXPECT_NEAR(total, 40 * 4 * 0.6f, 0.05f);  // every cell heavier than 4 here
}

// Uses MakePane instead of Plate so that the density is still unset at the first shatter: 100 / 4
// m^2 = 25. The density survives the reset, so the later total of 1000 does not turn it into 250.
TEST_F(VoronoiShatterTest, DensityComesFromTheTotalMassOnce) {
  VoronoiShatter& s = MakePane<VoronoiShatter>("Glass");
  s.totalMass = 100;
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0, 0}), {-50, 0, 0}));
  EXPECT_FLOAT_EQ(s.densityPerSqMeter, 25.0f);
  s.ResetState(0);
  s.totalMass = 1000;
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0, 0}), {-50, 0, 0}));
  EXPECT_FLOAT_EQ(s.densityPerSqMeter, 25.0f);
}

TEST_F(VoronoiShatterTest, ResetDestroysTheShardsAndReturnsTheScopeId) {
  VoronoiShatter& s = Plate();
  s.ResetState(0);  // nothing shattered yet: nothing to remove
  EXPECT_TRUE(s.cells.empty());
  const size_t pool = PoolSize();
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0.2f, 0.2f}), {-80, 0, 0}));
  const uint32_t id = s.netState.netId;
  // The reset empties s.cells, so the test keeps its own references to see that the objects
  // themselves are gone and not merely forgotten.
  std::vector<engine::Ref<engine::Object>> shards = s.cells;
  s.ResetState(0);
  EXPECT_TRUE(s.cells.empty());
  EXPECT_EQ(s.shardParent.Get(), nullptr);
  for (auto& r : shards) EXPECT_EQ(r.Get(), nullptr);
  EXPECT_EQ(Multiplayer::NetScope::Find(id), nullptr);
  EXPECT_EQ(PoolSize(), pool);
  EXPECT_FALSE(s.shattered);
  EXPECT_TRUE(s.renderer->Enabled());
  EXPECT_TRUE(s.GetObject().Children().empty());
}

// The face reaches 0.2 from its centre and the disc around the impact has a radius of 0.4 / 4 =
// 0.1. With the impact at 0.95 on both axes, no disc point comes nearer than about 0.85, so
// PlaceSites gives up. ShatterLocal still returns true, and the unstarted scope it leaves behind
// has to go with the reset.
TEST_F(VoronoiShatterTest, AnImpactNoSiteCanReachLeavesThePlateHiddenWithoutShards) {
  VoronoiShatter& s = Plate();
  s.adjustColliderSize = {0, -1.6f, -1.6f};  // a 0.4 x 0.4 face; the contact lies 0.9 off it
  ASSERT_TRUE(s.ShatterLocal(s.GetTransform().TransformPoint({0, 0.95f, 0.95f}), {-80, 0, 0}));
  EXPECT_TRUE(s.cells.empty());
  EXPECT_FALSE(s.renderer->Enabled());
  ASSERT_NE(s.shardParent.Get(), nullptr);
  EXPECT_FALSE(s.shardParent->isStarted);
  s.ResetState(0);
  EXPECT_TRUE(s.GetObject().Children().empty());
}

// A bad axis throws, unlike an empty id pool, for which ShatterLocal returns false.
TEST_F(VoronoiShatterTest, ABadThicknessAxisFails) {
  VoronoiShatter& s = Plate();
  s.thicknessLocalAxis = static_cast<ShatterAxis>(3);
  EXPECT_THROW(s.ShatterLocal(s.GetTransform().Position(), {-80, 0, 0}), std::logic_error);
}

// A frame linked to the plate: its contacts shatter the plate by the same two-step rule, with the
// hitter's hardness and the strongest point, on the authoritative side only.
class LinkedShatterTest : public VoronoiShatterTest {
 protected:
  // The base SetUp must run first, since it creates the root and the hitter used here. The frame
  // is a sibling of the plate with its own collider, so only toShatter connects the two.
  void SetUp() override {
    VoronoiShatterTest::SetUp();
    plate = &Plate();
    engine::Object& frame = engine.CreateObject("Frame", root);
    frameCollider = &frame.AddComponent<engine::BoxCollider>();
    link = &frame.AddComponent<VoronoiShatterLinked>();
    link->toShatter.Reset(plate);
  }
  /// One step in which the hitter strikes the frame with each of `impulses` at `point`.
  void StepLink(std::initializer_list<Vector3> impulses, const Vector3& point = {0, 0.5f, 0.5f}) {
    for (const Vector3& i : impulses) link->OnContactStay(Hit(*hitterCollider, i, point));
    link->PhysicsTick();
  }
  // Resetting the plate does not touch the link, so its sums are cleared by hand. A leftover 60 in
  // lastFrameImpact would turn a later step of exactly 100 into 160 and shatter the plate.
  void Clear() {
    link->adjustedImpulse = link->lastFrameImpact = link->maxImpactPoint = Vector3::zero();
    link->maxImpact = 0;
  }
  VoronoiShatter* plate = nullptr;
  engine::BoxCollider* frameCollider = nullptr;
  VoronoiShatterLinked* link = nullptr;
};

TEST_F(LinkedShatterTest, TwoStepsAboveTheThresholdShatterThePlateAtTheStrongestPoint) {
  struct Case {
    const char* what;
    std::vector<Vector3> step1, step2;
    bool shatters;
  };
  // Each tick judges the length of this step's impulse plus the previous one's against 100, and
  // only more than 100 shatters: 60 + 50 = 110 does, 80 - 80 = 0 does not. An empty step2 is a
  // quiet tick.
  const std::vector<Case> cases = {
      {"one step alone just over", {{101, 0, 0}}, {}, true},
      {"exactly at the threshold", {{100, 0, 0}}, {}, false},
      {"two steps that add up", {{60, 0, 0}}, {{50, 0, 0}}, true},
      {"two steps that cancel", {{80, 0, 0}}, {{-80, 0, 0}}, false},
      {"below the contact threshold each", {{9.9f, 0, 0}, {9.9f, 0, 0}}, {{9.9f, 0, 0}, {9.9f, 0, 0}}, false},
      {"exactly at the contact threshold", {{10, 0, 0}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A shattered plate is left alone by the link, so it has to be whole again before each row.
    plate->ResetState(0);
    Clear();
    for (const Vector3& i : c.step1) link->OnContactStay(Hit(*hitterCollider, i));
    link->PhysicsTick();
    for (const Vector3& i : c.step2) link->OnContactStay(Hit(*hitterCollider, i));
    link->PhysicsTick();
    EXPECT_EQ(plate->shattered, c.shatters);
    EXPECT_EQ(!plate->cells.empty(), c.shatters);
  }
}

TEST_F(LinkedShatterTest, TheHittersHardnessWeighsAndTheStrongestContactPlacesTheImpact) {
  hitter->AddComponent<ShatterHardness>().hardness = 0.5f;
  StepLink({{150, 0, 0}}, {0, 0.3f, 0.3f});
  EXPECT_FALSE(plate->shattered) << "150 weighed by 0.5 stays under 100";
  // Drops the 75 left by the first step, so the next one is judged alone: (120 + 220 + 150) x 0.5
  // = 245, over 100.
  link->lastFrameImpact = Vector3::zero();
  const Vector3 strong{0, -0.6f, 0.4f};
  link->OnContactStay(Hit(*hitterCollider, {120, 0, 0}, {0, 0.2f, 0.2f}));
  // The strongest hit comes in the middle, so keeping merely the first or the last contact would
  // give the wrong point.
  link->OnContactStay(Hit(*hitterCollider, {220, 0, 0}, strong));
  link->OnContactStay(Hit(*hitterCollider, {150, 0, 0}, {0, 0.1f, 0.1f}));
  EXPECT_EQ(link->maxImpactPoint, strong);
  link->PhysicsTick();
  ASSERT_TRUE(plate->shattered);
  // The record holds the quantised point nearest the strongest contact.
  EXPECT_LT((plate->DequantizePos(plate->netState.shatterPos) - strong).Magnitude(), 0.01f);
}

TEST_F(LinkedShatterTest, AClientOnlyGathersAndAShatteredPlateIsLeftAlone) {
  Multiplayer::NetGame::isClient = true;
  StepLink({{300, 0, 0}});
  EXPECT_FALSE(plate->shattered);
  EXPECT_EQ(link->lastFrameImpact, Vector3(-300, 0, 0)) << "a client still gathers the step (the impulse on the frame)";
  Multiplayer::NetGame::isClient = false;
  // Without this the 300 gathered as a client would still count in the next step, and the shatter
  // could not be credited to the host's own contact.
  Clear();
  StepLink({{300, 0, 0}});
  ASSERT_TRUE(plate->shattered);
  const size_t shards = plate->cells.size();
  // Taken after the shattering step, as the reference for the next one: neither the contact nor
  // the tick may change the link or cut the plate again.
  const Vector3 last = link->lastFrameImpact;
  StepLink({{300, 0, 0}});
  EXPECT_EQ(link->adjustedImpulse, Vector3::zero()) << "nothing is gathered once the plate is gone";
  EXPECT_EQ(link->lastFrameImpact, last);
  EXPECT_EQ(plate->cells.size(), shards);
}


// The river blockout loaded headless as the game loads it: its pond, current and floaters, its
// raft afloat, and a figure (with its head dressed by the game's own hook) drowning in the deep
// water once the dive clock runs out; with a sound device (offline) and the game's samples, a
// body dropped into the pond splashes there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/AudioTypes.h"
#include "character/FloppetHead.h"
#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "core/save/MobileAchievements.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/StatsAndAchievements.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/figures/FigureHelpers.h"
#include "multiplayer/NetTypes.h"
#include "engine/render/Mesh.h"
#include "power/ClothMesh.h"
#include "power/Current.h"
#include "power/FloatingMesh.h"
#include "power/PowerTypes.h"
#include "power/WaterHose.h"
#include "power/WaterPlane.h"
#include "tests/audio/SceneSounds.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/LevelHost.h"
#include "tests/support/TempFolder.h"

namespace {

class RiverScene : public figure_test::FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    engine::Log::SetEcho(false);
    engine.AddSystem(renderer.get());
    engine::RegisterRenderTypes();  // the level's meshes and daylight
    RegisterAppTypes();
    FloppetAPI::RegisterLevelKitTypes();
    FloppetAPI::RegisterLevelKitFigureTypes();
    Multiplayer::RegisterReplicationTypes();  // the level's scope and its replicated floaters
    RegisterPowerTypes();
    RegisterAudioGameTypes();  // the figure's head hook, as the game installs it
    StatsAndAchievements::ResetStatics();
    // The statistics this run counts start from nothing stored, and stay out of the user's store.
    MobileAchievements::UseStore(&store);
    engine::Object& host = engine.CreateObject("LevelHost");
    engine.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    engine::Object& root = engine.CreateObject("GameRoot");
    root.SetActive(false);
    engine.DontDestroyOnLoad(root);
    Game::instance = &root.AddComponent<Game>();
  }
  void TearDown() override {
    Game::instance = nullptr;
    Current::all.clear();
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
    engine.RemoveSystem(renderer.get());
    FigureTest::TearDown();
  }
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
  floppet_test::TempFolder dir;
  engine::PreferenceStore store{dir.Path() / "preferences.json"};
  engine::Object& Find(const char* name) {
    engine::Object* o = engine.FindObject(std::string("River/") + name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Load() {
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneFile::LoadScene("River"));
    for (const engine::LogEntry& e : log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
  }
};

TEST_F(RiverScene, TheRaftAndBarrelsFloatAndThePondsCurrentDriftsThem) {
  Load();
  WaterPlane* pond = Find("Pond").GetComponent<WaterPlane>();
  WaterPlane* deep = Find("DeepWater").GetComponent<WaterPlane>();
  ASSERT_TRUE(pond && deep);
  EXPECT_FALSE(pond->canDrown);
  EXPECT_TRUE(deep->canDrown);
  ASSERT_EQ(Current::all.size(), 1u);
  engine::Object& raft = Find("Raft");
  const float startX = raft.GetTransform().Position().x;
  for (int i = 0; i < 6 * 50; ++i) engine.Frame();
  for (const char* name : {"Raft", "BarrelA", "BarrelB"}) {
    engine::Object& o = Find(name);
    auto* floater = o.GetComponent<FloatingMesh>();
    ASSERT_TRUE(floater && floater->Enabled()) << name;
    ASSERT_TRUE(floater->sensor && floater->sensor->waterBody) << name << " is in the water";
    // Afloat: its centre near the surface (-0.2), far above the pond's floor (-2).
    EXPECT_NEAR(o.GetTransform().Position().y, -0.2f, 0.3f) << name;
  }
  EXPECT_GT(raft.GetTransform().Position().x, startX + 0.3f) << "the current carries the raft";
}

TEST_F(RiverScene, AFigureInTheDeepWaterDrownsWhenItsDiveClockRunsOut) {
  Load();
  Floppet& f = Make();
  f.GetObject().GetTransform().SetPosition({20, -4, 0});
  FloppetHead* head = f.ragdoll->partHead.transform->GetComponent<FloppetHead>();
  ASSERT_NE(head, nullptr) << "the head hook dresses the head";
  EXPECT_NE(head->floppetAudio.Get(), nullptr);
  int frames = 0;
  float longestDive = 0;
  while (StatsAndAchievements::drown == 0 && frames < 12 * 50) {
    engine.Frame();
    longestDive = std::max(longestDive, head->diveTime);
    ++frames;
  }
  ASSERT_EQ(StatsAndAchievements::drown, 1) << "the figure drowned";
  // Sinking from 2 m under toward the floor 9 m down, the clock speeds up once past 3 m: the
  // dive lasts well under ten seconds but not a moment.
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 10 * 50);
  EXPECT_GT(longestDive, 9.0f);
  EXPECT_EQ(head->diveTime, 0.0f);
}

TEST_F(RiverScene, TheSailBoatCrossesThePondInTheSteadyWindAndTheMotorBoatReachesTheHarbour) {
  Load();
  engine::Object& sail = Find("SailBoat");
  engine::Object& launch = Find("MotorBoat");
  engine::Object& kite = Find("Kite");
  const float kiteStart = kite.GetTransform().Position().y;
  const float sailStart = sail.GetTransform().Position().x;
  float kiteHighest = kiteStart;
  int frames = 0;
  for (; frames < 40 * 50 && sail.GetTransform().Position().x < 12; ++frames) {
    engine.Frame();
    kiteHighest = std::max(kiteHighest, kite.GetTransform().Position().y);
  }
  EXPECT_GT(sail.GetTransform().Position().x, 12.0f) << "from x " << sailStart << " across the pond";
  EXPECT_NEAR(sail.GetTransform().Position().y, -0.2f, 0.5f) << "afloat, upright enough to stay on the water";
  EXPECT_GT(sail.GetTransform().Up().y, 0.7f) << "not capsized";
  // Far outside the pond's current: the wind did it (the current alone moves the raft ~0.3 m in 6 s).
  EXPECT_LT(frames, 40 * 50);
  const engine::Vector3 harbour = Find("Harbour").GetTransform().Position();
  EXPECT_GT(launch.GetTransform().Position().x, harbour.x - 2.0f) << "at the harbour wall";
  EXPECT_LT(launch.GetTransform().Position().x, harbour.x) << "and held by it";
  EXPECT_GT(kiteHighest, kiteStart + 1.0f) << "the fans lift the kite";
  // The cloth: six nodes drawn by 24 vertices, standing on the boat.
  ClothMesh* cloth = Find("SailBoat/SailCloth").GetComponent<ClothMesh>();
  ASSERT_TRUE(cloth && cloth->mesh);
  EXPECT_EQ(cloth->mesh->VertexCount(), 24u);
  // The jet: its drops leave the pipe over the pond, in turn.
  FloppetAPI::WaterHose* hose = Find("WaterHose").GetComponent<FloppetAPI::WaterHose>();
  ASSERT_NE(hose, nullptr);
  EXPECT_EQ(hose->waterBodies.size(), 8u);
  EXPECT_TRUE(hose->isEmitting);
  int live = 0;
  for (const auto& b : hose->waterBodies) live += b->GetObject().ActiveSelf() ? 1 : 0;
  EXPECT_GT(live, 3);
  EXPECT_LT(live, 9);
}

class RiverSceneSounds : public RiverScene {
 protected:
  void Frame() {
    engine.Frame(0.02f);
    ears.Listen();
  }
  audiotest::SceneSounds ears{engine, {2, 1, -4}};
};

TEST_F(RiverSceneSounds, ABodyDroppedIntoThePondSplashesWhereItFell) {
  Load();
  for (int i = 0; i < 150; ++i) Frame();  // the raft and barrels settle
  ears.starts.clear();
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(ears.Starts("splash-"), 0) << "water with nothing falling in is still";

  engine::Object& box = engine.CreateObject("DroppedBox");
  box.GetTransform().SetPosition({2, 1.5f, -4});
  box.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
  box.AddComponent<engine::RigidBody>().SetMass(5);
  int frame = 0;
  for (; frame < 100 && ears.Starts("splash-") == 0; ++frame) Frame();
  ASSERT_EQ(ears.Starts("splash-"), 1) << "no splash";
  EXPECT_LT(box.GetTransform().Position().y, 0.1f) << "when it reached the surface, not before";
  bool atTheBox = false;
  for (engine::AudioSource* s : engine::AudioSource::All())
    if (s->IsPlaying() && s->Clip() && s->Clip()->Name().rfind("splash-", 0) == 0)
      atTheBox = (s->GetTransform().Position() - box.GetTransform().Position()).Magnitude() < 0.5f;
  EXPECT_TRUE(atTheBox) << "the splash sounds where the body went in";
  double loudest = ears.Loudness();
  for (int i = 0; i < 5; ++i) {
    Frame();
    loudest = std::max(loudest, ears.Loudness());
  }
  EXPECT_GT(loudest, 1e-3) << "and the mix carries it";
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(ears.Starts("splash-"), 1) << "once: sinking and bobbing in it is no new entry";
}

}  // namespace

// The breaking level loaded headless through the game's type registration and stepped: the
// level's first reset joins the planks, a weight dropped from the shelf breaks the bridge plank,
// the lever snaps off past its end, a pane shatters into its pieces and the metal plate dents;
// with a sound device each break plays the emitter the level binds to it.
#include <gtest/gtest.h>

#include "apps/floppet/GameTypes.h"
#include "audio/AudioRouting.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "audio/Listener.h"
#include "audio/SampleLibrary.h"
#include "audio/Sound2.h"
#include "audio/SoundSourcePool.h"
#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "destruction/Breakable.h"
#include "destruction/CrumblingFloor.h"
#include "destruction/OfflineShatter.h"
#include "destruction/VoronoiShatter.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/BreakableLever.h"
#include "multiplayer/NetLevelHooks.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/LevelHost.h"

namespace {

using floppet_test::LevelHost;

class BreakScene : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RegisterGameTypes();
    engine.AddSystem(renderer.get());
    // Both outlive the scene load, as the game's root does; with a game root present (never
    // started) the level boots no game of its own.
    engine::Object& host = engine.CreateObject("LevelHost");
    engine.DontDestroyOnLoad(host);
    host.AddComponent<LevelHost>().Initialize();
    engine::Object& gameRoot = engine.CreateObject("GameRoot");
    gameRoot.SetActive(false);
    engine.DontDestroyOnLoad(gameRoot);
    gameRoot.AddComponent<Game>();
    engine::LogCapture cap;
    ASSERT_TRUE(engine::SceneFile::LoadScene("Break"));
    engine.Frame();  // first frames: the level's scope starts, the impact layer is cut
    for (const engine::LogEntry& e : cap.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    engine::Object* root = engine.FindObject("Break");
    ASSERT_TRUE(root);
    root->GetComponent<Level>()->Reset(0);  // as the level runner does when the level starts
  }
  void TearDown() override {
    engine.RemoveSystem(renderer.get());
    // The game's hooks ask the level runner of this engine; the next test has its own.
    Multiplayer::NetLevelHooks::Clear();
    engine::Log::SetEcho(true);
  }
  template <typename T>
  T& On(const char* name) {
    engine::Object* o = engine.FindObject(std::string("Break/") + name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(std::string("missing ") + name);
    return *c;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
  engine::Engine engine;
};

TEST_F(BreakScene, ADroppedWeightBreaksTheBridgePlank) {
  auto& plank = On<Breakable>("BridgePlank");
  auto& shelf = On<Breakable>("Shelf");
  ASSERT_TRUE(plank.joint);
  ASSERT_TRUE(shelf.joint);
  Steps(50);
  EXPECT_FALSE(plank.shattered) << "the plank holds while the weight rests on the shelf";
  EXPECT_NEAR(engine.FindObject("Break/Weight")->GetTransform().Position().y, 5.6f, 0.1f);
  shelf.Shatter();  // as a pull would
  for (int i = 0; i < 150 && !plank.shattered; ++i) Steps(1);
  EXPECT_TRUE(plank.shattered);
  EXPECT_EQ(plank.broken.value, 1);
  Steps(50);
  EXPECT_LT(engine.FindObject("Break/BridgePlank")->GetTransform().Position().y, 1.5f) << "the plank fell";
  // A restart puts both back on their joints.
  engine.FindObject("Break")->GetComponent<Level>()->Reset(0);
  Steps(2);
  EXPECT_FALSE(plank.shattered);
  EXPECT_TRUE(plank.joint);
  EXPECT_NEAR(engine.FindObject("Break/BridgePlank")->GetTransform().Position().y, 2.1f, 0.1f);
}

TEST_F(BreakScene, TheLeverSnapsOffBeyondItsEnd) {
  auto& hinge = On<FloppetAPI::AngularJoint>("BreakLever");
  auto& lever = On<FloppetAPI::BreakableLever>("BreakLever");
  ASSERT_TRUE(lever.Intact());
  hinge.SetTarget(25);  // inside the range: an ordinary lever
  Steps(100);
  EXPECT_TRUE(lever.Intact());
  EXPECT_GT(lever.output.value, 0.3f);
  hinge.SetTarget(40);  // pushed to its end
  for (int i = 0; i < 200 && lever.Intact(); ++i) Steps(1);
  EXPECT_FALSE(lever.Intact());
  EXPECT_EQ(lever.output.value, 1);
}

TEST_F(BreakScene, APaneShattersIntoItsPiecesAndTheMetalPlateDents) {
  auto& pane = On<OfflineShatter>("GlassPane1");
  engine::Object* pieces = pane.shardRoot.Get();
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->Name(), "GlassPane1Pieces");
  EXPECT_FALSE(pieces->ActiveSelf());
  ASSERT_TRUE(pane.ShatterLocal({15, 1, 0}, {-300, 0, 0}));
  EXPECT_TRUE(pieces->ActiveSelf());
  Steps(10);
  EXPECT_GT(pieces->Children()[0]->GetTransform().Position().x, 15.05f) << "pushed away from the hit";

  auto& layer = On<VoronoiTriangulate>("MetalPlate");
  auto& metal = On<OfflineShatter>("MetalPlate");
  ASSERT_FALSE(layer.vertices.empty());
  metal.PlayCrack({-400, 0, 0}, {22, 1, 0});
  EXPECT_NE(layer.vertices, layer.vertexBackup);
  EXPECT_FALSE(metal.shattered);
}

TEST_F(BreakScene, TheGlassWallShattersIntoVoronoiShardsThatSoundAsGlass) {
  auto& wall = On<VoronoiShatter>("GlassWall");
  ASSERT_TRUE(wall.ShatterLocal({20, 1.2f, 4.3f}, {-300, 0, 0}));
  ASSERT_GE(wall.cells.size(), 5u);  // a 2 x 2 face offline: 8 sites, a few may stay empty
  for (size_t i = 0; i < wall.cells.size(); ++i) {
    engine::Object* shard = wall.cells[i].Get();
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->Name().rfind("cell", 0), 0u);
    ASSERT_TRUE(shard->GetComponent<CollisionAudioSensor>()) << shard->Name();
    EXPECT_EQ(shard->GetComponent<engine::Collider>()->EffectiveMaterial().name, "GlassShard");
  }
  Steps(30);
  EXPECT_GT(wall.cells[0]->GetTransform().Position().x, 20.05f) << "pushed away from the hit";
  engine.FindObject("Break")->GetComponent<Level>()->Reset(0);
  EXPECT_TRUE(wall.cells.empty());
  EXPECT_FALSE(wall.shattered);
}

TEST_F(BreakScene, TheSlabsHangOverThePitUntilTheirJointsGo) {
  for (const char* name : {"Slab1", "Slab2"}) {
    SCOPED_TRACE(name);
    auto& slab = On<CrumblingFloor>(name);
    EXPECT_EQ(slab.axis, engine::Vector3(3, 0, 0));
    ASSERT_TRUE(slab.leftJoint && slab.rightJoint);
  }
  Steps(100);
  auto& slab = On<CrumblingFloor>("Slab1");
  const float hung = slab.GetTransform().Position().y;
  EXPECT_GT(hung, -0.5f) << "the joints hold it over the pit";
  slab.ApplyState(false, false);  // as the host's state of a fallen slab
  Steps(60);
  EXPECT_LT(slab.GetTransform().Position().y, hung - 1.0f) << "it fell into the pit";
  EXPECT_GT(On<CrumblingFloor>("Slab2").GetTransform().Position().y, -0.5f) << "the other one still hangs";
  engine.FindObject("Break")->GetComponent<Level>()->Reset(0);
  EXPECT_TRUE(slab.leftJoint && slab.rightJoint);
  EXPECT_NEAR(slab.GetTransform().Position().y, -0.1f, 1e-4f);
}

TEST_F(BreakScene, EverySurfaceTheLevelNamesHasItsSoundsAndEveryRuleFitsTheEvent) {
  CollisionAudioEngine* table = CollisionAudioEngine::instance.Get();
  ASSERT_TRUE(table);
  EXPECT_LT(table->numberedRules, CollisionAudioEngine::kMaxSentRules);
  const SurfaceType level[] = {SurfaceType::Stone, SurfaceType::Wood, SurfaceType::MetalSolid, SurfaceType::GlassPanel,
                               SurfaceType::GlassShard};
  const SurfaceType figure[] = {SurfaceType::RagdollBody, SurfaceType::RagdollHead, SurfaceType::RagdollFeet};
  for (SurfaceType a : level) {
    for (SurfaceType b : level) {
      CollisionAudioSurfSurfConfig* c = table->ResolveFinal(a, b);
      ASSERT_TRUE(c) << SurfaceTypes::Name(a) << " on " << SurfaceTypes::Name(b);
      EXPECT_TRUE(c->hit.sampleLib) << SurfaceTypes::Name(a) << " on " << SurfaceTypes::Name(b);
    }
    for (SurfaceType f : figure) EXPECT_TRUE(table->ResolveFinal(f, a)) << SurfaceTypes::Name(f) << " on " << SurfaceTypes::Name(a);
  }
  // The feet on stone are footsteps; a pair's rule is numbered the same from its mirror.
  EXPECT_EQ(table->ResolveFinal(SurfaceType::RagdollFeet, SurfaceType::Stone)->GetObject().Name(), "FeetStone");
  EXPECT_EQ(table->ResolveFinal(SurfaceType::Wood, SurfaceType::Stone), table->ResolveFinal(SurfaceType::Stone, SurfaceType::Wood));
  EXPECT_EQ(table->ResolveFinal(SurfaceType::Wood, SurfaceType::Wood)->GetObject().Name(), "WoodDefault");
  // Every collider of the level names a surface the table knows.
  for (const char* path : {"Ground", "BridgePlank", "Weight", "GlassWall", "Slab1", "Crate", "MetalPlate"}) {
    engine::Object* o = engine.FindObject(std::string("Break/") + path);
    ASSERT_TRUE(o) << path;
    const SurfaceType s = SurfaceTypes::Resolve(&o->GetComponent<engine::Collider>()->EffectiveMaterial());
    EXPECT_TRUE(std::find(std::begin(level), std::end(level), s) != std::end(level)) << path;
  }
}

// The same level with a sound device (offline) and the game root's sound pool and routing.
class BreakSceneSounds : public BreakScene {
 protected:
  static engine::AudioEngineOptions Offline() {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }
  void SetUp() override {
    BreakScene::SetUp();
    audio.Audio().Mixer().BuildDefaultLayout();
    engine::Object& root = engine.CreateObject("Audio");
    engine.DontDestroyOnLoad(root);
    root.AddComponent<AudioRouting>();
    engine.CreateObject("SoundSourcePool", &root).AddComponent<SoundSourcePool>();
  }
  /// Gives the level's emitter at `path` a sample of one tone clip named `clip`.
  void Bind(const char* path, const char* clip) {
    Sound2& emitter = On<Sound2>(path);
    auto sample = std::make_shared<SoundLibrary::SerializedSample>();
    sample->name = emitter.sample;
    sample->AddClip(std::string("Break/") + clip + ".wav", clip, nullptr, audiotest::Tone(clip, 400, 1.0f));
    sample->loaded = true;
    emitter.SetSample(sample);
  }
  /// Sources playing the clip of that name.
  static int Playing(const char* clip) {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All())
      n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip;
    return n;
  }
  engine::AudioSystem audio{Offline(), &engine};
};

TEST_F(BreakSceneSounds, EveryBreakPlaysTheSoundTheLevelBindsToIt) {
  Bind("Shelf/ShelfBreak", "shelf-break");
  Bind("BreakLever/LeverSnap", "lever-snap");
  Steps(2);
  EXPECT_EQ(Playing("shelf-break"), 0);
  On<Breakable>("Shelf").Shatter();
  EXPECT_EQ(Playing("shelf-break"), 1) << "the breakable's one-shot";

  auto& hinge = On<FloppetAPI::AngularJoint>("BreakLever");
  auto& lever = On<FloppetAPI::BreakableLever>("BreakLever");
  hinge.SetTarget(40);
  for (int i = 0; i < 200 && lever.Intact(); ++i) {
    EXPECT_EQ(Playing("lever-snap"), 0);
    Steps(1);
  }
  ASSERT_FALSE(lever.Intact());
  EXPECT_EQ(Playing("lever-snap"), 1) << "the lever's snap, once";
  Steps(5);
  EXPECT_EQ(Playing("lever-snap"), 1) << "and not again while it hangs broken";
}

TEST_F(BreakSceneSounds, ACrateDroppedOnStonePlaysOneImpact) {
  engine.CreateObject("Ears").AddComponent<Listener>();
  engine::Object* crate = engine.FindObject("Break/Crate");
  ASSERT_TRUE(crate);
  Steps(5);
  ASSERT_EQ(crate->GetComponent<CollisionAudioSensor>()->nextSoundTime, 0) << "resting on its shelf";
  // Knocked off the shelf: it falls 1.5 m onto the lane's stone.
  crate->GetTransform().SetPosition({7.5f, 2, 5});
  crate->GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 0});
  auto* sensor = crate->GetComponent<CollisionAudioSensor>();
  auto& stone = On<SampleLibrary>("CollisionAudio/Banks/StoneImpacts");
  const size_t before = stone.playingLoudness.size();
  int step = 0;
  for (; step < 120 && sensor->nextSoundTime == 0; ++step) Steps(1);
  ASSERT_GT(sensor->nextSoundTime, 0) << "the landing sounded";
  // Wood on stone plays the stone bank, once (other bodies of the level may sound as they settle).
  EXPECT_EQ(stone.playingLoudness.size(), before + 1);
}

// The impact is heard, not only started: rendered offline, the mix after the crate lands holds
// far more energy than the same length rendered while it rested on its shelf.
TEST_F(BreakSceneSounds, ACrateDroppedOnStoneLandsItsImpactsEnergyInTheMix) {
  engine.CreateObject("Ears").AddComponent<Listener>();
  engine::Object* crate = engine.FindObject("Break/Crate");
  ASSERT_TRUE(crate);
  auto* sensor = crate->GetComponent<CollisionAudioSensor>();
  Steps(5);
  audio.Audio().Render(48000);  // what the level's settling started plays out
  const std::vector<float> resting = audio.Audio().Render(9600);
  crate->GetTransform().SetPosition({7.5f, 2, 5});
  crate->GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 0});
  int step = 0;
  for (; step < 120 && sensor->nextSoundTime == 0; ++step) Steps(1);
  ASSERT_GT(sensor->nextSoundTime, 0) << "the landing sounded";
  const std::vector<float> landed = audio.Audio().Render(9600);
  const double before = std::max(audiotest::Rms(resting, 0), audiotest::Rms(resting, 1));
  const double after = std::max(audiotest::Rms(landed, 0), audiotest::Rms(landed, 1));
  EXPECT_GT(after, 1e-3) << "the impact reaches the mix at an audible level";
  EXPECT_GT(after, 10 * before + 1e-6) << "resting " << before << ", landed " << after;
}

}  // namespace

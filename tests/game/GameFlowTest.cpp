// The level runner over two small levels: loading through "Empty", figures respawned at the
// checkpoint in rows, checkpoints recorded as progress, falls, the pass of a level into the next,
// pause, restarts, and user levels from asset bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/Ragdoll.h"
#include "content/FileTools.h"
#include "core/IReset.h"
#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "game/ResetOnSignal.h"
#include "game/StatsAndAchievements.h"
#include "core/save/MobileAchievements.h"
#include "game/level/Level.h"
#include "game/level/LevelObjects.h"
#include "levels/CreditsExperience.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/game/AppFixture.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

using engine::Vector3;

// Runs the whole application over a short level list, with saves in a temporary folder and a
// headless renderer. Tests launch a level with Play, push figures into its volumes or call the
// game directly, and then compare figure positions, saved progress and the scenes that were
// loaded.
class GameFlow : public AppFixture {
 protected:
  // Number 1 is the last campaign level, and the last entry is the scene that follows the
  // campaign. LevelB fills both places, so a pass of level 1 is told by the level number and not
  // by the scene name.
  std::vector<std::string> Levels() const override { return {"test/LevelA", "test/LevelB", "test/LevelB"}; }
  void SetUp() override {
    // The data root must point at the temporary folder before the save manager is reset and the
    // application starts, so that no test reads or writes a player's own saves.
    engine::StorageFolders::SetDataRoot(data.Path());
    SaveSystem::ResetManager();
    // Physics and level kit types are registered before any level is loaded.
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
    MobileAchievements::IsLoaded = true;  // unlocks go as far as the platform's log line
    renderer = engine::RenderSystem::CreateHeadless();
    engine.AddSystem(renderer.get());
    AppFixture::SetUp();
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    // Subscribed last, so the list holds only scenes loaded by the test itself, in order;
    // loaded.back() is the newest.
    loadedToken = engine.sceneLoaded.Subscribe([this](engine::Scene& s) { loaded.push_back(s.Name()); });
  }
  void TearDown() override {
    engine.sceneLoaded.Unsubscribe(loadedToken);
    // The engine must let go of the renderer before the fixture's unique_ptr destroys it.
    engine.RemoveSystem(renderer.get());
    engine::StorageFolders::SetDataRoot(std::nullopt);
    MobileAchievements::ResetStatics();
  }

  /// Stand-in figures that float (no gravity) and carry the "Player" tag, kept across loads.
  void AddFigures(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Object& o = engine.CreateObject("Figure" + std::to_string(i));
      o.SetTag("Player");
      // Each level load first goes through the "Empty" scene, which would take the figures with it
      // if they were not kept.
      engine.DontDestroyOnLoad(o);
      o.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
      auto& body = o.AddComponent<engine::RigidBody>();
      // Without gravity a figure stays where a respawn puts it, so its position can still be
      // compared some frames later.
      body.SetUseGravity(false);
      figures.push_back(&o.AddComponent<Floppet>());
    }
  }
  void Play(uint64_t level, int checkpoint = 0) {
    // Going to Menu first makes the wait meaningful: a PlayLevel state left by an earlier launch
    // would otherwise end it at once.
    App::SetState(AppSate::Menu);
    app->LaunchSinglePlayer(level, checkpoint);
    FramesUntil([] { return App::State() == AppSate::PlayLevel; });
    ASSERT_EQ(App::State(), AppSate::PlayLevel);
  }
  /// Moves a figure to a point and lets physics see it there.
  void MoveFigure(Floppet* f, Vector3 to) {
    f->GetTransform().SetPosition(to);
    Frames(3);
  }
  /// Where a figure at rest appears for a spawn point: high enough to fall through it after 2 s.
  static Vector3 Spawned(Vector3 point) { return point - 2.0f * engine::PhysicsWorld::Get().Gravity(); }
  // Reads the running level, so it is valid only after Play and gives another answer once the next
  // level has loaded.
  Vector3 CheckpointPosition(int n) { return Game::currentLevel->GetCheckpoint(n)->GetTransform().Position(); }
  /// The middle of the current level's fall volume.
  Vector3 FallVolumePosition() {
    // Looked up by path under the level's own object, so it works for each test level. If there is
    // no such volume, the check reports it and the origin is returned instead of following a null
    // pointer.
    engine::Object* volume = engine.FindObject(Game::currentLevel->GetObject().Name() + "/FallVolume");
    EXPECT_TRUE(volume) << "the level has a fall volume";
    return volume ? volume->GetTransform().Position() : Vector3{};
  }
  /// A whole figure from the figure template (ragdoll, hands, managers), kept across loads as a
  /// player's is.
  Floppet& RealFigure(const std::string& name) {
    auto text = engine::Resources::LoadText("templates/Floppet.json");
    EXPECT_TRUE(text.has_value());
    auto roots = engine::SceneFile::Load(text.value_or(""), "Floppet.json");
    // The template must hold a single root object. The at() below throws if it holds none, which
    // ends the test with a message.
    EXPECT_EQ(roots.size(), 1u);
    engine::Object& root = *roots.at(0);
    root.SetName(name);
    engine.DontDestroyOnLoad(root);
    Floppet& f = *root.GetComponent<Floppet>();
    // The ragdoll is tied to the root object before Initialize, and so before the figure is used
    // in play.
    root.GetComponentInChildren<Ragdoll>()->BindBall(root);
    f.Initialize();
    return f;
  }

  /// A checkpoint that counts what the running game tells it.
  struct CountingCheckpoint : Checkpoint {
    // loads counts how often play was started at this checkpoint, respawns how often a fall
    // brought a figure back to it. The two are separate calls, and tests check that one does not
    // set off the other.
    int loads = 0, respawns = 0;
    void LoadHere() override { ++loads; }
    void RespawnHere() override { ++respawns; }
  };
  /// Checkpoint n of the running level, its own checkpoint component swapped for a counting one.
  CountingCheckpoint& Counting(int n) {
    engine::Object* o = Game::currentLevel->GetCheckpoint(n);
    EXPECT_TRUE(o) << "checkpoint " << n;
    // Removed at once rather than at the end of the frame, so the object never carries two
    // checkpoint components. Call this after Play, since each load brings its own checkpoints.
    if (Checkpoint* own = o->GetComponent<Checkpoint>()) engine.DestroyImmediate(*own);
    auto& c = o->AddComponent<CountingCheckpoint>();
    // The number is not carried over from the component that was removed, so it is set again here.
    c.number = n;
    return c;
  }

  // Declared first among the members and so destroyed last, after the renderer and the lists.
  TempFolder data;
  std::unique_ptr<engine::RenderSystem> renderer;
  std::vector<Floppet*> figures;
  std::vector<std::string> loaded;
  uint64_t loadedToken = 0;
};

TEST_F(GameFlow, ALevelLoadsThroughEmptyAndFiveFiguresStandInRows) {
  AddFigures(5);
  engine::LogCapture log;
  Play(0);
  // Guards the index size() - 2 just below.
  ASSERT_GE(loaded.size(), 2u);
  EXPECT_EQ(loaded[loaded.size() - 2], "Empty");
  EXPECT_EQ(loaded.back(), "test/LevelA");
  EXPECT_TRUE(log.Contains("OnSceneLoaded: test/LevelA  mode=Single"));
  ASSERT_TRUE(Game::currentLevel);
  EXPECT_EQ(game->state, GameState::PlayingLevel);
  EXPECT_TRUE(Game::currentLevel->isActive);
  EXPECT_EQ(Game::currentLevel->CheckpointCount(), 3);
  // Three figures to a row, two metres apart: figure i stands at x = -2 × (i % 3) and z = -2 × (i
  // / 3). Figure 4 is therefore at (-2, 0, -2).
  const Vector3 expected[] = {{0, 0, 0}, {-2, 0, 0}, {-4, 0, 0}, {0, 0, -2}, {-2, 0, -2}};
  // Spawned lifts the point by twice gravity, because a fall from rest covers ½ × g × t², which is
  // 2 × g after 2 s.
  for (size_t i = 0; i < 5; ++i) ExpectNear(figures[i]->GetTransform().Position(), Spawned(expected[i]), 1e-3f);
  EXPECT_FALSE(FloppetAPI::SignalManager::skipTransitions) << "the reset bracket is closed";
}

TEST_F(GameFlow, AFigureSlowsItsFallLessWhileALevelPlays) {
  AddFigures(1);
  // The same body is measured before and after the level starts, so the change from 0.1 to 0.05
  // can come only from the figure noticing that a level plays.
  figures[0]->InitializeBodies();
  Frames(2);
  auto* body = figures[0]->GetObject().GetComponent<engine::RigidBody>();
  EXPECT_FLOAT_EQ(body->Drag(), 0.1f) << "out of play";
  Play(0);
  Frames(2);
  EXPECT_FLOAT_EQ(body->Drag(), 0.05f) << "the figure reads the level runner's state";
}

TEST_F(GameFlow, CheckpointsAreProgressAndFallsRespawnThere) {
  AddFigures(1);
  Play(0);
  MoveFigure(figures[0], CheckpointPosition(1));
  EXPECT_EQ(game->currentCheckpointNumber, 1);
  // The default of -1 tells a written 0 from a value that was never saved.
  EXPECT_EQ(SavePrefs::GetInt("progressLevel", -1), 0);
  EXPECT_EQ(SavePrefs::GetInt("progressCheckpoint", -1), 1);
  EXPECT_EQ(SavePrefs::GetInt("lastSaveCheckpoint", -1), 1);
  // Back at checkpoint 0 in a linear level: nothing changes.
  MoveFigure(figures[0], CheckpointPosition(0));
  EXPECT_EQ(game->currentCheckpointNumber, 1);
  // The respawn must be at checkpoint 1, the one recorded, although the figure was last standing
  // at checkpoint 0.
  MoveFigure(figures[0], FallVolumePosition());
  ExpectNear(figures[0]->GetTransform().Position(), Spawned(CheckpointPosition(1)), 1e-3f);
  EXPECT_EQ(StatsAndAchievements::fall, 1);
}

TEST_F(GameFlow, APassZoneThenAFallLoadsTheNextLevel) {
  AddFigures(1);
  Play(0);
  // This point lies in the level's pass zone. Entering it only sets passedLevel; the level changes
  // when the figure then falls.
  MoveFigure(figures[0], {30, 0, 0});
  EXPECT_TRUE(game->passedLevel);
  MoveFigure(figures[0], FallVolumePosition());
  // Both conditions are needed. The state is still PlayLevel just after the fall, and the scene is
  // reported as loaded before play in it has started.
  FramesUntil([this] { return loaded.back() == "test/LevelB" && App::State() == AppSate::PlayLevel; });
  EXPECT_EQ(loaded.back(), "test/LevelB");
  EXPECT_EQ(game->currentLevelNumber, 1);
  EXPECT_EQ(GameSave::savedState.progressLevel, 1) << "the next level's start is recorded as reached";
  ExpectNear(figures[0]->GetTransform().Position(), Spawned({0, 0, 0}), 1e-3f);
}

// A figure that falls and respawns is let go by every figure that held it, whichever hand, and
// lets go of what it held itself; nobody is dragged to the checkpoint or left holding a joint
// across the level.
TEST_F(GameFlow, ARespawnedFigureIsLetGoByEveryOtherFigure) {
  // The figures are made before the level loads and are kept across it, as players' figures are.
  Floppet& fallen = RealFigure("Fallen");
  Floppet& holder = RealFigure("Holder");
  Floppet& bystander = RealFigure("Bystander");
  Play(0);
  Frames(2);
  engine::Collider& chest = *fallen.ragdoll->partChest.collider;
  engine::Collider& box = *engine.FindObject("LevelA/ChainBase")->GetComponent<engine::Collider>();
  CollisionSensor& holding = *holder.ragdoll->partRightHand.sensor;
  CollisionSensor& fallenHand = *fallen.ragdoll->partLeftHand.sensor;
  CollisionSensor& other = *bystander.ragdoll->partLeftHand.sensor;
  // The holder's right hand takes the fallen figure's chest, while the fallen figure and the
  // bystander each take the same box. That shared box shows later that letting go follows the
  // figure that fell, not the object held.
  for (auto [hand, target] : {std::pair{&holding, &chest}, {&fallenHand, &box}, {&other, &box}}) {
    hand->grabFilter = target;
    // The grab point is the hand's own position, so the grab does not depend on how far the hand
    // is from its target.
    hand->grabPosition = hand->GetTransform().Position();
    hand->grab = true;
  }
  // Setting the fields only asks for a grab; the joints are made during the next frame.
  Frames(1);
  // Asserted because every "let go" below would pass without meaning if no joint had been made.
  ASSERT_TRUE(holding.grabJoint && fallenHand.grabJoint && other.grabJoint) << "every grab made";
  ASSERT_EQ(fallen.grabbedByFloppet.Get(), &holder);
  ASSERT_TRUE(holder.grabManager->IsGrabbed(&fallen.GetObject()));

  game->Fall(&fallen, false);
  EXPECT_FALSE(holding.grabJoint) << "the holder let go";
  EXPECT_FALSE(holder.grabManager->hasGrabbed());
  EXPECT_FALSE(GrabManager::IsGrabbedAny(&fallen.GetObject()));
  EXPECT_FALSE(fallen.grabbedByFloppet);
  EXPECT_FALSE(fallenHand.grabJoint) << "the fallen figure let go too";
  EXPECT_TRUE(other.grabJoint) << "a hold on something else stays";
  EXPECT_EQ(fallen.state, FloppetState::Spawning);
}

// Nothing but the scene holds a level's meshes, textures and sounds: by the time the next level's
// scene has loaded they are gone, while what a figure kept across the load still uses stays.
TEST_F(GameFlow, ALevelsOwnAssetsAreGoneBeforeTheNextLoadsAndSharedOnesStay) {
  AddFigures(1);
  Play(0);
  // One set is used only by a level object, the other by a level object and by a figure that
  // survives the load. The first must go with the level and the second must stay.
  struct Assets {
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::CreateCube();
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(4, 4);
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Create("hum", 1, 48000, std::vector<float>(480));
    /// `o` draws the mesh with the texture and has the sound on a source.
    void UseOn(engine::Object& o) const {
      o.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
      auto material = engine::Material::Make("Standard");
      material->SetMainTexture(texture);
      o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
      o.AddComponent<engine::AudioSource>().SetClip(clip);
    }
  };
  // Weak pointers watch the assets without keeping them alive.
  std::weak_ptr<engine::Mesh> ownMesh, sharedMesh;
  std::weak_ptr<engine::Texture2D> ownTexture, sharedTexture;
  std::weak_ptr<engine::AudioClip> ownClip, sharedClip;
  {
    // The inner block ends these strong references, so afterwards only the components in the scene
    // hold the assets.
    Assets own, shared;
    engine::Object* machine = engine.FindObject("LevelA/Machine");
    ASSERT_TRUE(machine);
    own.UseOn(*machine);
    // The shared set is also put on an object that the load destroys, to show that losing one user
    // does not free what another still uses.
    shared.UseOn(engine.CreateObject("Prop", machine));
    shared.UseOn(figures[0]->GetObject());
    ownMesh = own.mesh, sharedMesh = shared.mesh;
    ownTexture = own.texture, sharedTexture = shared.texture;
    ownClip = own.clip, sharedClip = shared.clip;
  }
  bool ownGoneAtB = false;
  const uint64_t token = engine.sceneLoaded.Subscribe([&](engine::Scene& s) {
    // Looked at inside the callback, at the moment LevelB has loaded. A look after the wait would
    // also pass if the assets had been freed later than that.
    if (s.Name() == "test/LevelB") ownGoneAtB = ownMesh.expired() && ownTexture.expired() && ownClip.expired();
  });
  game->EnterPassZone();
  game->Fall(figures[0], false);
  FramesUntil([this] { return game->currentLevelNumber == 1 && App::State() == AppSate::PlayLevel; });
  // The callback refers to locals of this test, so it must not stay subscribed after they are
  // gone.
  engine.sceneLoaded.Unsubscribe(token);
  ASSERT_EQ(loaded.back(), "test/LevelB");
  EXPECT_TRUE(ownGoneAtB) << "the first level's own assets were gone when the second loaded";
  EXPECT_FALSE(sharedMesh.expired());
  EXPECT_FALSE(sharedTexture.expired());
  EXPECT_FALSE(sharedClip.expired());
  EXPECT_EQ(figures[0]->GetObject().GetComponent<engine::MeshFilter>()->SharedMesh(), sharedMesh.lock());
}

TEST_F(GameFlow, AHostWhoseLobbyLocksTheLevelIgnoresThePassZone) {
  AddFigures(1);
  Play(0);
  // The lobby lock matters to a host, so the game is made one. It stays a host for the second
  // half, where only the option changes.
  Multiplayer::NetGame::isServer = true;
  Options::SetLobbyLockLevel(1);
  game->EnterPassZone();
  EXPECT_FALSE(game->passedLevel);
  Options::SetLobbyLockLevel(0);
  game->EnterPassZone();
  EXPECT_TRUE(game->passedLevel);
}

TEST_F(GameFlow, PassingTheLastLevelCompletesTheCampaign) {
  engine::LogCapture log;
  AddFigures(1);
  Play(1);
  // Marks the campaign as played in one go, which is what earns the achievement checked below.
  game->singleRun = true;
  game->EnterPassZone();
  game->Fall(figures[0], false);
  FramesUntil([this] { return game->currentLevelNumber == 2 && App::State() == AppSate::PlayLevel; });
  // 100 marks the whole campaign as complete; it is not a level number.
  EXPECT_EQ(GameSave::savedState.progressLevel, 100);
  EXPECT_EQ(GameSave::savedState.progressCheckpoint, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[MOBILE] Unlocking achievement: ACH_SINGLE_RUN"));
}

TEST_F(GameFlow, APassOfALevelWithoutAnAchievementStillPasses) {
  AddFigures(1);
  engine::LogCapture log;
  Play(0);
  game->EnterPassZone();
  game->Fall(figures[0], false);
  FramesUntil([this] { return game->currentLevelNumber == 1 && App::State() == AppSate::PlayLevel; });
  EXPECT_EQ(game->currentLevelNumber, 1);
  // The lookup of an achievement for this level fails with an error in the log, and the pass
  // carries on to level 1 all the same.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unknown level to award achievement test/LevelA"));
}

TEST_F(GameFlow, AStartCheckpointBeyondTheLastStartsAtTheLast) {
  AddFigures(1);
  // The level has three checkpoints, numbered 0 to 2, so a start at 7 is brought down to 2.
  Play(0, 7);
  EXPECT_EQ(game->currentCheckpointNumber, 2);
  ExpectNear(figures[0]->GetTransform().Position(), Spawned(CheckpointPosition(2)), 1e-3f);
}

TEST_F(GameFlow, TheGameTurnsOffSyncingTransformsForQueries) {
  EXPECT_FALSE(engine::PhysicsWorld::Get().AutoSyncTransforms());
}

TEST_F(GameFlow, OfflinePauseStopsTimeAndResumeRestartsIt) {
  Play(0);
  game->ShowPause();
  EXPECT_EQ(engine.TimeScale(), 0.0f);
  EXPECT_EQ(game->state, GameState::Paused);
  game->Resume();
  EXPECT_EQ(engine.TimeScale(), 1.0f);
  EXPECT_EQ(game->state, GameState::PlayingLevel);
  // With the keyboard in this state ShowPause must leave time running, so the scale is still the 1
  // that Resume set.
  MenuSystem::keyboardState = KeyboardState::Shell;
  game->ShowPause();
  EXPECT_EQ(engine.TimeScale(), 1.0f) << "a text entry that owns the keyboard keeps Escape";
}

TEST_F(GameFlow, ANetworkedPauseShowsTheMenuButNeverStopsTime) {
  Play(0);
  Multiplayer::NetGame::isLocal = false;
  Multiplayer::NetGame::isServer = true;
  game->ShowPause();
  EXPECT_NE(MenuSystem::state, MenuSystemState::Inactive) << "the pause menu is up";
  EXPECT_EQ(engine.TimeScale(), 1.0f) << "the other players play on";
  // The game's own state stays as it was too; only the menu tells that someone has paused.
  EXPECT_EQ(game->state, GameState::PlayingLevel);
  Multiplayer::NetGame::isServer = false;
}

// Checkpoint 0 is the level's own start: only a later checkpoint hears that play starts there.
TEST_F(GameFlow, ARestartTellsTheCheckpointPlayStartsThere) {
  AddFigures(1);
  Play(0);
  CountingCheckpoint& start = Counting(0);
  CountingCheckpoint& second = Counting(2);
  // Only loads goes up: a restart is a start of play and not a respawn after a fall.
  game->RestartCheckpoint(2);
  EXPECT_EQ(second.loads, 1);
  EXPECT_EQ(second.respawns, 0);
  game->RestartCheckpoint(0);
  EXPECT_EQ(start.loads, 0);
  EXPECT_EQ(second.loads, 1);
  // 9 is past the last checkpoint and is brought down to 2, so the same counter rises again.
  game->RestartCheckpoint(9);
  EXPECT_EQ(second.loads, 2) << "a number past the last restarts at the last";
}

// A checkpoint's own respawn (bodies put back for the one player who fell) runs only when a
// single figure plays: with two, the other player may still be using what it would put back.
TEST_F(GameFlow, AFallTellsTheRespawnCheckpointOnlyWhenOneFigurePlays) {
  AddFigures(1);
  Play(0);
  // Checkpoint 1 is reached with its own component, before the counting one takes its place.
  MoveFigure(figures[0], CheckpointPosition(1));
  ASSERT_EQ(game->currentCheckpointNumber, 1);
  CountingCheckpoint& start = Counting(0);
  CountingCheckpoint& reached = Counting(1);
  game->Fall(figures[0], false);
  EXPECT_EQ(reached.respawns, 1);
  EXPECT_EQ(start.respawns, 0) << "only the checkpoint respawned at";
  EXPECT_EQ(reached.loads, 0);
  // The new figure only has to exist. It does not fall, yet its presence stops the checkpoint's
  // own respawn, while the fallen figure is still put back there.
  AddFigures(1);
  game->Fall(figures[0], false);
  EXPECT_EQ(reached.respawns, 1) << "two figures: the checkpoint is left alone";
  ExpectNear(figures[0]->GetTransform().Position(), Spawned(CheckpointPosition(1)), 1e-3f);
}

TEST_F(GameFlow, OnlyANonLinearLevelTakesAnEarlierCheckpoint) {
  struct Case {
    const char* name;
    bool nonLinear;
    std::vector<int> entered;
    int current;
  };
  const Case cases[] = {
      {"linear, forward", false, {1, 2}, 2},
      {"linear, back", false, {2, 1}, 2},
      {"non-linear, back", true, {2, 1}, 1},
      {"non-linear, the same again", true, {2, 2}, 2},
      {"non-linear, forward", true, {1, 2}, 2},
  };
  Play(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from checkpoint 0, so one row's result does not decide the next.
    game->currentCheckpointNumber = 0;
    Game::currentLevel->nonLinearCheckpoints = c.nonLinear;
    // In a linear level entering 2 and then 1 stays at 2, because 1 is lower. With
    // nonLinearCheckpoints set the same order ends at 1.
    for (int n : c.entered) game->EnterCheckpoint(n);
    EXPECT_EQ(game->currentCheckpointNumber, c.current);
    EXPECT_EQ(SavePrefs::GetInt("lastSaveCheckpoint", -1), c.current) << "the continue point is the checkpoint taken";
  }
}

// The Halloween level's lighting is made for no ambient occlusion: loading it forces occlusion
// off, loading any other level or leaving lets the player's setting back.
TEST_F(GameFlow, OnlyTheHalloweenLevelForcesOcclusionOff) {
  Play(0);
  ASSERT_TRUE(MenuCameraEffects::instance);
  // "halloween" shows that the match is case-sensitive. The list ends with the forced case so that
  // the unload below has something to lift.
  const std::pair<const char*, bool> cases[] = {{"Halloween", true}, {"test/LevelA", false}, {"halloween", false},
                                                {"Halloween", true}};
  for (const auto& [name, forced] : cases) {
    SCOPED_TRACE(name);
    // Only the name in the list changes. The scene in play remains LevelA, so the choice rests on
    // the level's listed name.
    game->levels[0] = name;
    game->BeforeLoad();  // the reset bracket a load opens and AfterLoad closes
    game->AfterLoad(0);
    EXPECT_EQ(MenuCameraEffects::OcclusionForcedOff(), forced);
  }
  game->UnloadLevel();
  EXPECT_FALSE(MenuCameraEffects::OcclusionForcedOff()) << "leaving the level lifts it";
}

TEST_F(GameFlow, RestartsAreRefusedWhileRespawnIsLocked) {
  AddFigures(1);
  Play(0);
  MoveFigure(figures[0], CheckpointPosition(2));
  ASSERT_EQ(game->currentCheckpointNumber, 2);
  Game::currentLevel->respawnLocked = true;
  // While the lock is on, the call returns with the checkpoint still at 2 instead of 0.
  game->RestartLevel(true);
  EXPECT_EQ(game->currentCheckpointNumber, 2);
  Game::currentLevel->respawnLocked = false;
  // An explicit restart may go back from 2 to 1 even in a linear level, unlike walking into an
  // earlier checkpoint.
  game->RestartCheckpoint(1);
  EXPECT_EQ(game->currentCheckpointNumber, 1);
  ExpectNear(figures[0]->GetTransform().Position(), Spawned(CheckpointPosition(1)), 1e-3f);
  game->RestartLevel(true);
  EXPECT_EQ(game->currentCheckpointNumber, 0);
  EXPECT_FALSE(FloppetAPI::SignalManager::skipTransitions);
}

TEST_F(GameFlow, ABuiltInNumberThatIndexesNoLevelFailsTheLoad) {
  // The valid numbers are 0 to 2, so 3 is the first one outside and tests the edge, while 9 is
  // well beyond.
  for (uint64_t number : {uint64_t{9}, uint64_t{3}}) {  // the list holds three
    SCOPED_TRACE(number);
    engine::LogCapture log;
    App::SetState(AppSate::Menu);
    app->LaunchSinglePlayer(number, 0);
    FramesUntil([] { return App::State() == AppSate::Menu; });
    EXPECT_EQ(App::State(), AppSate::Menu);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level load failed."));
    // A failed load must still close the reset it opened, or signals would go on skipping their
    // transitions.
    EXPECT_FALSE(FloppetAPI::SignalManager::skipTransitions);
  }
}

TEST_F(GameFlow, ANumberUpToSixteenWithoutAnIdIsABuiltInLevel) {
  const std::tuple<const char*, uint64_t, bool> cases[] = {
      {"", 0, true}, {"", 16, true}, {"", 17, false}, {"", UINT64_MAX, false}, {"lvl:7", 0, false}};
  // 16 is still built in and 17 is not. A level with an id is never built in, even with number 0.
  for (const auto& [id, number, builtIn] : cases) EXPECT_EQ(Game::IsBuiltIn(id, number), builtIn) << id << " " << number;
}

TEST_F(GameFlow, ALevelOpensWhenItsEntryNamesAShippedScene) {
  game->levels = {"test/LevelA", "", "test/NoSuchLevel", "Empty", "test/LevelB"};
  // The last two entries are numbers 5 and 6, past the end of a list of five: they must answer
  // false and not read beyond it.
  const bool opens[] = {true, false, false, true, true, false, false};
  for (uint64_t n = 0; n < std::size(opens); ++n) EXPECT_EQ(game->LevelOpens(n), opens[n]) << n;
  // The largest number would turn into -1 if it were narrowed to a signed integer, so it checks
  // that the full width is compared.
  EXPECT_FALSE(game->LevelOpens(UINT64_MAX));
}

// A campaign whose levels 1, 2 and 4 are still to come (1 and 4 empty entries, 2 a scene this
// build lacks), then the scene after the campaign.
class GameFlowWithGaps : public GameFlow {
 protected:
  // Playable campaign levels are 0 and 3. Entry 5 is the scene after the campaign, and it shares
  // LevelA's scene so that a wrong jump there can be recognised by name.
  std::vector<std::string> Levels() const override {
    return {"test/LevelA", "", "test/NoSuchLevel", "test/LevelB", "", "test/LevelA"};
  }
  /// Passes the running level: its pass zone, then a fall.
  void Pass() {
    game->EnterPassZone();
    game->Fall(figures[0], false);
  }
};

TEST_F(GameFlowWithGaps, PassingALevelSkipsTheLevelsStillToCome) {
  AddFigures(1);
  engine::LogCapture log;
  Play(0);
  Pass();
  // From level 0 the pass steps over 1, an empty entry, and 2, a scene that cannot be opened, and
  // lands on 3.
  FramesUntil([this] { return game->currentLevelNumber == 3 && App::State() == AppSate::PlayLevel; });
  EXPECT_EQ(game->currentLevelNumber, 3);
  EXPECT_EQ(loaded.back(), "test/LevelB");
  EXPECT_EQ(GameSave::savedState.progressLevel, 3) << "the level that came next is the one recorded";
  EXPECT_EQ(GameSave::savedState.lastSaveLevel, 3);
  EXPECT_EQ(GameSave::savedState.lastSaveCheckpoint, 0) << "from its start";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Level load failed."));
}

TEST_F(GameFlowWithGaps, WithNoLevelLeftToPlayThePassGoesBackToTheMenu) {
  AddFigures(1);
  engine::LogCapture log;
  // After level 3 only level 4 is left in the campaign, and its entry is empty, so there is
  // nothing to go on to.
  Play(3);
  // With this set, a campaign wrongly taken as complete would unlock the achievement that the log
  // is searched for below.
  game->singleRun = true;
  // LevelA is also the scene after the campaign, so only loads from this point on are searched.
  const size_t before = loaded.size();
  Pass();
  FramesUntil([] { return App::State() == AppSate::Menu; });
  // Further frames give a load that starts late the time to show itself.
  Frames(20);
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(game->currentLevelNumber, -1);
  for (size_t i = before; i < loaded.size(); ++i)
    EXPECT_NE(loaded[i], "test/LevelA") << "not the scene after the campaign: the campaign has not ended";
  EXPECT_EQ(GameSave::savedState.progressLevel, 0) << "not marked complete, nothing to come recorded";
  EXPECT_FALSE(log.Contains("Unlocking achievement: ACH_SINGLE_RUN"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Level load failed."));
}

// The last campaign level passed in a build without the scene that follows it.
class GameFlowWithoutCredits : public GameFlow {
 protected:
  // Here the empty entry is the one after the campaign. Level 1 is thus truly the last level, and
  // passing it records 100 before returning to the menu, unlike a gap inside the campaign.
  std::vector<std::string> Levels() const override { return {"test/LevelA", "test/LevelB", ""}; }
};

TEST_F(GameFlowWithoutCredits, PassingTheLastLevelCompletesTheCampaignAndGoesBackToTheMenu) {
  AddFigures(1);
  engine::LogCapture log;
  Play(1);
  game->EnterPassZone();
  game->Fall(figures[0], false);
  FramesUntil([] { return App::State() == AppSate::Menu; });
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(GameSave::savedState.progressLevel, 100);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Level load failed."));
}

TEST_F(GameFlow, TheSameLevelMeansTheSameIdAndAllSixtyFourBits) {
  Play(1);
  EXPECT_TRUE(game->IsSameLevel("", 1));
  // Cut to 32 bits, this number would be 1 again and match the running level by mistake.
  EXPECT_FALSE(game->IsSameLevel("", 1 + (uint64_t{1} << 32)));
  EXPECT_FALSE(game->IsSameLevel("lvl:other", 1));
  // Launching the running level starts it in place: no scene load.
  const size_t loads = loaded.size();
  // Moved off 0 by hand, so that the launch below has to put the checkpoint back even though it
  // loads no scene.
  game->currentCheckpointNumber = 2;
  Play(1, 0);
  EXPECT_EQ(loaded.size(), loads);
  EXPECT_EQ(game->currentCheckpointNumber, 0);
}

// --- user levels from asset bundles ---

std::string BundleOf(const std::string& levelScene) {
  // Wraps a shipped test scene in a bundle's JSON. The file name in the bundle's scene path gives
  // the scene its name, which is why the loaded scene is later called "MyBridge".
  const std::string scene = engine::Resources::LoadText("scenes/test/" + levelScene + ".json").value_or("");
  return R"({"format": "floppet-bundle", "version": 1, "scenes": {"Assets/Levels/MyBridge.json": )" + scene + "}}";
}

TEST_F(GameFlow, AUserLevelLoadsFromItsBundle) {
  AddFigures(1);
  const auto folder = *FileTools::ToLevelPath("bridge");
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the launch reads it.
  std::ofstream(folder / "data") << BundleOf("LevelA");
  // A user level that does not keep its own sky gets the one the game had before the load.
  auto& render = engine::RenderSettings::Current();
  render.ambientLight = engine::Color{0.1f, 0.2f, 0.3f, 1};
  App::SetState(AppSate::Menu);
  app->LaunchCustomLevel("lvl:bridge");
  // The wait lets the load get under way before the light is changed: the settings to return to
  // must be those from before the load, not the white set next.
  FramesUntil([this] { return game->state == GameState::LoadingLevel; });
  render.ambientLight = engine::Color{1, 1, 1, 1};  // what the level's scene would bring
  FramesUntil([] { return App::State() == AppSate::PlayLevel; });
  ASSERT_EQ(App::State(), AppSate::PlayLevel);
  EXPECT_EQ(loaded.back(), "MyBridge");
  ASSERT_NE(game->workshopLevel, nullptr);
  ASSERT_NE(game->Bundle(), nullptr);
  EXPECT_TRUE(Game::currentLevel);
  // Blue is 0.3 in the earlier light and 1 in the white one, so this value tells which of them was
  // kept.
  EXPECT_EQ(render.ambientLight.b, 0.3f);
  // A pass in a user level restarts it from checkpoint 0.
  MoveFigure(figures[0], CheckpointPosition(1));
  game->EnterPassZone();
  game->Fall(figures[0], false);
  EXPECT_EQ(game->currentCheckpointNumber, 0);
  EXPECT_EQ(SavePrefs::GetInt("progressCheckpoint", 0), 0) << "user levels record no campaign progress";
}

TEST_F(GameFlow, AMissingBundleFailsOnceWithTheBracketClosed) {
  engine::LogCapture log;
  App::SetState(AppSate::Menu);
  app->LaunchCustomLevel("lvl:nothing-here");
  // Being in the menu is not enough to wait for, because it is also where the launch began; the
  // reset must be closed as well.
  FramesUntil([] { return App::State() == AppSate::Menu && !FloppetAPI::SignalManager::skipTransitions; });
  EXPECT_EQ(App::State(), AppSate::Menu);
  size_t failures = 0;
  // The failures are counted rather than searched for, since a search could not tell one report
  // from two.
  for (const auto& e : log.Entries()) failures += e.text == "Level load failed." ? 1 : 0;
  EXPECT_EQ(failures, 1u);
  EXPECT_FALSE(FloppetAPI::SignalManager::skipTransitions);
  // Closed exactly once: a fresh bracket opens and closes cleanly.
  EXPECT_NO_THROW(FloppetAPI::SignalManager::BeginReset());
  EXPECT_NO_THROW(FloppetAPI::SignalManager::EndReset());
}

}  // namespace
}  // namespace floppet_test

namespace floppet_test {
namespace {

// Keeps the checkpoint number of each reset in order, so tests can check how many resets arrived
// and for which checkpoint.
struct ResetRecorder : engine::Component, IReset {
  void ResetState(int checkpoint) override { resets.push_back(checkpoint); }
  std::vector<int> resets;
};

TEST_F(GameFlow, AResetSignalResetsItsMachineAtTheCurrentCheckpoint) {
  Play(0);
  game->currentCheckpointNumber = 2;
  engine::Object& machine = engine.CreateObject("Machine");
  auto& node = machine.AddComponent<ResetOnSignal>();
  engine::Object& part = engine.CreateObject("Part", &machine);
  // The part is switched off, so the test also shows that a reset reaches inactive children of the
  // machine.
  part.SetActive(false);
  auto& recorder = part.AddComponent<ResetRecorder>();
  for (float v : {0.4f, 0.5f}) {
    node.input.value = v;
    node.Process();
  }
  EXPECT_TRUE(recorder.resets.empty()) << "0.5 is not above 0.5";
  node.input.value = 1;
  node.Process();
  // The input has not dropped in between. The node acts on the level of the signal and not on its
  // rise, so the second call resets again.
  node.Process();
  EXPECT_EQ(recorder.resets, (std::vector<int>{2, 2})) << "it fires each time it is processed while high";
}

// A client's game follows the host's level through the hooks the application installs: the
// host's checkpoint message moves it on to checkpoint 2, its reset message resets the level at 1.
TEST_F(GameFlow, AClientTakesTheHostsCheckpointAndResetThroughTheGamesHooks) {
  Play(0);
  Multiplayer::NetGame::isClient = true;
  // The recorder's object goes under the level's own object, because the host's reset is applied
  // to what belongs to the level.
  engine::Object* levelObject = &Game::currentLevel->GetObject();
  auto& recorder = engine.CreateObject("Machine", levelObject).AddComponent<ResetRecorder>();
  // Checks that the application has installed both hooks before they are called.
  ASSERT_TRUE(Multiplayer::NetLevelHooks::enterCheckpoint && Multiplayer::NetLevelHooks::resetLevel);
  Multiplayer::NetLevelHooks::enterCheckpoint(2);
  EXPECT_EQ(game->currentCheckpointNumber, 2);
  EXPECT_EQ(Multiplayer::NetLevelHooks::CurrentCheckpoint(), 2);
  Multiplayer::NetLevelHooks::resetLevel(1);
  EXPECT_EQ(recorder.resets, (std::vector<int>{1}));
  EXPECT_EQ(game->currentCheckpointNumber, 2) << "a reset moves no checkpoint";
}

// A client's respawn request reaches the host's game: that client's figures, and only they, go
// to the current checkpoint, three abreast.
TEST_F(GameFlow, ARespawnRequestPutsThatClientsFiguresAtTheCheckpoint) {
  AddFigures(1);  // the host's own, left where it is
  Play(0);
  MoveFigure(figures[0], CheckpointPosition(1));
  ASSERT_EQ(game->currentCheckpointNumber, 1);
  Multiplayer::NetHost client("c1", "c1");
  std::vector<Floppet*> theirs;
  for (int i = 0; i < 2; ++i) {
    engine::Object& o = engine.CreateObject("Player " + std::to_string(i));
    client.players.push_back(&o.AddComponent<Multiplayer::NetPlayer>());
    engine::Object& figure = engine.CreateObject("Figure", &o);
    figure.AddComponent<engine::RigidBody>().SetUseGravity(false);
    theirs.push_back(&figure.AddComponent<Floppet>());
    // Far from any spawn point, so an unmoved figure cannot be mistaken for one that was put back.
    figure.GetTransform().SetPosition({50, 5, 50});
  }
  const Vector3 ownBefore = figures[0]->GetTransform().Position();
  ASSERT_TRUE(Multiplayer::NetSessionHooks::respawnAllPlayers) << "the application answers respawn requests";
  Multiplayer::NetSessionHooks::respawnAllPlayers(client);
  const Vector3 spawn = Spawned(CheckpointPosition(1));
  ExpectNear(theirs[0]->GetTransform().Position(), spawn, 1e-3f);
  // The second figure takes the next place in the row, two metres along -x, just as figures do at
  // the start of a level.
  ExpectNear(theirs[1]->GetTransform().Position(), spawn + Vector3{-2, 0, 0}, 1e-3f);
  ExpectNear(figures[0]->GetTransform().Position(), ownBefore, 1e-3f);
}

TEST_F(GameFlow, ASleepingBodyUnderAMovingOneStaysPut) {
  Play(0);
  engine::Object* base = engine.FindObject("LevelA/ChainBase");
  engine::Object* top = engine.FindObject("LevelA/ChainBase/ChainTop");
  ASSERT_TRUE(base && top);
  auto* topBody = top->GetComponent<engine::RigidBody>();
  auto* baseBody = base->GetComponent<engine::RigidBody>();
  // Both bodies must come to rest by themselves first; the larger frame limit gives them time to
  // settle.
  FramesUntil([&] { return topBody->IsSleeping() && baseBody->IsSleeping(); }, 400);
  ASSERT_TRUE(topBody->IsSleeping());
  const Vector3 rest = top->GetTransform().Position();
  // The parent is carried off while the child sleeps: the child must not ride along.
  baseBody->WakeUp();
  base->GetTransform().SetPosition(base->GetTransform().Position() + Vector3{0, 0, 3});
  // Put to sleep after the parent has moved, so the child is asleep, with a carried position, when
  // the level's tick runs.
  topBody->Sleep();
  ASSERT_GT((top->GetTransform().Position() - rest).Magnitude(), 1.0f) << "the parent's move carried the child";
  // This call puts the sleeping child back at its resting place; the check before it proves there
  // was a move to undo.
  Game::currentLevel->AfterFrameTick();
  ExpectNear(top->GetTransform().Position(), rest, 1e-3f);
}

}  // namespace
// The campaign's end followed by the credits, as the shipped level list has it.
class GameFlowWithCredits : public GameFlow {
 protected:
  std::vector<std::string> Levels() const override { return {"test/LevelA", "test/LevelB", "Credits"}; }
};

TEST_F(GameFlowWithCredits, PassingTheLastLevelPlaysTheCredits) {
  AddFigures(1);
  engine::LogCapture log;
  Play(1);
  game->EnterPassZone();
  game->Fall(figures[0], false);
  // The level number changes and play begins at different times, so both are awaited before the
  // credits are examined.
  FramesUntil([this] { return game->currentLevelNumber == 2 && App::State() == AppSate::PlayLevel; });
  ASSERT_EQ(game->currentLevelNumber, 2);
  EXPECT_EQ(loaded.back(), "Credits");
  EXPECT_EQ(GameSave::savedState.progressLevel, 100) << "the campaign is complete";
  auto experiences = engine.FindObjectsOfType<FloppetAPI::CreditsExperience>();
  // Asserted because the next line takes the first element.
  ASSERT_EQ(experiences.size(), 1u);
  FloppetAPI::CreditsExperience& credits = *experiences[0];
  EXPECT_EQ(credits.blocks.size(), 8u) << "one slab per paragraph of the credits text";
  EXPECT_FLOAT_EQ(credits.startupDoorY, -260);
  // The figure needs a few frames in the scene before the credits count it as a member and begin
  // the fall.
  Frames(3);
  EXPECT_TRUE(credits.IsMember(*figures[0]));
  EXPECT_EQ(credits.state, FloppetAPI::CreditsState::Falling);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Level load failed."));
  // (This fixture registers no network or sound types; the credits' own complaints are these.)
  for (const char* complaint : {"Letter missing", "Multiple instances of letter", "Credits text not found",
                                "Run out of auxilliary net ids", "more than one container holds"})
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, complaint)) << complaint;
}

}  // namespace floppet_test

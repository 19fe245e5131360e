// From the first scene to the menu: the permission screen's three answers, the title controller
// making the game root once, and App's services starting in their fixed order three frames
// after the controller's first frame.
#include <gtest/gtest.h>

#include "audio/AudioTypes.h"
#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "character/Ragdoll.h"
#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/MediaGallery.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/IntroDrones.h"
#include "game/LoadStartupScene.h"
#include "multiplayer/NetPlayer.h"
#include "tests/game/AppFixture.h"
#include "tests/multiplayer/RecordingTransport.h"

namespace floppet_test {
namespace {

class StartupFlow : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ResetAppStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    engine::MediaGallery::Instance().SetPermission(engine::StoragePermission::Granted);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      engine::MainThreadQueue::Instance().Poll();  // the game's service pump
      input.Update();
      engine.Frame(dt);
    }
  }
  LoadStartupScene* Loader() { return engine.FindObjectOfType<LoadStartupScene>(true); }
  engine::Object* Find(const char* path) {
    for (engine::Object* r : engine.ActiveScene().Roots()) {
      if (r->Name() == path) return r;
      if (engine::Object* c = r->Find(path)) return c;
    }
    return nullptr;
  }
  std::string LabelOf(const char* path) {
    engine::Object* o = Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  void Tap() {
    input.InjectTouch(1, engine::TouchPhase::Began, {100, 100});
    Frames(1);
    input.InjectTouch(1, engine::TouchPhase::Ended, {100, 100});
    Frames(1);
  }

  engine::Engine engine;
  engine::Input input{false};
};

TEST_F(StartupFlow, GrantedPermissionLoadsStartupInTheFirstFrameAndReachesTheMenu) {
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "Startup") << "no permission screen when already granted";
  ASSERT_NE(StartupExperienceController::instance, nullptr);
  ASSERT_NE(Game::instance == nullptr ? engine.FindObjectOfType<Game>() : Game::instance, nullptr)
      << "the title controller made the game root";
  // The controller's first frame is the one that loaded it; App starts three frames after it.
  Frames(2);
  EXPECT_FALSE(Dependencies::IsInitialized<App>());
  Frames(1);
  ASSERT_TRUE(Dependencies::IsInitialized<App>());
  EXPECT_TRUE(GameSave::Initialized());
  const std::vector<std::string> order = {"StartupExperienceUI", "Multiplayer::NetGame", "WorkshopRepository",
                                          "RagdollTemplate", "MenuCameraEffects", "Game", "App"};
  EXPECT_EQ(Dependencies::RegistrationOrder(), order);
  EXPECT_EQ(Dependencies::Get<IDependency>(), static_cast<IDependency*>(App::instance));
  // The title sequence plays now; on a clock past its logos a held key ends it.
  EXPECT_EQ(App::State(), AppSate::Startup);
  IntroDrones::clockOverride = [] { return 1000.0; };
  input.InjectKey(engine::KeyCode::Space, true);
  for (int i = 0; i < 200 && App::State() == AppSate::Startup; ++i) Frames(1);
  input.InjectKey(engine::KeyCode::Space, false);
  IntroDrones::clockOverride = nullptr;
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_TRUE(Multiplayer::NetGame::isLocal);
  EXPECT_EQ(Find("BackgroundCamera"), nullptr) << "the background camera goes once App has started";
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "Startup") << "the menu is entered without a scene load";
}

struct Invitation : Multiplayer::TestUtil::RecordingTransport {
  Invitation() { invitation = "abc123"; }
};

TEST_F(StartupFlow, ALaunchInvitationSkipsTheTitleToTheMainMenu) {
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(2);
  Invitation transport;
  ASSERT_NE(engine.FindObjectOfType<Multiplayer::NetGame>(), nullptr);
  engine.FindObjectOfType<Multiplayer::NetGame>()->transport = &transport;
  Frames(4);
  EXPECT_EQ(App::State(), AppSate::Menu);
  ASSERT_FALSE(MenuSystem::Calls().empty());
  // Skipped: the main menu is shown straight away (it sets Menu itself).
  EXPECT_EQ(MenuSystem::Calls().front(), "ShowMainMenu(true, false)");
}

TEST_F(StartupFlow, AStartupSceneEnteredWithAGameMakesNoSecondRoot) {
  ASSERT_TRUE(engine::SceneFile::LoadScene("Startup"));
  Frames(6);
  ASSERT_EQ(engine.FindObjectsOfType<Game>(true).size(), 1u);
  ASSERT_TRUE(engine::SceneFile::LoadScene("Startup"));
  Frames(6);
  EXPECT_EQ(engine.FindObjectsOfType<Game>(true).size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<App>(true).size(), 1u);
}

// The title's game root may still be switched off when the start-up scene comes again: it is the
// root all the same, and a second one would run a second application.
TEST_F(StartupFlow, AStartupSceneEnteredWithAnInactiveGameMakesNoSecondRoot) {
  engine::Object& root = engine.CreateObject("OldRoot");
  engine.DontDestroyOnLoad(root);
  root.SetActive(false);
  root.AddComponent<Game>();
  ASSERT_EQ(Game::instance, nullptr);
  ASSERT_TRUE(engine::SceneFile::LoadScene("Startup"));
  Frames(6);
  EXPECT_EQ(engine.FindObjectsOfType<Game>(true).size(), 1u);
}

// At the title any mouse button counts as "press anything", as any key or pad button does.
TEST_F(StartupFlow, EveryMouseButtonCountsAsAPress) {
  EXPECT_FALSE(StartupExperienceController::IsAnythingPressed());
  for (engine::MouseButton b : {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle}) {
    SCOPED_TRACE(static_cast<int>(b));
    input.InjectMouseButton(b, true, {10, 10});
    input.Update();
    EXPECT_TRUE(StartupExperienceController::IsAnythingPressed());
    input.InjectMouseButton(b, false, {10, 10});
    input.Update();
    input.Update();
    EXPECT_FALSE(StartupExperienceController::IsAnythingPressed());
  }
}

TEST_F(StartupFlow, RefusedPermissionExplainsAndATapQuits) {
  engine::MediaGallery::Instance().SetPermission(engine::StoragePermission::Refused);
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "Boot");
  ASSERT_NE(Find("Permission"), nullptr);
  EXPECT_TRUE(Find("Permission")->ActiveSelf());
  EXPECT_EQ(LabelOf("Explanation"), LocalizationManager::GetTermTranslation("START/PermissionRequired"));
  EXPECT_FALSE(engine.QuitRequested());
  Tap();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(StartupFlow, NotYetAskedShowsTheButtonAndARefusalLetsATapQuitOnlyAfterOneSecond) {
  auto& gallery = engine::MediaGallery::Instance();
  gallery.SetPermission(engine::StoragePermission::NotYetAsked);
  gallery.SetRequestAnswer(engine::StoragePermission::Refused);
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(2);
  EXPECT_EQ(LabelOf("Explanation"), LocalizationManager::GetTermTranslation("START/PermissionAsk"));
  ASSERT_NE(Find("AllowAccess"), nullptr);
  EXPECT_TRUE(Find("AllowAccess")->ActiveSelf());
  EXPECT_EQ(LabelOf("AllowAccess/Label"), LocalizationManager::GetTermTranslation("START/AllowAccess"));
  Loader()->RequestPermission();
  Frames(1);
  EXPECT_FALSE(Find("AllowAccess")->ActiveSelf());
  EXPECT_EQ(LabelOf("Explanation"), LocalizationManager::GetTermTranslation("START/PermissionRequired"));
  Tap();
  EXPECT_FALSE(engine.QuitRequested()) << "a tap just after the refusal does not quit";
  Frames(40);  // 0.86 s after the refusal
  Tap();
  EXPECT_FALSE(engine.QuitRequested()) << "nor one late in the first second";
  Frames(10);  // past the second
  Tap();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(StartupFlow, APermissionGrantedThroughTheButtonLoadsTheGame) {
  auto& gallery = engine::MediaGallery::Instance();
  gallery.SetPermission(engine::StoragePermission::NotYetAsked);
  gallery.SetRequestAnswer(engine::StoragePermission::Granted);
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "Boot");
  Loader()->RequestPermission();
  Frames(2);
  EXPECT_EQ(engine.ActiveScene().Name(), "Startup");
}

}  // namespace
}  // namespace floppet_test

namespace floppet_test {
namespace {

// The whole title headless as the game runs it: the local player's figure is dressed from the
// player template, held, dropped onto the trapdoor and, after a press, falls down the shaft;
// the menu comes once the following camera is at -2 or below.
class TitleFromBoot : public StartupFlow {
 protected:
  void SetUp() override {
    StartupFlow::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    RegisterAudioGameTypes();
    Multiplayer::NetPlayerHooks::dressPlayer = [](Multiplayer::NetPlayer& player) {
      if (player.host && player.host->isLocal) LocalPlayer::Spawn("Player", &player.GetObject());
    };
    Multiplayer::NetPlayerHooks::undressPlayer = [](Multiplayer::NetPlayer& player) {
      if (LocalPlayer* local = player.GetObject().GetComponentInChildren<LocalPlayer>(true)) LocalPlayer::Remove(*local);
    };
  }
  void TearDown() override {
    Multiplayer::NetPlayerHooks::dressPlayer = nullptr;
    Multiplayer::NetPlayerHooks::undressPlayer = nullptr;
    IntroDrones::clockOverride = nullptr;
  }
};

TEST_F(TitleFromBoot, TheFigureFallsThroughTheTrapdoorAndTheMenuFollowsTheCamera) {
  IntroDrones::clockOverride = [] { return 1000.0; };
  ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
  Frames(6);
  ASSERT_FALSE(Floppet::all.empty()) << "the local player's figure";
  auto* controller = StartupExperienceController::instance;
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->cameraController.Get(), nullptr);
  Frames(250);  // the game's logo's second, then the drop onto the closed trapdoor
  EXPECT_EQ(App::State(), AppSate::Startup);
  EXPECT_EQ(controller->step, 13) << "waiting at the prompt";
  Floppet& figure = *Floppet::all.front();
  auto waistY = [&] { return figure.ragdoll->partWaist.transform->GetTransform().Position().y; };
  CameraController3* rig = controller->cameraController.Get();
  EXPECT_LT(waistY(), 2.6f) << "lies on the closed trapdoor";
  EXPECT_GT(waistY(), 1.4f);
  input.InjectKey(engine::KeyCode::Space, true);
  Frames(1);
  input.InjectKey(engine::KeyCode::Space, false);
  float lastCameraY = 100;
  int frames = 0;
  while (App::State() == AppSate::Startup && frames < 400) {  // 8 s: well inside the time-out
    lastCameraY = rig->GetTransform().Position().y;
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_LE(lastCameraY, -2) << "the menu came with the camera's drop, not the time-out";
  EXPECT_LT(waistY(), -2);
  EXPECT_FALSE(figure.disableInput);
  EXPECT_EQ(engine.ActiveScene().Name(), "Startup");
}

}  // namespace
}  // namespace floppet_test

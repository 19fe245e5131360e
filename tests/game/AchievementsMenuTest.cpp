// The achievements as a player reaches them: the game comes up through the title to the main
// menu with the statistics service signing in to the game-services stand-in; the keys take the
// player to the extras and the Achievements button opens the platform's own list, every one of
// the game's achievements on it. Signed out, the button asks for the sign-in, whose retry signs
// in and then opens the list.
#include <gtest/gtest.h>

#include <memory>

#include "core/save/MobileAchievements.h"
#include "core/save/SaveSystem.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/MediaGallery.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "game/IntroDrones.h"
#include "game/StatsAndAchievements.h"
#include "menus/AuthenticationMenu.h"
#include "menus/ExtrasMenu.h"
#include "menus/MainMenu.h"
#include "menus/ScreenServices.h"
#include "tests/game/AppFixture.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

using engine::ScriptedAnswer;
using engine::ServiceCall;

class AchievementsMenu : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ResetAppStatics();
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    engine::MediaGallery::Instance().SetPermission(engine::StoragePermission::Granted);
    services = std::make_unique<engine::GameServices>(dir.Path() / "GameServices");
    store = std::make_unique<engine::PreferenceStore>(dir.Path() / "preferences.json");
    MobileAchievements::UseServices(services.get());
    MobileAchievements::UseStore(store.get());
    SaveSystem::ResetManager(services.get());
    // The extras are offered once the tutorial log holds something.
    ScreenServices::tutorialHasItems = [] { return true; };
    services->Achievements().ListScreenShown.Subscribe(
        [this](const std::vector<engine::AchievementState>& list) { shownLists.push_back(list.size()); });
  }
  void TearDown() override {
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
    SaveSystem::ResetManager();
    ScreenServices::ResetStatics();
    engine::MainThreadQueue::Instance().Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::MainThreadQueue::Instance().Poll();
      input.Update();
      engine.Frame(0.02f);
    }
  }
  void Key(engine::KeyCode k) {
    input.InjectKey(k, true);
    Frames(2);
    input.InjectKey(k, false);
    Frames(20);
  }
  /// The game as main brings it up: the statistics service, then the first scene, through the
  /// title to the main menu.
  void ToTheMainMenu() {
    engine::Object& stats = engine.CreateObject("StatsAndAchievements");
    engine.DontDestroyOnLoad(stats);
    stats.AddComponent<StatsAndAchievements>();
    ASSERT_TRUE(engine::SceneFile::LoadScene("Boot"));
    Frames(4);
    IntroDrones::clockOverride = [] { return 1000.0; };
    input.InjectKey(engine::KeyCode::Space, true);
    for (int i = 0; i < 200 && App::State() == AppSate::Startup; ++i) Frames(1);
    input.InjectKey(engine::KeyCode::Space, false);
    IntroDrones::clockOverride = nullptr;
    ASSERT_EQ(App::State(), AppSate::Menu);
    for (int i = 0; i < 200 && !Shown<MainMenu>(); ++i) Frames(1);
    ASSERT_TRUE(Shown<MainMenu>());
    Frames(30);
  }
  template <typename T>
  bool Shown() const {
    return MenuSystem::instance && dynamic_cast<T*>(MenuSystem::instance->activeMenu.Get()) &&
           MenuSystem::instance->activeMenu->GetObject().ActiveInHierarchy();
  }
  /// Down to Extras (below Play, Customise and Options) and in.
  void ToTheExtras() {
    Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::Return);
    for (int i = 0; i < 100 && !Shown<ExtrasMenu>(); ++i) Frames(1);
    ASSERT_TRUE(Shown<ExtrasMenu>());
    Frames(20);
  }
  /// The player picks Achievements (a tap on it, as the keys leave it out of their round).
  void PickAchievements() {
    ExtrasMenu* extras = MenuSystem::instance->GetMenu<ExtrasMenu>();
    ASSERT_NE(extras, nullptr);
    ASSERT_NE(extras->AchievementsButton.Get(), nullptr);
    ASSERT_NE(engine::EventSystem::Current(), nullptr);
    engine::EventSystem::Current()->SetSelectedGameObject(&extras->AchievementsButton->GetObject());
    Frames(1);
    Key(engine::KeyCode::Return);
  }

  TempFolder dir;
  engine::Engine engine;
  engine::Input input{false};
  std::unique_ptr<engine::GameServices> services;
  std::unique_ptr<engine::PreferenceStore> store;
  std::vector<size_t> shownLists;
};

TEST_F(AchievementsMenu, SignedInTheExtrasAchievementsOpenThePlatformsListOfEveryAchievement) {
  ASSERT_NO_FATAL_FAILURE(ToTheMainMenu());
  for (int i = 0; i < 100 && !MobileAchievements::IsLoaded; ++i) Frames(1);
  ASSERT_TRUE(MobileAchievements::IsLoaded) << "the statistics service signed in when it came up";
  ASSERT_NO_FATAL_FAILURE(ToTheExtras());
  ASSERT_NO_FATAL_FAILURE(PickAchievements());
  ASSERT_EQ(shownLists.size(), 1u);
  EXPECT_EQ(shownLists[0], static_cast<size_t>(Achievements::kCount));
  EXPECT_TRUE(Shown<ExtrasMenu>());
}

TEST_F(AchievementsMenu, SignedOutTheAchievementsAskForTheSignInAndItsRetryOpensTheList) {
  services->Script().QueueOnce(ServiceCall::Authenticate, ScriptedAnswer::Failure("offline"));
  ASSERT_NO_FATAL_FAILURE(ToTheMainMenu());
  Frames(20);
  ASSERT_FALSE(MobileAchievements::IsLoaded);
  ASSERT_NO_FATAL_FAILURE(ToTheExtras());
  ASSERT_NO_FATAL_FAILURE(PickAchievements());
  EXPECT_TRUE(shownLists.empty());
  for (int i = 0; i < 50 && !Shown<AuthenticationMenu>(); ++i) Frames(1);
  ASSERT_TRUE(Shown<AuthenticationMenu>());
  // The sign-in screen's retry reaches the waiting sign-in.
  ScreenServices::retryAuthentication();
  for (int i = 0; i < 200 && !(MobileAchievements::IsLoaded && !shownLists.empty()); ++i) Frames(1);
  EXPECT_TRUE(MobileAchievements::IsLoaded);
  EXPECT_EQ(services->Script().Count(ServiceCall::Authenticate), 2);
  ASSERT_EQ(shownLists.size(), 1u) << "the success opens the list";
}

}  // namespace
}  // namespace floppet_test

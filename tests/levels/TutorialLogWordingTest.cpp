// The logs of what the tutorials taught, in the wording of the input in use: the controller's
// words while the menus follow a controller, the keyboard and mouse words otherwise, and the
// tutorial log's page rewritten when the player switches while it has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "levels/TutorialRepository.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"
#include "menus/TutorialLogMenu.h"

using namespace FloppetAPI;

namespace {

// Loads a small language table with two wordings for each tutorial and checks which of them the
// repository and the log page show. Plain terms hold the controller's words and the .Mobile terms
// those for keyboard and mouse. MenuSystem holds the input in use, the repository picks the term
// by it, and the log menu gets its list through the function set in ScreenServices. The table, the
// save state and the services are static, so the fixture sets them up and puts them back.
const char* kTable =
    "Key,Type,Description,English\n"
    "TUTORIAL/Walk,,,Push the left stick to walk\n"
    "TUTORIAL/Walk.Mobile,,,Hold W to walk\n"
    "TUTORIAL/Grab,,,Hold both triggers to grab\n"
    "TUTORIAL/Grab.Mobile,,,Hold both mouse buttons to grab\n";

class LogWording : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    LocalizationManager::StartupLanguage(kTable);
    // The stored progress is shared by the whole program, so it is copied here and restored in
    // TearDown. The log page lists what this progress has passed.
    saved = GameSave::savedState;
    GameSave::savedState.progressLevel = 1;
    GameSave::savedState.progressCheckpoint = 0;
    menus = &engine.CreateObject("Menus").AddComponent<MenuSystem>();
    engine::Object& repo = engine.CreateObject("Repository");
    // The lists come out in the order in which the items are created, so Walk stands before Grab
    // in each expected text.
    for (const char* name : {"Walk", "Grab"}) {
      auto& item = engine.CreateObject(name, &repo).AddComponent<TutorialRepositoryItem>();
      item.term = std::string("TUTORIAL/") + name;
      item.mobileTerm = item.term + ".Mobile";
    }
    repository = &repo.AddComponent<TutorialRepository>();
    repository->CollectItems();
    TutorialRepository::instance = repository;
    // As the game wires the logs to the run's repository.
    ScreenServices::tutorialShownItems = [](int level, int checkpoint) {
      // The instance is looked up at each call, not captured, so the list is just empty once the
      // instance is cleared.
      return TutorialRepository::instance ? TutorialRepository::instance->ListShownItems(level, checkpoint)
                                          : std::vector<std::string>{};
    };
  }
  void TearDown() override {
    TutorialRepository::instance = nullptr;
    ScreenServices::ResetStatics();
    GameSave::savedState = saved;
    LocalizationManager::StartupLanguage("");
    engine::Log::SetEcho(true);
  }

  engine::Engine engine;
  MenuSystem* menus = nullptr;
  TutorialRepository* repository = nullptr;
  GameSave::GameSaveState saved;
};

TEST_F(LogWording, TheRepositoryListsTheWordingOfTheInputInUse) {
  struct Case {
    const char* name;
    bool controller;
    std::vector<std::string> texts;
  } cases[] = {
      {"keyboard and mouse", false, {"Hold W to walk", "Hold both mouse buttons to grab"}},
      {"controller", true, {"Push the left stick to walk", "Hold both triggers to grab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the input in use with no menu listening; the repository takes it into account at the
    // next query, with no new CollectItems.
    menus->SetUseControllerInput(c.controller);
    EXPECT_EQ(repository->ListShownItems(1, 0), c.texts);
    // A single text follows the same choice of wording as the list, and its name is matched
    // without regard to case.
    EXPECT_EQ(repository->GetTutorialText("walk"), c.texts[0]);
  }
}

TEST_F(LogWording, TheTutorialLogFollowsASwitchOfInputWhileItHasTheFocus) {
  engine::Object& o = engine.CreateObject("TutorialLogMenu", &menus->GetObject());
  TutorialLogMenu& log = o.AddComponent<TutorialLogMenu>();
  engine::Text& page = engine.CreateObject("Text", &o).AddComponent<engine::Text>();
  log.textArea.Reset(&page);
  // The page is one string, with the separator between the entries and none at the end.
  const std::string keyboard = std::string("Hold W to walk") + TutorialLogMenu::kSeparator + "Hold both mouse buttons to grab";
  const std::string controller =
      std::string("Push the left stick to walk") + TutorialLogMenu::kSeparator + "Hold both triggers to grab";

  log.OnGotFocus();
  EXPECT_EQ(page.GetText(), keyboard) << "the stored progress has passed both";
  // The switch itself rewrites the page; the log is not called again by the test.
  menus->SwitchInputMode(true);
  EXPECT_EQ(page.GetText(), controller);
  menus->SwitchInputMode(false);
  EXPECT_EQ(page.GetText(), keyboard);

  // Once it lost the focus a switch leaves it be, and a second focus subscribes only once.
  log.OnLostFocus();
  // The input does change here, which the focus below makes visible, but the page keeps its old
  // text.
  menus->SwitchInputMode(true);
  EXPECT_EQ(page.GetText(), keyboard);
  log.OnGotFocus();
  EXPECT_EQ(page.GetText(), controller) << "read again on focus, in the wording now in use";
  // The log already has the focus. If this subscribed again, the single loss of focus below would
  // leave one subscription behind.
  log.OnGotFocus();
  log.OnLostFocus();
  // Emptied so that any rewrite caused by the switch would show, whichever wording it used.
  page.SetText("");
  menus->SwitchInputMode(false);
  EXPECT_EQ(page.GetText(), "") << "no subscription left behind by the second focus";
}

}  // namespace

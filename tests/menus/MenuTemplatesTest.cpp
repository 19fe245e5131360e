// The menu templates the game loads: the menu system with its error screen and the dialog
// overlay drawn last, the widget templates, and the game root carrying the menus.
#include "engine/scene/SceneFile.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuToggle.h"
#include "menus/ChatManager.h"
#include "menus/MultiplayerMenuOptions.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/PopulatePlayer.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

// Loads whole templates through SceneFile::Instantiate and checks that the references between
// their parts are set. The fixture clears the menu statics, registers the component types and
// subscribes to the log, so that messages of a level other than Info raised during a load end up
// in problems. The tests then go through MenuSystem::instance and the other statics, which the
// instantiated objects fill in, so a template has to be loaded before those are used.
class MenuTemplates : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    ChatManager::ResetStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    // The callback captures this and writes to problems, so TearDown has to unsubscribe it before
    // the fixture's members are destroyed.
    token = engine::Log::Subscribe([this](const engine::LogEntry& e) {
      if (e.level != engine::LogLevel::Info) problems.push_back(e.text);
    });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(token);
    ChatManager::ResetStatics();
  }
  engine::Engine engine;
  engine::Input input{false};
  std::vector<std::string> problems;
  engine::Log::Token token = 0;
};

TEST_F(MenuTemplates, TheMenuSystemTemplateWiresItsScreenAndOverlay) {
  engine::Object* root = engine::SceneFile::Instantiate("MenuSystem");
  ASSERT_NE(root, nullptr);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_NE(MenuSystem::instance, nullptr);
  ASSERT_NE(DialogOverlay::instance, nullptr);
  // Later siblings are drawn over earlier ones, so the overlay has to be the root's last child to
  // cover the screens.
  EXPECT_EQ(root->GetChild(root->ChildCount() - 1), &DialogOverlay::instance->GetObject()) << "the overlay is drawn last";
  auto* error = MenuSystem::instance->GetMenu<MultiplayerErrorMenu>();
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(error->GetObject().ActiveSelf()) << "screens wait for a fade";
  EXPECT_NEAR(MenuSystem::instance->buttonHighlightColor.a, 178.0f / 255.0f, 1e-6f);
  input.Update();
  engine.Frame(0.02f);
  // The progress dialog goes up on the overlay with its back button. NoInternet then takes the
  // overlay down and moves to the error screen, so the two are not up together.
  Dialogs::ShowJoinGameProgress([] {});
  EXPECT_TRUE(DialogOverlay::IsOn());
  EXPECT_TRUE(DialogOverlay::instance->backButton->GetObject().ActiveSelf());
  Dialogs::NoInternet([] {}, false);
  EXPECT_FALSE(DialogOverlay::IsOn());
  EXPECT_EQ(MenuSystem::instance->activeMenu.Get(), error);
  EXPECT_TRUE(error->GetObject().ActiveSelf());
  EXPECT_NE(error->titleText->GetText(), "");
  // The selection has to land on the screen's button, or the arrow and submit keys would have
  // nothing to act on.
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(), &error->backButton->GetObject());
}

TEST_F(MenuTemplates, EveryWidgetTemplateLoadsWired) {
  engine::Object& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  struct Case {
    const char* name;
    std::function<bool(engine::Object&)> wired;
  };
  // Each check tests the component pointer first and && stops there, so a template without its
  // component gives false and not a null dereference. MenuListEntry is a MenuButton as well, told
  // apart by listViewMode.
  const std::vector<Case> cases = {
      {"MenuButton", [](engine::Object& o) { auto* b = o.GetComponent<MenuButton>(); return b && b->label && b->TargetGraphic(); }},
      {"MenuSelector", [](engine::Object& o) { auto* p = o.GetComponent<MenuSelector>(); return p && p->valueLabel && p->leftArrow && p->rightArrow; }},
      {"MenuToggle", [](engine::Object& o) { auto* p = o.GetComponent<MenuToggle>(); return p && p->onToggle && p->offToggle && p->rightArrow; }},
      {"MenuSlider", [](engine::Object& o) { auto* s = o.GetComponent<MenuSlider>(); return s && s->FillRect() && s->hitRect; }},
      {"MenuListEntry", [](engine::Object& o) { auto* b = o.GetComponent<MenuButton>(); return b && b->listViewMode; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Object* o = engine::SceneFile::Instantiate(k.name, &canvas);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(k.wired(*o));
  }
  // One check covers every load above, since problems keeps what was logged throughout the loop.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(MenuTemplates, TheGameRootCarriesTheMenus) {
  engine::Object* root = engine::SceneFile::Instantiate("GameRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(MenuSystem::instance, nullptr);
  EXPECT_TRUE(MenuSystem::instance->GetObject().IsChildOf(*root));
  EXPECT_NE(DialogOverlay::instance, nullptr);
  // GetComponent is asked of the root itself, so the roster has to sit on that object and not on
  // one of its children.
  ChatManager* roster = root->GetComponent<ChatManager>();
  ASSERT_NE(roster, nullptr) << "the session's players are listed for the whole run";
  EXPECT_EQ(ChatManager::Instance, roster);
  // The networked pause screen shows them, with the legend of what can be done to one.
  auto* pause = MenuSystem::instance->GetMenu<MultiplayerPauseMenu>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->m_MenuOptions && pause->ExitText);
  const MultiplayerMenuOptions& legend = *pause->m_MenuOptions;
  EXPECT_TRUE(legend.MutePlayer && legend.ViewProfile && legend.KickPlayer && legend.KickPlayerText && legend.KickPlayerText2);
  // Without voice chat or a profile screen, mute and view profile would do nothing: not shown.
  EXPECT_FALSE(legend.MutePlayer->ActiveSelf());
  EXPECT_FALSE(legend.ViewProfile->ActiveSelf());
  pause->GetObject().SetActive(true);  // a screen's parts are built when it first shows
  const PopulatePlayer* list = pause->GetObject().GetComponentInChildren<PopulatePlayer>(true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_arButtonList.size(), 8u);
  EXPECT_TRUE(list->m_bIsGridList);
  for (const auto& slot : list->m_arButtonList) EXPECT_TRUE(slot && slot->PlayerSlotText && slot->KickButton);
  // The root's console listens to the log; it stops only when destroyed through the engine.
  engine.DestroyImmediate(*root);
}

}  // namespace
}  // namespace floppet_test

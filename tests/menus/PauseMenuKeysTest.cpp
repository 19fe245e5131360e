// The pause menu as the game loads it (the menu system's template), worked from the keyboard and
// a pad: the focus steps on each press, in the order the presses came, and Return, Space or the
// pad's first face button press the focused button, which shows its focus frame. At a low frame
// rate a press and its release, or several presses, fall between two frames.
#include <string>
#include <vector>

#include "engine/scene/SceneFile.h"
#include "game/Game.h"
#include "menus/ConfirmMenus.h"
#include "menus/FocusFrame.h"
#include "menus/MenuButton.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

using K = engine::KeyCode;

class PauseMenuKeys : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    App::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    Game::instance = nullptr;  // no level runner: a pause menu with every restart button
    engine::RegisterUiTypes();
    RegisterAppTypes();
    ASSERT_NE(engine::SceneFile::Instantiate("MenuSystem"), nullptr);
    ASSERT_NE(MenuSystem::instance, nullptr);
    pause = MenuSystem::instance->GetMenu<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    Frame();
  }
  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
  }
  /// The pause menu fresh from play, settled and past the action gate.
  void OpenPause() {
    MenuSystem::HideMenus();
    for (int i = 0; i < 20; ++i) Frame();
    pause->lastFocusedElement = nullptr;
    MenuSystem::ShowPauseMenu();
    for (int i = 0; i < 20; ++i) Frame();
  }
  /// What the pressed button led to.
  static std::string Outcome() {
    MenuTransition* active = MenuSystem::instance->activeMenu.Get();
    if (!active) return "resumed";
    if (dynamic_cast<OptionsMenuConfirmRestart*>(active)) return "restart confirmation";
    if (dynamic_cast<ConfirmExitMenu*>(active)) return "exit confirmation";
    if (dynamic_cast<PauseMenu*>(active)) return "pause menu";
    return "another screen";
  }
  static void Tap(engine::Input& in, K k) {
    in.InjectKey(k, true);
    in.InjectKey(k, false);
  }
  std::vector<MenuButton*> Buttons() const {
    std::vector<MenuButton*> out;
    for (MenuButton* b : pause->GetObject().GetComponentsInChildren<MenuButton>(false)) out.push_back(b);
    return out;
  }

  engine::Engine engine;
  engine::Input input{false};
  PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuKeys, TheFocusStepsOnEveryPressAndTheFocusedButtonIsPressed) {
  struct Case {
    const char* what;
    std::vector<std::vector<K>> frames;  // the taps of each frame
    const char* outcome;
  };
  const Case cases[] = {
      {"Down, Down, Return within one frame", {{K::DownArrow, K::DownArrow, K::Return}}, "restart confirmation"},
      {"each tap within its own frame", {{K::DownArrow}, {K::DownArrow}, {K::Return}}, "restart confirmation"},
      {"S, S and Space", {{K::S}, {K::S, K::Space}}, "restart confirmation"},
      {"to the last button, past the hidden one", {{K::DownArrow, K::DownArrow, K::DownArrow, K::Return}}, "exit confirmation"},
      {"W back up", {{K::S, K::S, K::W, K::Return}}, "resumed"},
      {"Return alone presses the first", {{K::Return}}, "resumed"},
      {"the keypad's Enter", {{K::S, K::S, K::S, K::KeypadEnter}}, "exit confirmation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPause();
    ASSERT_EQ(Outcome(), "pause menu");
    for (const std::vector<K>& frame : c.frames) {
      for (K k : frame) Tap(input, k);
      Frame();
    }
    EXPECT_EQ(Outcome(), c.outcome);
  }
}

TEST_F(PauseMenuKeys, AHeldDownStepsOnceThenRepeats) {
  OpenPause();
  const std::vector<MenuButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 5u) << "resume, the two restarts, exit and the options; reload is for user levels";
  engine::EventSystem* events = engine::EventSystem::Current();
  auto focused = [&] {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (events->CurrentSelectedGameObject() == &buttons[i]->GetObject()) return static_cast<int>(i);
    return -1;
  };
  ASSERT_EQ(focused(), 0);
  input.InjectKey(K::DownArrow, true);
  // Held for a quarter of a second: one step.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(focused(), 1);
  // Past the repeat delay it goes on.
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(focused(), 3);
  input.InjectKey(K::DownArrow, false);
  Frame();
}

TEST_F(PauseMenuKeys, APadStepsAndPressesWithQuickTaps) {
  std::shared_ptr<engine::InputDevice> pad = input.AttachDevice("Pad");
  OpenPause();
  for (engine::InputControlType c : {engine::InputControlType::DPadDown, engine::InputControlType::DPadDown,
                                     engine::InputControlType::Action1}) {
    pad->SetRawButton(c, true);
    pad->SetRawButton(c, false);
    Frame();
  }
  EXPECT_EQ(Outcome(), "restart confirmation");
}

TEST_F(PauseMenuKeys, OnlyTheFocusedButtonShowsItsFrame) {
  OpenPause();
  const std::vector<MenuButton*> buttons = Buttons();
  ASSERT_GE(buttons.size(), 3u);
  auto framed = [&] {
    std::vector<bool> out;
    for (MenuButton* b : buttons) {
      const FocusFrame* f = FocusFrame::Of(b->GetObject());
      out.push_back(f && f->GetObject().ActiveInHierarchy());
    }
    return out;
  };
  std::vector<bool> expected(buttons.size(), false);
  expected[0] = true;
  EXPECT_EQ(framed(), expected);
  Tap(input, K::DownArrow);
  Tap(input, K::DownArrow);
  Frame();
  expected[0] = false;
  expected[2] = true;
  EXPECT_EQ(framed(), expected);
  // In controller mode the highlight tint changes; the frame stays.
  MenuSystem::instance->SwitchInputMode(true);
  Frame();
  EXPECT_EQ(framed(), expected);
}

}  // namespace
}  // namespace floppet_test

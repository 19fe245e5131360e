// The keyboard and mouse bindings: a binding the player adds by listening is stored in the saved
// game at once, and a fresh set of actions gets the stored bindings back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

using engine::Binding;
using engine::InputControlType;
using engine::KeyCode;
using engine::MouseButton;

namespace {

/// The player's actions as their owner makes them: Jump on Space, Grab on the left mouse button
/// and the controller's first button.
struct PlayerKeys {
  explicit PlayerKeys(engine::Input& input) {
    set.Attach(&input);
    jump.AddDefaultBinding(Binding::Key(KeyCode::Space));
    grab.AddDefaultBinding(Binding::Mouse(MouseButton::Left));
    grab.AddDefaultBinding(Binding::Control(InputControlType::Action1));
  }
  engine::InputActionSet set;
  engine::InputAction& jump = set.CreateAction("Jump");
  engine::InputAction& grab = set.CreateAction("Grab");
};

class KeyboardBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
  }
  void TearDown() override {
    Options::SetKeyboardBindings(nullptr);
    SaveSystem::ResetManager();
  }
  void Press(KeyCode k) {
    input.InjectKey(k, true);
    input.Update();
    input.InjectKey(k, false);
    input.Update();
  }
  engine::Input input{false};
  engine::LogCapture log;
};

TEST_F(KeyboardBindingsTest, RebindingIsStoredAndComesBackToAFreshSet) {
  {
    PlayerKeys keys(input);
    Options::SetKeyboardBindings(&keys.set);
    EXPECT_EQ(keys.jump.Bindings(), std::vector<Binding>{Binding::Key(KeyCode::Space)}) << "nothing stored yet";
    keys.set.listenOptions.maxAllowedBindings = 1;
    keys.jump.ListenForBinding();
    Press(KeyCode::J);
    ASSERT_EQ(keys.jump.Bindings(), std::vector<Binding>{Binding::Key(KeyCode::J)});
    EXPECT_EQ(SavePrefs::GetString(Options::kKeyboardBindingsKey, ""),
              R"({"Jump":["Key:J"],"Grab":["Mouse:Left Mouse Button"]})");
    keys.grab.RemoveBinding(Binding::Mouse(MouseButton::Left));
    keys.grab.AddBinding(Binding::Mouse(MouseButton::Right));
    keys.grab.AddBinding(Binding::Key(KeyCode::LeftShift));
    Options::SaveKeyboardBindings();
    Options::SetKeyboardBindings(nullptr);
  }
  // The next run (or a cloud load) makes the actions with their defaults, then the stored
  // bindings replace the keyboard and mouse ones; the controller button stays.
  PlayerKeys fresh(input);
  Options::SetKeyboardBindings(&fresh.set);
  EXPECT_EQ(fresh.jump.Bindings(), std::vector<Binding>{Binding::Key(KeyCode::J)});
  EXPECT_EQ(fresh.grab.Bindings(), (std::vector<Binding>{Binding::Control(InputControlType::Action1),
                                                         Binding::Mouse(MouseButton::Right),
                                                         Binding::Key(KeyCode::LeftShift)}));
  Press(KeyCode::J);
  input.InjectKey(KeyCode::J, true);
  input.Update();
  EXPECT_TRUE(fresh.jump.IsPressed());
  // Options::Load (start-up, after every cloud load) applies them again.
  fresh.jump.ResetBindings();
  Options::Load();
  EXPECT_EQ(fresh.jump.Bindings(), std::vector<Binding>{Binding::Key(KeyCode::J)});
}

TEST_F(KeyboardBindingsTest, UnreadableStoredBindingsAreSkipped) {
  struct Case {
    const char* stored;
    std::vector<Binding> jump;
  };
  const std::vector<Binding> defaults{Binding::Key(KeyCode::Space)};
  const Case cases[] = {
      {"not json", defaults},
      {R"(["Key:J"])", defaults},
      {R"({"Jump":"Key:J"})", defaults},
      {R"({"Fly":["Key:F"],"Jump":["Key:K"]})", {Binding::Key(KeyCode::K)}},
      {R"({"Jump":["Key:NoSuchKey","Key:K",7,"Mouse:Mouse Button 4","Pad:A"]})",
       {Binding::Key(KeyCode::K), Binding::Mouse(MouseButton::X1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SavePrefs::SetString(Options::kKeyboardBindingsKey, c.stored);
    PlayerKeys keys(input);
    log.Clear();
    Options::SetKeyboardBindings(&keys.set);
    EXPECT_EQ(keys.jump.Bindings(), c.jump);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
    Options::SetKeyboardBindings(nullptr);
  }
}

}  // namespace

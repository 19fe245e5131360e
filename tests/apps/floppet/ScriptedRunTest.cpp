// The key scripts of scripted runs: what a script parses into (keys, mouse buttons, breaking an
// object, quitting), the line a bad one fails on, and the options that name the script, the pose
// dump and the screenshot.
#include <gtest/gtest.h>

#include "apps/floppet/GameOptions.h"
#include "apps/floppet/ScriptedRun.h"

namespace {

using engine::KeyCode;

TEST(KeyScript, ParsesEventsInFrameOrder) {
  std::string error;
  auto events = ParseKeyScript(
      "# walk\n\n30 up W\n10 down W\n  10 down Up Arrow  \n40 down Left Mouse Button\n45 up Right Mouse Button\n"
      "50 break Break/Bridge Plank \n60 quit\n",
      error);
  ASSERT_TRUE(events) << error;
  auto key = [](long long frame, KeyCode k, bool down) {
    KeyScriptEvent e;
    e.frame = frame;
    e.key = k;
    e.down = down;
    return e;
  };
  auto button = [](long long frame, engine::MouseButton b, bool down) {
    KeyScriptEvent e;
    e.frame = frame;
    e.button = b;
    e.down = down;
    return e;
  };
  KeyScriptEvent plank, quit;
  plank.frame = 50;
  plank.breakPath = "Break/Bridge Plank";
  quit.frame = 60;
  quit.quit = true;
  const std::vector<KeyScriptEvent> expected = {key(10, KeyCode::W, true),
                                                key(10, KeyCode::UpArrow, true),
                                                key(30, KeyCode::W, false),
                                                button(40, engine::MouseButton::Left, true),
                                                button(45, engine::MouseButton::Right, false),
                                                plank,
                                                quit};
  EXPECT_EQ(*events, expected);
}

TEST(KeyScript, ABadLineIsNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"x down W", "key script line 1: expected a frame number"},
      {"1 down W\n-4 down W", "key script line 2: expected a frame number"},
      {"5 press W", "key script line 1: expected down, up, break or quit"},
      {"5 down Left Mouse", "key script line 1: unknown key"},
      {"5 break", "key script line 1: expected down, up, break or quit"},
      {"5 quit now", "key script line 1: expected down, up, break or quit"},
      {"5 down Wheel", "key script line 1: unknown key"},
      {"5 down", "key script line 1: expected down, up, break or quit"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(KeyScript, OptionsNameTheScriptDumpAndScreenshot) {
  GameOptions o = ParseGameOptions({"--script", "a.keys", "--dump", "p.txt", "--screenshot", "s.png"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_EQ(o.keyScript, "a.keys");
  EXPECT_EQ(o.dumpFile, "p.txt");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(ParseGameOptions({"--dump"}).error, "--dump needs a value");
}

}  // namespace

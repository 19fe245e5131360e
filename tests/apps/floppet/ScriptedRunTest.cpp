// The key scripts of scripted runs: what a script parses into, the line a bad one fails on, and
// the options that name the script, the pose dump and the screenshot.
#include <gtest/gtest.h>

#include "apps/floppet/GameOptions.h"
#include "apps/floppet/ScriptedRun.h"

namespace {

using engine::KeyCode;

TEST(KeyScript, ParsesEventsInFrameOrder) {
  std::string error;
  auto events = ParseKeyScript("# walk\n\n30 up W\n10 down W\n  10 down Up Arrow  \n", error);
  ASSERT_TRUE(events) << error;
  const std::vector<KeyScriptEvent> expected = {
      {10, KeyCode::W, true}, {10, KeyCode::UpArrow, true}, {30, KeyCode::W, false}};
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
      {"5 press W", "key script line 1: expected down or up"},
      {"5 down Wheel", "key script line 1: unknown key"},
      {"5 down", "key script line 1: expected down or up"},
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

// The game executable: its command line and a headless run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "apps/floppet/GameOptions.h"

namespace {

struct RunResult {
  int status;
  std::string output;
};

RunResult RunGame(const std::string& args) {
  std::string cmd = std::string(FLOPPET_EXE) + " " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

TEST(GameOptions, ParsesTheCommandLine) {
  GameOptions o = ParseGameOptions({"--headless", "--scene", "Lobby", "--frames", "30", "floppetkeelo://connect?s=ab&p="});
  EXPECT_TRUE(o.error.empty());
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Lobby");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.links, std::vector<std::string>{"floppetkeelo://connect?s=ab&p="});
  struct Bad { std::vector<std::string> args; const char* error; };
  const Bad bad[] = {{{"--frames"}, "--frames needs a value"},
                     {{"--frames", "x"}, "--frames takes a whole number"},
                     {{"--frames", "-3"}, "--frames takes a whole number"},
                     {{"--fly"}, "unknown option --fly"}};
  for (const auto& b : bad) EXPECT_EQ(ParseGameOptions(b.args).error, b.error);
}

TEST(GameRun, HeadlessRunOfTheEmptySceneExitsCleanly) {
  RunResult r = RunGame("--headless --scene Empty --frames 50");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 50 frames"), std::string::npos) << r.output;
}

TEST(GameRun, MissingSceneFailsWithAMessage) {
  RunResult r = RunGame("--headless --scene NoSuchScene --frames 5");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("scene 'NoSuchScene' not found"), std::string::npos) << r.output;
}

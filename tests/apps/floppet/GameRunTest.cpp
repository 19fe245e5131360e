// The game executable: its command line and a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/floppet/GameOptions.h"
#include "tests/apps/floppet/GameRun.h"

using floppet_test::RunGame;
using floppet_test::RunResult;

TEST(GameOptions, ParsesTheCommandLine) {
  GameOptions o = ParseGameOptions({"--headless", "--scene", "Lobby", "--frames", "30", "floppetkeelo://connect?s=ab&p="});
  EXPECT_TRUE(o.error.empty());
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Lobby");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.links, std::vector<std::string>{"floppetkeelo://connect?s=ab&p="});
  GameOptions set = ParseGameOptions({"--set", "audioMaster=7", "--set", "WorkshopRoot=a=b"});
  using Setting = std::pair<std::string, std::string>;
  EXPECT_EQ(set.settings, (std::vector<Setting>{{"audioMaster", "7"}, {"WorkshopRoot", "a=b"}}));
  struct Bad { std::vector<std::string> args; const char* error; };
  const Bad bad[] = {{{"--frames"}, "--frames needs a value"},
                     {{"--frames", "x"}, "--frames takes a whole number"},
                     {{"--frames", "-3"}, "--frames takes a whole number"},
                     {{"--set", "=1"}, "--set takes KEY=VALUE"},
                     {{"--set", "novalue"}, "--set takes KEY=VALUE"},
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

using floppet_test::CloudCopy;
using floppet_test::ReadCloud;

TEST(GameRun, SettingsSurviveInTheCloudSavedGameAcrossRuns) {
  floppet_test::TempFolder data;
  std::string env = "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";

  RunResult first = RunGame("--headless --frames 20 --set audioMaster=7", env);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Loading Failed - create new"), std::string::npos) << first.output;
  SaveFile afterFirst = ReadCloud(CloudCopy(data.Path()));
  EXPECT_EQ(afterFirst.GetInt("audioMaster", 0), 7);

  // The second run reads the first run's settings back before it stores its own change.
  RunResult second = RunGame("--headless --frames 20 --set cameraFov=9", env);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Load Success"), std::string::npos) << second.output;
  SaveFile afterSecond = ReadCloud(CloudCopy(data.Path()));
  EXPECT_EQ(afterSecond.GetInt("audioMaster", 0), 7);
  EXPECT_EQ(afterSecond.GetInt("cameraFov", 0), 9);
  EXPECT_TRUE(afterSecond.HasValue("timeStampYear"));

  // A run that changes nothing writes nothing.
  std::filesystem::path copy = CloudCopy(data.Path());
  RunResult third = RunGame("--headless --frames 5", env);
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_NE(third.output.find("[SaveGameManager] Nothing changed!"), std::string::npos) << third.output;
  EXPECT_EQ(CloudCopy(data.Path()), copy);
}

// The game executable: its command line and a headless run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
  EXPECT_FALSE(o.frameTime) << "the wall clock, unless asked";
  // The comparison is exact. A double holds 0.25 and 1 exactly but not 0.001, so the parser has to
  // round that text to the same double as the compiler does for the literal. 1 is also the largest
  // frame time accepted.
  for (const auto& [text, seconds] : {std::pair{"0.25", 0.25}, {"1", 1.0}, {"0.001", 0.001}})
    EXPECT_EQ(ParseGameOptions({"--frame-time", text}).frameTime, seconds) << text;
  EXPECT_EQ(o.links, std::vector<std::string>{"floppetkeelo://connect?s=ab&p="});
  EXPECT_FALSE(o.touch);
  EXPECT_FALSE(o.screenDpi);
  GameOptions touch = ParseGameOptions({"--touch", "--screen-dpi", "440"});
  EXPECT_TRUE(touch.touch);
  EXPECT_EQ(touch.screenDpi, 440.0);
  // Repeated --set options add up in the order given. Each splits at its first '=' only, so
  // "WorkshopRoot=a=b" gives the key WorkshopRoot and the value a=b.
  GameOptions set = ParseGameOptions({"--set", "audioMaster=7", "--set", "WorkshopRoot=a=b"});
  using Setting = std::pair<std::string, std::string>;
  EXPECT_EQ(set.settings, (std::vector<Setting>{{"audioMaster", "7"}, {"WorkshopRoot", "a=b"}}));
  struct Bad { std::vector<std::string> args; const char* error; };
  // The rows cover an option that ends the line without its value, text that is no number, values
  // outside the range, and a number with something after it ("0.25s"), which a parser that stops
  // at the first odd character would take as 0.25. "nan" has its own row because it compares false
  // with both bounds, so a test for "too small or too large" alone would not catch it.
  const Bad bad[] = {{{"--frames"}, "--frames needs a value"},
                     {{"--frames", "x"}, "--frames takes a whole number"},
                     {{"--frames", "-3"}, "--frames takes a whole number"},
                     {{"--frame-time"}, "--frame-time needs a value"},
                     {{"--frame-time", "0"}, "--frame-time takes seconds above 0, at most 1"},
                     {{"--frame-time", "-0.25"}, "--frame-time takes seconds above 0, at most 1"},
                     {{"--frame-time", "1.5"}, "--frame-time takes seconds above 0, at most 1"},
                     {{"--frame-time", "0.25s"}, "--frame-time takes seconds above 0, at most 1"},
                     {{"--frame-time", "nan"}, "--frame-time takes seconds above 0, at most 1"},
                     {{"--set", "=1"}, "--set takes KEY=VALUE"},
                     {{"--set", "novalue"}, "--set takes KEY=VALUE"},
                     {{"--screen-dpi", "0"}, "--screen-dpi takes dots per inch above 0, at most 2000"},
                     {{"--screen-dpi", "3000"}, "--screen-dpi takes dots per inch above 0, at most 2000"},
                     {{"--screen-dpi", "300dpi"}, "--screen-dpi takes dots per inch above 0, at most 2000"},
                     {{"--fly"}, "unknown option --fly"}};
  for (const auto& b : bad) EXPECT_EQ(ParseGameOptions(b.args).error, b.error);
}

TEST(GameOptions, SessionOptionsForPeersWithoutMenus) {
  GameOptions host = ParseGameOptions({"--user", "ann.b-2_x", "--lobby", "127.0.0.1:6010", "--host-port", "0", "--host",
                                       "--token-file", "t.txt"});
  EXPECT_EQ(host.error, "");
  EXPECT_EQ(host.user, "ann.b-2_x");
  EXPECT_EQ(host.lobbyAddress, "127.0.0.1");
  EXPECT_EQ(host.lobbyPort, 6010);
  // 0 is a value that was given (any port), which is not the same as the option being absent:
  // without --host-port the field stays empty, as the join case below expects.
  EXPECT_EQ(host.hostPort, uint16_t{0});
  EXPECT_TRUE(host.host);
  EXPECT_EQ(host.tokenFile, "t.txt");
  EXPECT_EQ(ParseGameOptions({"--share-file", "s.txt"}).shareFile, "s.txt") << "goes with any game, menu-hosted too";
  GameOptions join = ParseGameOptions({"--join", "abc123XYZ"});
  EXPECT_EQ(join.error, "");
  EXPECT_EQ(join.joinToken, "abc123XYZ");
  EXPECT_FALSE(join.hostPort) << "no --host-port: the middleware's own port";
  EXPECT_EQ(join.datagramLoss, 0.0) << "no loss unless asked";
  GameOptions lossy = ParseGameOptions({"--datagram-loss", "0.25", "--datagram-duplication", "1"});
  EXPECT_EQ(lossy.error, "");
  EXPECT_EQ(lossy.datagramLoss, 0.25);
  EXPECT_EQ(lossy.datagramDuplication, 1.0);
  struct Bad { std::vector<std::string> args; const char* error; };
  const std::string longName(65, 'a');
  // The name rows try both length limits (0 and 65 characters) and characters outside the set, a
  // blank and a line break among them. A lobby port runs from 1 to 65535, so 0 and 65536 are both
  // refused, while --host-port does take 0. The last rows include rules between options: --host
  // and --join cannot be combined, and --token-file needs --host.
  const Bad bad[] = {{{"--user", ""}, "--user takes 1 to 64 letters, digits, '_', '-' or '.'"},
                     {{"--user", "a b"}, "--user takes 1 to 64 letters, digits, '_', '-' or '.'"},
                     {{"--user", longName}, "--user takes 1 to 64 letters, digits, '_', '-' or '.'"},
                     {{"--user", "eve\n[SKIFF]"}, "--user takes 1 to 64 letters, digits, '_', '-' or '.'"},
                     {{"--lobby", "127.0.0.1"}, "--lobby takes ADDRESS:PORT"},
                     {{"--lobby", ":80"}, "--lobby takes ADDRESS:PORT"},
                     {{"--lobby", "h:0"}, "--lobby takes ADDRESS:PORT"},
                     {{"--lobby", "h:65536"}, "--lobby takes ADDRESS:PORT"},
                     {{"--host-port", "70000"}, "--host-port takes a port number (0: any)"},
                     {{"--join", "ab&p=x"}, "--join takes a search token of 1 to 64 letters and digits"},
                     {{"--join", ""}, "--join takes a search token of 1 to 64 letters and digits"},
                     {{"--host", "--join", "abc"}, "--host and --join exclude each other"},
                     {{"--token-file", "t"}, "--token-file goes with --host"},
                     {{"--share-file"}, "--share-file needs a value"},
                     {{"--datagram-loss", "1.5"}, "--datagram-loss takes a share from 0 to 1"},
                     {{"--datagram-duplication", "-0.1"}, "--datagram-duplication takes a share from 0 to 1"},
                     {{"--datagram-loss", "nan"}, "--datagram-loss takes a share from 0 to 1"}};
  for (const auto& b : bad) EXPECT_EQ(ParseGameOptions(b.args).error, b.error) << b.args.front();
  // The longest name accepted, one character below the 65 refused above; together they pin the
  // limit from both sides.
  EXPECT_EQ(ParseGameOptions({"--user", std::string(64, 'a')}).error, "") << "64 characters are allowed";
}

TEST(GameOptions, TheEdgesOfEachRangeAreAccepted) {
  // Zero frames (a run that stops at once) and shares of exactly 0 and 1 are valid values.
  GameOptions none = ParseGameOptions({"--frames", "0"});
  EXPECT_EQ(none.error, "");
  EXPECT_EQ(none.frames, 0);
  for (const char* option : {"--datagram-loss", "--datagram-duplication"}) {
    for (const auto& [text, share] : {std::pair{"0", 0.0}, {"1", 1.0}}) {
      GameOptions o = ParseGameOptions({option, text});
      EXPECT_EQ(o.error, "") << option << " " << text;
      // Each option fills its own field, so the one to compare is picked by the option's name.
      EXPECT_EQ(std::string(option) == "--datagram-loss" ? o.datagramLoss : o.datagramDuplication, share) << option << " " << text;
    }
  }
  EXPECT_FALSE(ParseGameOptions({"--headless"}).host) << "hosting only when asked";
}

TEST(GameRun, AQuitAfterTheSaveHasSettledWarnsOfNothing) {
  RunResult r = RunGame("--headless --scene Empty --frames 5");
  EXPECT_EQ(r.status, 0) << r.output;
  // A missing text alone would also fit a run that died early, which is why the exit status is
  // checked first.
  EXPECT_EQ(r.output.find("still being written"), std::string::npos) << r.output;
}

TEST(GameRun, HeadlessRunOfTheEmptySceneExitsCleanly) {
  RunResult r = RunGame("--headless --scene Empty --frames 50");
  EXPECT_EQ(r.status, 0) << r.output;
  // The count shows that the run went on to its frame limit; status 0 alone would also fit a run
  // that quit sooner.
  EXPECT_NE(r.output.find("ran 50 frames"), std::string::npos) << r.output;
}

TEST(GameRun, MissingSceneFailsWithAMessage) {
  RunResult r = RunGame("--headless --scene NoSuchScene --frames 5");
  // A scene that cannot be found ends with 1, apart from the 4 that an uncaught exception ends
  // with.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("scene 'NoSuchScene' not found"), std::string::npos) << r.output;
}

using floppet_test::CloudCopy;
using floppet_test::ReadCloud;

// Every scene the game ships opens on its own and runs 100 frames without an abort. A scene that
// is played only inside the game (the lobby for user levels) says so and ends with status 4, as
// anything uncaught does, never with a terminate.
TEST(GameRun, EveryShippedSceneRunsOnItsOwnOrEndsWithAPlainMessage) {
  const char* assets = std::getenv("FLOPPET_ASSETS");
  // This has to stop the test, not just record a failure: the next line builds a path from the
  // pointer, which is undefined for null.
  ASSERT_NE(assets, nullptr) << "the tests run with FLOPPET_ASSETS set";
  const std::filesystem::path scenes = std::filesystem::path(assets) / "scenes";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(scenes))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // A directory is listed in no particular order; sorting makes the scenes run in the same order
  // each time.
  std::sort(names.begin(), names.end());
  // With an empty or wrong folder the loop below would have nothing to check and the test would
  // pass.
  ASSERT_GE(names.size(), 5u) << scenes;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    RunResult r = RunGame("--headless --scene " + name + " --frames 100");
    // The C++ runtime prints this when an exception leaves the program unhandled.
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
    if (name == "WorkshopLobby") {
      EXPECT_EQ(r.status, 4) << r.output;
      EXPECT_NE(r.output.find("floppet: the run ended on an uncaught std::runtime_error: the scene WorkshopLobby is "
                              "played inside the game"),
                std::string::npos)
          << r.output;
    } else {
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_NE(r.output.find("ran 100 frames"), std::string::npos) << r.output;
    }
  }
}

TEST(GameRun, SettingsSurviveInTheCloudSavedGameAcrossRuns) {
  floppet_test::TempFolder data;
  // Passing `env` replaces the fresh folder RunGame would make for each call, so the three runs
  // share one saved game. The blank at the end separates the variable from the command that
  // follows it.
  std::string env = "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";

  RunResult first = RunGame("--headless --frames 20 --set audioMaster=7", env);
  ASSERT_EQ(first.status, 0) << first.output;
  // Expected on the first run: the folder is new, so there is no saved game to load yet.
  EXPECT_NE(first.output.find("Loading Failed - create new"), std::string::npos) << first.output;
  SaveFile afterFirst = ReadCloud(CloudCopy(data.Path()));
  // The fallback 0 differs from the 7 that was set, so a missing key fails here too.
  EXPECT_EQ(afterFirst.GetInt("audioMaster", 0), 7);

  // The second run reads the first run's settings back before it stores its own change.
  RunResult second = RunGame("--headless --frames 20 --set cameraFov=9", env);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Load Success"), std::string::npos) << second.output;
  SaveFile afterSecond = ReadCloud(CloudCopy(data.Path()));
  // The second run set only cameraFov, so a 7 here means that it loaded the older settings and
  // kept them when it stored its own.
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

TEST(GameRun, StartsFromTheFirstSceneIntoTheMenu) {
  RunResult r = RunGame("--headless --frames 30");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("scene Boot loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("OnSceneLoaded: Startup"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("not found"), std::string::npos) << "every start-up service and type was found:\n" << r.output;
}

namespace {

/// Starts the game with its output in `log`; the child's pid.
pid_t SpawnGame(const std::filesystem::path& dataDir, const std::filesystem::path& log, std::vector<std::string> args) {
  // The test has to signal the game while it runs, so it needs the game's own pid; RunGame goes
  // through a shell and returns only once the run is over.
  pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so only the child's environment changes.
    setenv("FLOPPET_DATA_DIR", dataDir.c_str(), 1);
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    // Standard error becomes a duplicate of the same open file, so both streams share one write
    // position and do not overwrite each other in the log.
    if (out) dup2(fileno(stdout), 2);
    std::vector<char*> argv;
    std::string exe = FLOPPET_EXE;
    argv.push_back(exe.data());
    // The pointers refer into `exe` and `args`, which must stay alive and unresized until execv.
    // The list has to end in a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and the buffered output
    // the child copied from the test process.
    _exit(127);
  }
  // A failed fork comes back as -1, which the caller checks for.
  return pid;
}

std::string ReadText(const std::filesystem::path& p) {
  auto bytes = engine::FileStorage::ReadAllBytes(p);
  // A log that cannot be read, such as one not created yet, counts as empty text, so a caller can
  // poll it from the moment the child is started.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

TEST(GameRun, QuitsCleanlyOnSigintAndSigtermAndKeepsTheSaveWhole) {
  for (int sig : {SIGTERM, SIGINT}) {
    // A new folder for each signal, so the save checked at the end cannot come from the other
    // signal's run.
    floppet_test::TempFolder data;
    const auto log = data.Path() / "game.log";
    pid_t pid = SpawnGame(data.Path(), log, {"--headless", "--set", "audioMaster=3"});
    ASSERT_GT(pid, 0);
    // Running until the saved game has been read (and the setting applied).
    for (int i = 0; i < 1000 && ReadText(log).find("Load data complete") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 1000 rounds of 10 ms, about 10 s, so this tells a found
    // message from a timeout. A signal sent before the load would not test that the changed
    // setting is stored.
    ASSERT_NE(ReadText(log).find("Load data complete"), std::string::npos) << ReadText(log);
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, sig);
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended and
    // been collected. `done` is therefore still 0 after the loop only when the 2 s ran out.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be handled, so this wait ends, and collecting the child leaves no process
      // behind before FAIL leaves the test.
      waitpid(pid, &status, 0);
      FAIL() << "signal " << sig << " did not end the game within 2 s\n" << ReadText(log);
    }
    // False when a signal ended the process, as the default action of SIGTERM and SIGINT does. The
    // exit status below has a meaning only once this holds.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of quitting\n" << ReadText(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(log);
    EXPECT_NE(ReadText(log).find("quit on signal " + std::to_string(sig)), std::string::npos) << ReadText(log);
    // Read only after the process has been collected, so the game can no longer be writing it. The
    // two helpers also check that there is exactly one stored copy, of full size and readable.
    SaveFile save = ReadCloud(CloudCopy(data.Path()));
    EXPECT_EQ(save.GetInt("audioMaster", 0), 3) << "the quit stored what changed";
  }
}

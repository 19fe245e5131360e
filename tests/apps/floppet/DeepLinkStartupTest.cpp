// Deep links at the game's start-up: the pending invitation, and two game processes handing a
// link from the later launch to the running game.
#include "apps/floppet/DeepLinkStartup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// The queue holds the last link; it is matched when the queue is processed, so a later link
// replaces an earlier one whatever either says.
TEST(PendingInvitation, TheQueueHoldsTheLastLinkAndMatchesItWhenProcessed) {
  engine::Log::SetEcho(false);
  engine::LogCapture log;
  ReceiveDeepLink("floppetkeelo://connect?s=Lobby7&p=Secret7");
  ReceiveDeepLink("floppetkeelo://connect?s=Lobby8&p=Secret8");  // replaces the one not processed
  EXPECT_FALSE(log.Contains("Searchtoken")) << "nothing is matched on arrival";
  ASSERT_TRUE(HasPendingInvitation());
  auto invitation = TakePendingInvitation();
  ASSERT_TRUE(invitation.has_value());
  EXPECT_EQ(invitation->searchToken, "Lobby8");
  EXPECT_EQ(invitation->password, "Secret8");
  EXPECT_FALSE(HasPendingInvitation());
  EXPECT_FALSE(TakePendingInvitation().has_value()) << "taken once";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[MobileDeepLink] Searchtoken: Lobby8"));
  EXPECT_FALSE(log.Contains("Lobby7"));

  // A malformed link replaces a good one not yet processed: processing it joins nothing.
  ReceiveDeepLink("floppetkeelo://connect?s=Lobby10&p=Secret10");
  ReceiveDeepLink("floppetkeelo://connect?s=Lobby-9&p=Secret9");  // not of the connect form
  EXPECT_FALSE(TakePendingInvitation().has_value());
  EXPECT_FALSE(HasPendingInvitation());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MobileDeepLink] Received deeplink with incorrect format: "));
  EXPECT_FALSE(log.Contains("Lobby10"));
  for (const char* secret : {"Secret", "Lobby-9"}) EXPECT_FALSE(log.Contains(secret)) << secret;

  ReceiveDeepLink("floppetkeelo://connect?s=Public&p=");
  auto open = TakePendingInvitation();
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->searchToken, "Public");
  EXPECT_EQ(open->password, "");
}

std::string ReadText(const std::filesystem::path& file) {
  return engine::FileStorage::ReadAllText(file).value_or(std::string());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// A game process of its own, its output going to a file; killed (by its pid) when this goes.
class GameProcess {
 public:
  GameProcess(const std::string& env, const std::string& args, std::filesystem::path log) : log_(std::move(log)) {
    std::string cmd = "exec env " + env + " '" + std::string(FLOPPET_EXE) + "' " + args + " > '" + log_.string() + "' 2>&1";
    const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
    if (::posix_spawnp(&pid_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  }
  ~GameProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Running() const { return pid_ > 0; }
  std::string Output() const { return ReadText(log_); }
  /// Waits (bounded) until the output holds `text`.
  bool WaitFor(const std::string& text, double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

/// Waits (bounded) until `done` holds.
bool PollFor(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

/// Runs a launch to its end; its exit status and output.
std::pair<int, std::string> Launch(const std::string& env, const std::string& args) {
  std::string cmd = "env " + env + " '" + std::string(FLOPPET_EXE) + "' " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, out};
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(DeepLinkLaunch, LaterLaunchHandsItsLinkToTheRunningGameAndEnds) {
  floppet_test::TempFolder dir;
  std::string env = "FLOPPET_DATA_DIR='" + (dir.Path() / "data").string() + "' FLOPPET_RUNTIME_DIR='" +
                    (dir.Path() / "run").string() + "'";
  // A write that a kill cut short in an earlier run: cleaned up when the game starts.
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  auto stale = dir.Path() / "data" / ("preferences.json.tmp-" + std::to_string(dead) + "-0");
  ASSERT_TRUE(engine::FileStorage::WriteAllText(stale, "{\"ints\": {"));

  // A scene of its own and no game root: the links reach its queue, which is processed (and
  // its link matched) only once a game root exists, which this run never makes.
  GameProcess first(env, "--headless --scene Empty 'floppetkeelo://connect?s=FirstLobby&p=FirstSecret'",
                    dir.Path() / "first.log");
  ASSERT_TRUE(first.Running());
  const std::string arrived = "[DeepLink] a link arrived";
  // Its own command line's link arrives once the frames run.
  ASSERT_TRUE(first.WaitFor(arrived, 60.0)) << first.Output();
  EXPECT_FALSE(engine::FileStorage::FileExists(stale));

  // Later launches are given a frame count, so one that wrongly starts a game still ends.
  auto [status, second] =
      Launch(env, "--headless --scene Empty --frames 100 'floppetkeelo://connect?s=SecondLobby&p=SecondSecret'");
  EXPECT_EQ(status, 0) << second;
  EXPECT_NE(second.find("handed the link to the game that is already running"), std::string::npos) << second;
  EXPECT_EQ(second.find("scene Empty loaded"), std::string::npos) << "the later launch starts no game";
  auto arrivals = [&] { return Count(first.Output(), arrived); };
  ASSERT_TRUE(PollFor([&] { return arrivals() == 2; }, 20.0)) << first.Output();

  auto [badStatus, bad] = Launch(env, "--headless --frames 100 'floppetkeelo://connect?s=Third-Lobby&p=ThirdSecret'");
  EXPECT_EQ(badStatus, 0) << bad;
  ASSERT_TRUE(PollFor([&] { return arrivals() == 3; }, 20.0)) << first.Output();
  // A few more frames: a link raised twice would show by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::string out = first.Output();
  EXPECT_EQ(Count(out, arrived), 3u) << out;
  EXPECT_EQ(Count(out, "Searchtoken"), 0u) << "matched only when the queue is processed\n" << out;
  for (const std::string& log : {out, second, bad})
    for (const char* secret : {"FirstSecret", "SecondSecret", "ThirdSecret", "Third-Lobby"})
      EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

}  // namespace

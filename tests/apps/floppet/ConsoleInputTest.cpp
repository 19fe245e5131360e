// The console of a game without a window: lines on standard input run as console commands,
// whole lines only, an overlong one dropped, the end of the input leaving the game running.
#include "apps/floppet/ConsoleInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Shell.h"

namespace {

class ConsoleInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    Shell::RegisterCommand(
        "say", [this](const std::optional<std::string>& arg) { said.push_back(arg.value_or("")); }, "say <text>");
  }
  std::vector<std::string> said;
};

TEST_F(ConsoleInputTest, EveryWholeLineRunsAsACommand) {
  ConsoleInput console;
  console.Feed("say one\nsay tw");
  EXPECT_EQ(said, std::vector<std::string>{"one"}) << "the second line is not complete yet";
  console.Feed("o\r\n\n   \nSAY three\n");
  EXPECT_EQ(said, (std::vector<std::string>{"one", "two", "three"}));
  console.Feed("say " + std::string(ConsoleInput::kMaxLine, 'x') + "\nsay after\n");
  EXPECT_EQ(said.back(), "after") << "an overlong line is dropped whole, the next one runs";
  EXPECT_EQ(said.size(), 4u);
}

TEST_F(ConsoleInputTest, ReadsWhatArrivedWithoutWaitingAndStopsAtTheEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ConsoleInput console(fds[0]);
  console.BeforeFrame();  // nothing there: returns at once
  EXPECT_TRUE(said.empty());
  const std::string text = "say piped\n";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  console.BeforeFrame();
  EXPECT_EQ(said, std::vector<std::string>{"piped"});
  ::close(fds[1]);
  console.BeforeFrame();  // the end: no more reading, no error
  console.BeforeFrame();
  EXPECT_EQ(said.size(), 1u);
  ::close(fds[0]);
}

}  // namespace

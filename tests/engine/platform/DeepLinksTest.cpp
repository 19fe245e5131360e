#include "engine/platform/DeepLinks.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/support/TempFolder.h"

using engine::DeepLinks;
using engine::MainThreadQueue;

namespace {

class DeepLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ::setenv("FLOPPET_RUNTIME_DIR", (dir.Path() / "run").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("FLOPPET_RUNTIME_DIR");
    MainThreadQueue::Instance().Clear();
  }
  floppet_test::TempFolder dir;
};

TEST(DeepLinkPattern, OnlyTheExactConnectFormMatches) {
  struct Case {
    const char* link;
    bool match;
    const char* s;
    const char* p;
  } cases[] = {
      {"floppetkeelo://connect?s=Abc123&p=pw9", true, "Abc123", "pw9"},
      {"floppetkeelo://connect?s=ABC&p=", true, "ABC", ""},  // public lobby
      {"floppetkeelo://connect?s=abc", false, "", ""},
      {"floppetkeelo://connect?p=pw&s=abc", false, "", ""},
      {"floppetkeelo://connect?s=ab-c&p=pw", false, "", ""},
      {"floppetkeelo://connect?s=abc&p=p w", false, "", ""},
      {"floppetkeelo://connect?s=&p=pw", false, "", ""},
      {"floppetkeelo://connect?s=abc&p=pw&x=1", false, "", ""},
      {"floppetkeelo://connect?s=abc&p=pw\n", false, "", ""},
      {"xfloppetkeelo://connect?s=abc&p=pw", false, "", ""},
      {"FLOPPETKEELO://connect?s=abc&p=pw", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    auto parsed = DeepLinks::ParseConnect(c.link);
    ASSERT_EQ(parsed.has_value(), c.match);
    if (c.match) {
      EXPECT_EQ(parsed->searchToken, c.s);
      EXPECT_EQ(parsed->password, c.p);
    }
  }
}

TEST_F(DeepLinksTest, CommandLineLinkArrivesOnceOnTheMainThread) {
  DeepLinks links;
  engine::LogCapture log;
  const char* argv[] = {"floppet", "--headless", "floppetkeelo://connect?s=Lobby42&p=Hunter2", "other"};
  EXPECT_EQ(links.TakeCommandLine(4, argv), 1);
  std::vector<std::string> got;
  links.Subscribe([&](const std::string& l) { got.push_back(l); });
  EXPECT_TRUE(got.empty()) << "links come through Poll only";
  for (int i = 0; i < 5; ++i) MainThreadQueue::Instance().Poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "floppetkeelo://connect?s=Lobby42&p=Hunter2");
  EXPECT_FALSE(log.Contains("Hunter2"));
}

TEST_F(DeepLinksTest, LinkBeforeAnyListenerWaitsForTheFirstOne) {
  DeepLinks links;
  links.Deliver("floppetkeelo://connect?s=Early&p=");
  MainThreadQueue::Instance().Poll();  // nobody listens yet: kept
  int count = 0;
  links.Subscribe([&](const std::string&) { ++count; });
  MainThreadQueue::Instance().Poll();
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(count, 1);
}

TEST_F(DeepLinksTest, RunningGameReceivesLinksFromALaterLaunch) {
  DeepLinks game;
  ASSERT_TRUE(game.StartListening());
  DeepLinks second;
  EXPECT_FALSE(second.StartListening()) << "only one game listens";

  std::vector<std::string> got;
  game.Subscribe([&](const std::string& l) { got.push_back(l); });
  ASSERT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Handed&p=Secret1\n"));
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !got.empty(); }, 5.0));
  EXPECT_EQ(got[0], "floppetkeelo://connect?s=Handed&p=Secret1");

  engine::LogCapture log;
  ASSERT_TRUE(DeepLinks::SendToRunningGame(std::string(DeepLinks::kMaxLinkBytes + 10, 'a')));
  MainThreadQueue::Instance().PollUntil([&] { return log.Contains("over-long"); }, 5.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "over-long"));
  EXPECT_EQ(got.size(), 1u);

  game.StopListening();
  EXPECT_FALSE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Late&p="));
}

TEST_F(DeepLinksTest, SocketFolderOfAnotherUserIsNotUsed) {
  if (::getuid() != 0) GTEST_SKIP() << "needs to hand a folder to another user";
  auto folder = DeepLinks::SocketPath().parent_path();
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  DeepLinks game;
  engine::LogCapture log;
  EXPECT_FALSE(game.StartListening());
  EXPECT_TRUE(log.Contains("not a private folder"));
  EXPECT_FALSE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=A&p=secret"));
}

TEST_F(DeepLinksTest, SocketLeftByACrashedGameIsReplaced) {
  auto path = DeepLinks::SocketPath();
  std::filesystem::create_directories(path.parent_path());
  {
    // Bind and close without unlinking, as a crash would leave it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  DeepLinks game;
  EXPECT_TRUE(game.StartListening());
  EXPECT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=A&p="));
}

}  // namespace

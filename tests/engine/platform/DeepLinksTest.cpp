/*
 * Drives DeepLinks along every route a link can take here: the command line, a direct Deliver
 * call, and a Unix socket on which a later launch hands its link to the running game. Links from
 * each route wait until MainThreadQueue is polled, so the tests subscribe, poll with a time limit,
 * and then look at what arrived. The socket path follows FLOPPET_RUNTIME_DIR, which the fixture
 * points into a temporary folder. The queue is shared by the whole process, so the fixture empties
 * it after each of its tests. The pattern of a link and the gathering of its bytes are checked
 * apart from any socket.
 */
#include "engine/platform/DeepLinks.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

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
    // The queue outlives the test, while subscribers capture its locals by reference: a delivery
    // left behind could run in a later test with those locals gone.
    MainThreadQueue::Instance().Clear();
  }
  // Built with the fixture object, so it exists before SetUp reads its path and is removed only
  // after TearDown.
  floppet_test::TempFolder dir;
};

// The link is matched as a whole: lower-case scheme, s before p, letters and digits only, s not
// empty, p possibly empty, and nothing before or after, not even a line end.
TEST(DeepLinkPattern, OnlyTheExactConnectFormMatches) {
  struct Case {
    const char* link;
    bool match;
    const char* s;
    const char* p;
  } cases[] = {
      {"floppetkeelo://connect?s=Abc123&p=pw9", true, "Abc123", "pw9"},
      {"floppetkeelo://connect?s=ABC&p=", true, "ABC", ""},  // public lobby
      {"floppetkeelo://connect?s=az09AZ&p=zZ9", true, "az09AZ", "zZ9"},  // the ends of each range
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
    // An ASSERT, because the lines below dereference the result: they run only when a match was
    // both expected and found.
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
  // Four arguments, one of them a link: the count returned is the links taken, and the option and
  // the plain word are passed over.
  EXPECT_EQ(links.TakeCommandLine(4, argv), 1);
  std::vector<std::string> got;
  // Subscribing after the link was taken shows that subscribing does not call the listener itself;
  // the link waits for the next poll.
  links.Subscribe([&](const std::string& l) { got.push_back(l); });
  EXPECT_TRUE(got.empty()) << "links come through Poll only";
  // One poll would be enough for delivery. The other four would show a link that stays queued
  // after its listener has had it.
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
  // The second poll after subscribing shows that the kept link is handed out once and then
  // forgotten, so count stays at 1.
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(count, 1);
}

TEST_F(DeepLinksTest, RunningGameReceivesLinksFromALaterLaunch) {
  DeepLinks game;
  ASSERT_TRUE(game.StartListening());
  DeepLinks second;
  // Both objects resolve the same socket path, so the second finds a live listener there and must
  // leave it in place.
  EXPECT_FALSE(second.StartListening()) << "only one game listens";

  std::vector<std::string> got;
  game.Subscribe([&](const std::string& l) { got.push_back(l); });
  // The line end is sent on purpose: the pattern refuses one, so the receiving side has to strip
  // it before the link is checked.
  ASSERT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Handed&p=Secret1\n"));
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !got.empty(); }, 5.0));
  EXPECT_EQ(got[0], "floppetkeelo://connect?s=Handed&p=Secret1");

  engine::LogCapture log;
  // Sending still reports success, since the limit is applied by the receiver: the only traces of
  // an over-long link are the warning and the missing delivery.
  ASSERT_TRUE(DeepLinks::SendToRunningGame(std::string(DeepLinks::kMaxLinkBytes + 10, 'a')));
  MainThreadQueue::Instance().PollUntil([&] { return log.Contains("over-long"); }, 5.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "over-long"));
  EXPECT_EQ(got.size(), 1u);

  game.StopListening();
  // With the listener stopped nobody takes the connection, and the false result tells a launch
  // that no game is running to hand its link to.
  EXPECT_FALSE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Late&p="));
}

// A connection that sends nothing holds up no other sender: with eight of them open, a link
// arrives at once, not after their time has run out one by one (eight times two seconds).
TEST_F(DeepLinksTest, SilentSendersDelayNoLink) {
  DeepLinks game;
  ASSERT_TRUE(game.StartListening());
  std::vector<std::string> got;
  game.Subscribe([&](const std::string& l) { got.push_back(l); });
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address was zeroed above and the copy stops one byte short of the array, so the path stays
  // terminated.
  std::strncpy(addr.sun_path, DeepLinks::SocketPath().c_str(), sizeof addr.sun_path - 1);
  std::vector<int> silent;
  for (int i = 0; i < 8; ++i) {
    // Non-blocking: a listener that takes no one fails the test instead of hanging it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    silent.push_back(fd);
  }
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Through&p="));
  // The wait is longer than the bound checked next, so a late link fails on its time and not just
  // as missing.
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !got.empty(); }, 10.0));
  // Waiting out even one silent sender would take about kSenderTime, so staying below it means
  // that none was waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - sent, DeepLinks::kSenderTime) << "it waited behind a silent sender";
  EXPECT_EQ(got, (std::vector<std::string>{"floppetkeelo://connect?s=Through&p="}));
  // The silent ones run out their time and bring nothing.
  for (int fd : silent) ::close(fd);
  // The condition is never true, so this polls for the full 0.3 seconds and gives a stray delivery
  // the time to show up.
  MainThreadQueue::Instance().PollUntil([] { return false; }, 0.3);
  EXPECT_EQ(got.size(), 1u);
  game.StopListening();
}

// More quiet senders than the listener reads at once: the one waiting longest makes room (with
// the part of a link it sent), so a link still gets through.
TEST_F(DeepLinksTest, TheLongestWaitingQuietSenderMakesRoomForANewOne) {
  DeepLinks game;
  ASSERT_TRUE(game.StartListening());
  std::vector<std::string> got;
  game.Subscribe([&](const std::string& l) { got.push_back(l); });
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, DeepLinks::SocketPath().c_str(), sizeof addr.sun_path - 1);
  // Each connect waits (bounded) until the listener has room in its backlog: one that takes
  // no one fails the test instead of hanging it.
  auto open = [&] {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = false;
    // At most 200 tries with 10 ms between them, so about two seconds before the connect counts as
    // failed.
    for (int tries = 0; tries < 200 && !connected; ++tries) {
      connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      if (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(connected);
    return fd;
  };
  // Opened before all the others, which makes it the one that has waited longest.
  const int slow = open();
  // This text is already a complete link, so if the dropped sender's bytes were treated as
  // finished, got would hold two entries.
  const std::string part = "floppetkeelo://connect?s=Slow&p=";
  ASSERT_EQ(::send(slow, part.data(), part.size(), MSG_NOSIGNAL), static_cast<ssize_t>(part.size()));
  std::vector<int> quiet;
  // Together with the slow sender this makes kMaxSenders + 5 open connections, so room has to be
  // made even before the real link comes.
  for (size_t i = 0; i < DeepLinks::kMaxSenders + 4; ++i) quiet.push_back(open());
  ASSERT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Late&p="));
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !got.empty(); }, 10.0));
  EXPECT_EQ(got.front(), "floppetkeelo://connect?s=Late&p=");
  EXPECT_EQ(got.size(), 1u) << "the slow sender was dropped to make room, with what it sent";
  for (int fd : quiet) ::close(fd);
  ::close(slow);
  game.StopListening();
}

TEST_F(DeepLinksTest, SocketFolderOfAnotherUserIsNotUsed) {
  if (::getuid() != 0) GTEST_SKIP() << "needs to hand a folder to another user";
  auto folder = DeepLinks::SocketPath().parent_path();
  std::filesystem::create_directories(folder);
  // The folder exists before the game starts and now belongs to user 65534, so StartListening
  // finds it there and has to check its owner instead of making its own.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  DeepLinks game;
  engine::LogCapture log;
  EXPECT_FALSE(game.StartListening());
  EXPECT_TRUE(log.Contains("not a private folder"));
  EXPECT_FALSE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=A&p=secret"));
}

// The folder is private, but should its permissions ever be opened (a packager's mistake, a
// shared runtime folder), the socket still takes links from this user only.
TEST_F(DeepLinksTest, SenderOfAnotherUserIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to send as another user";
  DeepLinks game;
  ASSERT_TRUE(game.StartListening());
  std::vector<std::string> got;
  game.Subscribe([&](const std::string& l) { got.push_back(l); });
  auto path = DeepLinks::SocketPath();
  ASSERT_EQ(::chmod(path.parent_path().c_str(), 0755), 0);
  // Both steps are needed: without search permission on the folder and write permission on the
  // socket the child could not connect, and the check of the sender would not be reached.
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // Everything the child needs is made before the fork: it may only make system calls.
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  static const char link[] = "floppetkeelo://connect?s=Stranger&p=Trap";
  engine::LogCapture log;
  pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit code 2 means the user could not be changed, 3 that the socket could not be reached.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
    // The game may refuse and close before this arrives: only reaching the socket counts.
    (void)::send(fd, link, sizeof link - 1, MSG_NOSIGNAL);
    ::close(fd);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not reach the socket, so its check was not tried";
  EXPECT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return log.Contains("refused a link from user 65534"); }, 5.0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));

  // This user's link still arrives, and it is the only one.
  ASSERT_EQ(::chmod(path.parent_path().c_str(), 0700), 0);
  ASSERT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=Friend&p="));
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !got.empty(); }, 5.0));
  EXPECT_EQ(got, std::vector<std::string>{"floppetkeelo://connect?s=Friend&p="});
  EXPECT_FALSE(log.Contains("Trap"));
}

TEST(DeepLinkReader, GathersOneLinkPerSender) {
  const size_t max = engine::DeepLinkReader::kMaxLinkBytes;
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::optional<std::string> link;
  } cases[] = {
      {"one piece", {"floppetkeelo://connect?s=A&p="}, "floppetkeelo://connect?s=A&p="},
      {"in pieces with a line end", {"floppet", "keelo://connect?s=A&p=", "\r\n"}, "floppetkeelo://connect?s=A&p="},
      {"only line ends", {"\n", "\r\n"}, std::nullopt},
      {"nothing", {}, std::nullopt},
      {"inner line end kept for the link check", {"a\nb\n"}, "a\nb"},
      {"exactly the limit", {std::string(max, 'a')}, std::string(max, 'a')},
      {"limit reached across pieces", {std::string(max - 1, 'a'), "b"}, std::string(max - 1, 'a') + "b"},
      {"one byte over, across pieces", {std::string(max - 1, 'a'), "bc"}, std::nullopt},
      {"over the limit with its line end", {std::string(max, 'a') + "\n"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DeepLinkReader reader;
    bool more = true;
    // Append stands before the && so that every chunk is fed in, even after an earlier one was
    // refused.
    for (const auto& chunk : c.chunks) more = reader.Append(chunk) && more;
    size_t total = 0;
    for (const auto& chunk : c.chunks) total += chunk.size();
    // The limit counts raw bytes, line ends included: max bytes plus a line end make max + 1 and
    // are cut off, although the trimmed link would fit.
    EXPECT_EQ(reader.TooLong(), total > max);
    EXPECT_EQ(more, total <= max);
    if (reader.TooLong()) {
      EXPECT_FALSE(reader.Append("x")) << "stays cut off";
    }
    // Finish strips line ends from the tail only, and gives nothing when no text is left or the
    // reader was cut off.
    EXPECT_EQ(reader.Finish(), c.link);
  }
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
    // Binding creates the socket file and closing the descriptor does not remove it, so a path
    // remains that nobody listens on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  DeepLinks game;
  // Unlike the second game in the test above, this one meets a file with no listener behind it and
  // must replace it instead of giving up.
  EXPECT_TRUE(game.StartListening());
  EXPECT_TRUE(DeepLinks::SendToRunningGame("floppetkeelo://connect?s=A&p="));
}

}  // namespace

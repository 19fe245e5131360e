// The developer console's text and the application's state names, as every layer sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/AppSate.h"
#include "core/Console.h"

namespace {

// Each test runs in a process of its own, so this sees the values the game starts with.
TEST(Console, TheGameStartsWithTheConsoleClosedAndEmpty) {
  EXPECT_FALSE(Console::visible);
  EXPECT_TRUE(Console::Contents().empty());
}

// The text starts with an empty line and keeps the newest 40 lines, whatever the count.
TEST(Console, KeepsTheNewestFortyLines) {
  for (int prints : {1, 38, 39, 40, 41, 45}) {
    SCOPED_TRACE(prints);
    Console::ResetStatics();
    std::string shown;
    Console::onChanged = [&shown](const std::string& text) { shown = text; };
    for (int i = 1; i <= prints; ++i) Console::Print("line " + std::to_string(i));
    Console::onChanged = nullptr;
    const std::string& text = Console::Contents();
    EXPECT_EQ(shown, text) << "the screen is told the whole text";
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_EQ(lines, std::min(prints + 1, Console::kMaxLines));
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "line " + std::to_string(prints)) << "the newest line is last";
    const size_t firstEnd = text.find('\r');
    const std::string first = text.substr(0, firstEnd);
    if (prints + 1 <= Console::kMaxLines) EXPECT_EQ(first, "") << "the text starts with an empty line";
    else EXPECT_EQ(first, "line " + std::to_string(prints - Console::kMaxLines + 1)) << "the oldest kept line";
  }
  Console::ResetStatics();
}

TEST(AppSate, NamesEveryStateAndNothingElse) {
  const struct {
    int state;
    const char* name;
  } kCases[] = {{0, "Startup"},    {1, "Menu"},       {7, "ServerLobby"}, {14, "ClientWaitServerLoad"},
                {15, "ClientPlayLevel"}, {-1, "Unknown"}, {16, "Unknown"}};
  for (const auto& k : kCases) EXPECT_EQ(AppSateName(static_cast<AppSate>(k.state)), k.name) << k.state;
}

}  // namespace

// The state travels as its number (logs, the stored state); the server and client ranges are
// read from it.
TEST(AppSate, EachStateHasItsNumberAndSide) {
  enum Side { Local, Server, Client };
  const struct {
    AppSate state;
    int number;
    Side side;
  } kCases[] = {
      {AppSate::Startup, 0, Local},          {AppSate::Menu, 1, Local},
      {AppSate::Customize, 2, Local},        {AppSate::LoadLevel, 3, Local},
      {AppSate::PlayLevel, 4, Local},        {AppSate::ServerHost, 5, Server},
      {AppSate::ServerLoadLobby, 6, Server}, {AppSate::ServerLobby, 7, Server},
      {AppSate::ServerLoadLevel, 8, Server}, {AppSate::ServerPlayLevel, 9, Server},
      {AppSate::ClientJoin, 10, Client},     {AppSate::ClientLoadLobby, 11, Client},
      {AppSate::ClientLobby, 12, Client},    {AppSate::ClientLoadLevel, 13, Client},
      {AppSate::ClientWaitServerLoad, 14, Client}, {AppSate::ClientPlayLevel, 15, Client},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(static_cast<int>(k.state), k.number) << AppSateName(k.state);
    AppStatus::Set(k.state, false);
    EXPECT_EQ(AppStatus::State(), k.state);
    EXPECT_EQ(AppStatus::IsServer(), k.side == Server) << k.number;
    EXPECT_EQ(AppStatus::IsClient(), k.side == Client) << k.number;
  }
  AppStatus::Set(AppSate::Startup, false);
}

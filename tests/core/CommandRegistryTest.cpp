// The command table behind the console and the chat: which handler a line reaches, with which
// argument, and what help prints.
#include "core/CommandRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class CommandRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.RegisterCommand("fov", [this](const std::optional<std::string>& arg) { runs.push_back("fov " + arg.value_or("<none>")); },
                          "fov <degrees>");
    table.RegisterCommand("quit", [this] { runs.push_back("quit"); }, "leaves the game");
    table.RegisterCommand("secret", [this] { runs.push_back("secret"); }, std::nullopt);
  }
  void TearDown() override {
    CommandRegistry::current = nullptr;
    CommandRegistry::currentCommand.clear();
  }

  std::vector<std::string> printed, runs;
  CommandRegistry table{[this](const std::string& line) { printed.push_back(line); }, false};
};

TEST_F(CommandRegistryTest, ALineReachesItsHandlerWithTheRestAsArgument) {
  const struct {
    const char* line;
    std::vector<std::string> runs;
  } kCases[] = {
      {"quit", {"quit"}},
      {"fov", {"fov <none>"}},
      {"fov 90", {"fov 90"}},
      {"FOV   75  ", {"fov 75"}},  // the name is matched in lower case, the argument trimmed
      {"quit now", {}},              // no argument table entry: ignored
      {" fov 90", {}},               // a line starting with a blank names nothing
      {"jump", {}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    runs.clear();
    table.Execute(c.line);
    EXPECT_EQ(runs, c.runs) << '"' << c.line << '"';
  }
}

TEST_F(CommandRegistryTest, HelpListsOrPrintsOneCommand) {
  const struct {
    std::optional<std::string> param;
    bool expand;
    std::vector<std::string> printed;
  } kCases[] = {
      // The listing follows registration order, no-argument table first; a command without
      // help is left out.
      {std::nullopt, false, {"<#7F7F7F>quit</color>", "<#7F7F7F>fov</color>"}},
      {std::string(), true, {"<#7F7F7F>leaves the game</color>", "<#7F7F7F>fov <degrees></color>"}},
      {std::string("FOV"), false, {"<#7F7F7F>fov <degrees></color>"}},
      {std::string(" quit "), false, {"<#7F7F7F>leaves the game</color>"}},
      {std::string("fov quit"), false, {}},  // one word only
      {std::string("secret"), false, {}},
      {std::string("nothing"), false, {}},
  };
  for (const auto& c : kCases) {
    printed.clear();
    table.helpExpand = c.expand;
    table.OnHelp(c.param);
    EXPECT_EQ(printed, c.printed) << c.param.value_or("<none>");
  }
}

TEST_F(CommandRegistryTest, AHandlerShowsItsOwnHelpAndPrintsThroughItsTable) {
  table.RegisterCommand("fov", [](const std::optional<std::string>& arg) {
    if (!arg) CommandRegistry::ShowCurrentHelp();
    else CommandRegistry::Print("set " + *arg);
  }, std::nullopt);
  table.Execute("fov");
  table.Execute("Fov 60");
  // The later registration without help kept the earlier text.
  EXPECT_EQ(printed, (std::vector<std::string>{"<#7F7F7F>fov <degrees></color>", "set 60"}));
  EXPECT_EQ(CommandRegistry::current, &table);
  EXPECT_EQ(CommandRegistry::currentCommand, "fov");
}

}  // namespace

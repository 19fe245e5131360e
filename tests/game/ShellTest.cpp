// The developer console and its command table: the 40-line window, colours by severity, the
// parser's rules, help listings, the keys that open, submit and close it, and cheats.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/CheatCodes.h"
#include "menus/SubtitleManager.h"
#include "tests/game/AppFixture.h"

namespace floppet_test {
namespace {

int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1; }

class Console : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    engine::Object& root = engine.CreateObject("Console");
    shell = &root.AddComponent<Shell>();
    engine::Object& ui = engine.CreateObject("ConsoleUI", &root);
    ui.SetActive(false);
    label = &engine.CreateObject("Log", &ui).AddComponent<engine::Text>();
    engine::Object& line = engine.CreateObject("CommandLine", &ui);
    field = &line.AddComponent<engine::InputField>();
    field->SetTextComponent(&engine.CreateObject("Text", &line).AddComponent<engine::Text>());
    shell->input = field;
    shell->text = label;
    shell->ui = &ui;
  }
  void Key(engine::KeyCode k) {
    input.InjectKey(k, true);
    Frames(1);
    input.InjectKey(k, false);
    Frames(1);
  }
  void Type(const std::string& text) {
    input.InjectText(text);
    Frames(1);
  }
  /// Registers "fov" as the camera does, recording each argument (null as "<null>").
  void RegisterFov() {
    Shell::RegisterCommand("fov", CommandRegistry::ActionStr([this](const std::optional<std::string>& a) {
                             fovCalls.push_back(a ? *a : "<null>");
                           }),
                           std::string("fov <fov_adjust>\r\nSet FOV adjust (-10 - narrow, 0 - default, 30 - wide)"));
  }

  Shell* shell = nullptr;
  engine::Text* label = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> fovCalls;
};

TEST_F(Console, KeepsTheLastFortyLinesAndShowsThem) {
  for (int i = 1; i <= 45; ++i) Shell::Print("line " + std::to_string(i));
  const std::string& c = Shell::Contents();
  EXPECT_EQ(CountLines(c), 40);
  EXPECT_EQ(c.rfind("line 6\r\n", 0), 0u) << "lines 1..5 dropped";
  EXPECT_EQ(c.substr(c.size() - 7), "line 45");
  EXPECT_EQ(label->GetText(), c);
}

TEST_F(Console, TheTextStartsWithAnEmptyLine) {
  Shell::Print("a");
  EXPECT_EQ(Shell::Contents(), "\r\na");
}

TEST_F(Console, LogLinesAreColouredBySeverity) {
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  engine::Log::Info("renderer: device lost");
  const std::string& c = Shell::Contents();
  EXPECT_NE(c.find("\r\nplain"), std::string::npos);
  EXPECT_NE(c.find("<#FFFF00>careful</color>"), std::string::npos);
  EXPECT_NE(c.find("<#FF0000>broken</color>\r\n<#FF7F7F>"), std::string::npos) << c;
  // The error's second line is its stack trace, which names this test.
  EXPECT_NE(c.find("LogLinesAreColouredBySeverity"), std::string::npos);
  EXPECT_EQ(c.find("device lost"), std::string::npos);
  EXPECT_TRUE(shell->lostDevice);
}

TEST_F(Console, ParserRules) {
  RegisterFov();
  int flips = 0;
  Shell::RegisterCommand("hdr", CommandRegistry::Action([&] { ++flips; }), std::string("hdr\r\nToggle high dynamic range"));
  struct Case {
    const char* line;
    std::vector<std::string> fov;
    int hdr;
  };
  const Case cases[] = {
      {"fov 20", {"20"}, 0},
      {"FOV 20", {"20"}, 0},  // the console lower-cases the line
      {"fov", {"<null>"}, 0},
      {"fov    15  ", {"15"}, 0},
      {"hdr", {}, 1},
      {"hdr on", {}, 0},  // an argument for a command that takes none: ignored
      {" fov 3", {}, 0},  // a line starting with a blank: ignored
      {"zoom 3", {}, 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    fovCalls.clear();
    flips = 0;
    const std::string before = Shell::Contents();
    Shell::RawInvoke(c.line);
    EXPECT_EQ(fovCalls, c.fov) << c.line;
    EXPECT_EQ(flips, c.hdr) << c.line;
    if (c.fov.empty() && c.hdr == 0) {
      EXPECT_EQ(Shell::Contents(), before) << "ignored silently: " << c.line;
    }
  }
}

TEST_F(Console, HelpListsCommandsWithHelpInGrey) {
  RegisterFov();
  Shell::RawInvoke("help");
  EXPECT_NE(Shell::Contents().find("\r\n<#7F7F7F>help</color>\r\n<#7F7F7F>fov</color>"), std::string::npos)
      << Shell::Contents();
  EXPECT_EQ(Shell::Contents().find(">?</color>"), std::string::npos) << "\"?\" has no help text";
  Shell::ResetStatics();
  Shell::RawInvoke("help fov");
  EXPECT_EQ(Shell::Contents(), "\r\n<#7F7F7F>fov <fov_adjust>\r\nSet FOV adjust (-10 - narrow, 0 - default, 30 - wide)</color>");
  Shell::ResetStatics();
  Shell::RawInvoke("help fov help");
  Shell::RawInvoke("help nothing");
  EXPECT_EQ(Shell::Contents(), "") << "two words or an unknown one print nothing";
}

TEST_F(Console, ARegistrationWithoutHelpKeepsTheOldText) {
  RegisterFov();
  Shell::RegisterCommand("fov", CommandRegistry::ActionStr([&](const std::optional<std::string>&) { fovCalls.push_back("new"); }),
                         std::nullopt);
  Shell::RawInvoke("fov 1");
  EXPECT_EQ(fovCalls, std::vector<std::string>{"new"});
  ASSERT_NE(Shell::Commands().HelpOf("fov"), nullptr);
  EXPECT_EQ(Shell::Commands().HelpOf("fov")->rfind("fov <fov_adjust>", 0), 0u);
}

TEST_F(Console, HelpTextsStartingWithHashAreTranslated) {
  EXPECT_EQ(CommandRegistry::Translate("plain"), "plain");
  EXPECT_EQ(CommandRegistry::Translate("#START/AllowAccess"), ScriptLocalization::Get("START/AllowAccess"));
}

TEST_F(Console, BackQuoteOpensTypedHelpAndReturnRunsIt) {
  RegisterFov();
  Key(engine::KeyCode::BackQuote);
  ASSERT_TRUE(Shell::visible);
  EXPECT_TRUE(shell->ui->ActiveSelf());
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::Shell);
  EXPECT_FALSE(MenuSystem::FocusesOnMouseOver());
  Type("help");
  EXPECT_EQ(field->GetText(), "help");
  Key(engine::KeyCode::Return);
  // The services' own commands (the network ones) come first, in their registration order.
  const size_t typed = Shell::Contents().find("> help\r\n");
  ASSERT_NE(typed, std::string::npos) << Shell::Contents();
  EXPECT_NE(Shell::Contents().find("<#7F7F7F>help</color>\r\n<#7F7F7F>fov</color>", typed), std::string::npos)
      << Shell::Contents();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->IsFocused()) << "the line is active again for the next command";
  Type("FOV 20");
  Key(engine::KeyCode::Return);
  EXPECT_EQ(fovCalls, std::vector<std::string>{"20"});
}

TEST_F(Console, EscapeClearsALineThenCloses) {
  Key(engine::KeyCode::BackQuote);
  Type("half typed");
  Key(engine::KeyCode::Escape);
  EXPECT_TRUE(Shell::visible);
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->IsFocused());
  Key(engine::KeyCode::Escape);
  EXPECT_FALSE(Shell::visible);
  EXPECT_FALSE(shell->ui->ActiveSelf());
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);
}

TEST_F(Console, ClosingWithBackQuoteLeavesNoBackQuoteInTheLine) {
  Key(engine::KeyCode::BackQuote);
  Type("abc");
  input.InjectText("`");
  Key(engine::KeyCode::BackQuote);
  EXPECT_FALSE(Shell::visible);
  EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(Console, KeysBelongToAnotherEntryWhileItOwnsTheKeyboard) {
  MenuSystem::keyboardState = KeyboardState::NetChat;
  Key(engine::KeyCode::BackQuote);
  EXPECT_FALSE(Shell::visible);
}

TEST_F(Console, AThrowingHandlerIsReportedInRedAndTheLineCleared) {
  Shell::RegisterCommand("boom", CommandRegistry::Action([] { throw std::runtime_error("kaboom"); }), std::string("boom"));
  Key(engine::KeyCode::BackQuote);
  Type("boom");
  Key(engine::KeyCode::Return);
  EXPECT_NE(Shell::Contents().find("> boom\r\n<#FF0000>kaboom</color>"), std::string::npos) << Shell::Contents();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(Shell::visible);
}

TEST_F(Console, ABlankLineIsEchoedAndRunsNothing) {
  Key(engine::KeyCode::BackQuote);
  Type("   ");
  Key(engine::KeyCode::Return);
  EXPECT_EQ(Shell::Contents(), "\r\n> ");
}

TEST_F(Console, ACheatIsAnnouncedOncePerRun) {
  game->singleRun = true;
  CheatCodes::NotifyCheat("climb");
  EXPECT_TRUE(CheatCodes::cheatMode);
  EXPECT_FALSE(game->singleRun);
  EXPECT_NE(SubtitleManager::ProgressText().find("climb"), std::string::npos) << SubtitleManager::ProgressText();
  EXPECT_EQ(SubtitleManager::ProgressDismissTime(), 5);
  SubtitleManager::ClearProgress();
  CheatCodes::NotifyCheat("throw");
  EXPECT_EQ(SubtitleManager::ProgressText(), "");
}

}  // namespace
}  // namespace floppet_test

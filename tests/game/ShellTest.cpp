// The developer console and its command table: the 40-line window, colours by severity, the
// parser's rules, help listings, the keys that open, submit and close it, and cheats.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/CheatCodes.h"
#include "menus/SubtitleManager.h"
#include "tests/game/AppFixture.h"

namespace floppet_test {
namespace {

// Counts line breaks and adds one, so an empty text counts as 1 and "a\r\nb" as 2. A trailing
// break would add an empty last line to the count.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1; }

// A console wired by hand from bare components, with no scene file. Everything hangs under
// consoleRoot, so destroying that one object in TearDown takes the shell, the label and the input
// line with it.
class Console : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    engine::Object& root = engine.CreateObject("Console");
    consoleRoot = &root;
    shell = &root.AddComponent<Shell>();
    engine::Object& ui = engine.CreateObject("ConsoleUI", &root);
    // The panel starts hidden, matching a closed console. The log label and the command line are
    // its children, so they stay inactive until the shell shows it.
    ui.SetActive(false);
    label = &engine.CreateObject("Log", &ui).AddComponent<engine::Text>();
    engine::Object& line = engine.CreateObject("CommandLine", &ui);
    field = &line.AddComponent<engine::InputField>();
    // The field gets a Text of its own for what is being typed; the Text in `label` belongs to the
    // log output.
    field->SetTextComponent(&engine.CreateObject("Text", &line).AddComponent<engine::Text>());
    shell->input = field;
    shell->text = label;
    shell->ui = &ui;
  }
  // The console listens to the log until it is destroyed through the engine; an engine that
  // ends runs no hooks, and a console left listening would print every later test's lines again.
  void TearDown() override { engine.DestroyImmediate(*consoleRoot); }
  // Press and release fall in different frames, so one call runs two frames. The next call with
  // the same key is then a fresh press, which lets the tests toggle the console by calling this
  // twice.
  void Key(engine::KeyCode k) {
    input.InjectKey(k, true);
    Frames(1);
    input.InjectKey(k, false);
    Frames(1);
  }
  // Sends characters without any key events and runs one frame, so the field must already have the
  // focus. Keys() is the variant that sends both.
  void Type(const std::string& text) {
    input.InjectText(text);
    Frames(1);
  }
  /// Keys as a keyboard sends them, key down, its character, key up, without a frame between.
  void Keys(std::string_view typed) {
    // Beyond the four special characters and the digits, a character is taken as a lower-case
    // letter by its distance from 'a': '2' becomes Alpha0 + 2 and 'h' becomes A + 7. Pass nothing
    // else, since an upper-case letter would give a negative distance.
    for (char ch : typed) {
      const engine::KeyCode k = ch == '`'   ? engine::KeyCode::BackQuote
                                : ch == ' ' ? engine::KeyCode::Space
                                : ch == '\r' ? engine::KeyCode::Return
                                : ch == 27  ? engine::KeyCode::Escape
                                : ch >= '0' && ch <= '9'
                                    ? static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (ch - '0'))
                                    : static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (ch - 'a'));
      input.InjectKey(k, true);
      // Return and Escape arrive as keys alone. The back-quote does send its character, so a test
      // that opens or closes with it also checks that the character stays out of the line.
      if (ch != '\r' && ch != 27) input.InjectText(std::string(1, ch));
      input.InjectKey(k, false);
    }
  }
  /// Registers "fov" as the camera does, recording each argument (null as "<null>").
  void RegisterFov() {
    // The handler captures the fixture and writes to fovCalls, so the command must not be run once
    // this fixture is gone.
    Shell::RegisterCommand("fov", CommandRegistry::ActionStr([this](const std::optional<std::string>& a) {
                             fovCalls.push_back(a ? *a : "<null>");
                           }),
                           std::string("fov <fov_adjust>\r\nSet FOV adjust (-10 - narrow, 0 - default, 30 - wide)"));
  }

  // The owner of the whole console; the three pointers below point into its tree and dangle once
  // it is destroyed.
  engine::Object* consoleRoot = nullptr;
  Shell* shell = nullptr;
  engine::Text* label = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> fovCalls;
};

TEST_F(Console, KeepsTheLastFortyLinesAndShowsThem) {
  for (int i = 1; i <= 45; ++i) Shell::Print("line " + std::to_string(i));
  const std::string& c = Shell::Contents();
  EXPECT_EQ(CountLines(c), 40);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(c.rfind("line 6\r\n", 0), 0u) << "lines 1..5 dropped";
  EXPECT_EQ(c.substr(c.size() - 7), "line 45");
  Key(engine::KeyCode::BackQuote);
  const std::string& shown = label->GetText();
  ASSERT_GE(shown.size(), 7u);
  EXPECT_EQ(shown.substr(shown.size() - 7), "line 45") << "the newest line at the bottom";
  // The panel may hold fewer rows than the console keeps, so the shown text is compared with a
  // tail of the same length, not with the whole contents.
  EXPECT_EQ(c.substr(c.size() - shown.size()), shown) << "a run of the newest lines";
}

TEST_F(Console, TheTextStartsWithAnEmptyLine) {
  Shell::Print("a");
  EXPECT_EQ(Shell::Contents(), "\r\na");
}

TEST_F(Console, LogLinesAreColouredBySeverity) {
  Key(engine::KeyCode::BackQuote);  // open: an error line brings its stack along
  ASSERT_TRUE(Shell::visible);
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  engine::Log::Info("renderer: device lost");
  const std::string& c = Shell::Contents();
  EXPECT_NE(c.find("\r\nplain"), std::string::npos);
  EXPECT_NE(c.find("<#FFFF00>careful</color>"), std::string::npos);
  // The red tag is closed before the stack begins, and the stack has a paler red of its own on the
  // next line.
  EXPECT_NE(c.find("<#FF0000>broken</color>\r\n<#FF7F7F>"), std::string::npos) << c;
  // The error's second line is its stack trace, which names this test.
  EXPECT_NE(c.find("LogLinesAreColouredBySeverity"), std::string::npos);
  // This message is not printed at all; it sets the shell's lostDevice flag instead.
  EXPECT_EQ(c.find("device lost"), std::string::npos);
  EXPECT_TRUE(shell->lostDevice);
}

// Taking a stack costs far more than the line: only an open console asks for one.
TEST_F(Console, AnErrorCarriesItsStackOnlyWhileTheConsoleIsOpen) {
  // The second closed pass shows that closing the console stops the stacks again, not just that
  // they are off at the start.
  for (const bool open : {false, true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (Shell::visible != open) Key(engine::KeyCode::BackQuote);
    ASSERT_EQ(Shell::visible, open);
    // The capture begins after the key press, so that nothing logged while toggling can spoil the
    // count of one entry.
    engine::LogCapture log;
    engine::Log::Error("broken");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].stackTrace.empty(), !open) << log.Entries()[0].stackTrace;
  }
}

// Each line goes straight to RawInvoke, which skips the input field and its "> " echo. That is why
// an ignored line can be required to leave the contents exactly as they were.
TEST_F(Console, ParserRules) {
  RegisterFov();
  int flips = 0;
  Shell::RegisterCommand("hdr", CommandRegistry::Action([&] { ++flips; }), std::string("hdr\r\nToggle high dynamic range"));
  struct Case {
    const char* line;
    std::vector<std::string> fov;
    int hdr;
  };
  // Runs of blanks between command and argument and blanks at the end are dropped, so "fov    15
  // " passes "15". A missing argument reaches the handler as null, not as an empty string.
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
    // This has to be a copy: a reference to the console's own text would change along with it and
    // the comparison below would hold whatever was printed.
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
  // The two names must be neighbours, which pins the listing to registration order: the built-in
  // help first, then the command added by this test.
  EXPECT_NE(Shell::Contents().find("\r\n<#7F7F7F>help</color>\r\n<#7F7F7F>fov</color>"), std::string::npos)
      << Shell::Contents();
  EXPECT_EQ(Shell::Contents().find(">?</color>"), std::string::npos) << "\"?\" has no help text";
  // The reset empties the text but keeps the registered commands, or "help fov" below would find
  // nothing.
  Shell::ResetStatics();
  Shell::RawInvoke("help fov");
  // A help text of several lines is printed as one piece inside a single grey tag. The leading
  // break comes from the empty first line.
  EXPECT_EQ(Shell::Contents(), "\r\n<#7F7F7F>fov <fov_adjust>\r\nSet FOV adjust (-10 - narrow, 0 - default, 30 - wide)</color>");
  Shell::ResetStatics();
  Shell::RawInvoke("help fov help");
  Shell::RawInvoke("help nothing");
  EXPECT_EQ(Shell::Contents(), "") << "two words or an unknown one print nothing";
}

TEST_F(Console, ARegistrationWithoutHelpKeepsTheOldText) {
  RegisterFov();
  // A second registration replaces the handler. The list ending up as just "new" shows that the
  // earlier handler did not run as well, since it would have added "1".
  Shell::RegisterCommand("fov", CommandRegistry::ActionStr([&](const std::optional<std::string>&) { fovCalls.push_back("new"); }),
                         std::nullopt);
  Shell::RawInvoke("fov 1");
  EXPECT_EQ(fovCalls, std::vector<std::string>{"new"});
  ASSERT_NE(Shell::Commands().HelpOf("fov"), nullptr);
  EXPECT_EQ(Shell::Commands().HelpOf("fov")->rfind("fov <fov_adjust>", 0), 0u);
}

// A leading '#' marks the rest as a localization key. The expected text comes from the same
// lookup, so the check does not depend on the language in use.
TEST_F(Console, HelpTextsStartingWithHashAreTranslated) {
  EXPECT_EQ(CommandRegistry::Translate("plain"), "plain");
  EXPECT_EQ(CommandRegistry::Translate("#START/AllowAccess"), ScriptLocalization::Get("START/AllowAccess"));
}

TEST_F(Console, BackQuoteOpensTypedHelpAndReturnRunsIt) {
  RegisterFov();
  Key(engine::KeyCode::BackQuote);
  ASSERT_TRUE(Shell::visible);
  EXPECT_TRUE(shell->ui->ActiveSelf());
  // Opening claims the keyboard for the console and turns off focus by mouse-over in the menus, so
  // that moving the pointer does not take the focus from the command line.
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::Shell);
  EXPECT_FALSE(MenuSystem::FocusesOnMouseOver());
  Type("help");
  EXPECT_EQ(field->GetText(), "help");
  Key(engine::KeyCode::Return);
  // The services' own commands (the network ones) come first, in their registration order.
  const size_t typed = Shell::Contents().find("> help\r\n");
  // The echo's position is where the next search starts, so the listing has to come after the
  // typed line, not from some earlier output.
  ASSERT_NE(typed, std::string::npos) << Shell::Contents();
  EXPECT_NE(Shell::Contents().find("<#7F7F7F>help</color>\r\n<#7F7F7F>fov</color>", typed), std::string::npos)
      << Shell::Contents();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->IsFocused()) << "the line is active again for the next command";
  // Upper case on purpose: the typed route must lower-case the line as RawInvoke does for the
  // command to be found.
  Type("FOV 20");
  Key(engine::KeyCode::Return);
  EXPECT_EQ(fovCalls, std::vector<std::string>{"20"});
}

// Escape works in two steps. With text in the line it clears the text and keeps console and focus;
// with an empty line it closes the console and gives the keyboard back.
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
  // Injected without a frame of its own, so the character and the closing key press from Key()
  // arrive together, as from a real keyboard. The half-typed "abc" must survive the closing.
  input.InjectText("`");
  Key(engine::KeyCode::BackQuote);
  EXPECT_FALSE(Shell::visible);
  EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(Console, KeysBelongToAnotherEntryWhileItOwnsTheKeyboard) {
  // Set by hand to stand for a chat entry in progress. While another owner holds the keyboard, the
  // back-quote does not open the console.
  MenuSystem::keyboardState = KeyboardState::NetChat;
  Key(engine::KeyCode::BackQuote);
  EXPECT_FALSE(Shell::visible);
}

// The exception must not leave the frame: its what() text is printed in red after the echoed
// command, and the line is cleared and the console left open just as after a successful run.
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
  // The three blanks are gone from the echo: what remains is the empty first line and a bare "> ".
  EXPECT_EQ(Shell::Contents(), "\r\n> ");
}

// The keys that follow the menus in execution order see who owns the keyboard.
class KeyboardOwnerProbe : public engine::Component {
 public:
  // One entry per frame, holding the owner at the moment this component has its turn, so the index
  // tells how many frames have passed since the last clear.
  std::vector<KeyboardState> seen;
  void FrameTick() override { seen.push_back(MenuSystem::keyboardState); }
};

// At a low frame rate a word, the Return after it and what comes next arrive in one frame.
TEST_F(Console, EverythingTypedInOneFrameReachesTheLine) {
  RegisterFov();
  struct Case {
    const char* what;
    bool openFirst;
    const char* typed;  // all in one frame; \r is Return, \x1b Escape
    const char* line;   // the input line afterwards
    const char* ran;    // a line run, if any
    bool visible;
  };
  // The Escape case splits its literal because 'd' and 'e' are hex digits: written together they
  // would be read as part of the \x1b escape.
  const Case cases[] = {
      {"four letters", true, "help", "help", nullptr, true},
      {"a word and its Return", true, "help\r", "", "> help", true},
      {"what follows a Return is the next line", true, "fov 20\rfov", "fov", "> fov 20", true},
      {"opened, typed and run", false, "`help\r", "", "> help", true},
      {"Escape clears what came before it", true, "abc\x1b" "de", "de", nullptr, true},
      {"closing keeps what came before the back-quote", true, "ab`", "ab", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case begins closed and with an empty field. The clearing is needed because closing
    // keeps the line's text, and the last check of a case leaves an "x" behind.
    if (Shell::visible) Key(engine::KeyCode::BackQuote);
    field->SetText("");
    if (c.openFirst) Key(engine::KeyCode::BackQuote);
    ASSERT_EQ(Shell::visible, c.openFirst);
    // The contents pile up from case to case, so a "> help" from an earlier one would satisfy a
    // later search. Only what follows the latest mark is examined.
    const std::string mark = std::string("mark ") + c.what;
    Shell::Print(mark);
    Keys(c.typed);
    Frames(1);
    EXPECT_EQ(field->GetText(), c.line);
    EXPECT_EQ(Shell::visible, c.visible);
    const std::string& all = Shell::Contents();
    const std::string printed = all.substr(all.rfind(mark) + mark.size());
    if (c.ran) EXPECT_NE(printed.find(c.ran), std::string::npos) << printed;
    else EXPECT_EQ(printed.find("> "), std::string::npos) << printed;
    // After a Return or an Escape within the frame, the line must still be usable: one more
    // character has to be appended to what was left, for example "fov" becoming "fovx".
    if (c.visible) {
      Frames(1);
      EXPECT_TRUE(field->IsFocused()) << "ready for the next line";
      Keys("x");
      Frames(1);
      EXPECT_EQ(field->GetText(), std::string(c.line) + "x") << "the next frame types on";
    }
  }
  // Over all cases the command ran once. The "fov" typed after the Return stayed in the line and
  // was not submitted.
  EXPECT_EQ(fovCalls, std::vector<std::string>{"20"});
}

TEST_F(Console, ALineWhoseFieldLostTheFocusIsNotRun) {
  RegisterFov();
  Key(engine::KeyCode::BackQuote);
  Type("fov 5");
  // Clicked elsewhere: something else is selected and the edit ended.
  auto& events = engine.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  // Both steps are part of the click: the selection moves to another object, and the edit in the
  // field ends. Return then finds no focused line, so the command is not run and its text is kept.
  events.SetSelectedGameObject(shell->ui.Get());
  field->DeactivateInputField();
  Key(engine::KeyCode::Return);
  EXPECT_TRUE(fovCalls.empty());
  EXPECT_EQ(field->GetText(), "fov 5");
}

TEST_F(Console, TheKeysOfTheFrameThatClosesItAreNotTheMenus) {
  auto& probe = engine.CreateObject("Probe").AddComponent<KeyboardOwnerProbe>();
  Key(engine::KeyCode::BackQuote);
  // Opening the console took two frames that the probe also recorded; they are dropped so that
  // index 0 is the frame of the Escape press.
  probe.seen.clear();
  // Key() is not used here because the console must be found closed after the first frame, before
  // the release.
  input.InjectKey(engine::KeyCode::Escape, true);
  Frames(1);
  EXPECT_FALSE(Shell::visible);
  input.InjectKey(engine::KeyCode::Escape, false);
  Frames(1);
  ASSERT_EQ(probe.seen.size(), 2u);
  // Ownership is handed back one frame late. Were it released at once, a component that runs later
  // in the same frame would see a free keyboard and act on the same Escape.
  EXPECT_EQ(probe.seen[0], KeyboardState::Shell) << "the Escape that closed the console is not the menus' back";
  EXPECT_EQ(probe.seen[1], KeyboardState::None);
}

// The console as the game builds it, over the whole window: the newest lines sit at the command
// line, and Page Up and Page Down scroll the rest.
class ConsolePanel : public AppFixture {
 protected:
  // A failed ASSERT here ends SetUp and keeps the test body from running, but TearDown still runs;
  // hence its check of root for null.
  void SetUp() override {
    AppFixture::SetUp();
    engine.CreateObject("EventSystem").AddComponent<engine::EventSystem>();  // the menus' own
    root = engine::SceneFile::Instantiate("Console");
    ASSERT_NE(root, nullptr);
    shell = Shell::instance;
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->text && shell->input);
  }
  // Press and release land in one frame, so a tap costs a single frame where the other fixture's
  // Key() costs two.
  void Tap(engine::KeyCode k) {
    input.InjectKey(k, true);
    input.InjectKey(k, false);
    Frames(1);
  }
  /// Whether the laid-out rows of the panel's label all stand inside its rectangle, and the
  /// text its last row shows.
  std::pair<bool, std::u32string> LastRowInside() {
    engine::Text& label = *shell->text;
    const engine::Rect r = label.GetRectTransform().GetRect();
    const engine::TextLayoutResult& l = label.Layout();
    // An empty layout reports false, so a panel that shows nothing cannot pass as one whose rows
    // all fit.
    if (l.lines.empty()) return {false, U""};
    bool inside = !l.truncated;
    // The vertical axis points up: a row with top 100 and height 20 covers 80 to 100. Half a unit
    // of slack at either edge absorbs rounding, and a truncated layout has already failed above.
    for (const engine::TextLine& row : l.lines) inside = inside && row.top <= r.yMax() + 0.5f && row.top - row.height >= r.y - 0.5f;
    const engine::TextLine& last = l.lines.back();
    // A row holds offsets into the laid-out text, with `end` one past its last character.
    return {inside, l.text.substr(static_cast<size_t>(last.start), static_cast<size_t>(last.end - last.start))};
  }
  void TearDown() override {
    if (root) engine.DestroyImmediate(*root);
  }
  engine::Object* root = nullptr;
  Shell* shell = nullptr;
};

TEST_F(ConsolePanel, TheHelpListingAfterAFullLogShowsToItsLastLine) {
  for (int i = 1; i <= 45; ++i) Shell::Print("line " + std::to_string(i));
  Tap(engine::KeyCode::BackQuote);
  ASSERT_TRUE(Shell::visible);
  input.InjectText("help");
  Frames(1);
  Tap(engine::KeyCode::Return);
  Frames(1);
  const std::string& all = Shell::Contents();
  const size_t lastBreak = all.rfind('\n');
  ASSERT_NE(lastBreak, std::string::npos);
  const std::string lastLine = all.substr(lastBreak + 1);
  ASSERT_NE(lastLine.find("</color>"), std::string::npos) << "the listing is the newest: " << lastLine;
  const Shell::View& v = shell->Shown();
  // `first` is the index of the top row shown and `count` the rows in view, so their sum equals
  // `total` exactly when the newest row is visible.
  EXPECT_EQ(v.first + v.count, v.total) << "down to the newest row";
  EXPECT_GT(v.count, 5);
  EXPECT_LT(v.count, v.total) << "the 40 lines do not all fit: the oldest are the ones left out";
  const auto [inside, lastRow] = LastRowInside();
  EXPECT_TRUE(inside) << "every row shown lies inside the panel";
  // The tags are parsed away from the stored line before comparing, because the laid-out text has
  // none. This relies on the listing's last line being short enough for one row.
  EXPECT_EQ(lastRow, engine::ParseRichText(lastLine, true).text) << "the listing's last line is the panel's last row";
  EXPECT_EQ(CountLines(all), Shell::kMaxLines) << "the console still keeps 40 lines";
}

TEST_F(ConsolePanel, PageUpAndDownScrollByAPageAndRunningACommandComesBack) {
  // With the empty first line, 39 prints make exactly 40 lines. Nothing is dropped and each takes
  // one row, which is what the total of 40 below relies on.
  for (int i = 1; i <= 39; ++i) Shell::Print("line " + std::to_string(i));
  Tap(engine::KeyCode::BackQuote);
  // Closed again so that the next Page Up falls on a hidden console. It must not move the view,
  // which the reopened console confirms by standing at 0.
  Tap(engine::KeyCode::BackQuote);
  Tap(engine::KeyCode::PageUp);  // the console is closed (its line still selected): the game's key
  Tap(engine::KeyCode::BackQuote);
  EXPECT_EQ(shell->ScrolledBack(), 0) << "it opens on the newest";
  const Shell::View newest = shell->Shown();
  ASSERT_EQ(newest.total, 40);
  ASSERT_EQ(newest.first + newest.count, 40);
  // If 15 rows fit, the newest view starts at row 25 and a page is 14, so Page Up goes to row 11
  // and shows rows 11 to 25. Row 25 is in both views.
  const int page = newest.count - 1;  // a row of the old page stays in view
  Tap(engine::KeyCode::PageUp);
  EXPECT_EQ(shell->Shown().first, newest.first - page);
  EXPECT_EQ(shell->ScrolledBack(), page);
  EXPECT_TRUE(LastRowInside().first);
  for (int i = 0; i < 5; ++i) Tap(engine::KeyCode::PageUp);
  EXPECT_EQ(shell->Shown().first, 0) << "the oldest row is as far as it goes";
  EXPECT_EQ(shell->Shown().count, newest.count) << "and the panel is still full";
  // Row 0 is the empty first line, so the last row of a full panel must be one of the "line N"
  // rows and begin with 'l'.
  EXPECT_EQ(LastRowInside().second.substr(0, 1), U"l");
  for (int i = 0; i < 5; ++i) Tap(engine::KeyCode::PageDown);
  EXPECT_EQ(shell->Shown().first, newest.first) << "back at the newest";
  EXPECT_EQ(shell->ScrolledBack(), 0);
  // Scrolled away from the end first, so that running a command has something to undo.
  Tap(engine::KeyCode::PageUp);
  input.InjectText("?");
  Frames(1);
  Tap(engine::KeyCode::Return);
  Frames(1);
  EXPECT_EQ(shell->ScrolledBack(), 0) << "the answer shows";
  EXPECT_EQ(shell->Shown().first + shell->Shown().count, shell->Shown().total);
}

// A window made smaller shrinks the panel: at the next frame it shows the rows that still fit,
// down to the newest, and none outside.
TEST_F(ConsolePanel, APanelThatShrinksShowsWhatFitsAtTheNextFrame) {
  for (int i = 1; i <= 39; ++i) Shell::Print("line " + std::to_string(i));
  Tap(engine::KeyCode::BackQuote);
  // Copied, since the shell's own view is updated when the panel shrinks and both states are
  // compared below.
  const Shell::View before = shell->Shown();
  ASSERT_GT(before.count, 4);
  engine::RectTransform& rect = shell->text->GetRectTransform();
  rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, rect.GetRect().height / 2);
  Frames(1);
  const Shell::View after = shell->Shown();
  EXPECT_LT(after.count, before.count);
  EXPECT_EQ(after.first + after.count, after.total) << "down to the newest row";
  EXPECT_TRUE(LastRowInside().first);
}

// The long line wraps over several rows. Once its first row has scrolled off, the opening colour
// tag is gone with it, so the visible remainder needs the tag put back in front.
TEST_F(ConsolePanel, AWrappedColouredLineCutAtTheTopKeepsItsColour) {
  Tap(engine::KeyCode::BackQuote);
  Shell::Print("<#FF0000>" + std::string(600, 'x') + "</color>");
  Frames(1);
  // Rows 1 and on are the red line (row 0 is the text's empty first line): print until its
  // first row has gone off the top.
  for (int i = 1; i <= 38 && shell->Shown().first < 2; ++i) {
    Shell::Print("line " + std::to_string(i));
    Frames(1);
  }
  // Exactly 2 means that the empty row and the first red row have left, one at a time. A jump of
  // several rows would overshoot and fail here.
  ASSERT_EQ(shell->Shown().first, 2) << "one plain row pushes one row out";
  const std::string& shown = shell->text->GetText();
  EXPECT_EQ(shown.rfind("<#FF0000>x", 0), 0u) << shown.substr(0, 40);
  const engine::StyledText styled = engine::ParseRichText(shown, true);
  ASSERT_FALSE(styled.styles.empty());
  EXPECT_TRUE(styled.styles[0].hasColor);
  EXPECT_EQ(styled.styles[0].color.r, 1.0f);
  EXPECT_EQ(styled.styles[0].color.g, 0.0f);
}

TEST_F(Console, ACheatIsAnnouncedOncePerRun) {
  // Turned on first so that the notice can be seen to end the single run.
  game->singleRun = true;
  CheatCodes::NotifyCheat("climb");
  EXPECT_TRUE(CheatCodes::cheatMode);
  EXPECT_FALSE(game->singleRun);
  EXPECT_NE(SubtitleManager::ProgressText().find("climb"), std::string::npos) << SubtitleManager::ProgressText();
  EXPECT_EQ(SubtitleManager::ProgressDismissTime(), 5);
  // The first text is removed so that a second notice would be visible. With cheat mode already
  // on, another cheat leaves the text empty.
  SubtitleManager::ClearProgress();
  CheatCodes::NotifyCheat("throw");
  EXPECT_EQ(SubtitleManager::ProgressText(), "");
}

}  // namespace
}  // namespace floppet_test

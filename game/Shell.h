#pragma once
// The developer console's screen: a text window over the game, opened and closed with the
// back-quote key. It shows the last 40 lines of the engine log, coloured by severity, and runs the
// text commands components register (Console::RegisterCommand). The text, the command table and
// the visibility are the Console's (core/Console.h), so a console built after a scene load shows
// the same lines; the static members here name them for the application's own code.
//
// The console reads its keys before the input field does (an earlier execution order), so
// Return and Escape act on the line as typed; it re-activates the field after the frame. At a low
// frame rate a word and the Return after it arrive in one frame: the keys are taken in the order
// they came, each with the text typed before it, so the line run is the whole word and what was
// typed after the Return starts the next line.
//
// The log panel shows the newest rows at the command line, as many as fit; Page Up and Page Down
// scroll back and forth by a page, and running a command comes back to the newest.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommandRegistry.h"
#include "core/Console.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class Shell : public engine::Component {
 public:
  static constexpr int kMaxLines = Console::kMaxLines;

  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Text> text;
  /// The console's root object, shown while the console is visible.
  engine::Ref<engine::Object> ui;
  bool lostDevice = false;
  bool reloadSkins = false;

  static inline bool& visible = Console::visible;
  static Shell* instance;
  static CommandRegistry& Commands() { return Console::Commands(); }
  static const std::string& Contents() { return Console::Contents(); }
  static void Print(const std::string& str) { Console::Print(str); }
  static void RegisterCommand(const std::string& command, CommandRegistry::ActionStr onCommand,
                              std::optional<std::string> help) {
    Console::RegisterCommand(command, std::move(onCommand), std::move(help));
  }
  static void RegisterCommand(const std::string& command, CommandRegistry::Action onCommand,
                              std::optional<std::string> help) {
    Console::RegisterCommand(command, std::move(onCommand), std::move(help));
  }
  static void RawInvoke(const std::string& cmd) { Console::RawInvoke(cmd); }
  static void ResetStatics() { Console::ResetStatics(); }

  /// The engine's teardown destroys components without their hooks: the log must not keep
  /// calling a console that is gone.
  ~Shell() override;

  void OnBuilt() override;
  void OnDestroyed() override;
  void FrameTick() override;
  void AfterFrameTick() override;

  /// One frame's key presses in the order they came and the text typed in the frame, as
  /// FrameTick reads them from the input layer.
  void HandleInput(const std::vector<engine::KeyPress>& presses, std::string_view typed);

  /// The rows of the console text laid out in the log panel, and which of them it shows.
  struct View {
    int total = 0;  ///< rows of the whole text
    int first = 0;  ///< the first row shown
    int count = 0;  ///< rows shown, down to the newest unless scrolled back
  };
  const View& Shown() const { return view_; }
  /// Rows scrolled back from the newest (0: the newest row sits at the command line).
  int ScrolledBack() const { return scrollBack_; }
  /// Lays the text out again in the panel (after the panel changed size, say).
  void ShowContents();

  static void RegisterType();

 private:
  void OnLog(const engine::LogEntry& e);
  void SetVisible(bool on, bool changeFocus);
  bool InputSelected() const;
  /// Runs `line` (the field's text and what was typed after it in the frame) and clears the field.
  void Submit(const std::string& line);
  void Scroll(int pages);
  /// The console took the field out of this frame's typing: the keys left in the frame are its
  /// own, not the menus'.
  void HoldKeyboard();

  engine::Log::Token logToken_ = 0;
  bool reactivate_ = false;
  /// Set while the console holds the keyboard until the end of the frame.
  bool holding_ = false;
  /// The text changed since it was last laid out.
  bool dirty_ = true;
  int scrollBack_ = 0;
  View view_;
  engine::Vector2 shownSize_;
};

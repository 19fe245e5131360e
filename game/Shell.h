#pragma once
// The developer console's screen: a text window over the game, opened and closed with the
// back-quote key. It shows the last 40 lines of the engine log, coloured by severity, and runs the
// text commands components register (Console::RegisterCommand). The text, the command table and
// the visibility are the Console's (core/Console.h), so a console built after a scene load shows
// the same lines; the static members here name them for the application's own code.
//
// The console reads its keys before the input field does (an earlier execution order), so
// Return and Escape act on the line as typed; it re-activates the field after the frame.
#include <optional>
#include <string>

#include "core/CommandRegistry.h"
#include "core/Console.h"
#include "engine/core/Log.h"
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

  /// One frame's keys, as FrameTick reads them from the input layer.
  void HandleKeys(bool backQuoteDown, bool escapeDown, bool returnDown);

  static void RegisterType();

 private:
  void OnLog(const engine::LogEntry& e);
  void SetVisible(bool on, bool changeFocus);
  bool InputSelected() const;
  void Submit();

  engine::Log::Token logToken_ = 0;
  bool reactivate_ = false;
};

#pragma once
// The developer console: a text window over the game, opened and closed with the back-quote
// key. It shows the last 40 lines of the engine log, coloured by severity, and runs the text
// commands components register (Shell::RegisterCommand). Its text and visibility are static, so
// a console built after a scene load shows the same lines.
//
// The console reads its keys before the input field does (an earlier execution order), so
// Return and Escape act on the line as typed; it re-activates the field after the frame.
#include <optional>
#include <string>

#include "core/CommandRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class Shell : public engine::Component {
 public:
  static constexpr int kMaxLines = 40;

  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Text> text;
  /// The console's root object, shown while the console is visible.
  engine::Ref<engine::Object> ui;
  bool lostDevice = false;
  bool reloadSkins = false;

  static bool visible;
  static Shell* instance;
  /// The console's command table (Print as output, help not expanded).
  static CommandRegistry& Commands();
  static const std::string& Contents() { return contents; }

  /// Appends one line (the console text starts with an empty line) and keeps the last 40.
  static void Print(const std::string& str);
  static void RegisterCommand(const std::string& command, CommandRegistry::ActionStr onCommand,
                              std::optional<std::string> help);
  static void RegisterCommand(const std::string& command, CommandRegistry::Action onCommand,
                              std::optional<std::string> help);
  /// Runs a command line, lower-cased, without echoing it.
  static void RawInvoke(const std::string& cmd);
  /// Clears the text and closes the console (tests and a restart within one process).
  static void ResetStatics();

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

  static std::string contents;
  engine::Log::Token logToken_ = 0;
  bool reactivate_ = false;
};

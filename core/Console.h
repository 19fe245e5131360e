#pragma once
// The developer console's text and command table. Any layer prints to the console and registers
// its commands here; the console screen of the application (Shell) shows the text and runs the
// lines typed into it. The text and the visibility last the run, so a console screen built after
// a scene load shows the same lines. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "core/CommandRegistry.h"

class Console {
 public:
  static constexpr int kMaxLines = 40;

  /// The console screen is open.
  static bool visible;

  /// The console's command table (Print as output, help not expanded).
  static CommandRegistry& Commands();
  static const std::string& Contents() { return contents_; }

  /// Appends one line (the text starts with an empty line) and keeps the last 40.
  static void Print(const std::string& str);
  static void RegisterCommand(const std::string& command, CommandRegistry::ActionStr onCommand,
                              std::optional<std::string> help);
  static void RegisterCommand(const std::string& command, CommandRegistry::Action onCommand,
                              std::optional<std::string> help);
  /// Runs a command line, lower-cased, without echoing it.
  static void RawInvoke(const std::string& cmd);
  /// Clears the text and closes the console (tests and a restart within one process).
  static void ResetStatics();

  /// Told the whole text after every Print; the console screen that shows it sets this.
  static std::function<void(const std::string&)> onChanged;

 private:
  static std::string contents_;
};

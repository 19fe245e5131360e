/*
 * Keeps the console text as one string trimmed to a line limit, passes the new text to the
 * listening screen, and forwards registration and execution to a single command table whose output
 * comes back through Print.
 */
#include "core/Console.h"

#include <algorithm>

#include "engine/core/Text.h"

bool Console::visible = false;
std::string Console::contents_;
std::function<void(const std::string&)> Console::onChanged;

CommandRegistry& Console::Commands() {
  static CommandRegistry commands([](const std::string& s) { Console::Print(s); }, false);
  return commands;
}

void Console::Print(const std::string& str) {
  contents_ += "\r\n" + str;
  // Counts line feeds, so a multi-line text counts as several lines; 42 feeds give a cut of 3, and
  // 39 remain.
  const auto k = std::count(contents_.begin(), contents_.end(), '\n');
  if (k >= kMaxLines) {
    // Cut after the (k - 39)th line feed, so exactly 40 lines (39 line feeds) remain.
    auto cut = k - (kMaxLines - 1);
    size_t at = 0;
    for (size_t i = 0; i < contents_.size(); ++i)
      if (contents_[i] == '\n' && --cut == 0) {
        at = i + 1;
        break;
      }
    contents_.erase(0, at);
  }
  if (onChanged) onChanged(contents_);
}

void Console::RegisterCommand(const std::string& command, CommandRegistry::ActionStr onCommand, std::optional<std::string> help) {
  Commands().RegisterCommand(command, std::move(onCommand), std::move(help));
}

void Console::RegisterCommand(const std::string& command, CommandRegistry::Action onCommand, std::optional<std::string> help) {
  Commands().RegisterCommand(command, std::move(onCommand), std::move(help));
}

void Console::RawInvoke(const std::string& cmd) { Commands().Execute(engine::ToLowerAscii(cmd)); }

void Console::ResetStatics() {
  // The command table and the onChanged listener are kept, and the listener is not told.
  contents_.clear();
  visible = false;
}

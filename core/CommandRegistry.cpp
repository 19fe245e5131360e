/*
 * Runs text lines against two tables, one for handlers without an argument and one for handlers
 * with an optional one, and prints help from a third keyed by name. Execute records the registry
 * and command it is running in statics, which is how ShowCurrentHelp and Print, called from a
 * handler, reach the right registry. Lookups are linear scans over vectors, which keep the
 * registration order that listings follow.
 */
#include "core/CommandRegistry.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/LocalizationManager.h"
#include "engine/core/Text.h"

CommandRegistry* CommandRegistry::current = nullptr;
std::string CommandRegistry::currentCommand;

CommandRegistry::CommandRegistry(Printer p, bool expand) : print(std::move(p)), helpExpand(expand) {}

template <typename F>
F* CommandRegistry::Find(std::vector<Entry<F>>& table, const std::string& name) {
  for (auto& e : table)
    if (e.name == name) return &e.action;
  return nullptr;
}

const std::string* CommandRegistry::HelpOf(const std::string& command) const {
  for (const auto& [name, help] : description_)
    if (name == command) return &help;
  return nullptr;
}

namespace {
template <typename Table, typename F>
void Store(Table& table, const std::string& name, F action) {
  for (auto& e : table)
    if (e.name == name) {
      // Replacing in place keeps the command's position in listings.
      e.action = std::move(action);
      return;
    }
  table.push_back({name, std::move(action)});
}
}  // namespace

void CommandRegistry::StoreHelp(const std::string& command, std::optional<std::string> help) {
  if (!help) return;  // a registration without help keeps an earlier text
  for (auto& [name, text] : description_)
    if (name == command) {
      text = std::move(*help);
      return;
    }
  description_.emplace_back(command, std::move(*help));
}

void CommandRegistry::RegisterCommand(const std::string& command, Action onCommand, std::optional<std::string> help) {
  Store(commands_, command, std::move(onCommand));
  StoreHelp(command, std::move(help));
}

void CommandRegistry::RegisterCommand(const std::string& command, ActionStr onCommand, std::optional<std::string> help) {
  Store(commandsStr_, command, std::move(onCommand));
  // Both overloads share one help text per name, so for a name in both tables the later text given
  // wins.
  StoreHelp(command, std::move(help));
}

void CommandRegistry::Execute(const std::string& txt) {
  // Set before any lookup, so even an unknown line redirects Print to this table.
  current = this;
  currentCommand = txt;
  if (Action* a = Find(commands_, txt)) {
    (*a)();
    return;
  }
  if (ActionStr* a = Find(commandsStr_, txt)) {
    (*a)(std::nullopt);
    return;
  }
  const size_t blank = txt.find(' ');
  if (blank == std::string::npos || blank == 0) return;
  // Only the name is lowered: "Give Foo" runs "give" with "Foo". A trailing blank alone, as in
  // "give ", passes an empty string, not nullopt.
  const std::string name = engine::ToLowerAscii(txt.substr(0, blank));
  if (ActionStr* a = Find(commandsStr_, name)) {
    // Cut down to the name because OnHelp prints nothing for more than one word.
    currentCommand = name;
    (*a)(std::string(engine::Trim(txt.substr(blank + 1))));
  }
}

void CommandRegistry::OnHelp(const std::optional<std::string>& param) {
  if (!print) return;
  if (!param || param->empty()) {
    // A name with help that is held in both tables is listed twice.
    auto list = [&](const auto& table) {
      for (const auto& e : table)
        if (const std::string* help = HelpOf(e.name))
          print(helpColor + (helpExpand ? Translate(*help) : e.name) + "</color>");
    };
    list(commands_);
    list(commandsStr_);
    return;
  }
  std::istringstream words(engine::ToLowerAscii(*param));
  std::vector<std::string> pieces;
  for (std::string w; words >> w;) pieces.push_back(w);
  if (pieces.size() != 1) return;
  if (const std::string* help = HelpOf(pieces[0])) print(helpColor + Translate(*help) + "</color>");
}

std::string CommandRegistry::Translate(const std::string& text) {
  // The mark itself is dropped, so "#MENU/X" looks up "MENU/X".
  if (!text.empty() && text[0] == '#') return ScriptLocalization::Get(text.substr(1));
  return text;
}

void CommandRegistry::ShowCurrentHelp() {
  if (current) current->OnHelp(currentCommand);
}

void CommandRegistry::Print(const std::string& txt) {
  if (current && current->print) current->print(txt);
}

#pragma once
// A table of named text commands with help texts, and the parser of a command line. One table
// serves the developer console; the chat keeps two (host and client commands).
//
// Names compare exactly (case-sensitive); every registered name is lower case. A name may be in
// both the no-argument and the argument table; the no-argument one wins. Listings follow the
// order of registration. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CommandRegistry {
 public:
  using Action = std::function<void()>;
  /// Receives the rest of the line; nullopt when there is none.
  using ActionStr = std::function<void(const std::optional<std::string>&)>;
  using Printer = std::function<void(const std::string&)>;

  CommandRegistry(Printer print, bool expand);

  /// Colour tag that opens every help line.
  std::string helpColor = "<#7F7F7F>";
  Printer print;
  /// The listing shows each command's help text (true) or its name (false).
  bool helpExpand = false;

  /// Stores the handler under the name (replacing one of the same kind). A help text given
  /// replaces the stored one; none keeps an earlier text.
  void RegisterCommand(const std::string& command, Action onCommand, std::optional<std::string> help);
  void RegisterCommand(const std::string& command, ActionStr onCommand, std::optional<std::string> help);

  /// Parses and runs one line. Unknown commands, and arguments for a command that takes none,
  /// are ignored without a message.
  void Execute(const std::string& txt);
  /// With no parameter lists the commands that have help; with one word prints its help.
  void OnHelp(const std::optional<std::string>& param);
  /// A text starting with "#" is a localisation term (translated); any other is returned as is.
  static std::string Translate(const std::string& text);
  /// The running command's own help (handlers call it on a bad argument).
  static void ShowCurrentHelp();
  /// Writes through the table that ran the last command.
  static void Print(const std::string& txt);

  static CommandRegistry* current;
  static std::string currentCommand;

  const std::string* HelpOf(const std::string& command) const;

 private:
  template <typename F>
  struct Entry {
    std::string name;
    F action;
  };
  template <typename F>
  static F* Find(std::vector<Entry<F>>& table, const std::string& name);
  void StoreHelp(const std::string& command, std::optional<std::string> help);

  std::vector<std::pair<std::string, std::string>> description_;
  std::vector<Entry<Action>> commands_;
  std::vector<Entry<ActionStr>> commandsStr_;
};

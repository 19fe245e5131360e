#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GameOptions {
  bool headless = false;
  std::string scene = "Boot";  ///< the first scene: the permission check, then the start-up
  std::optional<long long> frames;  ///< stop after this many frames (tests, the dedicated host)
  std::vector<std::string> links;   ///< positional arguments: launch invitations / deep links
  /// --set KEY=VALUE: saved-game values stored once the saved game has loaded (scripted runs)
  std::vector<std::pair<std::string, std::string>> settings;
  std::string keyScript;   ///< --script FILE: keys pressed and released at given frames
  std::string dumpFile;    ///< --dump FILE: the final poses, written at quit
  std::string screenshot;  ///< --screenshot FILE: the last frame as PNG (windowed runs)
  bool help = false;
  std::string error;                ///< set when the command line could not be read
};

GameOptions ParseGameOptions(const std::vector<std::string>& args);
const char* GameUsage();

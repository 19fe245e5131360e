#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GameOptions {
  bool headless = false;
  /// --touch: play as on a phone: the mouse acts as one touch (its left button the finger) and
  /// the on-screen touch controls show in every level and lobby.
  bool touch = false;
  /// --screen-dpi N: the screen's density as the touch controls and layouts see it, in place of
  /// what the display reports (a desktop reports none): lays the HUD out as on a phone or tablet.
  std::optional<double> screenDpi;
  std::string scene = "Boot";  ///< the first scene: the permission check, then the start-up
  std::optional<long long> frames;  ///< stop after this many frames (tests, the dedicated host)
  /// --frame-time SECONDS: every frame advances this much game time, whatever the wall clock
  /// says (developer option: plays a slow machine's frame rate, the step cap included).
  std::optional<double> frameTime;
  std::vector<std::string> links;   ///< positional arguments: launch invitations / deep links
  /// --set KEY=VALUE: saved-game values stored once the saved game has loaded (scripted runs)
  std::vector<std::pair<std::string, std::string>> settings;
  std::string keyScript;   ///< --script FILE: keys pressed and released at given frames
  std::string dumpFile;    ///< --dump FILE: the final poses, written at quit
  /// With --dump: the mechanisms are also recorded step by step into the file; --dump-poses FILE
  /// writes the poses only, for runs that measure the game's own cost (the record formats every
  /// moving body every step).
  bool traceMechanisms = true;
  std::string screenshot;  ///< --screenshot FILE: the last frame as PNG (windowed runs)
  /// --user NAME: this process's user id and display name in sessions (several peers on one
  /// machine); empty: the signed-in user of the game services.
  std::string user;
  /// --lobby ADDR:PORT: the lobby service; empty: one started in this process for local play.
  std::string lobbyAddress;
  uint16_t lobbyPort = 0;
  /// --host-port N: the port a hosted session listens on (0: any free port); unset: 60005.
  std::optional<uint16_t> hostPort;
  /// --datagram-loss P / --datagram-duplication P (0..1): the session layer drops / doubles
  /// that share of this process's unreliable datagrams (developer option for soak runs).
  double datagramLoss = 0, datagramDuplication = 0;
  /// --host: host a public session once the game has started (no menus).
  bool host = false;
  /// --join TOKEN: join the session with this search token once the game has started.
  std::string joinToken;
  /// --token-file FILE: with --host, where the session's search token is written once it is up
  /// (readable by this user only; it is never logged).
  std::string tokenFile;
  /// --share-file FILE: each text the game shares (an invitation) is also written to this file,
  /// unmasked and readable by this user only (developer option: headless runs have no clipboard
  /// another process could read).
  std::string shareFile;
  bool help = false;
  std::string error;                ///< set when the command line could not be read
};

GameOptions ParseGameOptions(const std::vector<std::string>& args);
const char* GameUsage();

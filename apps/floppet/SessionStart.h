#pragma once
// The game's transport and the sessions started from the command line.
//
// InstallTransport makes every NetGame get its transport when it is built: the middleware
// transport over the session layer with this process's user (--user, else the signed-in user of
// the game services, else the system user) and lobby (--lobby, else a lobby service started in
// this process for local play), or the LAN transport when the developer option asks for it. A
// shutdown of the middleware nobody asked for goes to App's table.
//
// CommandLineSession hosts (--host) or joins (--join TOKEN) once the game has started, without
// the menus: the hosting and joining screens are the menus' business. A host writes its search
// token to --token-file (mode 0600) once the session is up; it never goes to the log.
#include <string>

#include "GameOptions.h"
#include "engine/scene/EngineSystem.h"

void InstallTransport(const GameOptions& options);

class CommandLineSession : public engine::EngineSystem {
 public:
  explicit CommandLineSession(const GameOptions& options);
  ~CommandLineSession() override;
  void BeforeFrame() override;

 private:
  void Host();
  void Join();
  bool host_;
  std::string token_, tokenFile_;
  bool started_ = false, joinSent_ = false, tokenWritten_ = false;
};

/// What a dump adds after the poses: the application state, the active scene, each player (user id, whether this
/// device's, its current input's walk) and the dialogs shown, as "app ...", "player ..." and
/// "dialog ..." lines (the scene as "scene ..."; players sorted, dialogs in the order shown); then
/// every chat line the chat panel showed, in order, as "chat <sender>: <text>"; the menu screen
/// shown as "menu <screen>" (ShownMenuScreen), and when that is the error screen, what it says as
/// "error <title>: <description>"; when it is the lobby list showing its no-lobbies message,
/// "message <text>".
std::string DumpSession();

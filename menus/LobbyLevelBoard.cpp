#include "menus/LobbyLevelBoard.h"

#include "engine/ui/Text.h"
#include "menus/Dialogs.h"
#include "menus/MenuGame.h"
#include "multiplayer/NetGame.h"

std::string LobbyLevelBoard::Caption(uint64_t level) {
  std::string title = std::to_string(level);
  const IMenuGame* game = MenuGame::Runner();
  if (game && level < game->Levels().size()) title = Dialogs::T("LEVEL/" + game->Levels()[level]);
  return Dialogs::T("MULTIPLAYER/LOBBYINFO.LobbyLevel") + "\n" + title;
}

void LobbyLevelBoard::FrameTick() {
  engine::Text* board = text.Get();
  if (!board || !Multiplayer::NetGame::instance) return;
  const uint64_t level = Multiplayer::NetGame::instance->currentLevel;
  if (level == shown_) return;
  shown_ = level;
  board->SetText(Caption(level));
}

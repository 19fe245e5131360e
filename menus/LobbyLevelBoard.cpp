#include "menus/LobbyLevelBoard.h"

#include "core/app/Game.h"
#include "engine/ui/Text.h"
#include "menus/Dialogs.h"
#include "multiplayer/NetGame.h"

std::string LobbyLevelBoard::Caption(uint64_t level) {
  std::string title = std::to_string(level);
  if (Game::instance && level < Game::instance->levels.size()) title = Dialogs::T("LEVEL/" + Game::instance->levels[level]);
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

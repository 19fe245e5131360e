#include "menus/LobbyLevelBoard.h"

#include "content/WorkshopRepository.h"
#include "engine/ui/Text.h"
#include "menus/Dialogs.h"
#include "menus/MenuGame.h"
#include "multiplayer/NetGame.h"

std::string LobbyLevelBoard::Caption(uint64_t level) {
  std::string title = std::to_string(level);
  const IMenuGame* game = MenuGame::Runner();
  // Titled as the browser titles it: a level's title term goes by its campaign name, which is not
  // always its scene's ("Train" plays "Push").
  const auto& names = WorkshopRepository::kBuiltinLevelNames;
  if (game && level < game->Levels().size() && !game->Levels()[level].empty() && level < names.size())
    title = Dialogs::T("LEVEL/" + std::string(names[level]));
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

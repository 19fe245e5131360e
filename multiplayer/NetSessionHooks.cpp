/*
 * Empties the static hook slots one by one; an installed callback and whatever it captured stay
 * alive until replaced or cleared here, so a new hook needs its own line.
 */
#include "multiplayer/NetSessionHooks.h"

namespace Multiplayer {

void NetSessionHooks::Clear() {
  onHostGameSuccess = nullptr;
  onHostGameFail = nullptr;
  onConnectFail = nullptr;
  onConnectFailVersion = nullptr;
  onLostConnection = nullptr;
  onRequestLoadLevel = nullptr;
  onRelayConnection = nullptr;
  onKicked = nullptr;
  updateJoinable = nullptr;
  isServerPlayingLevel = nullptr;
  respawnAllPlayers = nullptr;
  chatReceive = nullptr;
  notice = nullptr;
  notifyUnlockAchievement = nullptr;
  setAutoSimulation = nullptr;
  respawnAtCheckpoint = nullptr;
}

}  // namespace Multiplayer

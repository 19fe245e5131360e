#include "multiplayer/NetSceneManager.h"

namespace Multiplayer {

std::vector<std::string> NetSceneManager::calls;

void NetSceneManager::EnterCheckpoint(int checkpoint) { calls.push_back("EnterCheckpoint(" + std::to_string(checkpoint) + ")"); }
void NetSceneManager::ResetLevel(int checkpoint) { calls.push_back("ResetLevel(" + std::to_string(checkpoint) + ")"); }
void NetSceneManager::ClearAllButPlayers() { calls.push_back("ClearAllButPlayers"); }

}  // namespace Multiplayer

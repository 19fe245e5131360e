#pragma once
// The level events a host raises for its clients (checkpoint reached, level reset) and the scope
// bookkeeping around level loads. The replicated scopes carry them to clients; offline and until
// scopes exist, each call is recorded.
#include <string>
#include <vector>

namespace Multiplayer {

class NetSceneManager {
 public:
  /// On a host: every client's game enters the checkpoint too.
  static void EnterCheckpoint(int checkpoint);
  /// On a host: every client resets its level at the checkpoint.
  static void ResetLevel(int checkpoint);
  /// Forgets every replicated scope but the players' (a level load begins).
  static void ClearAllButPlayers();

  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics() { calls.clear(); }

 private:
  static std::vector<std::string> calls;
};

}  // namespace Multiplayer

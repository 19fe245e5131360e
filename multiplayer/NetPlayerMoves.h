#pragma once
// The input path of one player, on the player's object: each physics step a local player's input
// is read from its devices (zero walk and no jump while a pause or lobby menu shows), a client
// sends it to the host as a Move, the host answers every Move with a MoveAck carrying whether its
// figure holds something, and every peer turns the step's input into targets for the figure.
// The host merges the Moves of a step (NetMoveMerge).
//
// The figure side plugs in through NetMoveHooks; Install wires the session's NetPlayerHooks
// (receiveMove, receiveMoveAck, and preStep, which every player's scope runs before each physics
// step in the session's scope order). Main thread; `moveLock` guards the input and the merge
// count between the receive path and the step, as a receive worker would need.
#include <functional>
#include <mutex>

#include "engine/scene/Component.h"
#include "multiplayer/NetMove.h"

namespace Multiplayer {

class NetPlayer;
class NetStream;

struct NetMoveHooks {
  /// Whether the local player's figure takes input now (it exists and its input is not
  /// disabled); while it does not, its input keeps its last values, also under a pause.
  static inline std::function<bool(NetPlayer&)> takesInput;
  /// Fills the input from the player's devices (fields the devices do not set keep theirs).
  static inline std::function<void(NetPlayer&, NetInputState&)> readInput;
  /// Whether a pause menu, or in a lobby any menu, shows (walk and jump then stop).
  static inline std::function<bool()> inputPaused;
  /// Whether the player's figure holds something here.
  static inline std::function<bool(NetPlayer&)> hasGrabbed;
  /// Turns the step's input into targets for the figure.
  static inline std::function<void(NetPlayer&, const NetInputState&)> handleInput;
  static void Clear();
};

class NetPlayerMoves : public engine::Component {
 public:
  std::mutex moveLock;
  NetMoveMerge merge;

  /// The player's input for the current step.
  const NetInputState& InputState() const { return merge.state; }
  /// The component on the player's object (added the first time).
  static NetPlayerMoves& Of(NetPlayer& player);
  /// Sets NetPlayerHooks::receiveMove, receiveMoveAck and preStep (this component's work).
  static void Install();
  /// Takes the three hooks out again.
  static void Uninstall();

  /// Before the physics step: read (local), send (client) or note the grab (host), apply.
  void PreFixedUpdate(NetPlayer& player);
  /// Writes and queues a Move to the host; nothing while the player's host is missing or not ready.
  void SendMove(NetPlayer& player);
  /// Host: a Move of this player (the stream after the net id) is merged and answered.
  void ReceiveMove(NetPlayer& player, NetStream& stream);
  /// Client: the host's answer (the stream after the net id).
  void ReceiveMoveAck(NetStream& stream);
};

}  // namespace Multiplayer

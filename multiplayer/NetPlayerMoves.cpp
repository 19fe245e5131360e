/*
 * Carries a player's input through one record, merge.state, that every step of the path shares.
 * PreFixedUpdate fills it from the devices, or leaves what ReceiveMove merged for a remote player,
 * then passes it to handleInput. Install routes the session's hooks through Of, so a player gains
 * the component at its first hook call.
 */
#include "multiplayer/NetPlayerMoves.h"

#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetStreamHold.h"

namespace Multiplayer {

void NetMoveHooks::Clear() {
  takesInput = nullptr;
  readInput = nullptr;
  inputPaused = nullptr;
  hasGrabbed = nullptr;
  handleInput = nullptr;
}

NetPlayerMoves& NetPlayerMoves::Of(NetPlayer& player) {
  if (auto* m = player.GetObject().GetComponent<NetPlayerMoves>()) return *m;
  return player.GetObject().AddComponent<NetPlayerMoves>();
}

void NetPlayerMoves::Install() {
  NetPlayerHooks::receiveMove = [](NetPlayer& p, NetStream& s) { Of(p).ReceiveMove(p, s); };
  NetPlayerHooks::receiveMoveAck = [](NetPlayer& p, NetStream& s) { Of(p).ReceiveMoveAck(s); };
  NetPlayerHooks::preStep = [](NetPlayer& p) { Of(p).PreFixedUpdate(p); };
}

void NetPlayerMoves::Uninstall() {
  NetPlayerHooks::receiveMove = nullptr;
  NetPlayerHooks::receiveMoveAck = nullptr;
  NetPlayerHooks::preStep = nullptr;
}

void NetPlayerMoves::PreFixedUpdate(NetPlayer& player) {
  // Held while the hooks below run; std::mutex is not recursive, so none of them may end up in
  // ReceiveMove of the same component.
  std::lock_guard lock(moveLock);
  NetInputState& in = merge.state;
  const bool local = player.host && player.host->isLocal;
  if (local && NetMoveHooks::takesInput && NetMoveHooks::takesInput(player)) {
    if (NetMoveHooks::inputPaused && NetMoveHooks::inputPaused()) {
      // The figure stops, but keeps looking and reaching where it did.
      in.walkForward = in.walkRight = 0;
      in.jump = false;
    } else if (NetMoveHooks::readInput) {
      NetMoveHooks::readInput(player, in);
    }
  }
  if (NetGame::isClient) {
    if (local) SendMove(player);
  } else {
    // Set before handleInput sees the state; without the hook it reads false.
    in.holding = NetMoveHooks::hasGrabbed && NetMoveHooks::hasGrabbed(player);
  }
  if (NetMoveHooks::handleInput) NetMoveHooks::handleInput(player, in);
  // Last, once the state has been sent and applied.
  merge.BeginStep();
}

// PreFixedUpdate calls this with moveLock held, so it must not lock again.
void NetPlayerMoves::SendMove(NetPlayer& player) {
  if (!player.host || !player.host->isReady || !NetGame::instance) return;
  StreamHold s(NetGame::BeginMessage(NetMsgId::Move));
  NetMove::Write(*s, player.netId, merge.state);
  NetGame::instance->SendUnreliableToServer(*s, -1);
}

void NetPlayerMoves::ReceiveMove(NetPlayer& player, NetStream& stream) {
  // Read before any early return, so the Move is consumed and merged even when no answer can go
  // out.
  const NetInputState move = NetMove::Read(stream);
  std::lock_guard lock(moveLock);
  merge.Merge(move);
  if (!player.host || !NetGame::instance) return;
  StreamHold ack(NetGame::BeginMessage(NetMsgId::MoveAck));
  NetMove::WriteAck(*ack, player.netId, merge.state.holding);
  NetGame::instance->SendUnreliable(*player.host, *ack, -1);
}

void NetPlayerMoves::ReceiveMoveAck(NetStream& stream) { merge.state.holding = NetMove::ReadAck(stream); }

}  // namespace Multiplayer

/*
 * Fallback behaviour shared by transports: invitation and lobby-listing calls throw unless
 * overridden, and the focus helper does nothing when no engine instance exists.
 */
#include "multiplayer/NetTransport.h"

#include <stdexcept>

#include "engine/scene/Engine.h"

namespace Multiplayer {

void NetTransport::SendInvite() { throw std::logic_error("This transport sends no invitations"); }

void NetTransport::KeepRunningInBackground() {
  if (engine::Engine::HasInstance()) engine::Engine::Instance().SetRunInBackground(true);
}

void NetTransport::ListLobbies(OnListLobbies) { throw std::logic_error("This transport lists no lobbies"); }

}  // namespace Multiplayer

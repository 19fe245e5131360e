#include "multiplayer/NetTransport.h"

#include <stdexcept>

namespace Multiplayer {

void NetTransport::SendInvite() { throw std::logic_error("This transport sends no invitations"); }

void NetTransport::ListLobbies(OnListLobbies) { throw std::logic_error("This transport lists no lobbies"); }

}  // namespace Multiplayer

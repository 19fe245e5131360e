// The host's receive dispatch against a hostile client. Each input is a series of packets
// ([length byte][bytes]) from one connection that is unknown at first, to a host with one honest
// client. Whatever arrives, the host must stay up and keep the honest client, and no read may
// leave the received bytes (the address sanitizer sees to that).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "tests/fuzz/session_server/SessionFuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Multiplayer;
  static SessionFuzzRig rig;
  rig.StartHost();
  rig.Feed("fuzz", data, size);
  if (!NetGame::isServer || !rig.game->FindReadyClient("honest")) std::abort();
  return 0;
}

// The client's receive dispatch against a hostile host. Each input is a series of packets
// ([length byte][bytes]) from the server connection to a client that is joining. Nothing may
// escape the client's per-buffer catch, and no read may leave the received bytes.
#include <cstdint>

#include "multiplayer/NetGame.h"
#include "tests/fuzz/session_server/SessionFuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Multiplayer;
  static SessionFuzzRig rig;
  rig.StartJoin();
  rig.Feed("SERVER", data, size);
  return 0;
}

// floppet-lobby: the session registry, list pushes and relay as a stand-alone service.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/LobbyServer.h"

namespace {
// The flag type that the standard lets a signal handler write; volatile makes the main loop read
// it afresh on each pass.
volatile std::sig_atomic_t gStop = 0;
// Only raises the flag: logging and stopping the lobby are not allowed inside a handler, so main
// does both after its loop.
void OnSignal(int) { gStop = 1; }

void Usage() {
  std::fprintf(stderr,
               "usage: floppet-lobby [--port N] [--bind ADDR] [--max-peers N] [--max-peers-per-address N]\n"
               "                     [--max-sessions N] [--max-sessions-per-address N] [--max-signins-per-address N]\n"
               "                     [--requests-per-second N] [--peer-timeout-ms N]\n");
}
}  // namespace

int main(int argc, char** argv) {
  engine::LobbySettings s;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option. It advances the loop's own i, captured by
    // reference, so the loop does not read the value as an option again. Exits with 2 when nothing
    // follows.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&]() -> long {
      const char* t = next();
      char* end = nullptr;
      long v = std::strtol(t, &end, 10);
      // end must have reached the terminator, so "12x" is refused as a whole and not read as 12.
      if (!end || *end || v < 0) {
        std::fprintf(stderr, "floppet-lobby: %s needs a non-negative number\n", a.c_str());
        std::exit(2);
      }
      return v;
    };
    if (a == "--port") s.port = static_cast<uint16_t>(number());
    else if (a == "--bind") s.bindAddress = next();
    else if (a == "--max-peers") s.maxPeers = static_cast<size_t>(number());
    else if (a == "--max-peers-per-address") s.limits.maxPeersPerAddress = static_cast<size_t>(number());
    else if (a == "--max-sessions") s.limits.maxSessions = static_cast<size_t>(number());
    else if (a == "--max-sessions-per-address") s.limits.maxSessionsPerAddress = static_cast<size_t>(number());
    else if (a == "--max-signins-per-address") s.limits.maxSignInsPerAddress = static_cast<size_t>(number());
    else if (a == "--requests-per-second") {
      s.limits.requestsPerSecondPerAddress = static_cast<double>(number());
      // The burst follows the rate: 5 requests per second allow a burst of 10. Without this option
      // both keep the defaults of LobbySettings.
      s.limits.requestBurstPerAddress = 2 * s.limits.requestsPerSecondPerAddress;
    } else if (a == "--peer-timeout-ms") s.peerTimeoutMs = static_cast<int>(number());
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      // An unknown option ends with 2, as a missing or bad value does, while asking for help ends
      // with 0.
      Usage();
      return 2;
    }
  }
  // The application id comes from the environment, not the command line, so it stays out of
  // process listings as well as the log.
  if (const char* id = std::getenv("FLOPPET_APP_ID")) s.limits.applicationId = id;
  // Installed before the lobby starts, so a signal that arrives during Start is kept in the flag:
  // the poll loop is then skipped and the lobby still goes through Stop.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  engine::LobbyServer lobby(s);
  if (!lobby.Start()) return 1;
  while (!gStop) lobby.Poll(10);
  engine::Log::Info("[LOBBY] Stopping");
  lobby.Stop();
  return 0;
}

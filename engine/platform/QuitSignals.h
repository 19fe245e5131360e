#pragma once
// Turns SIGINT and SIGTERM into a quit request the frame loop reads, so Ctrl-C or a service
// manager's stop ends the game through its normal quit (OnAppQuit, the saved-game flush) rather
// than killing it mid-write.
namespace engine {

class QuitSignals {
 public:
  /// Installs the handlers (again after a library that sets its own, such as SDL's video).
  static void Install();
  /// A signal arrived since Install.
  static bool Received();
  /// The number of the last signal received (0: none).
  static int LastSignal();
};

}  // namespace engine

#pragma once
// What the session game reports to the application and asks of the level runner, chat and
// achievements, none of which it may include (they are built on top of it). The application state
// machine installs these when it is built; until then each report goes nowhere and each question
// has the answer written beside it.
#include <cstdint>
#include <functional>
#include <string>

namespace Multiplayer {

class NetHost;

struct NetSessionHooks {
  // ---- reports to the application (its screens and scene loads) -------------------------------
  static inline std::function<void()> onHostGameSuccess;
  /// The transport's failure code (never empty; "-" from the middleware transport, whose
  /// dialog text sits under "MULTIPLAYER/-").
  static inline std::function<void(const std::string& error)> onHostGameFail;
  /// A localisation key under "MULTIPLAYER/" ("LobbyFull", or the transport's reason).
  static inline std::function<void(const std::string& error)> onConnectFail;
  /// The host speaks another protocol: its version text, to show.
  static inline std::function<void(const std::string& serverVersion)> onConnectFailVersion;
  static inline std::function<void(bool suppressMessage)> onLostConnection;
  /// The host ordered a level (or the lobby) loaded; returns at once.
  static inline std::function<void(uint64_t level, bool start, uint32_t hash)> onRequestLoadLevel;
  /// A peer's connection goes through a relay (announced in the chat).
  static inline std::function<void(NetHost& client)> onRelayConnection;
  /// Server: this host kicked a client (announced in the chat), just before it goes.
  static inline std::function<void(NetHost& client)> onKicked;
  /// Server: the lobby's player count or state changed.
  static inline std::function<void(bool startingGame)> updateJoinable;

  // ---- questions and services ---------------------------------------------------------------
  /// Whether the hosted level is being played (respawn requests count only then). None: false.
  static inline std::function<bool()> isServerPlayingLevel;
  /// Puts the host's players back at the current checkpoint.
  static inline std::function<void(NetHost& host)> respawnAllPlayers;
  /// A chat line to show.
  static inline std::function<void(uint32_t hostId, const std::string& nick, const std::string& text)> chatReceive;
  /// A short note for this device's player, on screen (the chat panel prints it). None: the
  /// note goes to the log only.
  static inline std::function<void(const std::string& text)> notice;
  /// The server unlocked an achievement for this client.
  static inline std::function<void(uint32_t achievement, float amount)> notifyUnlockAchievement;
  /// The physics engine's automatic simulation (off on a client from the first level load).
  static inline std::function<void(bool on)> setAutoSimulation;
  /// Where a new offline or hosted player appears: at the current checkpoint when a level is
  /// loaded (returns true), else it stays at the origin (false).
  static inline std::function<bool(class NetPlayer& player)> respawnAtCheckpoint;

  /// Every hook back to none (tests).
  static void Clear();
};

}  // namespace Multiplayer

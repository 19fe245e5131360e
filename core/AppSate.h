#pragma once
// What the whole application is doing. Stored as a 32-bit integer; the server states are 5 to 9
// and the client states 10 to 15.
#include <cstdint>
#include <mutex>
#include <string_view>

enum class AppSate : int32_t {
  Startup = 0,
  Menu = 1,
  Customize = 2,
  LoadLevel = 3,
  PlayLevel = 4,
  ServerHost = 5,
  ServerLoadLobby = 6,
  ServerLobby = 7,
  ServerLoadLevel = 8,
  ServerPlayLevel = 9,
  ClientJoin = 10,
  ClientLoadLobby = 11,
  ClientLobby = 12,
  ClientLoadLevel = 13,
  ClientWaitServerLoad = 14,
  ClientPlayLevel = 15,
};

inline constexpr int kAppSateCount = 16;

/// The state's name as logs show it ("ServerLobby"); "Unknown" outside 0..15.
std::string_view AppSateName(AppSate s);

/// The application's state as every layer reads it. The application changes it (App::SetState);
/// the menus set Menu when they take the player back to the main menu.
class AppStatus {
 public:
  /// Held while a state is read, tested and changed in one go.
  static std::recursive_mutex& Lock();
  static AppSate State();
  /// Stores `s`; with `log` the change is logged ("[NETLOG] AppState set: ...").
  static void Set(AppSate s, bool log);
  /// A server state (5 to 9) / a client state (10 to 15).
  static bool IsServer();
  static bool IsClient();

 private:
  static AppSate& Stored();
};

#pragma once
// What the whole application is doing. Stored as a 32-bit integer; the server states are 5 to 9
// and the client states 10 to 15.
#include <cstdint>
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

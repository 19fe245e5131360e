/*
 * Turns an application state into a name through a table whose order must follow the enum's
 * values.
 */
#include "core/app/AppSate.h"

#include <array>

std::string_view AppSateName(AppSate s) {
  static constexpr std::array<std::string_view, kAppSateCount> kNames = {
      "Startup",         "Menu",        "Customize",       "LoadLevel",       "PlayLevel",   "ServerHost",
      "ServerLoadLobby", "ServerLobby", "ServerLoadLevel", "ServerPlayLevel", "ClientJoin",  "ClientLoadLobby",
      "ClientLobby",     "ClientLoadLevel", "ClientWaitServerLoad", "ClientPlayLevel"};
  const auto i = static_cast<int32_t>(s);
  // Values outside the table never index it: 7 gives "ServerLobby", while -1 or 16 gives
  // "Unknown".
  return i >= 0 && i < kAppSateCount ? kNames[static_cast<size_t>(i)] : std::string_view("Unknown");
}

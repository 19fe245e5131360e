/*
 * Keeps the one application state behind a shared lock and answers name and role questions about
 * it from its number.
 */
#include "core/AppSate.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

std::string_view AppSateName(AppSate s) {
  // Indexed by state number, so the order must follow the enum.
  static constexpr std::array<std::string_view, kAppSateCount> kNames = {
      "Startup",         "Menu",        "Customize",       "LoadLevel",       "PlayLevel",   "ServerHost",
      "ServerLoadLobby", "ServerLobby", "ServerLoadLevel", "ServerPlayLevel", "ClientJoin",  "ClientLoadLobby",
      "ClientLobby",     "ClientLoadLevel", "ClientWaitServerLoad", "ClientPlayLevel"};
  const auto i = static_cast<int32_t>(s);
  return i >= 0 && i < kAppSateCount ? kNames[static_cast<size_t>(i)] : std::string_view("Unknown");
}

// Recursive, so a caller holding it for a test-and-change can still call State and Set on the same
// thread.
std::recursive_mutex& AppStatus::Lock() {
  static std::recursive_mutex lock;
  return lock;
}

AppSate& AppStatus::Stored() {
  static AppSate state = AppSate::Startup;
  return state;
}

AppSate AppStatus::State() {
  std::lock_guard lock(Lock());
  return Stored();
}

void AppStatus::Set(AppSate s, bool log) {
  if (log) engine::Log::Info("[NETLOG] AppState set: " + std::string(AppSateName(s)));
  std::lock_guard lock(Lock());
  Stored() = s;
}

bool AppStatus::IsServer() {
  // One read serves both comparisons, so a change between them cannot mix two states.
  const auto s = static_cast<int32_t>(State());
  return s >= 5 && s <= 9;
}

bool AppStatus::IsClient() {
  const auto s = static_cast<int32_t>(State());
  return s >= 10 && s <= 15;
}

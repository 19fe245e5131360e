// The game-services stand-in's player record and achievements sit in the user's folder: any text
// must read without a crash, progress must stay in 0..100, and what reads must write back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/ServiceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::ServiceFiles;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto player = ServiceFiles::ReadPlayer(text)) {
    auto again = ServiceFiles::ReadPlayer(ServiceFiles::WritePlayer(*player));
    if (!again || again->id != player->id || again->displayName != player->displayName) __builtin_trap();
  }
  if (auto percent = ServiceFiles::ReadAchievements(text)) {
    for (const auto& [id, p] : *percent)
      if (!(p >= 0.0 && p <= 100.0)) __builtin_trap();
    auto again = ServiceFiles::ReadAchievements(ServiceFiles::WriteAchievements(*percent));
    if (!again) __builtin_trap();
    // Untouched (0 %) achievements are not written; every other one comes back as it was.
    for (const auto& [id, p] : *percent) {
      auto it = again->find(id);
      if (p > 0 ? (it == again->end() || it->second != p) : it != again->end()) __builtin_trap();
    }
  }
  return 0;
}

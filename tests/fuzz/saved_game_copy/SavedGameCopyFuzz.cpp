// A saved-game copy's metadata stands for cloud data that can be damaged: any text must read
// without a crash or an overflow, and what reads must write back to the same metadata.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/ServiceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::ServiceFiles;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto meta = ServiceFiles::ReadSavedGameCopy(text, &why);
  if (!meta) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (meta->totalTimePlayed.count() < 0) __builtin_trap();
  auto again = ServiceFiles::ReadSavedGameCopy(ServiceFiles::WriteSavedGameCopy(*meta));
  if (!again || again->totalTimePlayed != meta->totalTimePlayed || again->lastModified != meta->lastModified)
    __builtin_trap();
  // Invalid UTF-8 cannot come out of a JSON text, so the description survives unchanged.
  if (again->description != meta->description) __builtin_trap();
  return 0;
}

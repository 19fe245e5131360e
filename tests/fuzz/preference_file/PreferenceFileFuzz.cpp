// The preference file is the player's own, and may be damaged or hand-edited: any text must read
// without a crash, and whatever reads must write back to a file that reads the same, with nothing
// left out (so a save never loses a value the load kept).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::PreferenceFile;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PreferenceFile::Parsed parsed = PreferenceFile::Parse(text);
  if (!parsed.readable && (!parsed.values.empty() || parsed.problems.empty())) __builtin_trap();
  for (const auto& [key, value] : parsed.values)
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) __builtin_trap();
  PreferenceFile::Parsed again = PreferenceFile::Parse(PreferenceFile::Write(parsed.values));
  if (!again.readable || !again.problems.empty() || again.values != parsed.values) __builtin_trap();
  return 0;
}

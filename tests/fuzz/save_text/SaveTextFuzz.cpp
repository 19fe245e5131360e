// The saved game's text dump is edited by hand during development: any text must read (fully
// or up to a bad line) without a crash, and whatever was read must dump to a text that reads
// back completely to the same store and dumps the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/save/SaveFile.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SaveFile read;
  read.LoadFromText(text);
  std::string dump = read.SaveToText();
  SaveFile back;
  if (!back.LoadFromText(dump)) std::abort();
  if (back.GameData() != read.GameData()) std::abort();
  if (back.SaveToText() != dump) std::abort();
  return 0;
}

// Subtitle tracks from a file the game ships or a level maker wrote: whatever the text, reading
// it never crashes, every line keeps the track's key prefix and its own number, and the line a
// screen looks up at a time is one that shows at that time. The first byte picks the track name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "menus/SrtSubtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"CarryTutorial", "Intro", "Tutorial", "ATutorialB"};
  const std::string name = kNames[data[0] % 4];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  SrtSubtitles srt;
  srt.Load(name, text);
  const std::string prefix = SrtSubtitles::KeyPrefix(name);
  for (const SrtSubtitles::SrtLine& line : srt.lines) {
    if (line.key != prefix + "_" + std::to_string(line.index)) __builtin_trap();
    const float mid = line.start + (line.end - line.start) / 2;
    const SrtSubtitles::SrtLine* shown = srt.GetLineToDisplay(mid);
    if (shown && !shown->ShouldShow(mid)) __builtin_trap();
    if (line.ShouldShow(mid) && !shown) __builtin_trap();
  }
  // A reload of the same text gives the same track.
  SrtSubtitles again;
  again.Load(name, text);
  if (again.lines.size() != srt.lines.size()) __builtin_trap();
  float t = 1;
  if (!SrtSubtitles::TryParseTime(text, t) && t != 0) __builtin_trap();
  return 0;
}

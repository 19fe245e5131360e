#pragma once
// A subtitle track in the SubRip text format, read into timed lines. Each line carries a
// localisation key (the track's prefix + "_" + the block number) so the screens show the
// translation of a line rather than the file's own text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SrtSubtitles {
 public:
  struct SrtLine {
    int index = 0;
    float start = 0;
    float end = 0;
    /// The block's text lines joined by CR LF.
    std::string text;
    std::string key;
    /// Strictly inside the line's time span.
    bool ShouldShow(float time) const { return start < time && time < end; }
  };

  std::vector<SrtLine> lines;

  /// Rebuilds the track from `srt`. The key prefix is `name` before its first "Tutorial"
  /// (CarryTutorial -> Carry); a name without it is the prefix as a whole.
  void Load(std::string_view name, std::string_view srt);
  /// The first line in file order that shows at `time`, or null.
  const SrtLine* GetLineToDisplay(float time) const;

  /// "H:M:S,ms": exactly four decimal integers split at ':' and ','. The sum is made in 64 bits
  /// and a stamp whose whole seconds leave the 32-bit range is refused. On failure `time` is 0.
  static bool TryParseTime(std::string_view str, float& time);
  /// The key prefix of a track name.
  static std::string KeyPrefix(std::string_view name);
};

#pragma once
// The system clipboard through SDL when SDL's video system is running (the game's window);
// without it (headless host, tests, CI) the text is kept for this process only, so callers never
// need to care which case they are in.
#include <string>
#include <string_view>

namespace engine {

class Clipboard {
 public:
  /// True when the text reached the system clipboard, false when it was kept in-process only.
  static bool SetText(std::string_view text);
  /// The clipboard's text (the in-process copy when there is no system clipboard).
  static std::string GetText();
};

}  // namespace engine

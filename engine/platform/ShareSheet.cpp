#include "engine/platform/ShareSheet.h"

#include <algorithm>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"

namespace engine {

ShareSheet& ShareSheet::Instance() {
  static ShareSheet sheet;
  return sheet;
}

std::string ShareSheet::Mask(std::string_view text, const std::vector<std::string>& secrets) {
  std::string out(text);
  // Secrets first, longest first, so one secret inside another is still covered.
  std::vector<std::string> sorted = secrets;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& s : sorted) {
    if (s.empty()) continue;
    for (size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + 3)) out.replace(at, s.size(), "***");
  }
  static const std::regex query("([?&](p|pw|pwd|pass|password)=)[^&#\\s]*", std::regex::icase);
  return std::regex_replace(out, query, "$1***");
}

void ShareSheet::Share(const std::vector<std::string>& secrets) {
  bool system = Clipboard::SetText(text_);
  Log::Info(std::string("[Share] ") + (system ? "copied to the clipboard: " : "shared: ") + Mask(text_, secrets));
  Shared.Invoke(text_);
}

void ShareSheet::ShareText(std::string text, const std::vector<std::string>& secrets) {
  SetText(std::move(text));
  Share(secrets);
}

}  // namespace engine

/*
 * Sends one text to the clipboard, the log, an optional file and the listeners of an event, in
 * that order. The text stays set until it is replaced, so Share() can send it again. Only the log
 * line goes through Mask(), which works on a copy.
 */
#include "engine/platform/ShareSheet.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileStorage.h"

namespace engine {

ShareSheet& ShareSheet::Instance() {
  static ShareSheet sheet;
  return sheet;
}

std::string ShareSheet::Mask(std::string_view text, const std::vector<std::string>& secrets) {
  std::string out(text);
  // Secrets first, longest first, so one secret inside another is still covered.
  std::vector<std::string> sorted = secrets;
  // With the secrets "ab" and "abcd", the other order would turn "abcd" into "***cd".
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& s : sorted) {
    if (s.empty()) continue;
    // Searching on after the three stars keeps the loop finite when a secret is itself "*".
    for (size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + 3)) out.replace(at, s.size(), "***");
  }
  // Query values of password keys in links: "?p=..." or "&password=..." up to the next '&', '#'
  // or blank.
  static const std::string_view keys[] = {"p", "pw", "pwd", "pass", "password"};
  std::string result;
  size_t i = 0;
  while (i < out.size()) {
    result.push_back(out[i]);
    if (out[i] != '?' && out[i] != '&') {
      ++i;
      continue;
    }
    size_t eq = out.find('=', i + 1);
    size_t stop = out.find_first_of("&#? \t\r\n", i + 1);
    // A delimiter before the '=' means that this '?' or '&' starts no key with a value.
    if (eq == std::string::npos || (stop != std::string::npos && stop < eq)) {
      ++i;
      continue;
    }
    std::string key = out.substr(i + 1, eq - i - 1);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys)) {
      ++i;
      continue;
    }
    // In "?p=abc&x=1", i is 0, eq is 2 and end is 6: "p=" and the stars are appended, and the loop
    // goes on at the '&', which may start another key.
    size_t end = out.find_first_of("&# \t\r\n", eq + 1);
    if (end == std::string::npos) end = out.size();
    result.append(out, i + 1, eq - i);  // the key and '='
    result += "***";
    i = end;
  }
  return result;
}

void ShareSheet::Share(const std::vector<std::string>& secrets) {
  bool system = Clipboard::SetText(text_);
  Log::Info(std::string("[Share] ") + (system ? "copied to the clipboard: " : "shared: ") + Mask(text_, secrets));
  if (!shareFile_.empty() && !FileStorage::WritePrivateFile(shareFile_, text_))
    Log::Error("[Share] could not write the share file " + shareFile_);
  Shared.Invoke(text_);
}

void ShareSheet::ShareText(std::string text, const std::vector<std::string>& secrets) {
  SetText(std::move(text));
  Share(secrets);
}

}  // namespace engine

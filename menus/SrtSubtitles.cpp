/*
 * Parses SubRip text in one forward pass: Load cuts it at line feeds, trims the pieces, then looks
 * for a number, a time row and the text up to the next blank piece. Blocks whose time row does not
 * parse are skipped without an error. The pieces are views into the caller's buffer, while the
 * stored lines own their strings.
 */
#include "menus/SrtSubtitles.h"

#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal integer that fits 32 bits, with an optional sign and blanks around it.
bool ParseInt(std::string_view s, int64_t& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // The limit is one above the 32-bit maximum so that the digits of -2147483648 get through; the
    // range test after the sign then refuses +2147483648. Stopping here also keeps a long run of
    // digits from overflowing 64 bits.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return false;
  out = value;
  return true;
}

std::vector<std::string_view> Split(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    // The end test comes first, which closes the last part and keeps s[i] in bounds. Adjacent
    // separators give empty parts, and an empty string gives one empty part.
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      parts.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::string SrtSubtitles::KeyPrefix(std::string_view name) {
  const size_t at = name.find("Tutorial");
  return std::string(at == std::string_view::npos ? name : name.substr(0, at));
}

bool SrtSubtitles::TryParseTime(std::string_view str, float& time) {
  time = 0;
  const std::vector<std::string_view> parts = Split(str, ":,");
  if (parts.size() != 4) return false;
  int64_t v[4];
  for (int i = 0; i < 4; ++i) {
    if (!ParseInt(parts[static_cast<size_t>(i)], v[i])) return false;
  }
  const int64_t seconds = (v[0] * 60 + v[1]) * 60 + v[2];
  if (seconds > std::numeric_limits<int32_t>::max() || seconds < std::numeric_limits<int32_t>::min()) return false;
  // "00:01:02,500" gives 62 + 0.5 = 62.5. The last field counts thousandths whatever its digit
  // count, so ",5" adds 0.005.
  time = static_cast<float>(seconds) + static_cast<float>(v[3]) * 0.001f;
  return true;
}

void SrtSubtitles::Load(std::string_view name, std::string_view srt) {
  lines.clear();
  const std::string prefix = KeyPrefix(name);
  std::vector<std::string_view> pieces = Split(srt, "\n");
  for (auto& p : pieces) p = Trim(p);
  size_t i = 0;
  while (i < pieces.size()) {
    if (pieces[i].empty()) {
      ++i;
      continue;
    }
    int64_t number = 0;
    if (!ParseInt(pieces[i], number)) {
      ++i;
      continue;
    }
    // A track cut off after a number ends the parse; the lines read so far are kept.
    if (i + 1 >= pieces.size()) return;
    const std::vector<std::string_view> times = Split(pieces[i + 1], " ");
    float start = 0;
    float end = 0;
    if (times.size() < 3 || times[1] != "-->" || !TryParseTime(times[0], start) || !TryParseTime(times[2], end)) {
      i += 2;
      continue;
    }
    if (i + 2 >= pieces.size()) return;
    std::string text(pieces[i + 2]);
    size_t j = i + 3;
    for (; j < pieces.size() && !pieces[j].empty(); ++j) {
      text += "\r\n";
      text += pieces[j];
    }
    SrtLine line;
    line.index = static_cast<int>(number);
    line.start = start;
    line.end = end;
    line.text = std::move(text);
    line.key = prefix + "_" + std::to_string(line.index);
    lines.push_back(std::move(line));
    i = j;
  }
}

const SrtSubtitles::SrtLine* SrtSubtitles::GetLineToDisplay(float time) const {
  for (const SrtLine& line : lines) {
    if (line.ShouldShow(time)) return &line;
  }
  return nullptr;
}

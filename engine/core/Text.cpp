/*
 * Walks text one UTF-8 sequence at a time through SequenceAt, which the checks, repair, cutting
 * and log escape share, so they agree on what counts as a character. A length of 0 from it marks a
 * bad byte; the caller then rejects the text, or deals with that one byte and tries again at the
 * next. Trim and ToLowerAscii work on plain bytes, which suits UTF-8 because the ASCII bytes they
 * look for do not occur inside a longer sequence.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Reads the well-formed UTF-8 sequence at text[i]: its length, or 0 when the byte there does
// not start one.
size_t SequenceAt(std::string_view text, size_t i, uint32_t& cp) {
  auto c = static_cast<uint8_t>(text[i]);
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  // Covers stray continuation bytes and a sequence that the end of the text cuts off.
  if (n == 0 || i + n > text.size()) return 0;
  // For C3 A9 the lead byte leaves 3, and 3 << 6 | 0x29 gives 0xE9.
  cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
  for (size_t k = 1; k < n; ++k) {
    auto b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Smallest code point each length may carry: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Characters that are not controls but still move text across lines or reorder it on screen.
bool IsLayoutControl(uint32_t cp) {
  return cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  uint32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceAt(text, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  uint32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceAt(text, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // One byte only: E2 82 41 gives two replacement characters and then A, so the good letter
      // survives.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string CutUtf8(std::string_view text, size_t maxChars, bool* cut) {
  std::string out;
  uint32_t cp;
  size_t i = 0;
  for (size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    size_t n = SequenceAt(text, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (cut) *cut = i < text.size();
  return out;
}

bool HasControlCharacters(std::string_view text) {
  uint32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceAt(text, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    if (IsControl(cp)) return true;
    i += n;
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

std::string LogSafe(std::string_view text, size_t maxChars) {
  std::string out;
  out.reserve(std::min(text.size(), maxChars));
  char buf[16];
  uint32_t cp;
  size_t i = 0;
  for (size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    size_t n = SequenceAt(text, i, cp);
    if (n == 0) {
      // Bytes below 0x80 are always well formed, so this form does not clash with the \x of a C0
      // control.
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[i])));
      out += buf;
      ++i;
      continue;
    }
    // Doubled so that a typed backslash and n cannot look like an escaped line feed.
    if (cp == '\\') out += "\\\\";
    else if (cp == '\n') out += "\\n";
    else if (cp == '\r') out += "\\r";
    else if (cp == '\t') out += "\\t";
    else if (cp < 0x80 && IsControl(cp)) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
      out += buf;
    } else if (IsControl(cp) || IsLayoutControl(cp)) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  // The rest is counted in bytes: abcdef with maxChars 4 ends as abcd...(+2 bytes).
  if (i < text.size()) out += "...(+" + std::to_string(text.size() - i) + " bytes)";
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace engine

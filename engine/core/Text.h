#pragma once
// Text helpers the engine and the game share: UTF-8 checks and repair, trimming, and the one
// escape every text from outside (peers, files, the network) goes through before it reaches
// the log, so that no such text can forge a log line, move the terminal's cursor or break
// the log's encoding.
#include <string>
#include <string_view>

namespace engine {

/// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past
/// U+10FFFF).
bool IsValidUtf8(std::string_view text);
/// text with every byte that does not start a well-formed UTF-8 sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view text);
/// The first maxChars characters of text, repaired as RepairUtf8 does (a replaced byte counts
/// as one character); `cut`, when given, tells whether anything was left out. It reads no
/// further than it keeps, so a megabyte of text costs what its first characters cost.
std::string CutUtf8(std::string_view text, size_t maxChars, bool* cut = nullptr);
/// True when text holds a control character: C0 (U+0000..U+001F), DEL, or C1 (U+0080..U+009F).
/// Invalid UTF-8 is read byte by byte, so a stray byte is not mistaken for a C1 control.
bool HasControlCharacters(std::string_view text);
/// text without leading and trailing ASCII white space (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);
/// text with A..Z turned into a..z; every other byte (UTF-8 included) as it is.
std::string ToLowerAscii(std::string_view text);

/// Characters of a text from outside that LogSafe writes by default: a name, a title or a
/// chat line fits, a megabyte sent to flood the log does not.
inline constexpr size_t kLogSafeMaxChars = 256;

/// text made safe for one log line: printable characters stay as they are; a backslash
/// becomes "\\"; tab, CR and LF become "\t", "\r", "\n"; other C0 controls, DEL and bytes of
/// invalid UTF-8 become "\xHH"; C1 controls, the line and paragraph separators and the
/// bidirectional overrides and isolates become "\uHHHH". Only the first maxChars characters
/// are written (a byte of invalid UTF-8 counts as one); the rest is left out and its size said
/// ("...(+N bytes)"). The result is valid UTF-8 on one line, and distinct texts within the
/// bound stay distinct.
std::string LogSafe(std::string_view text, size_t maxChars = kLogSafeMaxChars);

}  // namespace engine

/*
 * Holds each saved value as text in one sorted map, converts to and from numbers and bytes at the
 * setters and getters, and turns the whole map into a binary blob or a text dump and back.
 * Single-value setters end in Store, the one place that refuses texts the blob format cannot carry
 * and marks a change only when the text differs. SetGameDataFromSave and FromBinary swap the whole
 * map instead, so they raise the change count themselves. A save reads the change count, then
 * calls ToBinary, and after a successful write passes that count to
 * ClearHasChangedFlagIfUnchangedSince.
 */
#include "core/save/SaveFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/FileStorage.h"

namespace {

// A damaged blob: the reader stops and the store keeps what it had.
struct BlobError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A forward-only cursor over bytes it does not own, so the span must outlive the reader. Reads
// call Need before touching data and throw BlobError when it runs short, which keeps pos_ from
// ever passing the end.
class BlobReader {
 public:
  explicit BlobReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int32_t ReadInt32() {
    Need(4, "int32");
    // Built byte by byte, so the result does not depend on the machine's byte order; 65 00 00 00
    // (hex) gives 101. Widening to uint32_t first keeps the shift by 24 out of a sign bit.
    uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 | uint32_t(bytes_[pos_ + 2]) << 16 |
                 uint32_t(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
  }

  std::string ReadString() {
    uint32_t length = ReadLength();
    // This must come before subspan, whose behaviour is undefined when the count runs past the
    // end.
    Need(length, "string of " + std::to_string(length) + " bytes");
    auto text = bytes_.subspan(pos_, length);
    // No text of the store holds a zero byte: one here is the padding (or damage) read as text.
    if (std::find(text.begin(), text.end(), uint8_t{0}) != text.end())
      throw BlobError("a zero byte inside the string at byte " + std::to_string(pos_));
    pos_ += length;
    // Invalid UTF-8 is replaced by U+FFFD, so the store only ever holds valid text.
    return engine::RepairUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  }

  size_t Position() const { return pos_; }

 private:
  // Unsigned LEB128 of at most five bytes whose value fits a signed 32-bit length.
  uint32_t ReadLength() {
    uint32_t value = 0;
    // Seven bits a byte, lowest group first. The bytes AC 02 (hex) give 0x2C, which is 44, plus 2
    // << 7, which is 256: a length of 300.
    for (int shift = 0; shift < 35; shift += 7) {
      Need(1, "length");
      uint8_t b = bytes_[pos_++];
      // The fifth byte supplies bits 28 and up, and only its low three stay below 2^31. The mask
      // also covers the continuation bit, so a sixth byte is never asked for.
      if (shift == 28 && (b & 0xF8) != 0) throw BlobError("length number too large at byte " + std::to_string(pos_ - 1));
      value |= uint32_t(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return value;
    }
    throw BlobError("length number too long");
  }

  void Need(size_t n, const std::string& what) const {
    // Compared by subtraction because pos_ + n could wrap for a huge n; pos_ is at most the size,
    // so the difference cannot go below zero.
    if (n > bytes_.size() - pos_)
      throw BlobError("blob ends inside a " + what + " at byte " + std::to_string(pos_) + " of " +
                      std::to_string(bytes_.size()));
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

void WriteInt32(std::vector<uint8_t>& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The counterpart of ReadString. For 300 bytes the first pass emits the low seven bits with the
// top bit set (AC), the shift leaves 2, and 02 ends the length. An empty text is the single byte
// 00.
void WriteString(std::vector<uint8_t>& out, std::string_view s) {
  auto n = static_cast<uint32_t>(s.size());
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.end());
}

// Rounds up, for the log lines only: 8 bytes show as 1K, 65,536 as 64K.
int32_t KiB(size_t bytes) { return static_cast<int32_t>((bytes + 1023) / 1024); }

}  // namespace

// --- conversions

std::string SaveFile::FormatFloat(float value) {
  // NaN and the infinities are spelled out here because ParseFloat accepts just these spellings,
  // not those printf would produce.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal to zero too, so it is stored as "0" without its sign.
  if (value == 0.0f) return "0";
  char buf[32];
  // %G with seven digits is the invariant general form: trailing zeros dropped, the exponent
  // form ("1E+10", "1E-05") when the exponent is below -5 or at least 7.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  // Seven digits hide the noise of widening to double, so 0.1f gives "0.1". They cannot hold every
  // float: 16777216 becomes "1.677722E+07", which reads back as 16777220.
  return buf;
}

std::optional<float> SaveFile::ParseFloat(std::string_view text, bool log) {
  std::string_view t = engine::Trim(text);
  auto fail = [&](const std::string& why) -> std::optional<float> {
    if (log) engine::Log::Warning(why);
    return std::nullopt;
  };
  bool negative = false;
  std::string_view body = t;
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // The sizes differ once a sign has been removed, so "+NaN" and "-NaN" are not accepted here.
  if (body == "NaN" && body.size() == t.size()) return std::numeric_limits<float>::quiet_NaN();
  if (body == "Infinity") return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  // Only digits and a point may begin a number ("inf", "nan" and hex forms are not ours).
  if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.'))
    return fail("Unable to convert {" + std::string(text) + "} to a Single.");
  double d = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
  // The whole text must be consumed, so "12abc" is refused. An out-of-range result passes this
  // test, to be reported below with its own message.
  if (end != body.data() + body.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return fail("Unable to convert {" + std::string(text) + "} to a Single.");
  // Two cases meet here: "1E+999" does not fit a double, while "1E+39" does but exceeds the
  // largest float, about 3.4E+38. The test comes before the cast because converting such a double
  // to float is undefined.
  if (ec == std::errc::result_out_of_range || std::fabs(d) > std::numeric_limits<float>::max())
    return fail("{" + std::string(text) + "} is outside the range of a Single.");
  auto f = static_cast<float>(d);
  return negative ? -f : f;
}

std::optional<int32_t> SaveFile::ParseInt(std::string_view text) {
  std::string_view t = engine::Trim(text);
  // from_chars takes a minus sign but not a plus.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
  // Both conditions matter: "2147483648" fails on range, and "12.5" stops at the point with text
  // left over.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string SaveFile::ByteArrayToHex(std::span<const uint8_t> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::vector<uint8_t> SaveFile::HexToByteArray(std::string_view text) {
  if (text.size() % 2 != 0) throw std::runtime_error("Invalid hex string");
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Thrown out of the whole conversion, so a caller never receives a partly decoded array.
    throw std::runtime_error("Invalid hex string");
  };
  std::vector<uint8_t> out(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<uint8_t>(nibble(text[2 * i]) << 4 | nibble(text[2 * i + 1]));
  return out;
}

// --- writers

void SaveFile::Store(std::string_view key, std::string value) {
  // The blob's reader takes a zero byte in a text, and an empty key with an empty value, for the
  // padding: either would make the whole saved game unreadable, so neither is ever stored.
  if (key.find('\0') != std::string_view::npos || value.find('\0') != std::string::npos) {
    engine::Log::Error("[SAVE] Not stored: the value of \"" + engine::LogSafe(key) + "\" holds a zero byte");
    return;
  }
  if (key.empty() && value.empty()) {
    engine::Log::Error("[SAVE] Not stored: an empty value under an empty key");
    return;
  }
  // The map's transparent comparison lets a string_view be looked up without building a string.
  auto it = m_GameData.find(key);
  if (it == m_GameData.end()) {
    m_GameData.emplace(std::string(key), std::move(value));
    MarkChanged();
  } else if (it->second != value) {
    it->second = std::move(value);
    MarkChanged();
  }
}

void SaveFile::SetInt(std::string_view key, int32_t value) {
  auto it = m_GameData.find(key);
  // Compared as numbers, so a stored "007" stays as it is when 7 is set. A text that does not
  // parse gives nullopt, which equals no value, and is overwritten.
  if (it != m_GameData.end() && ParseInt(it->second) == value) return;
  Store(key, std::to_string(value));
}

void SaveFile::SetFloat(std::string_view key, float value) {
  std::string text = FormatFloat(value);
  auto it = m_GameData.find(key);
  if (it != m_GameData.end()) {
    // Equal as floats, or written the same way (a value seven digits cannot hold exactly, NaN):
    // not a change, so a setting set to what it was never forces a cloud write.
    if (it->second == text) return;
    float stored = ParseFloat(it->second, true).value_or(0.0f);
    if (stored == value) return;
  }
  Store(key, std::move(text));
}

void SaveFile::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

// Comparing decoded bytes lets a stored lower-case text count as equal. Longer arrays skip this,
// but Store still compares the hex text, so identical upper-case text is no change for them
// either. An empty array is stored as an empty text, which GetBytes answers with its default.
void SaveFile::SetBytes(std::string_view key, std::span<const uint8_t> bytes) {
  if (bytes.size() < kBytesCompareLimit) {
    auto it = m_GameData.find(key);
    if (it != m_GameData.end() && !it->second.empty()) {
      try {
        auto stored = HexToByteArray(it->second);
        if (stored.size() == bytes.size() && std::equal(stored.begin(), stored.end(), bytes.begin())) return;
      } catch (const std::exception&) {
        // A damaged stored text is simply replaced.
      }
    }
  }
  Store(key, ByteArrayToHex(bytes));
}

void SaveFile::DeleteValue(std::string_view key) {
  auto it = m_GameData.find(key);
  if (it == m_GameData.end()) return;
  m_GameData.erase(it);
  MarkChanged();
}

void SaveFile::Reset() {
  if (m_GameData.empty()) return;
  m_GameData.clear();
  MarkChanged();
}

// Goes through SetInt and so can mark the store changed. SaveGameManager::Save calls it only after
// checking for changes; called earlier, the passing of a minute would be enough to cause a write.
void SaveFile::SetTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 are stored as 2024 and 1.
  SetInt("timeStampYear", local.tm_year + 1900);
  SetInt("timeStampMonth", local.tm_mon + 1);
  SetInt("timeStampDay", local.tm_mday);
  SetInt("timeStampHour", local.tm_hour);
  SetInt("timeStampMinute", local.tm_min);
}

void SaveFile::SetGameDataFromSave(const SaveFile& other) {
  if (&other == this) return;
  // Must compare before the copy below makes the two maps equal. Raising the count stops a save
  // already under way from clearing the changed flag for values its blob does not hold.
  if (m_GameData != other.m_GameData) ++changeCount_;
  m_GameData = other.m_GameData;
}

void SaveFile::ClearHasChangedFlagIfUnchangedSince(uint64_t changeCount) {
  // If the blob was taken at count 7 and a setter has since made it 8, the flag stays set and the
  // new value goes out with the next save.
  if (changeCount_ == changeCount) m_bHasChanged = false;
}

// --- readers

int32_t SaveFile::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = m_GameData.find(key);
  if (it == m_GameData.end()) return defaultValue;
  // Tests whether parsing succeeded, not the number, so a stored 0 is returned rather than the
  // default.
  if (auto v = ParseInt(it->second)) return *v;
  engine::Log::Warning("Unable to convert {" + it->second + "} to an Int32.");
  return defaultValue;
}

float SaveFile::GetFloat(std::string_view key, float defaultValue) const {
  auto it = m_GameData.find(key);
  if (it == m_GameData.end()) return defaultValue;
  return ParseFloat(it->second, true).value_or(defaultValue);
}

std::string SaveFile::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = m_GameData.find(key);
  return it == m_GameData.end() ? std::string(defaultValue) : it->second;
}

std::vector<uint8_t> SaveFile::GetBytes(std::string_view key, std::vector<uint8_t> defaultValue) const {
  auto it = m_GameData.find(key);
  if (it == m_GameData.end() || it->second.empty()) return defaultValue;
  return HexToByteArray(it->second);
}

bool SaveFile::HasValue(std::string_view key, bool checkSize) const {
  auto it = m_GameData.find(key);
  if (it == m_GameData.end()) return false;
  return !checkSize || !it->second.empty();
}

bool SaveFile::IsBinValue(std::string_view, bool) const { return false; }

// --- binary form

std::optional<std::vector<uint8_t>> SaveFile::ToBinary() {
  try {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(MaxSaveSize()));
    WriteInt32(out, c_iVersionNum);
    if (m_GameData.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw std::length_error("too many pairs");
    WriteInt32(out, static_cast<int32_t>(m_GameData.size()));
    // The map iterates in key order, so equal stores give identical blobs whatever order the
    // values were set in.
    for (const auto& [key, value] : m_GameData) {
      WriteString(out, key);
      WriteString(out, value);
    }
    size_t written = out.size();
    if (written > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::length_error("blob too large");
    // Taken before padding: an empty store records 8 here, for the two header numbers, though its
    // blob is 65,536 bytes.
    m_PreferedSaveBufferSize = static_cast<int32_t>(written);
    // A blob that fits is the whole 65,536-byte buffer, zero padded; a larger one is exactly
    // what was written.
    if (written < static_cast<size_t>(MaxSaveSize())) out.resize(static_cast<size_t>(MaxSaveSize()), 0);
    engine::Log::Info("[SAVE]  Raw save file size = " + std::to_string(written) + " (" + std::to_string(KiB(written)) +
                      "K)\n[SAVE]  Buffer size to write = " + std::to_string(out.size()) + " (" +
                      std::to_string(KiB(out.size())) + "K)");
    if (out.size() > static_cast<size_t>(MaxSaveSize()))
      engine::Log::Warning("Warning SaveFile.ToBinary save buffer size(" + std::to_string(out.size()) +
                           ") is bigger than allocated SaveGameSize(" + std::to_string(MaxSaveSize()) +
                           "). This could be an issue on some consoles. Override GetSaveGameSize game side.");
    return out;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SAVE] SaveFile.ToBinary failed: ") + e.what());
    return std::nullopt;
  }
}

bool SaveFile::FromBinary(std::span<const uint8_t> bytes) {
  BlobReader reader(bytes);
  // A starting value only; each way out below replaces it with the number of bytes consumed.
  m_PreferedSaveBufferSize = MaxSaveSize();
  try {
    int32_t version = reader.ReadInt32();
    if (version != c_iVersionNum) {
      m_PreferedSaveBufferSize = static_cast<int32_t>(reader.Position());
      engine::Log::Warning("[SAVE] SaveFile.FromBinary: format " + std::to_string(version) + " is not " +
                           std::to_string(c_iVersionNum) + "; save not read");
      return false;
    }
    int32_t count = reader.ReadInt32();
    if (count < 0) throw BlobError("negative pair count " + std::to_string(count));
    // Read everything first: a blob that breaks off half way must not leave half a save behind.
    std::map<std::string, std::string, std::less<>> loaded;
    // The count is not used to reserve memory. Each pair takes at least two bytes, so an absurd
    // count ends in a BlobError once the data runs out.
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = reader.Position();
      // Key and value are read in separate statements because the order in which arguments of one
      // call are evaluated is not fixed.
      std::string key = reader.ReadString();
      std::string value = reader.ReadString();
      // Two empty texts are two zero bytes: a count past the pairs written reads the padding so.
      if (key.empty() && value.empty()) throw BlobError("an empty pair at byte " + std::to_string(at) + ": the pairs run into zeros");
      loaded.insert_or_assign(std::move(key), std::move(value));
    }
    m_GameData = std::move(loaded);
    ++changeCount_;
    // The store now matches the blob, so nothing is left to save. The count still rises, so one
    // remembered before the load no longer matches.
    m_bHasChanged = false;
    m_PreferedSaveBufferSize = static_cast<int32_t>(reader.Position());
    return true;
  } catch (const std::exception& e) {
    m_PreferedSaveBufferSize = static_cast<int32_t>(reader.Position());
    engine::Log::Error(std::string("[SAVE] SaveFile.FromBinary: damaged save (") + e.what() + "); save not read");
    return false;
  }
}

// --- text form

std::string SaveFile::SaveToText() const {
  std::string out = "[Game]\n";
  for (const auto& [key, value] : m_GameData) out += "[" + key + ", " + value + "]\n";
  out += "[BinGame]\n";
  return out;
}

bool SaveFile::SaveToTextFile(const std::filesystem::path& fileName) const {
  return engine::FileStorage::WriteAllText(fileName, SaveToText());
}

// Adds to the store without emptying it first: keys the text does not name keep their values.
bool SaveFile::LoadFromText(std::string_view text) {
  // Lines before the first heading and those under [Settings] are skipped.
  enum class Section { None, Settings, Game, BinGame } section = Section::None;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    // Accepts dumps with Windows line endings, whose carriage return would otherwise defeat the
    // heading comparisons.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "[Settings]") section = Section::Settings;
    else if (line == "[Game]") section = Section::Game;
    else if (line == "[BinGame]") section = Section::BinGame;
    else if (section == Section::Game || section == Section::BinGame) {
      // Keeps size() - 2 below from wrapping. A blank line inside a pair section also ends the
      // load here.
      if (line.size() < 2) return false;
      std::string_view inner = line.substr(1, line.size() - 2);
      // The first comma ends the key, so a value may hold commas itself. For "[volume, 0.5]" the
      // key is "volume" and the rest is " 0.5", whose leading space is dropped below.
      size_t comma = inner.find(',');
      if (comma == std::string_view::npos) return false;
      std::string_view key = inner.substr(0, comma);
      std::string_view value = inner.substr(comma + 1);
      if (!value.empty()) value.remove_prefix(1);
      if (section == Section::Game) {
        SetString(key, value);
      } else {
        try {
          // Decoding first checks the digits, and SetBytes then writes them back in its own
          // upper-case form.
          SetBytes(key, HexToByteArray(value));
        } catch (const std::exception&) {
          return false;
        }
      }
    }
  }
  return true;
}

bool SaveFile::LoadFromTextFile(const std::filesystem::path& fileName) {
  auto text = engine::FileStorage::ReadAllText(fileName, size_t{16} << 20);
  if (!text) return false;
  return LoadFromText(*text);
}

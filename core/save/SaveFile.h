#pragma once
// The in-memory saved game: one key/value store of text values (every setting, the campaign
// progress, the time of the last save and a few switches), and its binary blob
// "FloppetKeeloSave.dat" as the cloud saved game holds it:
//
//   offset 0  int32 LE  format number, always 101
//   offset 4  int32 LE  N, the number of pairs
//   offset 8  N pairs: key string, value string; each string is its UTF-8 byte length as an
//             unsigned LEB128 number followed by the bytes (no terminator, no byte-order mark,
//             never a zero byte)
//   then zero bytes up to 65,536 (a blob that outgrows that is exactly the written bytes)
//
// Values are typed only by the getter that reads them: ints as decimal text, floats in the
// invariant form ("0.3", "1E+10"), byte arrays as upper-case hex. A key or text holding a zero
// byte, and an empty text under an empty key, are not stored (logged): the reader would take
// them for the padding. Every writer marks the store
// changed only when the stored text really changes; a new store, and emptying one that is
// already empty, is no change, so a run in which nothing was set never writes its empty store
// over a cloud copy it could not read. Only the save manager and SavePrefs touch a SaveFile.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SaveFile {
 public:
  static constexpr int32_t c_iVersionNum = 101;
  static constexpr bool c_enableBinData = false;
  static constexpr bool c_alwaysShrinkFile = false;
  static constexpr int32_t c_iMaxByteSizeCheck = 65536;
  static constexpr int32_t c_iMinByteSizeCheck = 65536;
  /// Capacity of the buffer a blob is written into: the size of every normal blob.
  static constexpr int32_t MaxSaveSize() { return 65536; }
  /// Writes through SetBytes of arrays this long or longer skip the decode-and-compare step.
  static constexpr size_t kBytesCompareLimit = 4096;

  SaveFile() = default;
  virtual ~SaveFile() = default;
  SaveFile(const SaveFile&) = default;
  SaveFile& operator=(const SaveFile&) = default;

  // --- writers
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// Stores the bytes as upper-case hex text (raw byte values are switched off).
  void SetBytes(std::string_view key, std::span<const uint8_t> bytes);
  void SetHexBytes(std::string_view key, std::span<const uint8_t> bytes) { SetBytes(key, bytes); }
  void DeleteValue(std::string_view key);
  /// Empties the store; marked changed when it held something.
  virtual void Reset();
  /// "timeStampYear", "timeStampMonth", "timeStampDay", "timeStampHour", "timeStampMinute"
  /// from the local clock (read once, so the five keys agree).
  void SetTimeStamp();
  /// Takes a copy of the other store's values; the changed flag stays as it is.
  void SetGameDataFromSave(const SaveFile& other);

  // --- readers
  /// The stored decimal integer, or the default when the key is absent or its text is no
  /// 32-bit decimal integer (logged).
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  /// The stored float, or the default when absent, not a number or outside the float range
  /// (both logged).
  float GetFloat(std::string_view key, float defaultValue) const;
  /// The stored text (an empty one as it is), or the default when absent.
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  /// The stored hex text decoded, or the default when absent or empty. Throws
  /// std::runtime_error "Invalid hex string" when the text is not hex.
  std::vector<uint8_t> GetBytes(std::string_view key, std::vector<uint8_t> defaultValue = {}) const;
  /// Whether the key is stored (with `checkSize`: and its text is not empty).
  bool HasValue(std::string_view key, bool checkSize = false) const;
  /// Raw byte values are switched off: always false.
  bool IsBinValue(std::string_view key, bool checkSize = false) const;

  bool HasChangedSinceLastSave() const { return m_bHasChanged; }
  void ClearHasChangedFlag() { m_bHasChanged = false; }
  /// Counts every effective change; a save remembers it when it takes its blob, so that values
  /// changed while the save was in flight stay marked changed.
  uint64_t ChangeCount() const { return changeCount_; }
  /// Clears the changed flag only when nothing changed since `changeCount` was read.
  void ClearHasChangedFlagIfUnchangedSince(uint64_t changeCount);

  const std::map<std::string, std::string, std::less<>>& GameData() const { return m_GameData; }
  int32_t PreferedSaveBufferSize() const { return m_PreferedSaveBufferSize; }

  // --- binary form
  /// The blob of the store's values; logs the "[SAVE]" size lines and, past 65,536 bytes, a
  /// warning (the write is not refused). nullopt (logged) on a failure.
  std::optional<std::vector<uint8_t>> ToBinary();
  /// Reads a blob. The store is replaced only by a blob that reads completely: a wrong format
  /// number, a negative pair count, a length running past the end of the data, a truncated
  /// blob, an over-long length number, or pairs that run into the zero padding (a count larger
  /// than the pairs written reads a pair of two empty texts, a length longer than its text reads
  /// a text with a zero byte; neither is ever written) give false (logged) and leave the store
  /// as it was,
  /// changed flag included: a refused blob neither brings the store in line with the cloud
  /// (clearing it would drop changes still to be saved) nor changes it.
  /// Later duplicates of a key replace earlier ones; bytes after the last pair are not read.
  /// Invalid UTF-8 in a text reads as U+FFFD.
  bool FromBinary(std::span<const uint8_t> bytes);

  // --- text form (a readable dump for development)
  std::string SaveToText() const;
  bool SaveToTextFile(const std::filesystem::path& fileName) const;
  /// Reads a dump back line by line ("[Game]" pairs through SetString, "[BinGame]" pairs as hex
  /// through SetBytes); false on a line without a comma or with bad hex, keeping what was read.
  bool LoadFromText(std::string_view text);
  bool LoadFromTextFile(const std::filesystem::path& fileName);

  // --- hex helpers
  /// Two upper-case hex digits per byte, high nibble first.
  static std::string ByteArrayToHex(std::span<const uint8_t> bytes);
  /// An even number of hex digits (either case); throws std::runtime_error "Invalid hex string".
  static std::vector<uint8_t> HexToByteArray(std::string_view text);

  /// The float in the invariant general form with at most seven significant digits.
  static std::string FormatFloat(float value);
  /// Parses a float in the invariant form; nullopt (with the logged reason) when it is none.
  static std::optional<float> ParseFloat(std::string_view text, bool log);
  static std::optional<int32_t> ParseInt(std::string_view text);

 private:
  void Store(std::string_view key, std::string value);
  void MarkChanged() {
    m_bHasChanged = true;
    ++changeCount_;
  }

  std::map<std::string, std::string, std::less<>> m_GameData;
  bool m_bHasChanged = false;
  int32_t m_PreferedSaveBufferSize = 65536;
  uint64_t changeCount_ = 0;
};

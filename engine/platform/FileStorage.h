#pragma once
// Whole-file storage on the local disk: reads capped in size, writes that replace a file
// atomically (a reader or a crash never sees half a file), folders, listings and deletes.
// I/O failures are logged with the "[Storage]" prefix and reported through the return value;
// nothing here throws on a bad disk or a missing file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileStorage {
 public:
  /// Reads larger than this are refused unless the caller passes its own cap.
  static constexpr size_t kDefaultMaxReadBytes = size_t{256} << 20;

  /// The file's bytes; nullopt when it does not exist (not logged), is larger than `maxBytes`
  /// or cannot be read (both logged).
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                          size_t maxBytes = kDefaultMaxReadBytes);
  /// The file's text, as stored (UTF-8 expected; a leading byte-order mark is dropped).
  static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                size_t maxBytes = kDefaultMaxReadBytes);

  /// Creates every missing folder on the way, then replaces the file whole: the data goes to a
  /// temporary file beside it, is flushed, and is renamed over the old one.
  static bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
  /// Writes a file only this user may read or write (mode 0600) for another process to pick
  /// up (a session's search token, a shared invitation): the text goes whole into a fresh
  /// "<path>.part" - a file left there, or a link planted there, is removed, never written
  /// through - which is renamed over `path`, so a reader sees the whole text or none. The folder
  /// must exist. False (logged) when it cannot be written.
  static bool WritePrivateFile(const std::filesystem::path& path, std::string_view text);

  /// Deletes the temporary files that a write cut short (the process was killed between
  /// creating and renaming them) left in `dir` and every folder below it: regular files named
  /// "<name>.tmp-<pid>-<n>" whose process no longer runs. Those of a running process are kept,
  /// since it may still be writing them. Call at start-up. Returns how many were deleted.
  static int RemoveStaleTempFiles(const std::filesystem::path& dir);

  static bool CreateDirectories(const std::filesystem::path& path);
  /// Names of the regular files / folders directly inside `dir`, as full paths, in the order the
  /// file system gives them. A missing folder gives an empty list, logged unless `quietIfMissing`.
  static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& dir,
                                                      bool quietIfMissing = false);
  static std::vector<std::filesystem::path> ListDirectories(const std::filesystem::path& dir,
                                                            bool quietIfMissing = false);

  /// Files whose name matches `pattern` ('*' any run of characters, '?' one character, case
  /// sensitive) directly inside each folder directly inside `dir`: "Audio/Doors/door-1.wav" for
  /// "Audio" and "*.wav", but neither "Audio/x.wav" nor "Audio/Doors/Old/x.wav". Folders in file
  /// system order, then files in file system order. A missing `dir` gives an empty list (not logged).
  static std::vector<std::filesystem::path> ListFilesOneFolderDown(const std::filesystem::path& dir,
                                                                   std::string_view pattern);
  /// Whether a file name matches a pattern of ListFilesOneFolderDown.
  static bool MatchesPattern(std::string_view name, std::string_view pattern);
  /// The file's last-write time in UTC (system clock), or nullopt when it does not exist or
  /// cannot be read (not logged: callers compare times to notice changed files).
  static std::optional<std::chrono::system_clock::time_point> LastWriteTimeUtc(const std::filesystem::path& path);

  /// Deletes a file; a missing file is no error (true).
  static bool DeleteFile(const std::filesystem::path& path);
  /// Deletes a folder and everything in it; a missing folder is no error (true).
  static bool DeleteDirectory(const std::filesystem::path& path);

  static bool FileExists(const std::filesystem::path& path);
  static bool DirectoryExists(const std::filesystem::path& path);
};

}  // namespace engine

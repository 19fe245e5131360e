#pragma once
// The engine's key/value preference store: ints, floats and strings under text keys, kept in one
// JSON file ("preferences.json") in the user data folder. Changes live in memory until `Save()`
// (also run when the store is destroyed with unsaved changes). A missing file gives an empty
// store. A value that cannot be read (wrong type, out of range) is left out with a warning and the
// rest is kept; a file that cannot be read at all gives an empty store with a warning. Either way
// the file as found is copied to "preferences.json.damaged" before the first save replaces it.
// All methods may be called from any thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceFile.h"

namespace engine {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  /// A store backed by `file`, loaded at once.
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The game's store, in StorageFolders::PersistentDataPath(). Created on first use.
  static PreferenceStore& Instance();
  /// Saves and drops the game's store, so the next `Instance()` reloads it from the current
  /// data root (tests that move the root; a restart within one process).
  static void ResetInstance();
  /// The run's last write: saves the game's store once and drops it without another try, so no
  /// write is left for the process's teardown, when nothing can report a failure any more.
  /// True when it was saved or nothing had changed.
  static bool CloseInstance();

  /// The stored value, or `defaultValue` when the key is missing or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Sets the key, replacing any value of another type stored under it.
  void SetInt(std::string_view key, int value);
  /// As SetInt; an infinity or NaN is refused (logged) and the stored value stays as it was.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the file atomically when something changed; false (and logged) when it failed.
  /// The first save after a load that left values out first copies the old file to
  /// `BackupFile()`; when that copy fails nothing is written.
  bool Save();

  const std::filesystem::path& File() const { return file_; }
  /// Where a file that could not be read whole is kept: the file name + ".damaged".
  std::filesystem::path BackupFile() const;

 private:
  using Value = PreferenceFile::Value;
  void Load();
  bool KeepBackup();  // under saveMutex_
  template <typename T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::mutex saveMutex_;  // one write at a time, so an older snapshot never lands last
  PreferenceFile::Values values_;
  bool dirty_ = false;
  bool keepBackup_ = false;  // the file on disk holds values we could not read
};

}  // namespace engine

/*
 * Holds the settings in a map that is filled once at construction, changed in memory and written
 * back to disk as one text. mutex_ guards the map and both flags and is not held during file
 * access, so readers never wait for the disk; saveMutex_ spans a whole save and is taken before
 * mutex_. Each change marks the store dirty, and Save turns that mark into a write or puts it back
 * on failure. The shared instance has a mutex of its own, taken before the store's locks.
 */
#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/PreferenceFile.h"
#include "engine/platform/StorageFolders.h"

namespace engine {
namespace {

// Preferences are a handful of settings and statistics; anything larger is not ours.
constexpr size_t kMaxFileBytes = size_t{16} << 20;
// A hostile or badly damaged file could name thousands of bad values; the log gets the first few.
constexpr size_t kMaxLoggedProblems = 10;

std::mutex gInstanceMutex;
std::unique_ptr<PreferenceStore> gInstance;

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
  bool dirty;
  {
    // The lock ends with this block because Save takes the same mutex, which is not recursive.
    std::lock_guard lock(mutex_);
    dirty = dirty_;
  }
  if (dirty) Save();
}

PreferenceStore& PreferenceStore::Instance() {
  // Held while the store is built, so two threads making the first call share one store and the
  // file is loaded once. The returned reference is valid until ResetInstance or CloseInstance;
  // callers must not keep it past those.
  std::lock_guard lock(gInstanceMutex);
  if (!gInstance) gInstance = std::make_unique<PreferenceStore>(StorageFolders::PersistentDataPath() / kFileName);
  return *gInstance;
}

void PreferenceStore::ResetInstance() {
  std::lock_guard lock(gInstanceMutex);
  // The destructor's save runs with the instance mutex held, so an Instance() call on another
  // thread waits and then loads the file after that save.
  gInstance.reset();
}

bool PreferenceStore::CloseInstance() {
  std::unique_ptr<PreferenceStore> store;
  {
    std::lock_guard lock(gInstanceMutex);
    store = std::move(gInstance);
  }
  if (!store) return true;
  const bool saved = store->Save();
  // Clearing the flag after a failed save keeps the destructor from trying again. The lock is
  // declared after the store, so on return it is released before the store and its mutex are
  // destroyed.
  std::lock_guard lock(store->mutex_);
  store->dirty_ = false;
  return saved;
}

void PreferenceStore::Load() {
  if (!FileStorage::FileExists(file_)) return;
  auto text = FileStorage::ReadAllText(file_, kMaxFileBytes);
  PreferenceFile::Parsed parsed;
  if (text) parsed = PreferenceFile::Parse(*text);
  else parsed.problems.push_back("cannot be read");
  // Every path that leaves readable false has added a reason first, so front() below has an entry
  // to return.
  if (!parsed.readable) {
    Log::Warning("[Preferences] ignoring unreadable " + file_.string() + " (" + parsed.problems.front() +
                 "); using defaults");
  } else {
    // With 25 problems the first 10 get a line each and one last line counts the other 15.
    size_t shown = std::min(parsed.problems.size(), kMaxLoggedProblems);
    for (size_t i = 0; i < shown; ++i)
      Log::Warning("[Preferences] " + file_.string() + ": " + parsed.problems[i] + "; left out");
    if (parsed.problems.size() > shown)
      Log::Warning("[Preferences] " + file_.string() + ": " + std::to_string(parsed.problems.size() - shown) +
                   " more values left out");
  }
  // dirty_ stays false: a load alone leads to no write, even when values were left out.
  std::lock_guard lock(mutex_);
  values_ = std::move(parsed.values);
  // What was left out is still in the file: keep that file before our first save replaces it.
  keepBackup_ = !parsed.problems.empty();
}

std::filesystem::path PreferenceStore::BackupFile() const {
  std::filesystem::path backup = file_;
  backup += ".damaged";
  return backup;
}

bool PreferenceStore::KeepBackup() {
  std::error_code ec;
  // With no old file there is nothing to preserve, and the save may go on.
  if (!std::filesystem::exists(file_, ec)) return true;
  // Copied, not moved: the old file stays in place until the new one is complete.
  std::filesystem::copy_file(file_, BackupFile(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    Log::Warning("[Preferences] not saving: could not keep the unreadable " + file_.string() + " as " +
                 BackupFile().string() + " (" + ec.message() + ")");
    return false;
  }
  Log::Warning("[Preferences] kept the unreadable " + file_.string() + " as " + BackupFile().string());
  return true;
}

bool PreferenceStore::Save() {
  std::lock_guard saving(saveMutex_);
  std::string text;
  bool keepBackup;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    text = PreferenceFile::Write(values_);
    keepBackup = keepBackup_;
    // Cleared together with the snapshot, not after the write: a Set that comes in during the
    // write marks the store dirty again, and its value goes out with the next save.
    dirty_ = false;
  }
  // Takes mutex_ itself, so it must be called while this thread does not hold that mutex.
  auto failed = [&] {
    std::lock_guard lock(mutex_);
    dirty_ = true;
    return false;
  };
  if (keepBackup) {
    if (!KeepBackup()) return failed();
    std::lock_guard lock(mutex_);
    // One copy per load is enough. If the write below fails, the next try goes straight to writing
    // and does not copy again.
    keepBackup_ = false;
  }
  if (!FileStorage::WriteAllText(file_, text)) {
    Log::Warning("[Preferences] could not save " + file_.string());
    return failed();
  }
  return true;
}

// The type must match exactly, with no conversion: after SetInt("lives", 3), GetFloat("lives",
// 1.0f) gives 1.0. The value is copied out under the lock, so a later change cannot touch what the
// caller holds.
template <typename T>
T PreferenceStore::Get(std::string_view key, T defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void PreferenceStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // The key becomes a std::string only when it is new; the map's std::less<> lets find work on the
  // view itself.
  if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  dirty_ = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN: stored, it would come back as null on the next start.
  if (!std::isfinite(value)) {
    Log::Warning("[Preferences] refusing a value that is not a finite number for " + std::string(key));
    return;
  }
  Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Deleting an absent key does not mark the store dirty, so it causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace engine

#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/StorageFolders.h"

namespace engine {
namespace {

// Preferences are a handful of settings and statistics; anything larger is not ours.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

std::mutex gInstanceMutex;
std::unique_ptr<PreferenceStore> gInstance;

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
  bool dirty;
  {
    std::lock_guard lock(mutex_);
    dirty = dirty_;
  }
  if (dirty) Save();
}

PreferenceStore& PreferenceStore::Instance() {
  std::lock_guard lock(gInstanceMutex);
  if (!gInstance) gInstance = std::make_unique<PreferenceStore>(StorageFolders::PersistentDataPath() / kFileName);
  return *gInstance;
}

void PreferenceStore::ResetInstance() {
  std::lock_guard lock(gInstanceMutex);
  gInstance.reset();
}

void PreferenceStore::Load() {
  auto text = FileStorage::ReadAllText(file_, kMaxFileBytes);
  if (!text) return;
  std::map<std::string, Value, std::less<>> loaded;
  try {
    auto doc = nlohmann::json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("not an object");
    auto section = [&](const char* name, auto&& accept) {
      auto it = doc.find(name);
      if (it == doc.end()) return;
      if (!it->is_object()) throw std::runtime_error(std::string("section ") + name + " is not an object");
      for (auto& [k, v] : it->items()) accept(k, v);
    };
    section("ints", [&](const std::string& k, const nlohmann::json& v) {
      if (!v.is_number_integer()) throw std::runtime_error("int " + k + " is not an integer");
      loaded[k] = v.get<int>();
    });
    section("floats", [&](const std::string& k, const nlohmann::json& v) {
      if (!v.is_number()) throw std::runtime_error("float " + k + " is not a number");
      loaded[k] = v.get<float>();
    });
    section("strings", [&](const std::string& k, const nlohmann::json& v) {
      if (!v.is_string()) throw std::runtime_error("string " + k + " is not a text");
      loaded[k] = v.get<std::string>();
    });
  } catch (const std::exception& e) {
    Log::Warning("[Preferences] ignoring unreadable " + file_.string() + " (" + e.what() + "); using defaults");
    return;
  }
  std::lock_guard lock(mutex_);
  values_ = std::move(loaded);
}

bool PreferenceStore::Save() {
  std::lock_guard saving(saveMutex_);
  std::string text;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    nlohmann::json doc = {{"ints", nlohmann::json::object()},
                          {"floats", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (auto& [k, v] : values_) {
      if (auto* i = std::get_if<int>(&v)) doc["ints"][k] = *i;
      else if (auto* f = std::get_if<float>(&v)) doc["floats"][k] = *f;
      else doc["strings"][k] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a key or value is replaced rather than failing the whole save.
    text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    dirty_ = false;
  }
  if (!FileStorage::WriteAllText(file_, text)) {
    std::lock_guard lock(mutex_);
    dirty_ = true;
    Log::Warning("[Preferences] could not save " + file_.string());
    return false;
  }
  return true;
}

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
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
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

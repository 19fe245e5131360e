/*
 * Turns bundle text into maps of scenes, templates and asset bytes, and builds objects from them
 * on request. Open bounds the file size and reads the file; FromText then checks size, nesting,
 * format and entry count before it takes in entries, and one bad entry refuses the whole bundle.
 * Scenes and templates stay as JSON text, handed to SceneFile::Load at each use, while assets are
 * decoded once on opening. Objects that LoadScene and Instantiate hand out are noted in made_ so
 * that Unload can destroy them.
 */
#include "engine/scene/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLimits.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Strict about characters: anything outside the alphabet, white space included, gives nullopt.
// Padding may be left out. "TQ==" and "TQ" both give the single byte 77: 19 and 16 make the 12
// bits 1232, the top 8 are 1232 >> 4 = 77, and the 4 left over are dropped.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  size_t pad = 0;
  for (char c : text) {
    if (c == '=') {
      ++pad;
      continue;
    }
    if (pad) return std::nullopt;  // data after padding
    int v = value(c);
    if (v < 0) return std::nullopt;
    // At most 12 bits are pending at once (6, 12 leaving 4, 10 leaving 2, 8 leaving 0), so older
    // bits shifted off the top of acc no longer matter.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
    }
  }
  if (pad > 2) return std::nullopt;
  return out;
}

// Whether the JSON text nests deeper than `limit` arrays and objects. One pass over the bytes,
// strings skipped: the library's parse callback would bound it too, but it rescans a whole
// object for every member that ends, which made a bundle of many scenes cost its entries squared.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 300 the 301st open bracket stops the scan. Bracket kinds are not matched
      // here; json::parse refuses text that closes wrongly.
      if (++depth > limit) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// The scenes, templates and assets the bundle lists (only sections of the right kind count).
size_t EntryCount(const json& doc) {
  size_t n = 0;
  for (const char* key : {"scenes", "templates", "assets"})
    if (auto it = doc.find(key); it != doc.end() && it->is_object()) n += it->size();
  return n;
}

// A string entry map of the bundle: each value must be a JSON object (scenes, templates).
bool ReadDocuments(const json& doc, const char* key, std::map<std::string, std::string, std::less<>>& out,
                   std::vector<std::string>* order, std::string& why) {
  // A missing section is allowed and simply adds nothing.
  if (!doc.contains(key)) return true;
  const json& section = doc[key];
  if (!section.is_object()) {
    why = std::string("\"") + key + "\" is not an object";
    return false;
  }
  for (auto it = section.begin(); it != section.end(); ++it) {
    // Asked at every entry so that a large bundle does not hold up quitting. The HasInstance test
    // lets a bundle be read with no engine present.
    if (Engine::HasInstance() && Engine::Instance().QuitSignalled()) {
      why = "not read, the game is quitting";
      return false;
    }
    if (!it.value().is_object() || !it.value().contains("objects") || !it.value()["objects"].is_array()) {
      why = std::string(key) + " entry \"" + it.key() + "\" is no scene document";
      return false;
    }
    // An empty string means the entry is within the limits; any other text is the reason handed
    // back to the caller.
    why = scene_document::LimitRefusal(it.value(), std::string(key) + " entry \"" + it.key() + "\"");
    if (!why.empty()) return false;
    out[it.key()] = it.value().dump();
    if (order) order->push_back(it.key());
  }
  return true;
}

}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    Log::Error("[AssetBundle] cannot open " + file.string());
    return nullptr;
  }
  // Checked before the buffer is allocated, so a file above 67108864 bytes (64 << 20) costs no
  // memory.
  if (size > kMaxFileBytes) {
    Log::Error("[AssetBundle] " + file.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // The read must deliver the full size measured above; a file that has shrunk since then fails
  // here.
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    Log::Error("[AssetBundle] cannot read " + file.string());
    return nullptr;
  }
  return FromText(text, file.filename().string());
}

std::unique_ptr<AssetBundle> AssetBundle::FromText(std::string_view text, std::string_view name) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AssetBundle> {
    Log::Error("[AssetBundle] " + std::string(name) + ": " + why);
    return nullptr;
  };
  // Repeated from Open because callers can pass text here directly.
  if (text.size() > kMaxFileBytes) return fail("too large");
  // Nesting is bounded before anything is built from the document.
  if (NestsDeeperThan(text, kMaxDepth)) return fail("nested too deeply");
  json doc;
  try {
    doc = json::parse(text);
  } catch (const std::exception& e) {
    return fail(std::string("not JSON (") + e.what() + ")");
  }
  if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_string() ||
      doc["format"].get_ref<const std::string&>() != "floppet-bundle")
    return fail("not an asset bundle");
  // Only an integer 1 passes; 1.0 is a floating-point number to the JSON library and is refused.
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int64_t>() != 1)
    return fail("unknown bundle version");
  // The limit covers scenes, templates and assets together, and is applied before any of them is
  // copied into the bundle.
  const size_t entries = EntryCount(doc), maxEntries = SceneLimits::Current().maxBundleEntries;
  if (entries > maxEntries)
    return fail(std::to_string(entries) + " entries, more than the " + std::to_string(maxEntries) +
                " a bundle may hold (SceneLimits::maxBundleEntries); refused");
  std::unique_ptr<AssetBundle> b(new AssetBundle());
  b->name_ = std::string(name);
  std::string why;
  if (!ReadDocuments(doc, "scenes", b->scenes_, &b->scenePaths_, why)) return fail(why);
  if (!ReadDocuments(doc, "templates", b->templates_, nullptr, why)) return fail(why);
  if (doc.contains("assets")) {
    const json& assets = doc["assets"];
    if (!assets.is_object()) return fail("\"assets\" is not an object");
    for (auto it = assets.begin(); it != assets.end(); ++it) {
      if (Engine::HasInstance() && Engine::Instance().QuitSignalled()) return fail("not read, the game is quitting");
      if (!it.value().is_string()) return fail("asset \"" + it.key() + "\" is not base64 text");
      auto bytes = DecodeBase64(it.value().get_ref<const std::string&>());
      if (!bytes) return fail("asset \"" + it.key() + "\" is not base64 text");
      b->assets_[it.key()] = std::move(*bytes);
    }
  }
  return b;
}

std::string AssetBundle::SceneNameOf(std::string_view scenePath) {
  // The folder is cut off first, so a dot in a folder name cannot be taken for the extension.
  // "Assets/Levels/Bridge.json" gives "Bridge", and "a.b.json" gives "a.b".
  const size_t slash = scenePath.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1);
  const size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

bool AssetBundle::LoadScene(std::string_view pathOrName) {
  if (unloaded_) return false;
  // The first match wins: when two scenes share a file name, the bare name reaches the earlier one
  // and the other needs its full path.
  for (const std::string& path : scenePaths_) {
    if (path != pathOrName && SceneNameOf(path) != pathOrName) continue;
    Engine& engine = Engine::Instance();
    // The scene is replaced before its objects are loaded, and sceneLoaded is raised last, when
    // the objects exist and are noted in made_.
    Scene& scene = engine.ReplaceScene(SceneNameOf(path));
    for (Object* o : SceneFile::Load(scenes_.find(path)->second, name_ + ":" + path)) made_.emplace_back(o);
    engine.sceneLoaded.Invoke(scene);
    return true;
  }
  Log::Error("[AssetBundle] " + name_ + " holds no scene " + std::string(pathOrName));
  return false;
}

Object* AssetBundle::Instantiate(std::string_view templateName, Object* parent) {
  if (unloaded_) return nullptr;
  auto it = templates_.find(templateName);
  if (it == templates_.end()) return nullptr;
  auto roots = SceneFile::Load(it->second, name_ + ":" + std::string(templateName), parent);
  // A template must yield exactly one root. Otherwise whatever was built is destroyed at once, so
  // a refused template leaves no stray objects in the scene.
  if (roots.size() != 1) {
    for (Object* r : roots) Engine::Instance().DestroyImmediate(*r);
    return nullptr;
  }
  made_.emplace_back(roots.front());
  return roots.front();
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(std::string_view assetPath) const {
  auto it = assets_.find(assetPath);
  if (it == assets_.end() || unloaded_) return std::nullopt;
  // Returns a copy, which stays valid after Unload.
  return it->second;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects && Engine::HasInstance())
    for (auto& r : made_)
      if (Object* o = r.Get()) Engine::Instance().Destroy(*o);
  made_.clear();
  scenes_.clear();
  templates_.clear();
  assets_.clear();
  scenePaths_.clear();
  // Nothing resets this, so an unloaded bundle stays unusable; name_ is kept for Name().
  unloaded_ = true;
}

}  // namespace engine

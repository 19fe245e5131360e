/*
 * Fills a sample library from two sources that meet in one record. Load merges the settings from
 * library.txt first and then scans the WAV folder, so the files on disk decide which clips remain
 * while the text supplies levels and flags. OnActivated publishes the component in one of two
 * static slots and starts that load; GetSample then searches both slots by name. ToJson and Save
 * go the other way, writing the merged record in the layout ReadJson accepts.
 */
#include "audio/SoundLibrary.h"

#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/platform/FileStorage.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;
using engine::JsonValue;

engine::Ref<SoundLibrary> SoundLibrary::main;
engine::Ref<SoundLibrary> SoundLibrary::level;

namespace {

// A float as the shortest text that reads back to the same float ("0.1", "1", "-3.5").
std::string Number(float v) {
  // The shortest form of a float, such as "-1.1754944e-38", is far below 32 characters, so the "0"
  // fallback only keeps the JSON well-formed.
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::string Quote(const std::string& s) { return JsonValue(s).Dump(); }

// A key of the wrong type is treated like a missing one, so a single bad value does not reject the
// whole file.
float ReadFloat(const JsonValue& o, const char* key, float fallback) {
  const JsonValue* v = o.Find(key);
  if (!v) return fallback;
  auto d = v->AsDouble();
  return d ? static_cast<float>(*d) : fallback;
}

bool ReadBool(const JsonValue& o, const char* key, bool fallback) {
  const JsonValue* v = o.Find(key);
  if (!v) return fallback;
  auto b = v->AsBool();
  return b ? *b : fallback;
}

std::string ReadString(const JsonValue& o, const char* key) {
  const JsonValue* v = o.Find(key);
  const std::string* s = v ? v->AsString() : nullptr;
  return s ? *s : std::string();
}

}  // namespace

SoundLibrary::SoundLibrary() : library_(std::make_shared<SerializedSampleLibrary>()) {
  library_->wavPath = WavPath();
}

SoundLibrary::~SoundLibrary() = default;

bool SoundLibrary::IsSafeRelativePath(const std::string& path) {
  if (path.empty()) return false;
  const fs::path p(path);
  // Joining an absolute path with operator/ would discard the Audio root, hence the refusal. The
  // explicit backslash test matters where the platform treats it as an ordinary character.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || path.front() == '/' || path.front() == '\\')
    return false;
  // Compares whole parts: "a/../b" is refused, "a..b" is accepted.
  for (const auto& part : p)
    if (part == "..") return false;
  // Windows-style separators hide ".." from the part walk.
  return path.find("..\\") == std::string::npos && path.find("\\..") == std::string::npos;
}

// Only changes the folder; samples already held stay as they are until Load runs again. Empty is
// let through here although IsSafeRelativePath refuses it, because it selects Audio/ itself.
void SoundLibrary::SetPath(const std::string& path) {
  if (!path.empty() && !IsSafeRelativePath(path)) {
    engine::Log::Error("[Audio] library path \"" + path + "\" must stay inside Audio/");
    return;
  }
  path_ = path;
  library_->wavPath = WavPath();
}

fs::path SoundLibrary::WavPath() const {
  fs::path p = engine::Resources::AssetsRoot() / "Audio";
  return path_.empty() ? p : p / path_;
}

fs::path SoundLibrary::JsonPath() const { return WavPath() / "library.txt"; }

void SoundLibrary::OnActivated() {
  // A later activation with the same isMain value takes over the slot.
  if (isMain)
    main = this;
  else
    level = this;
  library_->wavPath = WavPath();
  Load();
}

std::shared_ptr<SoundLibrary::SerializedSample> SoundLibrary::GetSample(const std::string& name) {
  // Level comes first, so its sample hides one of the same name in main; an unfilled slot is
  // skipped.
  for (SoundLibrary* lib : {level.Get(), main.Get()})
    if (lib)
      if (auto s = lib->library_->GetSample(name)) return s;
  return nullptr;
}

void SoundLibrary::Load() {
  // Without a readable library.txt the scan still runs, building the library from file names alone
  // with default settings.
  if (auto record = ReadJson(JsonPath())) LoadJson(*record);
  LoadFilesystem();
}

std::shared_ptr<SoundLibrary::SerializedSampleLibrary> SoundLibrary::ReadJson(const fs::path& path) {
  auto text = engine::FileStorage::ReadAllText(path, size_t{8} << 20);
  // A missing or empty file is an ordinary case and returns null without a log.
  if (!text || text->empty()) return nullptr;
  std::string error;
  auto root = JsonValue::Parse(*text, &error);
  if (!root || !root->IsObject()) {
    engine::Log::Warning("[Audio] " + path.string() + " is no sample library: " + error);
    return nullptr;
  }
  auto record = std::make_shared<SerializedSampleLibrary>();
  const JsonValue* samples = root->Find("samples");
  if (samples)
    for (const JsonValue& so : samples->Items()) {
      if (!so.IsObject()) continue;
      auto s = std::make_shared<SerializedSample>();
      s->name = ReadString(so, "name");
      s->category = ReadString(so, "category");
      s->isSwitch = ReadBool(so, "isSwitch", false);
      s->isLoop = ReadBool(so, "isLoop", false);
      // These defaults repeat the member initializers in the header; change both together.
      s->crossFade = ReadFloat(so, "crossFade", 0.1f);
      s->vB = ReadFloat(so, "vB", 1);
      s->vR = ReadFloat(so, "vR", 0);
      s->pB = ReadFloat(so, "pB", 1);
      s->pR = ReadFloat(so, "pR", 0);
      if (const JsonValue* clips = so.Find("clips"))
        for (const JsonValue& co : clips->Items()) {
          if (!co.IsObject()) continue;
          auto c = std::make_shared<SerializedClip>();
          c->_id = ReadString(co, "_id");
          c->filename = ReadString(co, "filename");
          c->vB = ReadFloat(co, "vB", 1);
          c->vR = ReadFloat(co, "vR", 0);
          c->pB = ReadFloat(co, "pB", 1);
          c->pR = ReadFloat(co, "pR", 0);
          s->clips.push_back(c);
        }
      record->samples.push_back(s);
      record->map[s->name] = s;  // a later duplicate wins
    }
  return record;
}

void SoundLibrary::LoadJson(const SerializedSampleLibrary& record) {
  // Walks the list rather than the map, so two entries with one name are both merged, in file
  // order.
  for (const auto& r : record.samples) {
    auto s = library_->GetSample(r->name);
    if (!s) {
      s = std::make_shared<SerializedSample>();
      s->name = r->name;
      // Taking the category before Merge means a new sample never meets the category mismatch
      // case.
      s->category = r->category;
      library_->AddSample(s);
    }
    s->Merge(*r);
  }
}

SoundLibrary::SamplePath SoundLibrary::ParseSamplePath(const fs::path& file) {
  SamplePath out;
  out.category = file.parent_path().filename().string();
  out.id = file.stem().string();
  // The first dash ends the name; the rest places the clip in the sample's tree.
  // "doors/creak-loop-1.wav" gives category "doors", id "creak-loop-1" and name "creak".
  const size_t dash = out.id.find('-');
  out.name = dash == std::string::npos ? out.id : out.id.substr(0, dash);
  return out;
}

std::string SoundLibrary::GetRelativePathTo(const fs::path& folder, const fs::path& file) {
  // Works on the path text alone, without touching the disk: root "Audio" and file
  // "Audio/doors/creak-1.wav" give "doors/creak-1.wav".
  return file.lexically_relative(folder).generic_string();
}

void SoundLibrary::LoadFilesystem() {
  library_->wavPath = WavPath();
  // Mark, clear the mark on each file found, then remove what is still marked: the three steps
  // depend on this order.
  library_->MarkAllMissing();
  const fs::path root = WavPath();
  if (!engine::FileStorage::DirectoryExists(root)) return;
  try {
    for (const fs::path& file : engine::FileStorage::ListFilesOneFolderDown(root, "*.wav")) {
      const SamplePath sp = ParseSamplePath(file);
      if (sp.name.rfind("._", 0) == 0) continue;  // resource forks copied from another system
      auto s = library_->GetSample(sp.name);
      if (!s) {
        s = std::make_shared<SerializedSample>();
        s->name = sp.name;
        s->category = sp.category;
        library_->AddSample(s);
      }
      // The folder on disk overrides the category read from library.txt. If two folders hold files
      // of one sample name, the last one listed decides.
      s->category = sp.category;
      auto clip = s->AddClip(GetRelativePathTo(root, file), sp.id, nullptr, nullptr);
      clip->missingFile = false;
    }
    // Stays inside the try, after the loop, so a listing that throws midway removes nothing.
    library_->RemoveMissing();
    library_->ReloadSamples();
  } catch (const std::exception& e) {
    // The scan stops where it failed; what was marked stays marked.
    engine::Log::Warning(std::string("[Audio] library scan stopped: ") + e.what());
  }
}

std::string SoundLibrary::ToJson() const {
  std::string out = "{\n  \"samples\": [";
  bool firstSample = true;
  for (const auto& s : library_->samples) {
    // The separator goes before each element but the first, which avoids a trailing comma that
    // JSON forbids.
    out += firstSample ? "\n" : ",\n";
    firstSample = false;
    out += "    {\n";
    out += "      \"name\": " + Quote(s->name) + ",\n";
    out += "      \"category\": " + Quote(s->category) + ",\n";
    out += std::string("      \"isSwitch\": ") + (s->isSwitch ? "true" : "false") + ",\n";
    out += std::string("      \"isLoop\": ") + (s->isLoop ? "true" : "false") + ",\n";
    out += "      \"crossFade\": " + Number(s->crossFade) + ",\n";
    out += "      \"clips\": [";
    bool firstClip = true;
    for (const auto& c : s->clips) {
      out += firstClip ? "\n" : ",\n";
      firstClip = false;
      out += "        {\n";
      out += "          \"_id\": " + Quote(c->_id) + ",\n";
      out += "          \"filename\": " + Quote(c->filename) + ",\n";
      out += "          \"vB\": " + Number(c->vB) + ",\n";
      out += "          \"vR\": " + Number(c->vR) + ",\n";
      out += "          \"pB\": " + Number(c->pB) + ",\n";
      out += "          \"pR\": " + Number(c->pR) + "\n";
      out += "        }";
    }
    // firstClip is still true when there were no clips, so the array closes on the same line as
    // "[]".
    out += firstClip ? "],\n" : "\n      ],\n";
    out += "      \"vB\": " + Number(s->vB) + ",\n";
    out += "      \"vR\": " + Number(s->vR) + ",\n";
    out += "      \"pB\": " + Number(s->pB) + ",\n";
    out += "      \"pR\": " + Number(s->pR) + "\n";
    out += "    }";
  }
  out += firstSample ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

bool SoundLibrary::Save() const {
  try {
    // A false return and an exception both end at the general error below; an exception logs its
    // own text first.
    if (engine::FileStorage::WriteAllText(JsonPath(), ToJson())) return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[Audio] ") + e.what());
  }
  engine::Log::Error("[Audio] could not save the sample library to " + JsonPath().string());
  return false;
}

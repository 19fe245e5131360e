/*
 * Turns "metadata.json" texts into records and back, and counts the users of an item's thumbnail.
 * Load reads the text and Parse finds its type, builds the matching class and fills it through
 * FromJson, which hands over to the virtual ReadFields; ToJson and Save go the opposite way
 * through WriteFields. The field readers throw on a wrong kind or range, and Parse and Reload turn
 * that exception into a log line.
 */
#include "content/WorkshopItemMetadata.h"

#include <limits>
#include <stdexcept>

#include "content/FileTools.h"
#include "content/RagdollPresetMetadata.h"
#include "engine/core/Log.h"

using engine::JsonValue;
using engine::Log;

namespace {

std::runtime_error WrongKind(std::string_view key, std::string_view what) {
  return std::runtime_error("\"" + std::string(key) + "\" is not " + std::string(what));
}

}  // namespace

// ---- Type -------------------------------------------------------------------------------------

WorkshopItemType WorkshopItemMetadata::ItemType() {
  // Once a name has parsed, the cached value answers, so writing to `type` directly no longer
  // changes the result; SetItemType changes both together.
  if (isParsed_) return parsedType_;
  std::optional<WorkshopItemType> parsed;
  if (type.empty())
    parsed = WorkshopItemType::Level;
  else if (type == "LevelGorvan")
    parsed = WorkshopItemType::LevelV1;
  else
    parsed = ParseWorkshopItemTypeName(type);
  if (parsed) {
    parsedType_ = *parsed;
    isParsed_ = true;
  }
  return parsedType_;
}

// The name is written in its table form: a record read as "LevelGorvan" and set to LevelV1 is
// stored as "LevelV1" from then on.
void WorkshopItemMetadata::SetItemType(WorkshopItemType value) {
  parsedType_ = value;
  type = std::string(WorkshopItemTypeName(value));
}

// A Lobby does not count as a level here, although Parse gives it the same class as LevelV1.
bool WorkshopItemMetadata::IsLevel() {
  WorkshopItemType t = ItemType();
  return t == WorkshopItemType::Level || t == WorkshopItemType::LevelV1;
}

bool WorkshopItemMetadata::IsPreset() { return ItemType() == WorkshopItemType::RagdollPreset; }

bool WorkshopItemMetadata::IsModel() { return !IsLevel() && !IsPreset(); }

std::string WorkshopItemMetadata::MetaPath() const { return FileTools::Combine(folder, kMetaDataFilename); }

std::string WorkshopItemMetadata::ThumbPath() const { return FileTools::Combine(folder, kThumbnailFilename); }

// ---- JSON ---------------------------------------------------------------------------------------

void WorkshopItemMetadata::ReadText(const JsonValue& object, std::string_view key, std::string& into) {
  const JsonValue* v = object.Find(key);
  if (v == nullptr) return;
  // An explicit null empties the text, while an absent key above keeps the old value.
  if (v->IsNull()) {
    into.clear();
    return;
  }
  const std::string* s = v->AsString();
  if (s == nullptr) throw WrongKind(key, "a text");
  into = *s;
}

void WorkshopItemMetadata::ReadInt32(const JsonValue& object, std::string_view key, int32_t& into) {
  const JsonValue* v = object.Find(key);
  if (v == nullptr) return;
  auto i = v->AsInt64();
  // The range is tested on the 64-bit value, before narrowing: 2147483648 throws instead of
  // wrapping round to a negative number.
  if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
    throw WrongKind(key, "a 32-bit whole number");
  into = static_cast<int32_t>(*i);
}

void WorkshopItemMetadata::ReadUInt64(const JsonValue& object, std::string_view key, uint64_t& into) {
  const JsonValue* v = object.Find(key);
  if (v == nullptr) return;
  auto u = v->AsUInt64();
  if (!u) throw WrongKind(key, "an unsigned whole number");
  into = *u;
}

// The order and spelling of the keys matter beyond the file: a preset's blob carries this JSON and
// is identified by its MD5, so a change here gives the same skin another digest.
void WorkshopItemMetadata::WriteFields(JsonValue& o) const {
  o.Set("type", type);
  o.Set("workshopId", workshopId);
  o.Set("title", title);
  o.Set("description", description);
  o.Set("typeTags", typeTags);
  o.Set("playerTags", playerTags);
  o.Set("themeTags", themeTags);
  o.Set("flags", flags);
}

void WorkshopItemMetadata::ReadFields(const JsonValue& o) {
  ReadText(o, "type", type);
  ReadUInt64(o, "workshopId", workshopId);
  ReadText(o, "title", title);
  ReadText(o, "description", description);
  ReadInt32(o, "typeTags", typeTags);
  ReadInt32(o, "playerTags", playerTags);
  ReadText(o, "themeTags", themeTags);
  ReadInt32(o, "flags", flags);
}

JsonValue WorkshopItemMetadata::ToJson() const {
  JsonValue o = JsonValue::MakeObject();
  WriteFields(o);
  return o;
}

void WorkshopItemMetadata::FromJson(const JsonValue& json) {
  if (!json.IsObject()) throw std::runtime_error("the record is not a JSON object");
  ReadFields(json);
}

// The copy constructor is protected, which std::make_unique could not reach, hence the plain new.
// A subclass with keys of its own needs its own override, or Reload would test a text on a base
// copy that ignores those keys.
std::unique_ptr<WorkshopItemMetadata> WorkshopItemMetadata::CloneRecord() const {
  return std::unique_ptr<WorkshopItemMetadata>(new WorkshopItemMetadata(*this));
}

std::unique_ptr<WorkshopItemMetadata> WorkshopLevelMetadata::CloneRecord() const {
  return std::unique_ptr<WorkshopItemMetadata>(new WorkshopLevelMetadata(*this));
}

std::unique_ptr<WorkshopItemMetadata> BuiltinLevelMetadata::CloneRecord() const {
  return std::unique_ptr<WorkshopItemMetadata>(new BuiltinLevelMetadata(*this));
}

std::unique_ptr<WorkshopItemMetadata> RagdollModelMetadata::CloneRecord() const {
  return std::unique_ptr<WorkshopItemMetadata>(new RagdollModelMetadata(*this));
}

void RagdollModelMetadata::WriteFields(JsonValue& o) const {
  // The base goes first, so that "model" follows "flags" in the file.
  WorkshopItemMetadata::WriteFields(o);
  o.Set("model", model);
}

void RagdollModelMetadata::ReadFields(const JsonValue& o) {
  WorkshopItemMetadata::ReadFields(o);
  ReadText(o, "model", model);
}

std::string WorkshopLevelMetadata::DataPath() const { return FileTools::Combine(folder, kDataFilename); }

// ---- Files --------------------------------------------------------------------------------------

std::shared_ptr<WorkshopItemMetadata> WorkshopItemMetadata::Load(std::string_view folder) {
  std::string path = FileTools::Combine(folder, kMetaDataFilename);
  auto text = FileTools::ReadAllText(path);
  if (!text) return nullptr;
  return Parse(folder, *text);
}

std::shared_ptr<WorkshopItemMetadata> WorkshopItemMetadata::Parse(std::string_view folder, std::string_view text) {
  std::string path = FileTools::Combine(folder, kMetaDataFilename);
  std::string error;
  auto json = JsonValue::Parse(text, &error);
  if (!json) {
    Log::Error("[Workshop] cannot read " + path + ": " + error);
    return nullptr;
  }
  try {
    // A plain record reads just the common fields to learn the type; the subclass's keys are read
    // by the second FromJson, on the final object.
    WorkshopItemMetadata probe;
    probe.FromJson(*json);
    std::shared_ptr<WorkshopItemMetadata> record;
    switch (probe.ItemType()) {
      case WorkshopItemType::ModelFull:
      case WorkshopItemType::ModelHead:
      case WorkshopItemType::ModelUpperBody:
      case WorkshopItemType::ModelLowerBody: record = std::make_shared<RagdollModelMetadata>(); break;
      case WorkshopItemType::RagdollPreset: record = std::make_shared<RagdollPresetMetadata>(); break;
      case WorkshopItemType::LevelV1:
      case WorkshopItemType::Lobby: record = std::make_shared<WorkshopLevelMetadata>(); break;
      // A text naming no known type also ends here, because ItemType falls back to Level on a
      // fresh record.
      case WorkshopItemType::Level: record = std::make_shared<WorkshopItemMetadata>(); break;
    }
    record->FromJson(*json);
    // Runs after FromJson, when typeTags is known. An item stored as "LevelV1" with typeTags 2
    // becomes a Lobby; one stored as "Level" has the plain class, fails the cast and stays a
    // Level.
    if (dynamic_cast<WorkshopLevelMetadata*>(record.get()) != nullptr && record->typeTags == 2)
      record->SetItemType(WorkshopItemType::Lobby);
    record->folder = std::string(folder);
    return record;
  } catch (const std::exception& ex) {
    Log::Error("[Workshop] cannot read " + path + ": " + ex.what());
    return nullptr;
  }
}

bool WorkshopItemMetadata::Save(std::string_view folder) const {
  return FileTools::WriteJson(FileTools::Combine(folder, kMetaDataFilename), ToJson());
}

void WorkshopItemMetadata::Reload() {
  // The thumbnail goes before the file is looked at, so it is dropped even when the file is
  // missing or invalid. The next ThumbnailTexture() reads the picture again and restarts the
  // count.
  if (cachedThumbnail) {
    cachedThumbnail->Destroy();
    cachedThumbnail.reset();
  }
  std::string path = MetaPath();
  auto text = FileTools::ReadAllText(path);
  if (!text) return;
  std::string error;
  auto json = JsonValue::Parse(*text, &error);
  try {
    // Thrown so that unparsable text and wrong kinds share the one log line below.
    if (!json) throw std::runtime_error(error);
    // Try the text on a copy first, so a bad file leaves this record whole.
    CloneRecord()->FromJson(*json);
    FromJson(*json);
  } catch (const std::exception& ex) {
    Log::Error("[Workshop] cannot reload " + path + ": " + ex.what());
  }
}

// ---- Thumbnail ----------------------------------------------------------------------------------

std::shared_ptr<ContentTexture> WorkshopItemMetadata::ThumbnailTexture() {
  // A record without a folder has no thumbnail, and the count is left alone.
  if (folder.empty()) return nullptr;
  if (!cachedThumbnail || cachedThumbnail->IsDestroyed()) {
    bool isAsset = false;
    cachedThumbnail = FileTools::ReadTexture(ThumbPath(), isAsset);
    // A packaged texture keeps one extra count, so balanced use never destroys it.
    thumbnailRefCount = isAsset ? 1 : 0;
  }
  ++thumbnailRefCount;
  return cachedThumbnail;
}

void WorkshopItemMetadata::ReleaseThumbnailReference() {
  // The test uses the count before the decrement. File texture: 0, one get makes 1, the release
  // sees 1 and destroys it. Packaged texture: 1, one get makes 2, the release sees 2 and keeps it.
  int32_t before = thumbnailRefCount--;
  if (before == 1 && cachedThumbnail) {
    cachedThumbnail->Destroy();
    cachedThumbnail.reset();
  }
}

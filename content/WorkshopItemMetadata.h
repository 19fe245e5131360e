#pragma once
// The record of one user-content item (a level, a lobby, a model part, a skin preset): a folder
// holding "metadata.json", usually "thumbnail.png", and the item's own files. Subclasses add what
// levels, model parts and presets need; Load picks the class by the stored type.
//
// "metadata.json" is one compact JSON object with the stored fields in a fixed order: "type",
// "workshopId", "title", "description", "typeTags", "playerTags", "themeTags", "flags", then the
// subclass's keys. Reading overwrites only the keys present; a key of the wrong kind makes the
// whole text invalid for the record (logged, nothing changed). A null text counts as empty.
//
// The thumbnail is shared by the list entries that show the item: every ThumbnailTexture() get is
// matched by one ReleaseThumbnailReference(); the last release destroys a texture read from a file.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/ContentTexture.h"
#include "content/WorkshopItemType.h"
#include "engine/json/JsonValue.h"

class WorkshopItemMetadata {
 public:
  static constexpr std::string_view kMetaDataFilename = "metadata.json";
  static constexpr std::string_view kThumbnailFilename = "thumbnail.png";

  /// The item's folder as a virtual path, or a built-in folder name ("builtin:3"). Not stored.
  std::string folder;
  /// The stored name of the item's type; empty means Level, "LevelGorvan" means LevelV1.
  std::string type;
  uint64_t workshopId = 0;
  std::string title;
  std::string description;
  /// 2 marks a level item as a lobby.
  int32_t typeTags = 1;
  int32_t playerTags = 7;
  std::string themeTags;
  int32_t flags = 0;

  /// The shared thumbnail and its count of users (not stored).
  std::shared_ptr<ContentTexture> cachedThumbnail;
  int32_t thumbnailRefCount = 1;

  WorkshopItemMetadata() = default;
  virtual ~WorkshopItemMetadata() = default;
  WorkshopItemMetadata& operator=(const WorkshopItemMetadata&) = delete;

  /// The parsed type. A text naming no type leaves the cache as it is (Level for a fresh record)
  /// and is parsed again on the next read.
  WorkshopItemType ItemType();
  /// Stores the type and its name; the next read parses that name again.
  void SetItemType(WorkshopItemType value);
  bool IsLevel();
  bool IsPreset();
  /// Neither a level nor a preset.
  bool IsModel();

  std::string MetaPath() const;
  virtual std::string ThumbPath() const;

  /// The record stored in `folder`, of the class its type asks for; null when there is no
  /// "metadata.json" (quietly) or it is invalid (logged).
  static std::shared_ptr<WorkshopItemMetadata> Load(std::string_view folder);
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view folder) {
    return std::dynamic_pointer_cast<T>(Load(folder));
  }
  /// The record a "metadata.json" text describes, for an item in `folder`; null when the text is
  /// invalid (logged with the file's path).
  static std::shared_ptr<WorkshopItemMetadata> Parse(std::string_view folder, std::string_view text);
  /// Writes "metadata.json" into `folder` (not necessarily the record's own). False on failure.
  bool Save(std::string_view folder) const;
  /// Forgets the thumbnail and re-reads the record's own "metadata.json" into it, when there is one.
  void Reload();

  std::shared_ptr<ContentTexture> ThumbnailTexture();
  void ReleaseThumbnailReference();

  /// The stored fields as a JSON object, in file order.
  engine::JsonValue ToJson() const;
  /// Overwrites the stored fields present in `json` (an object). Throws std::runtime_error when a
  /// value has the wrong kind or range; the record may then be partly overwritten.
  void FromJson(const engine::JsonValue& json);

 protected:
  WorkshopItemMetadata(const WorkshopItemMetadata&) = default;
  virtual void WriteFields(engine::JsonValue& object) const;
  virtual void ReadFields(const engine::JsonValue& object);
  /// A copy of the record of the same class (used to test a text before applying it).
  virtual std::unique_ptr<WorkshopItemMetadata> CloneRecord() const;

 public:
  // Field readers of the records: leave `into` alone when the key is absent, throw
  // std::runtime_error on the wrong kind or range.
  static void ReadText(const engine::JsonValue& object, std::string_view key, std::string& into);
  static void ReadInt32(const engine::JsonValue& object, std::string_view key, int32_t& into);
  static void ReadUInt64(const engine::JsonValue& object, std::string_view key, uint64_t& into);

 private:
  bool isParsed_ = false;
  WorkshopItemType parsedType_ = WorkshopItemType::Level;
};

/// Levels of type LevelV1 and lobbies.
class WorkshopLevelMetadata : public WorkshopItemMetadata {
 public:
  static constexpr std::string_view kDataFilename = "data";
  WorkshopLevelMetadata() = default;
  /// The level's asset bundle.
  std::string DataPath() const;

 protected:
  WorkshopLevelMetadata(const WorkshopLevelMetadata&) = default;
  std::unique_ptr<WorkshopItemMetadata> CloneRecord() const override;
};

/// The built-in levels and lobbies, made in code and never stored.
class BuiltinLevelMetadata : public WorkshopLevelMetadata {
 public:
  std::string internalName;

  BuiltinLevelMetadata() = default;
  /// Where the thumbnail comes from (a "res:" path of the level pictures), not the folder.
  std::string ThumbPath() const override { return thumbPath_; }
  void SetThumbPath(std::string path) { thumbPath_ = std::move(path); }

 protected:
  BuiltinLevelMetadata(const BuiltinLevelMetadata&) = default;
  std::unique_ptr<WorkshopItemMetadata> CloneRecord() const override;

 private:
  std::string thumbPath_;
};

/// Model parts (types ModelFull, ModelHead, ModelUpperBody, ModelLowerBody).
class RagdollModelMetadata : public WorkshopItemMetadata {
 public:
  /// The part's template inside the item's "data" bundle (stored as "model").
  std::string model;
  /// The built-in template of a built-in part (not stored; empty for user parts).
  std::string modelPrefab;

  RagdollModelMetadata() = default;

 protected:
  RagdollModelMetadata(const RagdollModelMetadata&) = default;
  void WriteFields(engine::JsonValue& object) const override;
  void ReadFields(const engine::JsonValue& object) override;
  std::unique_ptr<WorkshopItemMetadata> CloneRecord() const override;
};

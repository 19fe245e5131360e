#pragma once
// A data-only asset bundle: the packaged content of a user-made level. One JSON file holds
// scenes and object templates (scene-file JSON) and binary assets (meshes, PNG pictures) as
// base64 text, each under its asset path. A bundle is outside input: its size, nesting and every
// entry are checked before anything is made, and it never carries code.
//
//   {"format": "floppet-bundle", "version": 1,
//    "scenes": {"Assets/Levels/Bridge.json": {"objects": [...]}},
//    "templates": {"Crate": {"objects": [...]}},
//    "assets": {"Textures/Wood.png": "<base64>"}}
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Object;

class AssetBundle {
 public:
  static constexpr size_t kMaxFileBytes = 64u << 20;
  static constexpr int kMaxDepth = 300;

  /// Opens the bundle file at a device path; null (logged with the reason) when it is missing,
  /// too large, not a bundle or malformed.
  static std::unique_ptr<AssetBundle> Open(const std::filesystem::path& file);
  /// The same from bytes already read; `name` names it in messages.
  static std::unique_ptr<AssetBundle> FromText(std::string_view text, std::string_view name);

  /// The scenes' asset paths in the file's order.
  const std::vector<std::string>& GetAllScenePaths() const { return scenePaths_; }
  /// The scene name of a scene path: its file name without extension.
  static std::string SceneNameOf(std::string_view scenePath);

  /// Replaces the active scene with the bundle's scene (by path or scene name); false when the
  /// bundle holds none of that name. Raises the engine's scene-loaded notice.
  bool LoadScene(std::string_view pathOrName);
  /// A copy of the bundle's template under `parent`; null when absent or malformed.
  Object* Instantiate(std::string_view templateName, Object* parent = nullptr);
  /// A binary asset's bytes; nullopt when absent.
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view assetPath) const;

  /// Forgets the bundle's contents; with `unloadAllLoadedObjects` every object made from it that
  /// still lives is destroyed too.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return unloaded_; }
  const std::string& Name() const { return name_; }

 private:
  AssetBundle() = default;
  std::string name_;
  std::vector<std::string> scenePaths_;
  std::map<std::string, std::string, std::less<>> scenes_;     // path -> scene-file text
  std::map<std::string, std::string, std::less<>> templates_;  // name -> template text
  std::map<std::string, std::vector<uint8_t>, std::less<>> assets_;
  std::vector<Ref<Object>> made_;
  bool unloaded_ = false;
};

}  // namespace engine

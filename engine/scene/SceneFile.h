#pragma once
// Scene files and object templates: JSON under assets/ ("scenes/<Name>.json",
// "templates/<Name>.json"). An object lists its name, tag, layer, active flag, pose, components
// (by registered type name, with field values) and children; a field may reference another object
// ({"object": id}) or component ({"component": id}) of the same file; a struct field is an object
// of its members' values.
//
// Loading is forgiving: a bad value, an unknown component type or a broken child is logged with
// the file and object named, and everything else still loads.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// A background scene load: the file is read and parsed on a worker, the objects are made on the
/// main thread at the start of a later frame.
struct SceneLoadOperation {
  std::string name;
  std::atomic<bool> isDone{false};
  bool succeeded = false;
};

class SceneFile {
 public:
  /// The scene that needs no file: nothing in it.
  static constexpr const char* kEmptyScene = "Empty";

  /// Replaces the active scene with "scenes/<name>.json". A missing or unreadable file is logged,
  /// returns false and leaves the current scene as it was.
  static bool LoadScene(std::string_view name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  /// Whether LoadScene(name) finds its file ("Empty" always loads, file or not).
  static bool Exists(std::string_view name);
  /// Makes a copy of "templates/<name>.json" (one top object) under `parent`; null on failure.
  static Object* Instantiate(std::string_view templateName, Object* parent = nullptr);

  /// Creates the objects described by `text` (a scene file) under `parent` (or at the top of the
  /// active scene) and returns the top objects. `fileName` names the source in messages.
  static std::vector<Object*> Load(std::string_view text, std::string_view fileName, Object* parent = nullptr);
  /// Scene-file text of the given objects and everything under them. Fields equal to a fresh
  /// component's value are left out; references outside these objects are written as null.
  static std::string Save(const std::vector<Object*>& roots);
};

}  // namespace engine

#pragma once
// A loaded scene: a name and its top-level objects in order. The engine keeps the active scene
// and one hidden scene of objects that survive scene loads.
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const std::vector<Object*>& Roots() const { return roots_; }
  /// Seconds of scaled time since the scene was loaded.
  double loadTime = 0.0;

 private:
  friend class Engine;
  friend class Object;
  std::string name_;
  std::vector<Object*> roots_;
};

}  // namespace engine

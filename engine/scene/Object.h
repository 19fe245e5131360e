#pragma once
// An object of a scene: name, tag, layer, its own active flag, a place in the hierarchy, a
// Transform and its components. Objects are created and destroyed through the Engine, which owns
// them; everyone else holds Ref<Object>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Engine;
template <typename T>
T* ComponentCast(Component* c);
class Scene;

class Object : public Lifetime {
 public:
  ~Object() override;

  uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view n) { name_ = n; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view t) { tag_ = t; }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  /// Layers are 0..31; anything else throws.
  void SetLayer(int layer);

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// It and all its parents are active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Object* Root();
  /// Moves the object under another (nullptr: to the top of its scene). With worldPositionStays
  /// the world pose is kept and the local one recomputed; otherwise the local pose is kept.
  void SetParent(Object* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Object& ancestor) const;
  /// Child by name, or by a path of names "A/B/C" below this object.
  Object* Find(std::string_view path) const;
  /// Names from the top of the scene down to this object, joined by "/".
  std::string Path() const;

  Scene* GetScene() const { return scene_; }
  /// A counter of the whole run, bumped whenever any object gains or loses a component, changes
  /// its layer or its parent, or is destroyed: systems that sum these up per object (who hears
  /// contacts, which layers collide) work them out again only when it moved.
  static uint64_t StructureVersion() { return structureVersion_; }
  static void BumpStructureVersion() { ++structureVersion_; }
  bool IsDestroyed() const { return destroyed_; }

  // --- components ---
  /// Adds a component; its OnBuilt (and OnActivated) run at once when the object is active.
  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// First component of that type (or implementing that interface) on this object.
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = ComponentCast<T>(c.get()); t && !IsDying(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (T* t = ComponentCast<T>(c.get()); t && !IsDying(c.get())) out.push_back(t);
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// This object first, then its parents upward.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->parent_)
      if (includeInactive || o->ActiveInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// This object first, then its children depth first, in hierarchy order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    return FirstInSubtree<T>(includeInactive);
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    CollectInSubtree(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Object* o = this; o; o = o->parent_)
      if (includeInactive || o->ActiveInHierarchy()) o->GetComponents(out);
    return out;
  }

 private:
  friend class Engine;
  friend class Transform;
  // The subtree walks below an object already known to be active: a child is active in the
  // hierarchy exactly when its own flag is set, so the parents are not walked again per child.
  template <typename T>
  T* FirstInSubtree(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (Object* c : children_)
      if (includeInactive || c->activeSelf_)
        if (T* t = c->FirstInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void CollectInSubtree(std::vector<T*>& out, bool includeInactive) const {
    GetComponents(out);
    for (Object* c : children_)
      if (includeInactive || c->activeSelf_) c->CollectInSubtree(out, includeInactive);
  }
  Object(Engine& engine, uint64_t id, std::string_view name);
  Component& Attach(std::unique_ptr<Component> c);
  static bool IsDying(const Component* c);
  void CollectSubtree(std::vector<Object*>& out);

  static inline uint64_t structureVersion_ = 0;
  Engine& engine_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;   // Destroy was called; gone at the end of the phase
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Scene* scene_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

/*
 * Keeps the object tree consistent: parent links, sibling order, scene membership, active state
 * and attached components. Changes are made to the links first and then reported to the Engine,
 * which runs the component hooks. A root sits in its scene's roots_ and any other object in its
 * parent's children_, so code that moves an object picks between those two lists. Edits to layers,
 * parents or components also bump a shared structure version.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace engine {

Object::Object(Engine& engine, uint64_t id, std::string_view name) : engine_(engine), id_(id), name_(name) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31");
  // Setting the same layer again leaves the version alone.
  if (layer_ != layer) BumpStructureVersion();
  layer_ = layer;
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent the flag changes but the effective state does not, so no hooks run
  // until the parent becomes active.
  if (wasActive != ActiveInHierarchy()) engine_.OnObjectActiveChanged(*this);
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// An object counts as its own child here, which is how SetParent also refuses to parent an object
// to itself.
bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("cannot parent " + name_ + " under its own child " + parent->name_, name_);
    return;
  }
  // World values are read before the links change, because they depend on the old parent.
  Vector3 pos = transform_.Position();
  Quaternion rot = transform_.Rotation();
  Vector3 scale = transform_.LossyScale();
  bool wasActive = ActiveInHierarchy();
  Object* old = parent_;

  // Unlink from the old place.
  auto& siblings = old ? old->children_ : scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = parent;
  Scene* newScene = parent ? parent->scene_ : &engine_.ActiveScene();
  // Detaching keeps the old parent's scene, so a child of a persistent object stays persistent as
  // a root.
  if (!parent && old) newScene = old->scene_;
  (parent ? parent->children_ : newScene->roots_).push_back(this);
  if (newScene != scene_) {
    std::vector<Object*> sub;
    CollectSubtree(sub);
    for (Object* o : sub) o->scene_ = newScene;
  }

  // Without this the local values stay as they are, and the object takes its place relative to the
  // new parent.
  if (worldPositionStays) {
    Transform* pt = parent ? &parent->transform_ : nullptr;
    transform_.localPosition_ = pt ? pt->InverseTransformPoint(pos) : pos;
    transform_.localRotation_ = pt ? (Quaternion::Inverse(pt->Rotation()) * rot).Normalized() : rot;
    Vector3 ps = pt ? pt->LossyScale() : Vector3::one();
    // A parent scale of 0 on an axis cannot be divided out, so the local scale becomes 0 there.
    // Otherwise a world scale of 6 under a parent of 2 gives 3.
    auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    transform_.localScale_ = {d(scale.x, ps.x), d(scale.y, ps.y), d(scale.z, ps.z)};
  }
  BumpStructureVersion();
  transform_.Touch();
  engine_.OnObjectReparented(*this, old);
  // Comes last, so hooks see the new links and transform.
  if (wasActive != ActiveInHierarchy()) engine_.OnObjectActiveChanged(*this);
}

int Object::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal: in A, B, C, moving A to 2 gives B, C, A; a larger index also means
  // last, a negative one first.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Follows the first live child that matches each part and does not backtrack: if only the second
// of two children named "A" has a "B", then "A/B" gives null. Inactive children count, and an
// empty path gives null.
Object* Object::Find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : o->children_)
      if (c->name_ == part && !c->destroyed_) {
        next = c;
        break;
      }
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(o == this ? nullptr : o);
}

std::string Object::Path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component& Object::AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

Component& Object::Attach(std::unique_ptr<Component> c) {
  if (destroyed_) throw std::logic_error("cannot add a component to a destroyed object");
  Component& ref = *c;
  // Owner and list entry are set before the engine is told, since OnBuilt and OnActivated may run
  // inside that call.
  ref.object_ = this;
  components_.push_back(std::move(c));
  BumpStructureVersion();
  engine_.OnComponentAttached(ref);
  return ref;
}

bool Object::IsDying(const Component* c) { return c->destroyed_; }

// Appends parents before children without clearing the list, and includes inactive and destroyed
// objects; callers filter.
void Object::CollectSubtree(std::vector<Object*>& out) {
  out.push_back(this);
  for (Object* c : children_) c->CollectSubtree(out);
}

}  // namespace engine

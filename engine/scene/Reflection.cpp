/*
 * Keeps the run-time table of component types and answers questions about it by name or by C++
 * type. Registration fills one entry per type; lookups of fields, methods and ancestry then start
 * at the concrete type and follow the base links upward. Callback lists rely on the same table to
 * turn stored names into calls on live components.
 */
#include "engine/scene/Reflection.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory) {
  // Registering a type again refills its existing entry in place, so TypeInfo pointers handed out
  // earlier stay valid, while pointers to its old fields and methods do not.
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo& t = *it->second;
    // Must come before the reset, which clears the old name; otherwise that name would still find
    // this entry.
    byName_.erase(t.name);
    t = TypeInfo{};
    t.type = type;
    t.name = name;
    t.factory = std::move(factory);
    byName_[name] = &t;
    return t;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->factory = std::move(factory);
  TypeInfo& ref = *info;
  // Entries are held by pointer, so growth of the vector does not move what both maps point at.
  types_.push_back(std::move(info));
  byName_[name] = &ref;
  byType_.emplace(type, &ref);
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
  const TypeInfo* t = Find(name);
  return t && t->factory ? t->factory() : nullptr;
}

std::string FieldInfo::EnumRange() const {
  int lo = -1, hi = -1;
  for (size_t i = 0; i < enumNames.size(); ++i)
    if (!enumNames[i].empty()) {
      if (lo < 0) lo = static_cast<int>(i);
      hi = static_cast<int>(i);
    }
  // Gives only the lowest and highest named values: names {"", "Low", "", "High"} yield "1..3",
  // with the gap at 2 not shown.
  return lo < 0 ? "none" : std::to_string(lo) + ".." + std::to_string(hi);
}

namespace reflection_detail {

void RequireEnumNames(const FieldInfo& f) {
  bool any = false;
  for (const std::string& n : f.enumNames) any = any || !n.empty();
  // Reads the kind, so the field's value operations must be filled in first.
  if (f.kind == FieldKind::Enum && !any) throw std::logic_error("enum field '" + f.name + "' registered without its value names");
}

}  // namespace reflection_detail

// Looked up on each call, so a base may be registered after its derived type; until then the chain
// ends here.
const TypeInfo* TypeInfo::Base() const { return baseType ? TypeRegistry::Instance().Find(*baseType) : nullptr; }

// The nearest type wins: a derived field hides a base field that shares its name or alias.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields)
      if (f.name == n || std::find(f.aliases.begin(), f.aliases.end(), n) != f.aliases.end()) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields) out.push_back(&f);
  return out;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t->name == typeName) return true;
  return false;
}

void CallbackList::Invoke() const {
  // Copy: a callee may change the list it was called from.
  std::vector<Callback> calls = entries;
  for (const Callback& cb : calls) {
    // Checked per entry, so a target destroyed by an earlier call in this run is skipped silently.
    Object* target = cb.target.Get();
    if (!target) continue;
    Component* found = nullptr;
    const MethodInfo* method = nullptr;
    for (auto& c : target->Components()) {
      const TypeInfo* t = TypeRegistry::Instance().FindFor(*c);
      // A derived component matches its base's name. Only the first match is used, even if it
      // lacks the method.
      if (t && t->IsA(cb.component)) {
        found = c.get();
        method = t->FindMethod(cb.method);
        break;
      }
    }
    if (!found || !method) {
      Log::Error("callback target " + target->Path() + " has no " + cb.component + "." + cb.method, target->Name());
      continue;
    }
    method->call(*found, cb.arg);
  }
}

}  // namespace engine

/*
 * Keeps a process-wide list of marks, each joining a type, a field name and an attribute type, and
 * filters the engine's field table by it. Queries climb from a type through its bases and test
 * each field against the marks of the type that declares it.
 */
#include "core/ReflectionUtility.h"

#include <algorithm>
#include <tuple>

namespace {

struct Mark {
  std::type_index type;
  std::string field;
  std::type_index attribute;
  bool operator==(const Mark&) const = default;
};

// Created on first use, so marks can be added even during static initialisation.
std::vector<Mark>& Marks() {
  static std::vector<Mark> marks;
  return marks;
}

bool Marked(std::type_index type, std::string_view field, std::type_index attribute) {
  for (const Mark& m : Marks())
    if (m.type == type && m.attribute == attribute && m.field == field) return true;
  return false;
}

}  // namespace

void ReflectionUtility::AddAttribute(std::type_index type, std::string_view field, std::type_index attribute) {
  if (!Marked(type, field, attribute)) Marks().push_back({type, std::string(field), attribute});
}

void ReflectionUtility::ClearAttributes() { Marks().clear(); }

// The pointers refer to entries of the registry's own field table and are not copies. A mark for
// an inherited field must name the base: one made under the derived type is not matched.
std::vector<const engine::FieldInfo*> ReflectionUtility::GetFieldsWithAttributeFromType(std::type_index type,
                                                                                        std::type_index attribute,
                                                                                        FieldFlags flags) {
  std::vector<const engine::FieldInfo*> out;
  const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(type);
  for (; t != nullptr; t = t->Base()) {
    for (const engine::FieldInfo& f : t->fields)
      if (Marked(t->type, f.name, attribute)) out.push_back(&f);
    if (flags == FieldFlags::DeclaredOnly) break;
  }
  return out;
}

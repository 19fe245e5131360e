#pragma once
// Fields of a registered component type that carry a given attribute. The fields are those of
// the engine's field table (TypeRegistry); attributes are marker types attached to a field by
// (type, field name) with AddAttribute, usually right after the type registers.
//
//   struct Replicated {};
//   ReflectionUtility::AddAttribute<Replicated>(typeid(Door), "openAngle");
//   auto fields = ReflectionUtility::GetFieldsWithAttributeFromType<Replicated>(typeid(Door));
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Reflection.h"

/// Which fields are looked at. None: every field of the type and of its bases (all fields of
/// the table are public to the scene files). DeclaredOnly: the type's own fields.
enum class FieldFlags : int { None = 0, DeclaredOnly = 1 };

class ReflectionUtility {
 public:
  ReflectionUtility() = delete;

  /// Marks the field `field` declared by `type` with attribute A (once; a repeat is ignored).
  template <typename A>
  static void AddAttribute(std::type_index type, std::string_view field) {
    AddAttribute(type, field, std::type_index(typeid(A)));
  }
  static void AddAttribute(std::type_index type, std::string_view field, std::type_index attribute);
  /// Forgets every attribute (tests).
  static void ClearAttributes();

  /// The fields of `type` chosen by `flags` that carry an attribute of exactly type A, in the
  /// table's order (the type's own fields, then each base's). Empty for an unregistered type.
  template <typename A>
  static std::vector<const engine::FieldInfo*> GetFieldsWithAttributeFromType(std::type_index type,
                                                                              FieldFlags flags = FieldFlags::None) {
    return GetFieldsWithAttributeFromType(type, std::type_index(typeid(A)), flags);
  }
  static std::vector<const engine::FieldInfo*> GetFieldsWithAttributeFromType(std::type_index type,
                                                                              std::type_index attribute,
                                                                              FieldFlags flags);
};

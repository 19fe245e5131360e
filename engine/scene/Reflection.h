#pragma once
// The field table of every component type. Each type registers once, with its full name
// (namespace included), a factory, its serialised fields (name, kind, aliases from renames) and
// the methods callback lists may call. The scene loader, the saver and the tests use this table;
// nobody writes a second parser for a component.
//
//   TypeRegistry::Instance().Register<Door>("FloppetAPI::Door")
//       .Base<LevelObject>()
//       .Field("openAngle", &Door::openAngle).Alias("angle")
//       .Field("hinge", &Door::hinge)                 // Ref<Object> or Ref<SomeComponent>
//       .Field("onOpened", &Door::onOpened)           // CallbackList
//       .Method("Open", &Door::Open);
//
// A plain struct held by value (or in a std::vector) is a field too when it describes its own
// stored members; it is written as a JSON object of them:
//
//   struct Link {
//     Ref<Door> door; std::string name;
//     static void DescribeFields(StructFields<Link>& f) { f.Field("door", &Link::door).Field("name", &Link::name); }
//   };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

/// The fixed argument of a callback entry.
struct CallArg {
  enum class Kind { None, Bool, Int, Float, String };
  Kind kind = Kind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  bool operator==(const CallArg&) const = default;
};

/// One entry of a callback list: call `method` of the `component` type on `target`.
struct Callback {
  Ref<Object> target;
  std::string component;  ///< registered full type name
  std::string method;
  CallArg arg;
  bool operator==(const Callback&) const = default;
};

/// An ordered list of calls configured in data (a button's click, a trigger's enter).
class CallbackList {
 public:
  std::vector<Callback> entries;
  /// Calls every entry whose target is alive; an unknown method is logged and skipped.
  void Invoke() const;
  bool operator==(const CallbackList&) const = default;
};

enum class FieldKind {
  Bool, Int, Float, Double, String, Enum, Vector2, Vector3, Vector4, Quaternion, Color, Curve,
  ObjectRef, ComponentRef, Callbacks, Struct
};

struct FieldInfo {
  std::string name;
  std::vector<std::string> aliases;
  FieldKind kind = FieldKind::Int;
  bool isList = false;
  std::vector<std::string> enumNames;  ///< Enum: names of values 0, 1, 2... ("" for a gap)

  /// Enum fields: whether `v` is a value the type names (the only values a file may give).
  bool IsEnumValue(int v) const {
    return v >= 0 && static_cast<size_t>(v) < enumNames.size() && !enumNames[static_cast<size_t>(v)].empty();
  }
  /// Enum fields: the valid values for messages, "0..2" or "1..4".
  std::string EnumRange() const;
  std::function<void*(Component&)> address;
  /// Properties (getter and setter instead of a member): visits a temporary copy of the value and,
  /// when `store`, hands it to the setter afterwards.
  std::function<void(Component&, bool store, const std::function<void(void*)>& visit)> access;
  // Lists (std::vector of one of the kinds): the address is the vector's.
  std::function<size_t(const void*)> listSize;
  std::function<void(void*, size_t)> listResize;
  std::function<void*(void*, size_t)> listAt;
  // Component references: get/set through the Ref<T> at an element address.
  std::function<Component*(const void*)> getComponentRef;
  std::function<bool(void*, Component*)> setComponentRef;
  // Structs: the stored members, each found from the struct's address through `memberAt`.
  std::type_index structType = typeid(void);
  std::vector<FieldInfo> members;
  std::function<void*(void*)> memberAt;
};

template <typename S>
class StructFields;

struct MethodInfo {
  std::string name;
  CallArg::Kind arg = CallArg::Kind::None;
  std::function<void(Component&, const CallArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::optional<std::type_index> baseType;
  std::function<std::unique_ptr<Component>()> factory;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::optional<int> executionOrder;

  const TypeInfo* Base() const;
  /// By name or alias, in this type, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  /// This type's fields in declaration order, then each base's.
  std::vector<const FieldInfo*> AllFields() const;
  bool IsA(std::string_view typeName) const;
};

namespace reflection_detail {

template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <typename M>
concept DescribedStruct = std::is_class_v<M> && requires(StructFields<M>& f) { M::DescribeFields(f); };

template <typename M>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_enum_v<M>) return FieldKind::Enum;
  else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, double>) return FieldKind::Double;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, engine::Vector2>) return FieldKind::Vector2;
  else if constexpr (std::is_same_v<M, engine::Vector3>) return FieldKind::Vector3;
  else if constexpr (std::is_same_v<M, engine::Vector4>) return FieldKind::Vector4;
  else if constexpr (std::is_same_v<M, engine::Quaternion>) return FieldKind::Quaternion;
  else if constexpr (std::is_same_v<M, engine::Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<M, engine::Curve>) return FieldKind::Curve;
  else if constexpr (std::is_same_v<M, CallbackList>) return FieldKind::Callbacks;
  else if constexpr (std::is_same_v<M, Ref<Object>>) return FieldKind::ObjectRef;
  else if constexpr (IsRef<M>::value) return FieldKind::ComponentRef;
  else if constexpr (DescribedStruct<M>) return FieldKind::Struct;
  else static_assert(sizeof(M) == 0, "field type not supported by the scene files");
}

template <typename M>
void FillElementOps(FieldInfo& f);

/// Every enum field names its values: the loader accepts those and no others. Throws
/// std::logic_error at registration otherwise.
void RequireEnumNames(const FieldInfo& f);

/// Fills `f` for a member of type M (a single value or a std::vector of them).
template <typename M>
void FillValueOps(FieldInfo& f) {
  if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    f.isList = true;
    FillElementOps<E>(f);
    f.listSize = [](const void* v) { return static_cast<const M*>(v)->size(); };
    f.listResize = [](void* v, size_t n) { static_cast<M*>(v)->resize(n); };
    f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
  } else {
    FillElementOps<M>(f);
  }
}

}  // namespace reflection_detail

/// The stored members of a struct field, in order; filled by the struct's DescribeFields.
template <typename S>
class StructFields {
 public:
  explicit StructFields(std::vector<FieldInfo>& members) : members_(members) {}
  template <typename M>
  StructFields& Field(std::string name, M S::*member, std::vector<std::string> enumNames = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.enumNames = std::move(enumNames);
    f.memberAt = [member](void* s) -> void* { return &(static_cast<S*>(s)->*member); };
    reflection_detail::FillValueOps<M>(f);
    reflection_detail::RequireEnumNames(f);
    members_.push_back(std::move(f));
    return *this;
  }

 private:
  std::vector<FieldInfo>& members_;
};

namespace reflection_detail {

template <typename M>
void FillElementOps(FieldInfo& f) {
  f.kind = KindOf<M>();
  if constexpr (DescribedStruct<M>) {
    f.structType = std::type_index(typeid(M));
    StructFields<M> builder(f.members);
    M::DescribeFields(builder);
  }
  if constexpr (std::is_enum_v<M>) static_assert(sizeof(M) == sizeof(int), "enum fields must be int-sized");
  if constexpr (IsRef<M>::value && !std::is_same_v<M, Ref<Object>>) {
    using Target = typename IsRef<M>::Target;
    f.getComponentRef = [](const void* p) -> Component* { return static_cast<const M*>(p)->Get(); };
    f.setComponentRef = [](void* p, Component* c) {
      Target* t = c ? dynamic_cast<Target*>(c) : nullptr;
      static_cast<M*>(p)->Reset(t);
      return c == nullptr || t != nullptr;
    };
  }
}

}  // namespace reflection_detail

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member, std::vector<std::string> enumNames = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.enumNames = std::move(enumNames);
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    reflection_detail::FillValueOps<M>(f);
    reflection_detail::RequireEnumNames(f);
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A value reached through a getter and a setter (settings kept private by their class).
  template <typename M>
  TypeBuilder& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set,
                        std::vector<std::string> enumNames = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.enumNames = std::move(enumNames);
    f.access = [get, set](Component& c, bool store, const std::function<void(void*)>& visit) {
      T& t = static_cast<T&>(c);
      M value = get(t);
      visit(&value);
      if (store) set(t, value);
    };
    if constexpr (reflection_detail::IsVector<M>::value) {
      using E = typename reflection_detail::IsVector<M>::Element;
      f.isList = true;
      reflection_detail::FillElementOps<E>(f);
      f.listSize = [](const void* v) { return static_cast<const M*>(v)->size(); };
      f.listResize = [](void* v, size_t n) { static_cast<M*>(v)->resize(n); };
      f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
    } else {
      reflection_detail::FillElementOps<M>(f);
    }
    reflection_detail::RequireEnumNames(f);
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <typename C, typename G, typename S>
  TypeBuilder& Property(std::string name, G (C::*get)() const, void (C::*set)(S), std::vector<std::string> enumNames = {}) {
    static_assert(std::is_base_of_v<C, T>);
    using M = std::decay_t<G>;
    return Property<M>(std::move(name), [get](const T& t) -> M { return (t.*get)(); },
                       [set](T& t, const M& v) { (t.*set)(v); }, std::move(enumNames));
  }
  /// Another name the last field was known by in older files.
  TypeBuilder& Alias(std::string oldName) {
    info_.fields.back().aliases.push_back(std::move(oldName));
    return *this;
  }
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)()) {
    info_.methods.push_back({std::move(name), CallArg::Kind::None, [m](Component& c, const CallArg&) { (static_cast<T&>(c).*m)(); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(bool)) {
    info_.methods.push_back({std::move(name), CallArg::Kind::Bool, [m](Component& c, const CallArg& a) { (static_cast<T&>(c).*m)(a.b); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(int)) {
    info_.methods.push_back({std::move(name), CallArg::Kind::Int, [m](Component& c, const CallArg& a) { (static_cast<T&>(c).*m)(a.i); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(float)) {
    info_.methods.push_back({std::move(name), CallArg::Kind::Float, [m](Component& c, const CallArg& a) { (static_cast<T&>(c).*m)(a.f); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
    info_.methods.push_back({std::move(name), CallArg::Kind::String, [m](Component& c, const CallArg& a) { (static_cast<T&>(c).*m)(a.s); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  /// Registers (or re-registers, replacing the table) a component type under its full name.
  template <typename T>
  TypeBuilder<T> Register(std::string fullName) {
    static_assert(std::is_base_of_v<Component, T>);
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) factory = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(Add(std::move(fullName), std::type_index(typeid(T)), std::move(factory)));
  }
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }
  /// A new component of a registered type, or null when unknown or abstract.
  std::unique_ptr<Component> Create(std::string_view name) const;

 private:
  TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine

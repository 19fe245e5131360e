/*
 * Turns scene and template JSON into engine objects and writes objects back as JSON, using
 * registered type information for the component fields. Loading builds the objects inactive while
 * collecting their ids, then applies the component fields and finally activates the top objects,
 * so references may point forward in the file. Saving numbers objects and components first, then
 * writes the values that differ from defaults. Bad values travel as BadValue exceptions to the
 * entry or field being read, where they are logged and loading goes on. The asynchronous path
 * parses on a worker and finishes in a routine.
 */
#include "engine/scene/SceneFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/FrameLockstep.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneDocument.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Floats are written in their shortest decimal form so that files stay readable and read back
// to the same bits.
json FloatJson(float f) {
  // JSON has no infinity or NaN, so these become null, which ReadFloat refuses on loading.
  if (!std::isfinite(f)) return json(nullptr);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // For 0.1f the text is "0.1" and the double is 0.1, so the file shows 0.1; widening the float
  // directly would give 0.10000000149011612.
  return json(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

// Thrown by the readers below with a reason but no location; the catching code adds the field and
// the object.
struct BadValue {
  std::string why;
};

float ReadFloat(const json& j) {
  if (!j.is_number()) throw BadValue{"expected a number"};
  // A double beyond float's range has no float value (the conversion is undefined). Below the
  // midpoint between the largest float and 2^128 it rounds to a finite float; a saved largest
  // float ("3.4028235e+38") lies just above that float and must still read.
  double d = j.get<double>();
  // Written as a negated comparison so that NaN would fail it too.
  if (!(std::fabs(d) < 0x1.ffffffp127)) throw BadValue{"number out of range"};
  return static_cast<float>(d);
}

/// A whole number that fits an int, or nullopt (positive numbers parse as unsigned).
std::optional<int> IntValue(const json& j) {
  if (j.is_number_unsigned()) {
    // Unsigned values are handled first because is_number_integer holds for them as well, and one
    // above the int64 range would wrap in the signed read below.
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (!j.is_number_integer()) return std::nullopt;
  int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

int ReadInt(const json& j) {
  // A number with a decimal point, such as 2.0, is parsed as a float and is refused here.
  if (!j.is_number_integer()) throw BadValue{"expected an integer"};
  auto v = IntValue(j);
  if (!v) throw BadValue{"integer out of range"};
  return *v;
}

bool ReadBool(const json& j) {
  if (!j.is_boolean()) throw BadValue{"expected true or false"};
  return j.get<bool>();
}

std::string ReadString(const json& j) {
  if (!j.is_string()) throw BadValue{"expected a string"};
  return j.get<std::string>();
}

// The length must match exactly. The array is built apart from the caller's target, so one bad
// number leaves the target untouched.
template <size_t N>
std::array<float, N> ReadFloats(const json& j) {
  if (!j.is_array() || j.size() != N) throw BadValue{"expected " + std::to_string(N) + " numbers"};
  std::array<float, N> a{};
  for (size_t i = 0; i < N; ++i) a[i] = ReadFloat(j[i]);
  return a;
}

// Hex text gives 8-bit channels scaled to 0..1, with alpha 255 when left out. Arrays of three or
// four numbers are taken as they are, without scaling or clamping; three mean alpha 1.
Color ReadColor(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw BadValue{"expected #RRGGBB or #RRGGBBAA"};
    unsigned v[4] = {0, 0, 0, 255};
    // Pair i covers the characters at 1 + 2i and 2 + 2i: "#FF8000" has three pairs and gives 255,
    // 128 and 0, thus 1, about 0.502 and 0.
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      auto r = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, v[i], 16);
      // from_chars stops at the first non-hex character without an error, so "1G" would pass as 1
      // if the end pointer were not compared.
      if (r.ec != std::errc() || r.ptr != s.data() + 3 + 2 * i) throw BadValue{"bad hex colour"};
    }
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  }
  if (j.is_array() && j.size() == 3) {
    auto a = ReadFloats<3>(j);
    return {a[0], a[1], a[2], 1};
  }
  auto a = ReadFloats<4>(j);
  return {a[0], a[1], a[2], a[3]};
}

// Four numbers are a quaternion, normalized because typed values may not have unit length; three
// are Euler angles, the form RotationJson writes.
Quaternion ReadRotation(const json& j) {
  if (j.is_array() && j.size() == 4) {
    auto a = ReadFloats<4>(j);
    return Quaternion(a[0], a[1], a[2], a[3]).Normalized();
  }
  auto e = ReadFloats<3>(j);
  return Quaternion::Euler(e[0], e[1], e[2]);
}

json RotationJson(const Quaternion& q) {
  Vector3 e = q.EulerAngles();
  return json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
}

json Vec3Json(const Vector3& v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

/// Ids of the file being loaded or saved.
struct IdMaps {
  // Filled while loading. Objects and components have separate maps, so one of each may share a
  // number in a file.
  std::unordered_map<long long, Object*> objects;
  std::unordered_map<long long, Component*> components;
  // Filled by AssignIds while saving, for the reverse lookup.
  std::unordered_map<const Object*, long long> objectIds;
  std::unordered_map<const Component*, long long> componentIds;
};

long long ReadId(const json& j, const char* key) {
  // The unsigned test keeps out ids above the long long maximum, which would turn negative on
  // reading; ids written as negative are accepted.
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer() ||
      (j[key].is_number_unsigned() && j[key].get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<long long>::max())))
    throw BadValue{std::string("expected {\"") + key + "\": id}"};
  return j[key].get<long long>();
}

// ---------------------------------------------------------------- reading one value

void ReadAt(const FieldInfo& f, void* at, const json& j, const IdMaps& ids);
// Declared ahead because struct members make WriteValue and WriteAt call each other.
json WriteAt(const FieldInfo& f, void* at, const IdMaps& ids);

// Stores one value at `at`, which must point to storage of the type that f.kind names, since the
// casts are unchecked. Scalars and vectors are parsed in full before the assignment, so a throw
// leaves the old value; a struct is filled member by member and can end up partly read.
void ReadValue(const FieldInfo& f, void* at, const json& j, const IdMaps& ids) {
  switch (f.kind) {
    case FieldKind::Bool: *static_cast<bool*>(at) = ReadBool(j); break;
    case FieldKind::Int: *static_cast<int*>(at) = ReadInt(j); break;
    case FieldKind::Enum: {
      // An enum is stored as an int, and a name in the file stands for its index in enumNames; -1
      // marks no match.
      int v = -1;
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < f.enumNames.size(); ++i)
          if (!name.empty() && f.enumNames[i] == name) v = static_cast<int>(i);
        if (v < 0) throw BadValue{"unknown value '" + name + "'"};
      } else if (j.is_number_integer()) {
        // Only the values the type names: the component's code switches over them.
        v = IntValue(j).value_or(-1);
        // A number that does not fit an int arrives here as -1.
        if (!f.IsEnumValue(v)) throw BadValue{"value " + j.dump() + " out of range (" + f.EnumRange() + ")"};
      } else {
        throw BadValue{"expected a value name"};
      }
      *static_cast<int*>(at) = v;
      break;
    }
    case FieldKind::Float: *static_cast<float*>(at) = ReadFloat(j); break;
    case FieldKind::Double:
      if (!j.is_number()) throw BadValue{"expected a number"};
      *static_cast<double*>(at) = j.get<double>();
      break;
    case FieldKind::String: *static_cast<std::string*>(at) = ReadString(j); break;
    case FieldKind::Vector2: {
      auto a = ReadFloats<2>(j);
      *static_cast<Vector2*>(at) = {a[0], a[1]};
      break;
    }
    case FieldKind::Vector3: {
      auto a = ReadFloats<3>(j);
      *static_cast<Vector3*>(at) = {a[0], a[1], a[2]};
      break;
    }
    case FieldKind::Vector4: {
      auto a = ReadFloats<4>(j);
      *static_cast<Vector4*>(at) = {a[0], a[1], a[2], a[3]};
      break;
    }
    case FieldKind::Quaternion: *static_cast<Quaternion*>(at) = ReadRotation(j); break;
    case FieldKind::Color: *static_cast<Color*>(at) = ReadColor(j); break;
    case FieldKind::Curve: {
      if (!j.is_array()) throw BadValue{"expected a list of [time, value, in, out] keys"};
      std::vector<Keyframe> keys;
      for (const json& k : j) {
        // A two-number key such as [0, 1] gets 0 for both tangents.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) throw BadValue{"a key is [time, value] or [time, value, in, out]"};
        Keyframe kf{ReadFloat(k[0]), ReadFloat(k[1]), 0, 0};
        if (k.size() == 4) {
          kf.inTangent = ReadFloat(k[2]);
          kf.outTangent = ReadFloat(k[3]);
        }
        keys.push_back(kf);
      }
      *static_cast<Curve*>(at) = Curve(std::move(keys));
      break;
    }
    case FieldKind::ObjectRef: {
      auto* ref = static_cast<Ref<Object>*>(at);
      // A null clears the reference. An id must belong to this file, which is why fields are read
      // after all objects exist.
      if (j.is_null()) {
        ref->Reset();
        break;
      }
      long long id = ReadId(j, "object");
      auto it = ids.objects.find(id);
      if (it == ids.objects.end()) throw BadValue{"no object with id " + std::to_string(id) + " in this file"};
      ref->Reset(it->second);
      break;
    }
    case FieldKind::ComponentRef: {
      if (j.is_null()) {
        f.setComponentRef(at, nullptr);
        break;
      }
      long long id = ReadId(j, "component");
      auto it = ids.components.find(id);
      if (it == ids.components.end()) throw BadValue{"no component with id " + std::to_string(id) + " in this file"};
      // The setter returns false when the component found is not of the type this field takes.
      if (!f.setComponentRef(at, it->second)) throw BadValue{"component " + std::to_string(id) + " is of the wrong type"};
      break;
    }
    case FieldKind::Callbacks: {
      if (!j.is_array()) throw BadValue{"expected a list of calls"};
      // Calls gather in a local list that replaces the field's list at the end, so one bad call
      // leaves the old list whole.
      CallbackList list;
      for (const json& e : j) {
        if (!e.is_object() || !e.contains("component") || !e.contains("method")) throw BadValue{"a call needs component and method"};
        Callback cb;
        // A missing or null target is allowed and leaves cb.target as constructed.
        if (e.contains("target") && !e["target"].is_null()) {
          long long id = ReadId(e["target"], "object");
          auto it = ids.objects.find(id);
          if (it == ids.objects.end()) throw BadValue{"no object with id " + std::to_string(id) + " in this file"};
          cb.target.Reset(it->second);
        }
        if (!e["component"].is_string() || !e["method"].is_string()) throw BadValue{"a call's component and method are strings"};
        cb.component = e["component"].get<std::string>();
        cb.method = e["method"].get<std::string>();
        const TypeInfo* t = TypeRegistry::Instance().Find(cb.component);
        const MethodInfo* m = t ? t->FindMethod(cb.method) : nullptr;
        if (!m) throw BadValue{"no method " + cb.component + "." + cb.method};
        // The registered method decides the argument kind; the file's value must then fit it.
        cb.arg.kind = m->arg;
        // A missing argument reads as null, which fails the check of each kind but None.
        const json arg = e.value("arg", json(nullptr));
        switch (m->arg) {
          case CallArg::Kind::None: break;
          case CallArg::Kind::Bool:
            if (!arg.is_boolean()) throw BadValue{cb.method + " takes true or false"};
            cb.arg.b = arg.get<bool>();
            break;
          case CallArg::Kind::Int:
            if (!arg.is_number_integer()) throw BadValue{cb.method + " takes an integer"};
            cb.arg.i = ReadInt(arg);
            break;
          case CallArg::Kind::Float: cb.arg.f = ReadFloat(arg); break;
          case CallArg::Kind::String:
            if (!arg.is_string()) throw BadValue{cb.method + " takes a string"};
            cb.arg.s = arg.get<std::string>();
            break;
        }
        list.entries.push_back(std::move(cb));
      }
      *static_cast<CallbackList*>(at) = std::move(list);
      break;
    }
    case FieldKind::Struct: {
      if (!j.is_object()) throw BadValue{"expected an object of fields"};
      // Members are read one by one: a bad or unknown one is reported, the others still load.
      std::string errors;
      for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* m = nullptr;
        for (const FieldInfo& cand : f.members)
          if (cand.name == it.key()) m = &cand;
        if (!m) {
          errors += (errors.empty() ? "" : "; ") + ("no member '" + it.key() + "'");
          continue;
        }
        try {
          ReadAt(*m, m->memberAt(at), it.value(), ids);
        } catch (const BadValue& e) {
          errors += (errors.empty() ? "" : "; ") + ("member '" + it.key() + "': " + e.why);
        }
      }
      // Thrown after the loop, so the good members are already stored when the caller reports the
      // bad ones in a single message.
      if (!errors.empty()) throw BadValue{errors};
      break;
    }
  }
}

// The list takes the file's length before its items are read, and the first bad item ends the
// reading: if item 1 of 3 fails, item 0 is new and item 2 holds what the resize left there. Item
// numbers in messages count from 0.
void ReadAt(const FieldInfo& f, void* at, const json& j, const IdMaps& ids) {
  if (!f.isList) {
    ReadValue(f, at, j, ids);
    return;
  }
  if (!j.is_array()) throw BadValue{"expected a list"};
  f.listResize(at, j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      ReadValue(f, f.listAt(at, i), j[i], ids);
    } catch (const BadValue& e) {
      throw BadValue{"item " + std::to_string(i) + ": " + e.why};
    }
  }
}

/// Runs `visit` on the field's storage: the member itself, or a copy passed through a property's
/// getter (and, when `store`, its setter).
void WithField(const FieldInfo& f, Component& c, bool store, const std::function<void(void*)>& visit) {
  if (f.address) visit(f.address(c));
  else f.access(c, store, visit);
}

void ReadField(const FieldInfo& f, Component& c, const json& j, const IdMaps& ids) {
  WithField(f, c, true, [&](void* at) { ReadAt(f, at, j, ids); });
}

// ---------------------------------------------------------------- writing one value

json WriteValue(const FieldInfo& f, const void* at, const IdMaps& ids) {
  switch (f.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(at);
    case FieldKind::Int: return *static_cast<const int*>(at);
    case FieldKind::Enum: {
      int v = *static_cast<const int*>(at);
      // A value outside the name list is written as a number, which ReadValue takes back if
      // IsEnumValue accepts it.
      if (v >= 0 && static_cast<size_t>(v) < f.enumNames.size()) return f.enumNames[static_cast<size_t>(v)];
      return v;
    }
    case FieldKind::Float: return FloatJson(*static_cast<const float*>(at));
    case FieldKind::Double: return *static_cast<const double*>(at);
    case FieldKind::String: return *static_cast<const std::string*>(at);
    case FieldKind::Vector2: {
      auto v = *static_cast<const Vector2*>(at);
      return json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case FieldKind::Vector3: return Vec3Json(*static_cast<const Vector3*>(at));
    case FieldKind::Vector4: {
      auto v = *static_cast<const Vector4*>(at);
      return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
    }
    case FieldKind::Quaternion: return RotationJson(*static_cast<const Quaternion*>(at));
    case FieldKind::Color: {
      auto c = *static_cast<const Color*>(at);
      // Written as four numbers rather than hex, so that steps finer than 1/255 and values above 1
      // survive.
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case FieldKind::Curve: {
      json keys = json::array();
      for (const Keyframe& k : static_cast<const Curve*>(at)->Keys())
        keys.push_back(json::array({FloatJson(k.time), FloatJson(k.value), FloatJson(k.inTangent), FloatJson(k.outTangent)}));
      return keys;
    }
    case FieldKind::ObjectRef: {
      // A reference to nothing, or to an object that is not being saved, becomes null.
      const Object* o = static_cast<const Ref<Object>*>(at)->Get();
      auto it = o ? ids.objectIds.find(o) : ids.objectIds.end();
      return it == ids.objectIds.end() ? json(nullptr) : json{{"object", it->second}};
    }
    case FieldKind::ComponentRef: {
      const Component* c = f.getComponentRef(at);
      auto it = c ? ids.componentIds.find(c) : ids.componentIds.end();
      return it == ids.componentIds.end() ? json(nullptr) : json{{"component", it->second}};
    }
    case FieldKind::Callbacks: {
      json list = json::array();
      for (const Callback& cb : static_cast<const CallbackList*>(at)->entries) {
        json e;
        const Object* t = cb.target.Get();
        auto it = t ? ids.objectIds.find(t) : ids.objectIds.end();
        e["target"] = it == ids.objectIds.end() ? json(nullptr) : json{{"object", it->second}};
        e["component"] = cb.component;
        e["method"] = cb.method;
        switch (cb.arg.kind) {
          case CallArg::Kind::None: break;
          case CallArg::Kind::Bool: e["arg"] = cb.arg.b; break;
          case CallArg::Kind::Int: e["arg"] = cb.arg.i; break;
          case CallArg::Kind::Float: e["arg"] = FloatJson(cb.arg.f); break;
          case CallArg::Kind::String: e["arg"] = cb.arg.s; break;
        }
        list.push_back(std::move(e));
      }
      return list;
    }
    case FieldKind::Struct: {
      json members = json::object();
      // All members are written, defaults included. The const_cast is there because memberAt takes
      // the same plain void* for reading and writing.
      for (const FieldInfo& m : f.members) members[m.name] = WriteAt(m, m.memberAt(const_cast<void*>(at)), ids);
      return members;
    }
  }
  return nullptr;
}

json WriteAt(const FieldInfo& f, void* at, const IdMaps& ids) {
  if (!f.isList) return WriteValue(f, at, ids);
  json list = json::array();
  for (size_t i = 0, n = f.listSize(at); i < n; ++i) list.push_back(WriteValue(f, f.listAt(at, i), ids));
  return list;
}

json WriteField(const FieldInfo& f, Component& c, const IdMaps& ids) {
  json out;
  // store is false here, so saving does not run a property's setter.
  WithField(f, c, false, [&](void* at) { out = WriteAt(f, at, ids); });
  return out;
}

// ---------------------------------------------------------------- loading

/// Deepest nesting of children in one file (the top objects are level 0).
constexpr int kMaxDepth = 256;

// The fields of one component, kept until all ids are known. `fields` points into the parsed
// document, which must stay alive and unchanged until Run has applied it.
struct PendingFields {
  Component* component;
  const TypeInfo* type;
  const json* fields;
  std::string objectPath;
};

// Loads one document. The ids, pending fields and stop flag are not reset, so each Run needs a
// fresh Loader, as the callers here make.
class Loader {
 public:
  explicit Loader(std::string_view file) : file_(file) {}

  // Returns the top objects made, in file order, or an empty list when the document is refused or
  // the game is quitting. The body limit is checked before the first object is made, so a refusal
  // leaves nothing to undo.
  std::vector<Object*> Run(const json& doc, Object* parent) {
    std::vector<Object*> roots;
    const json* list = nullptr;
    if (doc.is_object() && doc.contains("objects")) list = &doc["objects"];
    if (!list || !list->is_array()) {
      Log::Error(file_ + ": expected {\"objects\": [...]}");
      return roots;
    }
    if (const std::string why = scene_document::LimitRefusal(doc, file_); !why.empty()) {
      Log::Error(why);
      return roots;
    }
    Engine& engine = Engine::Instance();
    // Build everything under inactive tops so that no hook runs before every reference is set.
    std::vector<bool> wantActive;
    for (const json& o : *list) {
      if (Stopped(engine)) break;
      bool active = true;
      Object* made = Build(engine, o, parent, 0, active);
      // Skipping a failed entry before both push_back calls keeps roots and wantActive in step,
      // index by index.
      if (!made) continue;
      roots.push_back(made);
      wantActive.push_back(active);
    }
    // Tested after the loop, so a quit noticed deep inside the last top object still discards
    // everything.
    if (stopped_) {
      // Half a level is no level: what was made goes, before any of its hooks ran.
      for (Object* r : roots) engine.DestroyImmediate(*r);
      Log::Warning(file_ + ": load stopped, the game is quitting");
      return {};
    }
    // By now the ids of the whole file are in ids_, so a field may refer to an object listed after
    // its own.
    for (const PendingFields& p : pending_) ApplyFields(p);
    // Children got their own active flag in Build, but stay inactive in the hierarchy until their
    // top is switched on here.
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(wantActive[i]);
    return roots;
  }

 private:
  void Error(const std::string& objectPath, const std::string& what) {
    Log::Error(file_ + ": object '" + objectPath + "': " + what, objectPath);
  }

  /// Reads one member of an object entry with `read`; a bad value is reported with the file, the
  /// object and the field, and leaves `out` as it was.
  template <typename T, typename Read>
  void Member(const json& j, const char* key, const std::string& objectPath, T& out, Read read) {
    // Callers pass `out` already holding the fallback value, so a missing key needs no handling.
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
      out = read(*it);
    } catch (const BadValue& e) {
      Error(objectPath, std::string("field '") + key + "': " + e.why);
    } catch (const std::exception& e) {
      Error(objectPath, std::string("field '") + key + "': " + e.what());
    }
  }

  /// Makes the object of entry `j` (inactive; `active` receives the state the file asks for) and
  /// everything under it. `depth` counts the parents inside this file.
  Object* Build(Engine& engine, const json& j, Object* parent, int depth, bool& active) {
    if (!j.is_object()) {
      // The null result makes the caller skip this entry; its siblings still load.
      Log::Error(file_ + ": an object entry is not a JSON object");
      return nullptr;
    }
    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end() && !it->is_string()) {
      // The object does not exist yet, so the message gives the parent's path and a question mark.
      Error(parent ? parent->Path() + "/?" : "?", "field 'name': expected a string; named \"Object\"");
    } else if (it != j.end()) {
      name = it->get<std::string>();
    }
    Object& o = engine.CreateObject(name, parent);
    // Must come before components are attached, or their hooks could run with fields not yet read.
    o.SetActive(false);
    const std::string path = o.Path();
    Member(j, "active", path, active, ReadBool);
    if (j.contains("id")) {
      try {
        // If an id occurs twice, the later object takes it and references lead there.
        ids_.objects[ReadId(j, "id")] = &o;
      } catch (const BadValue& e) {
        Error(path, "field 'id': " + e.why);
      }
    }
    // The tag and the members after it start from the new object's own value, so whatever the file
    // omits or gets wrong keeps the engine's default.
    std::string tag = o.Tag();
    Member(j, "tag", path, tag, ReadString);
    o.SetTag(tag);
    int layer = o.Layer();
    Member(j, "layer", path, layer, [](const json& v) {
      int l = ReadInt(v);
      if (l < 0 || l > 31) throw BadValue{"layer must be 0..31"};
      return l;
    });
    o.SetLayer(layer);
    Transform& t = o.GetTransform();
    Vector3 position = t.LocalPosition();
    Member(j, "position", path, position, [](const json& v) {
      auto p = ReadFloats<3>(v);
      return Vector3{p[0], p[1], p[2]};
    });
    t.SetLocalPosition(position);
    Quaternion rotation = t.LocalRotation();
    Member(j, "rotation", path, rotation, ReadRotation);
    t.SetLocalRotation(rotation);
    Vector3 scale = t.LocalScale();
    Member(j, "scale", path, scale, [](const json& v) {
      auto s = ReadFloats<3>(v);
      return Vector3{s[0], s[1], s[2]};
    });
    t.SetLocalScale(scale);

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) Error(path, "field 'components': expected a list");
      else
        for (const json& cj : *it) BuildComponent(o, cj);
    }
    // Top objects have depth 0. At depth 255 the test 255 + 1 >= 256 holds, so a file can fill
    // levels 0 to 255; an empty children list is still accepted at the last one.
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(path, "field 'children': expected a list");
      } else if (!it->empty() && depth + 1 >= kMaxDepth) {
        // The build and every walk over the hierarchy recurse per level; a file may not nest
        // deeper than the game ever needs.
        Error(path, "children nested deeper than " + std::to_string(kMaxDepth) + " levels are left out");
      } else {
        for (const json& cj : *it) {
          // On a quit the half-built object is still returned up the recursion, so that Run
          // receives its top and can destroy it.
          if (Stopped(engine)) break;
          bool childActive = true;
          Object* child = Build(engine, cj, &o, depth + 1, childActive);
          if (child) child->SetActive(childActive);
        }
      }
    }
    return &o;
  }

  // Creates and attaches one component; its fields wait in pending_. An entry without a known type
  // is logged and dropped, and the object keeps its other components.
  void BuildComponent(Object& o, const json& cj) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      Error(o.Path(), "a component entry needs a \"type\"");
      return;
    }
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    std::unique_ptr<Component> c = TypeRegistry::Instance().Create(type);
    if (!c) {
      Error(o.Path(), "unknown component type '" + type + "'");
      return;
    }
    bool enabled = true;
    // The path argument closes the quote that Error opens, which gives: object 'Level/Door'
    // component 'engine::RigidBody': field 'enabled': expected true or false.
    Member(cj, "enabled", o.Path() + "' component '" + type, enabled, ReadBool);
    c->SetEnabled(enabled);
    Component& added = o.AddComponent(std::move(c));
    if (cj.contains("id")) {
      try {
        ids_.components[ReadId(cj, "id")] = &added;
      } catch (const BadValue& e) {
        Error(o.Path(), type + ": field 'id': " + e.why);
      }
    }
    if (cj.contains("fields")) pending_.push_back({&added, info, &cj["fields"], o.Path()});
  }

  // Applies the fields in file order. An unknown name or a bad value is logged and the remaining
  // fields still apply.
  void ApplyFields(const PendingFields& p) {
    if (!p.fields->is_object()) {
      Error(p.objectPath, p.type->name + ": \"fields\" is not an object");
      return;
    }
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      const FieldInfo* f = p.type->FindField(it.key());
      if (!f) {
        Error(p.objectPath, p.type->name + " has no field '" + it.key() + "'");
        continue;
      }
      try {
        ReadField(*f, *p.component, it.value(), ids_);
      } catch (const BadValue& e) {
        Error(p.objectPath, "field '" + it.key() + "' of " + p.type->name + ": " + e.why);
      } catch (const std::exception& e) {
        Error(p.objectPath, "field '" + it.key() + "' of " + p.type->name + ": " + e.what());
      }
    }
  }

  /// A quit signal stops the load between objects.
  bool Stopped(const Engine& engine) {
    // Latched: once a quit is seen, later calls return true as well, so the loops at each depth
    // end and Run's final test agrees with them.
    if (!stopped_ && engine.QuitSignalled()) stopped_ = true;
    return stopped_;
  }

  std::string file_;
  IdMaps ids_;
  std::vector<PendingFields> pending_;
  bool stopped_ = false;
};

std::optional<json> Parse(std::string_view text, std::string_view file) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    Log::Error(std::string(file) + ": not valid JSON: " + e.what());
    return std::nullopt;
  }
}

std::string ScenePath(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

/// Replaces the active scene with the document's; false (the scene left as it was) when the
/// document is above the scene limits.
bool ReplaceWith(std::string_view name, const std::optional<json>& doc, std::string_view file) {
  // Checked before ReplaceScene, which gives up the old scene; the same check in Loader::Run would
  // come too late to keep it. No document means an empty scene.
  if (doc)
    if (const std::string why = scene_document::LimitRefusal(*doc, file); !why.empty()) {
      Log::Error(why);
      return false;
    }
  Engine& engine = Engine::Instance();
  Scene& scene = engine.ReplaceScene(name);
  // Errors in single entries are logged and do not change the result: true means that the scene
  // was replaced.
  if (doc) Loader(file).Run(*doc, nullptr);
  engine.sceneLoaded.Invoke(scene);
  return true;
}

// ---------------------------------------------------------------- saving

void AssignIds(Object& o, IdMaps& ids, long long& next) {
  // One counter serves both kinds, parents before children: a root with two components and one
  // child gets 1, its components 2 and 3, the child 4.
  ids.objectIds[&o] = next++;
  for (auto& c : o.Components()) ids.componentIds[c.get()] = next++;
  for (Object* ch : o.Children()) AssignIds(*ch, ids, next);
}

// Needs AssignIds to have covered the whole tree, since at() throws for an unknown object. Name
// and id are written each time; the rest is left out at its default, as the loader keeps a new
// object's own values for missing keys.
json SaveObject(Object& o, const IdMaps& ids) {
  json j;
  j["name"] = o.Name();
  j["id"] = ids.objectIds.at(&o);
  if (o.Tag() != "Untagged") j["tag"] = o.Tag();
  if (o.Layer() != 0) j["layer"] = o.Layer();
  if (!o.ActiveSelf()) j["active"] = false;
  const Transform& t = o.GetTransform();
  if (t.LocalPosition() != Vector3::zero()) j["position"] = Vec3Json(t.LocalPosition());
  if (t.LocalRotation() != Quaternion::identity()) j["rotation"] = RotationJson(t.LocalRotation());
  if (t.LocalScale() != Vector3::one()) j["scale"] = Vec3Json(t.LocalScale());
  json comps = json::array();
  for (auto& c : o.Components()) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*c);
    if (!info) {
      Log::Warning("not saved: component of an unregistered type on " + o.Path(), o.Name());
      continue;
    }
    json cj;
    cj["type"] = info->name;
    cj["id"] = ids.componentIds.at(c.get());
    if (!c->Enabled()) cj["enabled"] = false;
    // A newly made component supplies the defaults to compare with; without a factory all fields
    // are written.
    std::unique_ptr<Component> fresh = info->factory ? info->factory() : nullptr;
    // With this empty map a reference in the fresh component writes as null, so an unset reference
    // counts as default and is left out.
    IdMaps none;
    json fields = json::object();
    for (const FieldInfo* f : info->AllFields()) {
      json v = WriteField(*f, *c, ids);
      // Compared as JSON, one whole field at a time: a struct with one changed member is written
      // in full.
      if (fresh && WriteField(*f, *fresh, none) == v) continue;
      fields[f->name] = std::move(v);
    }
    if (!fields.empty()) cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  json children = json::array();
  for (Object* ch : o.Children()) children.push_back(SaveObject(*ch, ids));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

using ParsedFuture = std::shared_ptr<std::future<std::optional<json>>>;

// The parameters are taken by value because the coroutine frame outlives the call that started it.
Routine FinishAsyncLoad(std::shared_ptr<SceneLoadOperation> op, ParsedFuture parsed, std::string path) {
  // std::function needs a copyable lambda and std::future cannot be copied, hence the shared
  // pointer. The local variable is what Until asks for when captures need destruction.
  std::function<bool()> parsedReady = [parsed] {
    // In lockstep this blocks until the parse ends, so the frame that gets the scene does not
    // depend on the worker's speed.
    if (FrameLockstep::On()) parsed->wait();
    return parsed->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  co_await Until(parsedReady);
  // get() may be called once on this future, so the result is kept in a local.
  std::optional<json> doc = parsed->get();
  // The document is tested first because ReplaceWith takes nullopt as a request for an empty scene
  // and would drop the current one after a failed read.
  if (doc && ReplaceWith(op->name, doc, path)) {
    op->succeeded = true;
  } else {
    Log::Error("scene '" + op->name + "' could not be loaded (" + path + ")");
  }
  // Set last, and on failure too, so whoever polls isDone then finds the final value of succeeded.
  op->isDone = true;
}

}  // namespace

// Adds the file's objects without replacing the scene. The parsed document lives until Run
// returns, which the pending field pointers rely on.
std::vector<Object*> SceneFile::Load(std::string_view text, std::string_view fileName, Object* parent) {
  auto doc = Parse(text, fileName);
  if (!doc) return {};
  return Loader(fileName).Run(*doc, parent);
}

std::string SceneFile::Save(const std::vector<Object*>& roots) {
  IdMaps ids;
  long long next = 1;
  // All ids are given before anything is written, so a reference to a later object finds its
  // number.
  for (Object* r : roots) AssignIds(*r, ids, next);
  json objects = json::array();
  for (Object* r : roots) objects.push_back(SaveObject(*r, ids));
  json doc;
  doc["objects"] = std::move(objects);
  return doc.dump(2) + "\n";
}

bool SceneFile::Exists(std::string_view name) {
  return name == kEmptyScene || (!name.empty() && Resources::Exists(ScenePath(name)));
}

bool SceneFile::LoadScene(std::string_view name) {
  // A file with the empty scene's name takes precedence over the built-in empty scene.
  if (name == kEmptyScene && !Resources::Exists(ScenePath(name))) {
    ReplaceWith(name, std::nullopt, name);
    return true;
  }
  std::string path = ScenePath(name);
  auto text = Resources::LoadText(path);
  if (!text) {
    Log::Error("scene '" + std::string(name) + "' not found (" + path + ")");
    return false;
  }
  auto doc = Parse(*text, path);
  if (!doc) return false;
  return ReplaceWith(name, doc, path);
}

// The returned operation is shared with the routine, which fills it in; a failed load shows there
// and not as a null result.
std::shared_ptr<SceneLoadOperation> SceneFile::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name = std::string(name);
  std::string path = ScenePath(name);
  bool empty = name == kEmptyScene && !Resources::Exists(path);
  // Read and parse on a worker; objects can only be made on the main thread.
  ParsedFuture parsed = std::make_shared<std::future<std::optional<json>>>(std::async(std::launch::async, [path, empty]() -> std::optional<json> {
    // An empty list rather than nullopt, which the routine would take for a failure.
    if (empty) return json{{"objects", json::array()}};
    auto text = Resources::LoadText(path);
    // Nothing is logged on the worker: FinishAsyncLoad reports a missing or malformed file with
    // one message.
    if (!text) return std::nullopt;
    try {
      return json::parse(*text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }));
  // The routine shares the future. A future from std::async waits for its worker when the last
  // owner lets go, so destroying the routine early blocks until the parse ends.
  Engine::Instance().StartGlobalRoutine(FinishAsyncLoad(op, parsed, path));
  return op;
}

Object* SceneFile::Instantiate(std::string_view templateName, Object* parent) {
  std::string path = "templates/" + std::string(templateName) + ".json";
  auto text = Resources::LoadText(path);
  if (!text) {
    Log::Error("template '" + std::string(templateName) + "' not found (" + path + ")");
    return nullptr;
  }
  auto roots = Load(*text, path, parent);
  // Load has already activated what it made, so surplus objects have to be destroyed again. The
  // empty result of a failed load ends up here as well.
  if (roots.size() != 1) {
    Log::Error(path + ": a template holds exactly one top object");
    for (Object* r : roots) Engine::Instance().DestroyImmediate(*r);
    return nullptr;
  }
  return roots.front();
}

}  // namespace engine

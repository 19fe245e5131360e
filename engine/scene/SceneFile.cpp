#include "engine/scene/SceneFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <future>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Floats are written in their shortest decimal form so that files stay readable and read back
// to the same bits.
json FloatJson(float f) {
  if (!std::isfinite(f)) return json(nullptr);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return json(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

struct BadValue {
  std::string why;
};

float ReadFloat(const json& j) {
  if (!j.is_number()) throw BadValue{"expected a number"};
  return j.get<float>();
}

template <size_t N>
std::array<float, N> ReadFloats(const json& j) {
  if (!j.is_array() || j.size() != N) throw BadValue{"expected " + std::to_string(N) + " numbers"};
  std::array<float, N> a{};
  for (size_t i = 0; i < N; ++i) a[i] = ReadFloat(j[i]);
  return a;
}

Color ReadColor(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw BadValue{"expected #RRGGBB or #RRGGBBAA"};
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      auto r = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, v[i], 16);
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
  std::unordered_map<long long, Object*> objects;
  std::unordered_map<long long, Component*> components;
  std::unordered_map<const Object*, long long> objectIds;
  std::unordered_map<const Component*, long long> componentIds;
};

long long ReadId(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) throw BadValue{std::string("expected {\"") + key + "\": id}"};
  return j[key].get<long long>();
}

// ---------------------------------------------------------------- reading one value

void ReadAt(const FieldInfo& f, void* at, const json& j, const IdMaps& ids);
json WriteAt(const FieldInfo& f, void* at, const IdMaps& ids);

void ReadValue(const FieldInfo& f, void* at, const json& j, const IdMaps& ids) {
  switch (f.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) throw BadValue{"expected true or false"};
      *static_cast<bool*>(at) = j.get<bool>();
      break;
    case FieldKind::Int:
      if (!j.is_number_integer()) throw BadValue{"expected an integer"};
      *static_cast<int*>(at) = j.get<int>();
      break;
    case FieldKind::Enum: {
      int v = -1;
      if (j.is_string()) {
        for (size_t i = 0; i < f.enumNames.size(); ++i)
          if (f.enumNames[i] == j.get<std::string>()) v = static_cast<int>(i);
        if (v < 0) throw BadValue{"unknown value '" + j.get<std::string>() + "'"};
      } else if (j.is_number_integer()) {
        v = j.get<int>();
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
    case FieldKind::String:
      if (!j.is_string()) throw BadValue{"expected a string"};
      *static_cast<std::string*>(at) = j.get<std::string>();
      break;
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
      if (!f.setComponentRef(at, it->second)) throw BadValue{"component " + std::to_string(id) + " is of the wrong type"};
      break;
    }
    case FieldKind::Callbacks: {
      if (!j.is_array()) throw BadValue{"expected a list of calls"};
      CallbackList list;
      for (const json& e : j) {
        if (!e.is_object() || !e.contains("component") || !e.contains("method")) throw BadValue{"a call needs component and method"};
        Callback cb;
        if (e.contains("target") && !e["target"].is_null()) {
          long long id = ReadId(e["target"], "object");
          auto it = ids.objects.find(id);
          if (it == ids.objects.end()) throw BadValue{"no object with id " + std::to_string(id) + " in this file"};
          cb.target.Reset(it->second);
        }
        cb.component = e["component"].get<std::string>();
        cb.method = e["method"].get<std::string>();
        const TypeInfo* t = TypeRegistry::Instance().Find(cb.component);
        const MethodInfo* m = t ? t->FindMethod(cb.method) : nullptr;
        if (!m) throw BadValue{"no method " + cb.component + "." + cb.method};
        cb.arg.kind = m->arg;
        const json arg = e.value("arg", json(nullptr));
        switch (m->arg) {
          case CallArg::Kind::None: break;
          case CallArg::Kind::Bool:
            if (!arg.is_boolean()) throw BadValue{cb.method + " takes true or false"};
            cb.arg.b = arg.get<bool>();
            break;
          case CallArg::Kind::Int:
            if (!arg.is_number_integer()) throw BadValue{cb.method + " takes an integer"};
            cb.arg.i = arg.get<int>();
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
      if (!errors.empty()) throw BadValue{errors};
      break;
    }
  }
}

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
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case FieldKind::Curve: {
      json keys = json::array();
      for (const Keyframe& k : static_cast<const Curve*>(at)->Keys())
        keys.push_back(json::array({FloatJson(k.time), FloatJson(k.value), FloatJson(k.inTangent), FloatJson(k.outTangent)}));
      return keys;
    }
    case FieldKind::ObjectRef: {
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
  WithField(f, c, false, [&](void* at) { out = WriteAt(f, at, ids); });
  return out;
}

// ---------------------------------------------------------------- loading

struct PendingFields {
  Component* component;
  const TypeInfo* type;
  const json* fields;
  std::string objectPath;
};

class Loader {
 public:
  explicit Loader(std::string_view file) : file_(file) {}

  std::vector<Object*> Run(const json& doc, Object* parent) {
    std::vector<Object*> roots;
    const json* list = nullptr;
    if (doc.is_object() && doc.contains("objects")) list = &doc["objects"];
    if (!list || !list->is_array()) {
      Log::Error(file_ + ": expected {\"objects\": [...]}");
      return roots;
    }
    Engine& engine = Engine::Instance();
    // Build everything under inactive tops so that no hook runs before every reference is set.
    std::vector<bool> wantActive;
    for (const json& o : *list) {
      Object* made = Build(engine, o, parent, true);
      if (!made) continue;
      roots.push_back(made);
      wantActive.push_back(o.is_object() ? o.value("active", true) : true);
    }
    for (const PendingFields& p : pending_) ApplyFields(p);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(wantActive[i]);
    return roots;
  }

 private:
  void Error(const std::string& objectPath, const std::string& what) {
    Log::Error(file_ + ": object '" + objectPath + "': " + what, objectPath);
  }

  Object* Build(Engine& engine, const json& j, Object* parent, bool top) {
    if (!j.is_object()) {
      Log::Error(file_ + ": an object entry is not a JSON object");
      return nullptr;
    }
    std::string name = j.value("name", std::string("Object"));
    Object& o = engine.CreateObject(name, parent);
    o.SetActive(false);
    try {
      if (j.contains("id")) ids_.objects[ReadId(j, "id")] = &o;
      if (j.contains("tag")) o.SetTag(j["tag"].get<std::string>());
      if (j.contains("layer")) o.SetLayer(j["layer"].get<int>());
      Transform& t = o.GetTransform();
      if (j.contains("position")) {
        auto p = ReadFloats<3>(j["position"]);
        t.SetLocalPosition({p[0], p[1], p[2]});
      }
      if (j.contains("rotation")) t.SetLocalRotation(ReadRotation(j["rotation"]));
      if (j.contains("scale")) {
        auto s = ReadFloats<3>(j["scale"]);
        t.SetLocalScale({s[0], s[1], s[2]});
      }
    } catch (const BadValue& e) {
      Error(o.Path(), e.why);
    } catch (const std::exception& e) {
      Error(o.Path(), e.what());
    }
    if (j.contains("components") && j["components"].is_array()) {
      for (const json& cj : j["components"]) BuildComponent(o, cj);
    }
    if (j.contains("children") && j["children"].is_array())
      for (const json& cj : j["children"]) {
        Object* child = Build(engine, cj, &o, false);
        if (child) child->SetActive(cj.is_object() ? cj.value("active", true) : true);
      }
    (void)top;
    return &o;
  }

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
    if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->SetEnabled(cj["enabled"].get<bool>());
    Component& added = o.AddComponent(std::move(c));
    if (cj.contains("id") && cj["id"].is_number_integer()) ids_.components[cj["id"].get<long long>()] = &added;
    if (cj.contains("fields")) pending_.push_back({&added, info, &cj["fields"], o.Path()});
  }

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

  std::string file_;
  IdMaps ids_;
  std::vector<PendingFields> pending_;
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

void ReplaceWith(std::string_view name, const std::optional<json>& doc, std::string_view file) {
  Engine& engine = Engine::Instance();
  Scene& scene = engine.ReplaceScene(name);
  if (doc) Loader(file).Run(*doc, nullptr);
  engine.sceneLoaded.Invoke(scene);
}

// ---------------------------------------------------------------- saving

void AssignIds(Object& o, IdMaps& ids, long long& next) {
  ids.objectIds[&o] = next++;
  for (auto& c : o.Components()) ids.componentIds[c.get()] = next++;
  for (Object* ch : o.Children()) AssignIds(*ch, ids, next);
}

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
    std::unique_ptr<Component> fresh = info->factory ? info->factory() : nullptr;
    IdMaps none;
    json fields = json::object();
    for (const FieldInfo* f : info->AllFields()) {
      json v = WriteField(*f, *c, ids);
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

Routine FinishAsyncLoad(std::shared_ptr<SceneLoadOperation> op, ParsedFuture parsed, std::string path) {
  std::function<bool()> parsedReady = [parsed] { return parsed->wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  co_await Until(parsedReady);
  std::optional<json> doc = parsed->get();
  if (doc) {
    ReplaceWith(op->name, doc, path);
    op->succeeded = true;
  } else {
    Log::Error("scene '" + op->name + "' could not be loaded (" + path + ")");
  }
  op->isDone = true;
}

}  // namespace

std::vector<Object*> SceneFile::Load(std::string_view text, std::string_view fileName, Object* parent) {
  auto doc = Parse(text, fileName);
  if (!doc) return {};
  return Loader(fileName).Run(*doc, parent);
}

std::string SceneFile::Save(const std::vector<Object*>& roots) {
  IdMaps ids;
  long long next = 1;
  for (Object* r : roots) AssignIds(*r, ids, next);
  json objects = json::array();
  for (Object* r : roots) objects.push_back(SaveObject(*r, ids));
  json doc;
  doc["objects"] = std::move(objects);
  return doc.dump(2) + "\n";
}

bool SceneFile::LoadScene(std::string_view name) {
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
  ReplaceWith(name, doc, path);
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneFile::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name = std::string(name);
  std::string path = ScenePath(name);
  bool empty = name == kEmptyScene && !Resources::Exists(path);
  // Read and parse on a worker; objects can only be made on the main thread.
  ParsedFuture parsed = std::make_shared<std::future<std::optional<json>>>(std::async(std::launch::async, [path, empty]() -> std::optional<json> {
    if (empty) return json{{"objects", json::array()}};
    auto text = Resources::LoadText(path);
    if (!text) return std::nullopt;
    try {
      return json::parse(*text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }));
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
  if (roots.size() != 1) {
    Log::Error(path + ": a template holds exactly one top object");
    for (Object* r : roots) Engine::Instance().DestroyImmediate(*r);
    return nullptr;
  }
  return roots.front();
}

}  // namespace engine

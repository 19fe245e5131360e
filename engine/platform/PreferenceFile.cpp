#include "engine/platform/PreferenceFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

using Json = nlohmann::json;

// nlohmann keeps large positive integers as unsigned and the rest as signed 64-bit; either way
// only what fits in an int is ours (a wider value read as int would silently wrap).
bool ReadInt(const Json& v, int& out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  int64_t s = v.get<int64_t>();
  if (s < INT_MIN || s > INT_MAX) return false;
  out = static_cast<int>(s);
  return true;
}

bool ReadFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // 1e39 would turn into infinity as a float, and an infinity is written back as null.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace

PreferenceFile::Parsed PreferenceFile::Parse(std::string_view text) {
  Parsed parsed;
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    parsed.problems.push_back("not JSON");
    return parsed;
  }
  if (!doc.is_object()) {
    parsed.problems.push_back("not a JSON object");
    return parsed;
  }
  parsed.readable = true;
  auto section = [&](const char* name, const char* kind, auto&& read) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_object()) {
      parsed.problems.push_back(std::string("section ") + name + " is not an object");
      return;
    }
    for (auto& [key, v] : it->items())
      if (!read(key, v)) parsed.problems.push_back(std::string(kind) + " " + key + " is not a valid " + kind);
  };
  section("ints", "int", [&](const std::string& key, const Json& v) {
    int i = 0;
    if (!ReadInt(v, i)) return false;
    parsed.values[key] = i;
    return true;
  });
  section("floats", "float", [&](const std::string& key, const Json& v) {
    float f = 0;
    if (!ReadFloat(v, f)) return false;
    parsed.values[key] = f;
    return true;
  });
  section("strings", "string", [&](const std::string& key, const Json& v) {
    if (!v.is_string()) return false;
    parsed.values[key] = v.get<std::string>();
    return true;
  });
  return parsed;
}

std::string PreferenceFile::Write(const Values& values) {
  Json doc = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
  for (const auto& [key, v] : values) {
    if (auto* i = std::get_if<int>(&v)) doc["ints"][key] = *i;
    else if (auto* f = std::get_if<float>(&v)) {
      if (std::isfinite(*f)) doc["floats"][key] = *f;
    } else doc["strings"][key] = std::get<std::string>(v);
  }
  // Invalid UTF-8 in a key or value is replaced rather than failing the whole save.
  return doc.dump(1, '\t', false, Json::error_handler_t::replace);
}

}  // namespace engine

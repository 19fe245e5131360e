/*
 * Converts reverb records to JSON text and back. Writing builds the layout by hand, which fixes
 * the key order and indentation, and leaves only string quoting to JsonValue. Reading is lenient
 * within the list but strict about the outer shape.
 */
#include "audio/ReverbState.h"

#include <charconv>

#include "engine/json/JsonValue.h"

using engine::JsonValue;

namespace {

// to_chars ignores the locale, so the decimal separator is always a point, and it gives the
// shortest text that reads back as the same float.
std::string Number(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// Leaves `out` untouched when the key is absent or its value is not a number, which is how the
// record's defaults survive.
void ReadFloat(const JsonValue& o, const char* key, float& out) {
  if (const JsonValue* v = o.Find(key))
    if (auto d = v->AsDouble()) out = static_cast<float>(*d);
}

}  // namespace

std::string ReverbState::ToJson() const {
  std::string out = "{\n  \"zones\": [";
  bool first = true;
  for (const ReverbZoneState& z : zones) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\n      \"id\": " + JsonValue(z.id).Dump() + ",\n";
    out += "      \"level\": " + Number(z.level) + ",\n";
    out += "      \"delay\": " + Number(z.delay) + ",\n";
    out += "      \"diffusion\": " + Number(z.diffusion) + ",\n";
    out += "      \"lowPass\": " + Number(z.lowPass) + ",\n";
    out += "      \"highPass\": " + Number(z.highPass) + "\n    }";
  }
  // An empty list closes on the same line, giving "zones": [].
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::optional<ReverbState> ReverbState::FromJson(const std::string& text) {
  auto root = JsonValue::Parse(text);
  if (!root || !root->IsObject()) return std::nullopt;
  const JsonValue* zones = root->Find("zones");
  if (!zones || !zones->IsArray()) return std::nullopt;
  ReverbState state;
  for (const JsonValue& zv : zones->Items()) {
    // Entries that are not objects are dropped without failing the rest.
    if (!zv.IsObject()) continue;
    ReverbZoneState z;
    if (const JsonValue* id = zv.Find("id"))
      if (const std::string* s = id->AsString()) z.id = *s;
    ReadFloat(zv, "level", z.level);
    ReadFloat(zv, "delay", z.delay);
    ReadFloat(zv, "diffusion", z.diffusion);
    ReadFloat(zv, "lowPass", z.lowPass);
    ReadFloat(zv, "highPass", z.highPass);
    state.zones.push_back(std::move(z));
  }
  return state;
}

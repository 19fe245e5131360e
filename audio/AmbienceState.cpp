/*
 * Converts ambience settings to and from JSON text. ToJson builds the text by hand, which fixes
 * the layout and key order, and leaves only string escaping to JsonValue. FromJson parses with
 * JsonValue and is lenient below the top level: entries of the wrong type are dropped and
 * unreadable fields keep their defaults. The key names appear in both methods and must match, or a
 * saved value is lost on loading.
 */
#include "audio/AmbienceState.h"

#include <charconv>

#include "engine/json/JsonValue.h"

using engine::JsonValue;

namespace {

// std::to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes the
// shortest text that identifies the float: 0.1f gives 0.1.
std::string Number(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// Dumping through JsonValue adds the quotes and escapes, so an object name containing a quote or
// backslash cannot break the text.
std::string Quote(const std::string& s) { return JsonValue(s).Dump(); }

// A missing key or a value that is no number leaves `out` untouched, which is how the record's
// default survives.
void ReadFloat(const JsonValue& o, const char* key, float& out) {
  if (const JsonValue* v = o.Find(key))
    if (auto d = v->AsDouble()) out = static_cast<float>(*d);
}

void ReadString(const JsonValue& o, const char* key, std::string& out) {
  if (const JsonValue* v = o.Find(key))
    if (const std::string* s = v->AsString()) out = *s;
}

}  // namespace

std::string AmbienceState::ToJson() const {
  std::string out = "{\n  \"zones\": [";
  bool firstZone = true;
  for (const AmbienceZoneState& z : zones) {
    // The separator goes before each entry, so none trails after the last, which JSON forbids.
    out += firstZone ? "\n" : ",\n";
    firstZone = false;
    out += "    {\n      \"name\": " + Quote(z.name) + ",\n      \"sources\": [";
    bool first = true;
    for (const AmbienceZoneSourceState& s : z.sources) {
      out += first ? "\n" : ",\n";
      first = false;
      out += "        {\n          \"source\": " + Quote(s.source) + ",\n          \"volume\": " + Number(s.volume) +
             "\n        }";
    }
    // With no sources, `first` is still true and the list closes on its own line as []; otherwise
    // the bracket goes on a new line.
    out += first ? "],\n" : "\n      ],\n";
    out += "      \"mainVerbLevel\": " + Number(z.mainVerbLevel) + ",\n";
    out += "      \"musicLevel\": " + Number(z.musicLevel) + ",\n";
    out += "      \"ambienceLevel\": " + Number(z.ambienceLevel) + ",\n";
    out += "      \"effectsLevel\": " + Number(z.effectsLevel) + ",\n";
    out += "      \"physicsLevel\": " + Number(z.physicsLevel) + ",\n";
    out += "      \"characterLevel\": " + Number(z.characterLevel) + ",\n";
    out += "      \"ambienceFxLevel\": " + Number(z.ambienceFxLevel) + "\n    }";
  }
  out += firstZone ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::optional<AmbienceState> AmbienceState::FromJson(const std::string& text) {
  auto root = JsonValue::Parse(text);
  // Only a wrong top level fails the whole text; an empty zones list is valid and gives an empty
  // state.
  if (!root || !root->IsObject()) return std::nullopt;
  const JsonValue* zones = root->Find("zones");
  if (!zones || !zones->IsArray()) return std::nullopt;
  AmbienceState state;
  for (const JsonValue& zv : zones->Items()) {
    // A malformed zone is skipped and the rest are still read.
    if (!zv.IsObject()) continue;
    AmbienceZoneState z;
    ReadString(zv, "name", z.name);
    // A zone without a usable sources list is kept, with no beds.
    if (const JsonValue* sources = zv.Find("sources"); sources && sources->IsArray())
      for (const JsonValue& sv : sources->Items()) {
        if (!sv.IsObject()) continue;
        AmbienceZoneSourceState s;
        ReadString(sv, "source", s.source);
        ReadFloat(sv, "volume", s.volume);
        z.sources.push_back(std::move(s));
      }
    ReadFloat(zv, "mainVerbLevel", z.mainVerbLevel);
    ReadFloat(zv, "musicLevel", z.musicLevel);
    ReadFloat(zv, "ambienceLevel", z.ambienceLevel);
    ReadFloat(zv, "effectsLevel", z.effectsLevel);
    ReadFloat(zv, "physicsLevel", z.physicsLevel);
    ReadFloat(zv, "characterLevel", z.characterLevel);
    ReadFloat(zv, "ambienceFxLevel", z.ambienceFxLevel);
    state.zones.push_back(std::move(z));
  }
  return state;
}

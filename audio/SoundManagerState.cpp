/*
 * Converts the records of a scope between arrays, JSON text and id lookups. FromJson parses the
 * text into the arrays and calls Populate, which copies them into the maps that FindSound and
 * FindGrain search; ToJson goes the other way and writes the arrays alone. A change made in a map
 * therefore reaches neither the array nor the text until it is copied over, and a change in an
 * array is not found until Populate runs.
 */
#include "audio/SoundManagerState.h"

#include <charconv>

#include "engine/json/JsonValue.h"

using engine::JsonValue;

namespace {

// to_chars ignores the locale and gives the shortest text that reads back as the same float, such
// as 0.1 for 0.1f.
std::string Number(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// The JSON library adds the quotes and escapes, so an id or sample name may itself contain quotes
// or backslashes.
std::string Quote(const std::string& s) { return JsonValue(s).Dump(); }

// An absent key or a value of another type leaves out as it was, which is how the struct defaults
// survive. The two readers below follow the same rule.
void ReadFloat(const JsonValue& o, const char* key, float& out) {
  if (const JsonValue* v = o.Find(key))
    if (auto d = v->AsDouble()) out = static_cast<float>(*d);
}

void ReadBool(const JsonValue& o, const char* key, bool& out) {
  if (const JsonValue* v = o.Find(key))
    if (auto b = v->AsBool()) out = *b;
}

void ReadString(const JsonValue& o, const char* key, std::string& out) {
  if (const JsonValue* v = o.Find(key))
    if (const std::string* s = v->AsString()) out = *s;
}

}  // namespace

void SoundManagerState::Populate() {
  soundStateMap.clear();
  grainStateMap.clear();
  for (const SoundState& s : sounds) soundStateMap[s.id] = s;
  for (const GrainState& g : grains) grainStateMap[g.id] = g;
}

// The result points into the map, so it must not be kept across a Populate.
const SoundState* SoundManagerState::FindSound(const std::string& id) const {
  auto it = soundStateMap.find(id);
  return it == soundStateMap.end() ? nullptr : &it->second;
}

const GrainState* SoundManagerState::FindGrain(const std::string& id) const {
  auto it = grainStateMap.find(id);
  return it == grainStateMap.end() ? nullptr : &it->second;
}

std::string SoundManagerState::ToJson() const {
  std::string out = "{\n  \"sounds\": [";
  bool first = true;
  for (const SoundState& s : sounds) {
    // The separator goes before a record: a newline for the first, a comma and newline for the
    // rest, so no comma trails. An empty list closes as [].
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\n";
    out += "      \"id\": " + Quote(s.id) + ",\n";
    out += "      \"sample\": " + Quote(s.sample) + ",\n";
    out += "      \"volume\": " + Number(s.volume) + ",\n";
    out += "      \"pitch\": " + Number(s.pitch) + ",\n";
    out += std::string("      \"useMaster\": ") + (s.useMaster ? "true" : "false") + ",\n";
    out += "      \"maxDistance\": " + Number(s.maxDistance) + ",\n";
    out += "      \"falloffStart\": " + Number(s.falloffStart) + ",\n";
    out += "      \"falloffPower\": " + Number(s.falloffPower) + ",\n";
    out += "      \"lpStart\": " + Number(s.lpStart) + ",\n";
    out += "      \"lpPower\": " + Number(s.lpPower) + ",\n";
    out += "      \"spreadNear\": " + Number(s.spreadNear) + ",\n";
    out += "      \"spreadFar\": " + Number(s.spreadFar) + ",\n";
    out += "      \"spatialNear\": " + Number(s.spatialNear) + ",\n";
    out += "      \"spatialFar\": " + Number(s.spatialFar) + "\n";
    out += "    }";
  }
  out += first ? "],\n" : "\n  ],\n";
  out += "  \"grains\": [";
  first = true;
  for (const GrainState& g : grains) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\n";
    out += "      \"id\": " + Quote(g.id) + ",\n";
    out += "      \"slowVolume\": " + Number(g.slowVolume) + ",\n";
    out += "      \"slowPitch\": " + Number(g.slowPitch) + ",\n";
    out += "      \"frequency\": " + Number(g.frequency) + ",\n";
    out += "      \"fastJitter\": " + Number(g.fastJitter) + ",\n";
    out += "      \"slowJitter\": " + Number(g.slowJitter) + "\n";
    out += "    }";
  }
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::optional<SoundManagerState> SoundManagerState::FromJson(const std::string& text) {
  auto root = JsonValue::Parse(text);
  // Only text that does not parse or a root that is no object fails as a whole; a missing list
  // stays empty and a list item that is no object is skipped.
  if (!root || !root->IsObject()) return std::nullopt;
  SoundManagerState state;
  if (const JsonValue* list = root->Find("sounds"); list && list->IsArray()) {
    for (const JsonValue& o : list->Items()) {
      if (!o.IsObject()) continue;
      // Starts from the defaults, so a record without volume and maxDistance gets 0 and 30.
      SoundState s;
      ReadString(o, "id", s.id);
      ReadString(o, "sample", s.sample);
      ReadFloat(o, "volume", s.volume);
      ReadFloat(o, "pitch", s.pitch);
      ReadBool(o, "useMaster", s.useMaster);
      ReadFloat(o, "maxDistance", s.maxDistance);
      ReadFloat(o, "falloffStart", s.falloffStart);
      ReadFloat(o, "falloffPower", s.falloffPower);
      ReadFloat(o, "lpStart", s.lpStart);
      ReadFloat(o, "lpPower", s.lpPower);
      ReadFloat(o, "spreadNear", s.spreadNear);
      ReadFloat(o, "spreadFar", s.spreadFar);
      ReadFloat(o, "spatialNear", s.spatialNear);
      ReadFloat(o, "spatialFar", s.spatialFar);
      state.sounds.push_back(std::move(s));
    }
  }
  if (const JsonValue* list = root->Find("grains"); list && list->IsArray()) {
    for (const JsonValue& o : list->Items()) {
      if (!o.IsObject()) continue;
      GrainState g;
      ReadString(o, "id", g.id);
      ReadFloat(o, "slowVolume", g.slowVolume);
      ReadFloat(o, "slowPitch", g.slowPitch);
      ReadFloat(o, "frequency", g.frequency);
      ReadFloat(o, "fastJitter", g.fastJitter);
      ReadFloat(o, "slowJitter", g.slowJitter);
      state.grains.push_back(std::move(g));
    }
  }
  state.Populate();
  return state;
}

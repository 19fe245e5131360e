/*
 * Turns JSON text into structs and back for the local player, achievement progress and the
 * metadata of a saved-game copy. Readers start with ParseObject, which refuses anything but a JSON
 * object. The player and saved-game readers then pull out fields with ReadText and ReadWhole,
 * while achievements are walked entry by entry. The first field that fails ends the read, so a
 * partly filled result is not returned. Writers build an object and hand it to Dump.
 */
#include "engine/platform/ServiceFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::system_clock;

std::optional<Json> ParseObject(std::string_view text, std::string* error) {
  // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
  // That is tested first, because a discarded value is not an object either and would get the
  // wrong reason.
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  const char* why = doc.is_discarded() ? "not JSON" : !doc.is_object() ? "not a JSON object" : nullptr;
  if (!why) return doc;
  if (error) *error = why;
  return std::nullopt;
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// An optional number, brought into [lo, hi] as a whole number; false when present but not a number.
bool ReadWhole(const Json& doc, const char* key, int64_t lo, int64_t hi, int64_t& out, std::string* error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_number()) return Fail(error, std::string(key) + " is not a number");
  if (it->is_number_float()) {
    // Not what we write, but an older or hand-edited copy may have it: its whole part counts.
    double d = it->get<double>();
    if (!std::isfinite(d)) return Fail(error, std::string(key) + " is not a finite number");
    // Clamped before the cast, since casting a double outside the int64_t range is undefined. The
    // cast cuts towards zero: 1500.9 gives 1500.
    out = static_cast<int64_t>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
  } else if (it->is_number_unsigned()) {
    uint64_t u = it->get<uint64_t>();
    // Compared while still unsigned: a value above the int64_t range could turn negative if cast
    // first. This needs `hi` to be zero or more.
    out = u > static_cast<uint64_t>(hi) ? hi : std::max(lo, static_cast<int64_t>(u));
  } else {
    out = std::clamp(it->get<int64_t>(), lo, hi);
  }
  return true;
}

bool ReadText(const Json& doc, const char* key, std::string& out, std::string* error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_string()) return Fail(error, std::string(key) + " is not a text");
  out = it->get<std::string>();
  return true;
}

// Bytes that are not valid UTF-8 are replaced instead of making dump throw.
std::string Dump(const Json& doc) { return doc.dump(1, '\t', false, Json::error_handler_t::replace); }

}  // namespace

std::optional<LocalPlayer> ServiceFiles::ReadPlayer(std::string_view text, std::string* error) {
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  LocalPlayer player;
  player.displayName = "Player";
  if (!doc->contains("id")) {
    Fail(error, "no id");
    return std::nullopt;
  }
  if (!ReadText(*doc, "id", player.id, error) || !ReadText(*doc, "displayName", player.displayName, error))
    return std::nullopt;
  return player;
}

std::string ServiceFiles::WritePlayer(const LocalPlayer& player) {
  // Only these two fields; nothing else about the player is kept.
  return Dump({{"id", player.id}, {"displayName", player.displayName}});
}

std::optional<std::map<std::string, double, std::less<>>> ServiceFiles::ReadAchievements(std::string_view text,
                                                                                        std::string* error) {
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  std::map<std::string, double, std::less<>> percent;
  for (auto& [id, v] : doc->items())
    if (v.is_number()) percent[id] = std::clamp(v.get<double>(), 0.0, 100.0);
  return percent;
}

std::string ServiceFiles::WriteAchievements(const std::map<std::string, double, std::less<>>& percent) {
  Json doc = Json::object();
  // Zero, negative and non-finite entries are dropped, so an achievement at 0 is missing after a
  // round trip. Values above 100 are written as they are and cut to 100 by ReadAchievements.
  for (const auto& [id, p] : percent)
    if (p > 0 && std::isfinite(p)) doc[id] = p;
  return Dump(doc);
}

std::optional<SavedGameMetadata> ServiceFiles::ReadSavedGameCopy(std::string_view text, std::string* error) {
  auto doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  SavedGameMetadata meta;
  // Missing keys leave these at 0: no play time, last modified at the start of 1970. At the upper
  // limit, 9e12 ms is 9e18 ns, just under the int64_t maximum of about 9.22e18.
  int64_t played = 0, modified = 0;
  if (!ReadText(*doc, "description", meta.description, error) ||
      !ReadWhole(*doc, "playedMs", 0, kMaxTimeMs, played, error) ||
      !ReadWhole(*doc, "modifiedMs", -kMaxTimeMs, kMaxTimeMs, modified, error))
    return std::nullopt;
  meta.totalTimePlayed = milliseconds(played);
  // Clamped, because the clock counts in units far finer than ms: a far time would overflow it.
  meta.lastModified = system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(milliseconds(modified)));
  return meta;
}

std::string ServiceFiles::WriteSavedGameCopy(const SavedGameMetadata& meta) {
  int64_t modified = std::chrono::duration_cast<milliseconds>(meta.lastModified.time_since_epoch()).count();
  return Dump({{"description", meta.description},
               {"playedMs", meta.totalTimePlayed.count()},
               {"modifiedMs", modified}});
}

}  // namespace engine

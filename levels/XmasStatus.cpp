/*
 * Turns the reply text into a whole record or into nothing plus a reason. Parse checks that the
 * document is an object, then passes each key to a reader that leaves the field alone when the key
 * is missing and returns false on a wrong value. The first false ends the chain, so the reason
 * names the first bad key in reading order.
 */
#include "levels/XmasStatus.h"

#include <limits>

#include "engine/json/JsonValue.h"

namespace {

// Returns false so that a reader can report and leave in one statement; with a null `error` the
// reason is dropped.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// A count from the service: a whole number that fits 32 bits. A record carrying anything else is
// refused whole rather than shown with a wrapped or truncated value.
bool ReadCount(const engine::JsonValue& object, const char* key, uint32_t& out, std::string* error) {
  const engine::JsonValue* v = object.Find(key);
  if (!v) return true;
  if (!v->IsNumber()) return Fail(error, std::string("\"") + key + "\" is not a number");
  const std::optional<uint64_t> n = v->AsUInt64();
  // Checked at 64 bits, before the cast: 4294967296 is refused here, where the cast alone would
  // make it 0.
  if (!n || *n > std::numeric_limits<uint32_t>::max())
    return Fail(error, std::string("\"") + key + "\" is not a whole number from 0 to 4294967295");
  out = static_cast<uint32_t>(*n);
  return true;
}

bool ReadText(const engine::JsonValue& object, const char* key, std::string& out, std::string* error) {
  const engine::JsonValue* v = object.Find(key);
  if (!v) return true;
  const std::string* s = v->AsString();
  if (!s) return Fail(error, std::string("\"") + key + "\" is not a text");
  out = *s;
  return true;
}

}  // namespace

std::optional<XmasStatus> XmasStatus::Parse(std::string_view json, std::string* error) {
  std::string parseError;
  const std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(json, &parseError);
  if (!doc) {
    Fail(error, "not JSON: " + parseError);
    return std::nullopt;
  }
  if (!doc->IsObject()) {
    Fail(error, "not a status record");
    return std::nullopt;
  }
  XmasStatus s;
  if (!ReadText(*doc, "level", s.level, error) || !ReadCount(*doc, "total", s.total, error) ||
      !ReadCount(*doc, "last_goal", s.last_goal, error) || !ReadCount(*doc, "goal", s.goal, error) ||
      !ReadText(*doc, "prize", s.prize, error))
    return std::nullopt;
  return s;
}

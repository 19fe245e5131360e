#pragma once
// A JSON value for the game's records. Objects keep their keys in insertion order, so a record
// written field by field comes out in that order (files other tools read, and byte-exact blobs
// that peers digest). Parsing never throws: bad text gives nullopt with a reason. Nesting is
// capped so hostile text cannot exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  struct Member;

  /// Deepest nesting of arrays and objects the parser accepts.
  static constexpr int kMaxDepth = 64;

  JsonValue() = default;
  // Defined below, once Member is complete (the variant's destructor needs it).
  JsonValue(std::nullptr_t);
  JsonValue(bool b);
  JsonValue(int v);
  JsonValue(int64_t v);
  JsonValue(uint64_t v);
  JsonValue(double v);
  JsonValue(std::string s);
  JsonValue(std::string_view s);
  JsonValue(const char* s);

  static JsonValue MakeObject();
  static JsonValue MakeArray();

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsObject() const { return GetKind() == Kind::Object; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsNumber() const {
    Kind k = GetKind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
  }

  /// Objects: replaces the value of an existing key in place, else appends the key. Turns a null
  /// value into an object first; throws std::logic_error("Not a JSON object") on other kinds.
  JsonValue& Set(std::string_view key, JsonValue value);
  /// The member's value, or null when this is no object or has no such key.
  const JsonValue* Find(std::string_view key) const;
  /// The members in order (empty for anything but an object).
  const std::vector<Member>& Members() const;

  /// Arrays: appends (a null value becomes an array first; other kinds throw "Not a JSON array").
  void Append(JsonValue value);
  const std::vector<JsonValue>& Items() const;

  std::optional<bool> AsBool() const;
  /// Whole numbers in range (an integral float such as 2.0 counts); nullopt otherwise.
  std::optional<int64_t> AsInt64() const;
  std::optional<uint64_t> AsUInt64() const;
  std::optional<double> AsDouble() const;
  /// The text of a string value, or null for any other kind.
  const std::string* AsString() const;

  /// Compact JSON (no whitespace), keys in their order; invalid UTF-8 in texts is replaced.
  std::string Dump() const;
  /// Parses one JSON value (surrounding whitespace allowed). nullopt with `error` set when the
  /// text is no JSON or nests deeper than kMaxDepth.
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

  bool operator==(const JsonValue& other) const;

 private:
  friend class JsonParseBuilder;
  // The parser appends without the duplicate search of Set (repeated keys: the last one counts).
  static void AppendMember(JsonValue& object, std::string key, JsonValue value);

  std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, std::vector<JsonValue>,
               std::vector<Member>>
      value_;
};

struct JsonValue::Member {
  std::string key;
  JsonValue value;
  bool operator==(const Member& other) const = default;
};

inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool b) : value_(b) {}
inline JsonValue::JsonValue(int v) : value_(static_cast<int64_t>(v)) {}
inline JsonValue::JsonValue(int64_t v) : value_(v) {}
inline JsonValue::JsonValue(uint64_t v) : value_(v) {}
inline JsonValue::JsonValue(double v) : value_(v) {}
inline JsonValue::JsonValue(std::string s) : value_(std::move(s)) {}
inline JsonValue::JsonValue(std::string_view s) : value_(std::string(s)) {}
inline JsonValue::JsonValue(const char* s) : value_(std::string(s)) {}

}  // namespace engine

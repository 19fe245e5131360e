#include "engine/json/JsonValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {

using Ordered = nlohmann::ordered_json;

const std::vector<JsonValue::Member> kNoMembers;
const std::vector<JsonValue> kNoItems;

}  // namespace

// Builds JsonValues straight from the parser's events, so no second tree is made and the nesting
// cap is enforced before a deep value is ever built.
class JsonParseBuilder : public nlohmann::json_sax<Ordered> {
 public:
  std::optional<JsonValue> root;
  std::string error;

  bool null() override { return Put(JsonValue()); }
  bool boolean(bool v) override { return Put(JsonValue(v)); }
  bool number_integer(number_integer_t v) override { return Put(JsonValue(static_cast<int64_t>(v))); }
  bool number_unsigned(number_unsigned_t v) override { return Put(JsonValue(static_cast<uint64_t>(v))); }
  bool number_float(number_float_t v, const string_t&) override { return Put(JsonValue(static_cast<double>(v))); }
  bool string(string_t& v) override { return Put(JsonValue(std::move(v))); }
  bool binary(binary_t&) override {
    error = "binary values are not JSON";
    return false;
  }
  bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
  bool key(string_t& k) override {
    pendingKey_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    return false;
  }

 private:
  struct Frame {
    JsonValue value;
    std::string key;  // the key this container will be stored under in its parent
  };
  std::vector<Frame> stack_;
  std::string pendingKey_;

  bool Put(JsonValue v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    JsonValue& top = stack_.back().value;
    if (top.IsObject())
      JsonValue::AppendMember(top, std::move(pendingKey_), std::move(v));
    else
      top.Append(std::move(v));
    return true;
  }
  bool Open(JsonValue container) {
    if (static_cast<int>(stack_.size()) >= JsonValue::kMaxDepth) {
      error = "nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
      return false;
    }
    stack_.push_back({std::move(container), std::move(pendingKey_)});
    return true;
  }
  bool Close() {
    Frame done = std::move(stack_.back());
    stack_.pop_back();
    pendingKey_ = std::move(done.key);
    return Put(std::move(done.value));
  }
};

namespace {

Ordered ToLibrary(const JsonValue& v) {
  switch (v.GetKind()) {
    case JsonValue::Kind::Null: return nullptr;
    case JsonValue::Kind::Bool: return *v.AsBool();
    case JsonValue::Kind::Integer: return *v.AsInt64();
    case JsonValue::Kind::Unsigned: return *v.AsUInt64();
    case JsonValue::Kind::Float: {
      double d = *v.AsDouble();
      // JSON has no infinities or NaN; the library would write null, which is what we want too.
      return d;
    }
    case JsonValue::Kind::String: return *v.AsString();
    case JsonValue::Kind::Array: {
      Ordered out = Ordered::array();
      for (const JsonValue& item : v.Items()) out.push_back(ToLibrary(item));
      return out;
    }
    case JsonValue::Kind::Object: {
      Ordered out = Ordered::object();
      for (const JsonValue::Member& m : v.Members()) out[m.key] = ToLibrary(m.value);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.value_ = std::vector<Member>{};
  return v;
}

JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v.value_ = std::vector<JsonValue>{};
  return v;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (IsNull()) value_ = std::vector<Member>{};
  auto* members = std::get_if<std::vector<Member>>(&value_);
  if (members == nullptr) throw std::logic_error("Not a JSON object");
  // From the back: parsed text may repeat a key, and the last one is the one that counts.
  for (auto it = members->rbegin(); it != members->rend(); ++it) {
    if (it->key == key) {
      it->value = std::move(value);
      return it->value;
    }
  }
  members->push_back({std::string(key), std::move(value)});
  return members->back().value;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const auto& members = Members();
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (it->key == key) return &it->value;
  return nullptr;
}

void JsonValue::AppendMember(JsonValue& object, std::string key, JsonValue value) {
  std::get<std::vector<Member>>(object.value_).push_back({std::move(key), std::move(value)});
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
  const auto* members = std::get_if<std::vector<Member>>(&value_);
  return members ? *members : kNoMembers;
}

void JsonValue::Append(JsonValue value) {
  if (IsNull()) value_ = std::vector<JsonValue>{};
  auto* items = std::get_if<std::vector<JsonValue>>(&value_);
  if (items == nullptr) throw std::logic_error("Not a JSON array");
  items->push_back(std::move(value));
}

const std::vector<JsonValue>& JsonValue::Items() const {
  const auto* items = std::get_if<std::vector<JsonValue>>(&value_);
  return items ? *items : kNoItems;
}

std::optional<bool> JsonValue::AsBool() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  return std::nullopt;
}

std::optional<int64_t> JsonValue::AsInt64() const {
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return *i;
  if (const uint64_t* u = std::get_if<uint64_t>(&value_)) {
    if (*u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(*u);
    return std::nullopt;
  }
  if (const double* d = std::get_if<double>(&value_)) {
    // 2^63 itself is out of range, hence the strict upper bound.
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
      return static_cast<int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<uint64_t> JsonValue::AsUInt64() const {
  if (const uint64_t* u = std::get_if<uint64_t>(&value_)) return *u;
  if (const int64_t* i = std::get_if<int64_t>(&value_)) {
    if (*i >= 0) return static_cast<uint64_t>(*i);
    return std::nullopt;
  }
  if (const double* d = std::get_if<double>(&value_)) {
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= 0.0 && *d < 18446744073709551616.0)
      return static_cast<uint64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> JsonValue::AsDouble() const {
  if (const double* d = std::get_if<double>(&value_)) return *d;
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  if (const uint64_t* u = std::get_if<uint64_t>(&value_)) return static_cast<double>(*u);
  return std::nullopt;
}

const std::string* JsonValue::AsString() const { return std::get_if<std::string>(&value_); }

std::string JsonValue::Dump() const {
  return ToLibrary(*this).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  JsonParseBuilder builder;
  bool ok = false;
  try {
    ok = Ordered::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  } catch (const std::exception& ex) {
    builder.error = ex.what();
  }
  if (!ok || !builder.root) {
    if (error) *error = builder.error.empty() ? "no JSON value" : builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

bool JsonValue::operator==(const JsonValue& other) const {
  // Whole numbers compare by value whichever way the parser or the caller stored them.
  Kind a = GetKind(), b = other.GetKind();
  bool aWhole = a == Kind::Integer || a == Kind::Unsigned, bWhole = b == Kind::Integer || b == Kind::Unsigned;
  if (aWhole && bWhole) {
    auto ai = AsInt64(), bi = other.AsInt64();
    if (ai && bi) return *ai == *bi;
    return AsUInt64() == other.AsUInt64();
  }
  return value_ == other.value_;
}

}  // namespace engine

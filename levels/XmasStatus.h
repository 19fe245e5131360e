#pragma once
// The gift service's status record: the running total of delivered gifts, the goal last reached,
// the next goal and its prize. Read from the service's JSON reply.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct XmasStatus {
  std::string level;
  uint32_t total = 0;
  uint32_t last_goal = 0;
  uint32_t goal = 0;
  std::string prize;

  bool operator==(const XmasStatus&) const = default;

  /// The record in `json`: an object whose listed keys, when present, hold a whole number from
  /// 0 to 2^32 - 1 ("total", "last_goal", "goal") or a text ("level", "prize"); missing keys
  /// keep their defaults. Anything else (not JSON, not an object, a negative, fractional, huge
  /// or quoted number, a number where a text belongs) gives no record and, when `error` is
  /// given, the reason. Never throws.
  static std::optional<XmasStatus> Parse(std::string_view json, std::string* error = nullptr);
};

#pragma once
// Number formatting of the diagnostic text forms of the network value types.
#include <charconv>
#include <string>

namespace Multiplayer::NetText {

/// The shortest text that reads back as the same float ("0.5", "-12.25", "1E-05" style not used).
inline std::string Float(float v) {
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace Multiplayer::NetText

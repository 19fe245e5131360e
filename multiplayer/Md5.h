#pragma once
// MD5 digest, used only for diagnostic fingerprints of stream contents (not for security).
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Multiplayer {

class Md5 {
 public:
  static std::array<uint8_t, 16> Digest(std::span<const uint8_t> data);
  /// The digest as 32 upper-case hexadecimal digits.
  static std::string Hex(std::span<const uint8_t> data);
};

}  // namespace Multiplayer

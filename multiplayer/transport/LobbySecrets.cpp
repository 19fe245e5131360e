#include "multiplayer/transport/LobbySecrets.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace Multiplayer {
namespace {

uint8_t RandomByte() {
  uint8_t b = 0;
  for (;;) {
    const ssize_t n = getrandom(&b, 1, 0);
    if (n == 1) return b;
    if (n < 0 && errno != EINTR) throw std::runtime_error("No system random source");
  }
}

}  // namespace

std::string LobbySecrets::GenerateRandomString(int length) {
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  // 252 is the largest multiple of 36 below 256: bytes at or above it are drawn again, so every
  // character is equally likely.
  constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
  while (static_cast<int>(out.size()) < length) {
    const unsigned b = RandomByte();
    if (b >= kLimit) continue;
    out.push_back(kAlphabet[b % kAlphabet.size()]);
  }
  return out;
}

bool LobbySecrets::ConstantTimeEquals(std::string_view a, std::string_view b) {
  // Every byte of the longer text is visited whatever the contents.
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    const unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    const unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    diff |= ca ^ cb;
  }
  return diff == 0;
}

}  // namespace Multiplayer

#pragma once
// Search tokens and lobby passwords: drawn from the operating system's cryptographic random
// source (a guessable password would let anyone into a private lobby) and compared in a time
// that does not depend on where two texts first differ.
#include <string>
#include <string_view>

namespace Multiplayer {

struct LobbySecrets {
  /// The characters a token or password is drawn from (36 of them).
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

  /// `length` characters, each uniform over kAlphabet. Throws std::runtime_error when the
  /// system's random source fails (no weaker source is used instead).
  static std::string GenerateRandomString(int length);
  /// Whether a and b are equal; the time taken depends only on their lengths.
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace Multiplayer

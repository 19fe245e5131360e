#pragma once
// The credits text and how one paragraph of it is laid out as a slab of letters. Pure functions:
// host and clients run them on the same text and get the same blocks and places.
//
// The text: lines (split at line feeds, trimmed at both ends) grouped into blocks by empty lines;
// a block's text is its lines joined with "\r\n". Inside a block the tag "[Hd]" sets the letter
// size for the rest of its line: d '1' 2, '2' 1.5, '3' 0.7, '4' 0.5, any other d keeps the size.
// The text is read as UTF-8 and laid out per code point, so every peer sees the same letters
// whatever its platform's character type.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace FloppetAPI {

/// One letter of a block: its character, its place in block coordinates before centring and its
/// scale.
struct CreditsCharacter {
  char32_t c = U'a';
  engine::Vector3 spawnPos;
  float size = 1;
};

struct CreditsLayout {
  std::vector<CreditsCharacter> characters;
  /// Added to every letter's place so that the block's text is centred on the block's origin.
  engine::Vector3 centerOffset;
};

/// The blocks of a credits text, top to bottom, each as UTF-8 lines joined with "\r\n".
std::vector<std::string> SplitCreditsText(std::string_view text);

/// The code points of UTF-8 text; a byte that starts no well-formed sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// The size a tag "[Hd]" sets, given the size in force before it.
float CreditsTagSize(char32_t d, float current);

/// Advance width of a letter at size 1 (0 for a character without a letter).
using CreditsLetterWidth = std::function<float(char32_t)>;

/// The letters of one block. x runs to the right, lines advance along -z, y stays 0. Spaces
/// advance by `space` x size, a letter by (its width + 0.1) x size. A '[' too near the end of the
/// text to open a whole tag is an ordinary character.
CreditsLayout LayoutCreditsBlock(std::u32string_view text, const CreditsLetterWidth& width, float space, float lineHeight);

}  // namespace FloppetAPI
